#pragma once
// The parental gate: a modal panel that asks for three number words (from the string table's
// group "numbers") and lets an action through when their digits are tapped in order. Three
// wrong keys close it. The keypad also watches the registered hidden sequences while the keys
// typed since opening are still the beginning of one; while it does, wrong keys count down but
// do not close the gate, so a sequence can be typed in full.
// After failed openings in a row the gate rests (GateRest, on game time): it does not open until
// the rest is over, and hosts answer their adults' buttons with a gentle "not now" meanwhile.
//
// Scene set-up: on the panel's root object, which is hidden (inactive) while the gate is closed;
// the panel holds the three question texts (`modalLockPassTexts`, left to right), the keypad
// (each key calls pressKeyUnlockPanel with its digit), a close control that calls
// closeUnlockPanel and hides the panel, and an audio source with the key sound. Hosts set both
// callbacks before each openUnlockPanel.
#include "gate/GateRest.h"
#include "gate/SecretAction.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <functional>
#include <vector>

class AudioSource;
class UIText;

namespace Model {

class ParentalControl : public Component {
public:
    using ParentalControlCallback = std::function<void()>;

    ParentalControlCallback onUnlockControlCallback;
    ParentalControlCallback onCloseControlCallback;
    /// Keys typed since opening, each key + 1.
    std::vector<int> pass;
    std::vector<SecretAction> secretActions;
    /// The digits that can be asked, 0 to 8, shuffled at every opening; the first three are asked.
    std::vector<int> passBlockPanel{0, 1, 2, 3, 4, 5, 6, 7, 8};
    std::int16_t indexNumberPass = 0;
    std::int16_t blockPanelAttemps = 3;
    std::vector<Ref<UIText>> modalLockPassTexts;
    Ref<AudioSource> audioSource;
    bool modalIsOpen = false;
    bool waitToSecretKey = false;
    GateRest rest;

    void addCompleteCallback(ParentalControlCallback callback);
    void addCloseCallback(ParentalControlCallback callback);
    void addSecretAction(SecretAction secretAction);
    /// Does nothing while the gate rests.
    void openUnlockPanel();
    void pressKeyUnlockPanel(int key);
    /// Runs the close callback and clears the open flag; the caller hides the panel.
    void closeUnlockPanel();
    void updateQuestionBlockModal(const std::vector<int>& digits);
    /// 0 whitens all three texts; n (1..3) colours the n-th text from the left.
    void showSuccessPassBlockModal(int index);
    bool isOpen() const { return modalIsOpen; }
    bool isResting() const;

    void awake() override;

private:
    void watchSecretActions();
    void hide();
};

}  // namespace Model
