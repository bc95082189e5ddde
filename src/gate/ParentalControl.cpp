/*
 * Asks for three digits, written as words, before it unlocks. openUnlockPanel shuffles
 * passBlockPanel, and its first three entries are both the question and the expected keys. Each
 * key goes through pressKeyUnlockPanel, which follows two things side by side: progress through
 * the question in indexNumberPass, and the whole key history in pass, matched against the secret
 * actions. The outcome goes to GateRest, which decides whether the next opening is refused.
 */
#include "gate/ParentalControl.h"

#include "localisation/MultilanguageSounds.h"
#include "localisation/MultilanguageStrings.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/ui/UIText.h"

#include <algorithm>
#include <stdexcept>

namespace Model {

namespace {
constexpr int kAsked = 3;
// "#FFFFFF" and "#FFD83A".
constexpr Color kWaiting = Color::rgba8(0xFF, 0xFF, 0xFF);
constexpr Color kAnswered = Color::rgba8(0xFF, 0xD8, 0x3A);
}  // namespace

void ParentalControl::awake() {
    if (!audioSource) audioSource = getComponent<AudioSource>();
}

void ParentalControl::addCompleteCallback(ParentalControlCallback callback) {
    onUnlockControlCallback = std::move(callback);
}

void ParentalControl::addCloseCallback(ParentalControlCallback callback) {
    onCloseControlCallback = std::move(callback);
}

void ParentalControl::addSecretAction(SecretAction secretAction) {
    secretActions.push_back(std::move(secretAction));
}

bool ParentalControl::isResting() const { return rest.resting(Time::time()); }

void ParentalControl::openUnlockPanel() {
    if (isResting()) return;
    rest.opened();
    object().setActive(true);
    modalIsOpen = true;
    // The digits' voices are decoded while the adult reads the question.
    if (MultilanguageSounds::instance) MultilanguageSounds::instance->prepare();
    // A uniform shuffle on the engine's seeded source.
    std::shuffle(passBlockPanel.begin(), passBlockPanel.end(), Random::generator());
    updateQuestionBlockModal(passBlockPanel);
    indexNumberPass = 0;
    blockPanelAttemps = 3;
    showSuccessPassBlockModal(0);
    pass.clear();
    waitToSecretKey = true;
}

// Shows the first three digits, with a comma after the first two. Texts or digits that are missing
// are skipped. If the words cannot be found, 4, 1 and 7 appear as "4,", "1," and "7".
void ParentalControl::updateQuestionBlockModal(const std::vector<int>& digits) {
    for (int i = 0; i < kAsked && i < static_cast<int>(modalLockPassTexts.size()); ++i) {
        UIText* text = modalLockPassTexts[static_cast<std::size_t>(i)].get();
        if (!text || static_cast<std::size_t>(i) >= digits.size()) continue;
        const int digit = digits[static_cast<std::size_t>(i)];
        std::string word;
        try {
            if (!MultilanguageStrings::instance) throw std::out_of_range("no string table");
            word = MultilanguageStrings::instance->getText("numbers", digit);
        } catch (const std::out_of_range& e) {
            // The gate still works by position; the adult sees the digit instead of its word.
            Log::error("parental gate: {}", e.what());
            word = std::to_string(digit);
        }
        text->setText(i < kAsked - 1 ? word + "," : word);
    }
}

// Index 0 sets every text back to waiting. Any other index colours just text index - 1, and the
// earlier ones keep their colour from previous calls.
void ParentalControl::showSuccessPassBlockModal(int index) {
    for (std::size_t i = 0; i < modalLockPassTexts.size(); ++i) {
        UIText* text = modalLockPassTexts[i].get();
        if (!text) continue;
        if (index == 0) {
            text->setColor(kWaiting);
        } else if (static_cast<int>(i) == index - 1) {
            text->setColor(kAnswered);
        }
    }
}

// Keeps waitToSecretKey on only while the keys so far begin some secret code. The first key that
// fits none turns it off until the panel is opened again.
void ParentalControl::watchSecretActions() {
    waitToSecretKey = false;
    const std::size_t n = pass.size();
    const SecretAction* candidate = nullptr;
    for (const SecretAction& action : secretActions) {
        // The length test comes first because std::equal would otherwise read past the end of a
        // shorter code.
        if (n <= action.secretCode.size() &&
            std::equal(pass.begin(), pass.end(), action.secretCode.begin())) {
            candidate = &action;
            break;
        }
    }
    if (!candidate) return;
    waitToSecretKey = true;
    if (n == SecretAction::SECRET_CODE_LENGTH) {
        waitToSecretKey = false;
        // Called through a copy, which stays valid even if the action adds to secretActions.
        if (auto action = candidate->secretActionCallback) action();
    }
}

void ParentalControl::pressKeyUnlockPanel(int key) {
    rest.keyPressed();
    // The history holds key + 1, while the question below is compared with the plain key.
    pass.push_back(key + 1);
    if (waitToSecretKey) watchSecretActions();
    if (key == passBlockPanel[static_cast<std::size_t>(indexNumberPass)]) {
        ++indexNumberPass;
        showSuccessPassBlockModal(indexNumberPass);
        if (indexNumberPass == kAsked) {
            rest.closed(true, Time::time());
            if (onUnlockControlCallback) onUnlockControlCallback();
            hide();
            modalIsOpen = false;
            waitToSecretKey = false;
        }
    } else {
        // A wrong key is not tried as a new first digit. For the question 4, 1, 7, the keys 4, 4,
        // 1, 7 give one right and three wrong, which uses up the attempts.
        indexNumberPass = 0;
        showSuccessPassBlockModal(0);
        --blockPanelAttemps;
        // While the keys still match the start of a secret code the panel stays open, even with no
        // attempts left.
        if (blockPanelAttemps <= 0 && !waitToSecretKey) {
            rest.closed(false, Time::time());
            hide();
            if (onCloseControlCallback) onCloseControlCallback();
            modalIsOpen = false;
        }
    }
    // Tested because hide may have just switched the object off, in which case the key makes no
    // sound.
    if (AudioSource* source = audioSource.get(); source && object().activeInHierarchy())
        source->play();
}

void ParentalControl::closeUnlockPanel() {
    // Counts as a failure only if the panel was open and a key was pressed; the callback runs in
    // either case.
    if (modalIsOpen) rest.closed(false, Time::time());
    if (onCloseControlCallback) onCloseControlCallback();
    modalIsOpen = false;
}

void ParentalControl::hide() { object().setActive(false); }

}  // namespace Model
