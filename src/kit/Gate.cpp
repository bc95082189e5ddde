#include "kit/Gate.h"

#include "app/MainModel.h"
#include "gate/ParentalControl.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"

namespace {
constexpr float kShakeSeconds = 0.45f;
constexpr int kShakeVibrato = 14;
constexpr float kShakeDegrees = 10.f;

/// The "not now" of an adults' button: it shakes its head, turning side to side and back to
/// where it rests (a turn, so buttons that an anchor holds in place shake too). A press during
/// a shake lets it finish, so shakes never pile up.
class NotNow : public Component {
public:
    void play() {
        if (shake_.isActive()) return;
        shake_ = tween::shakeRotation(transform(), kShakeSeconds, Vec3(0.f, 0.f, kShakeDegrees),
                                      kShakeVibrato, 0.f);
    }

private:
    Tween shake_;
};
}  // namespace

void kit::behindTheGate(Object& button, std::function<void()> unlocked) {
    MainModel* model = MainModel::instance.get();
    Model::ParentalControl* gate = model ? model->parentalControl.get() : nullptr;
    if (!gate) {
        Log::error("no parental gate; the adults' button does nothing");
        return;
    }
    if (gate->isOpen() || gate->object().activeSelf()) return;  // open, or still falling away
    if (gate->isResting()) {
        auto* notNow = button.getComponent<NotNow>();
        (notNow ? notNow : button.addComponent<NotNow>())->play();
        return;
    }
    gate->addCompleteCallback(std::move(unlocked));
    gate->addCloseCallback({});
    gate->openUnlockPanel();
}
