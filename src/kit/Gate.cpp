#include "kit/Gate.h"

#include "app/MainModel.h"
#include "gate/ParentalControl.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UIRect.h"

namespace {
constexpr float kShakeSeconds = 0.45f;
constexpr int kShakeVibrato = 14;
/// Side to side, as a share of the button's width.
constexpr float kShakeShare = 0.06f;

/// The "not now" of an adults' button: a side-to-side shake back to where it rests. A press
/// during a shake lets it finish, so shakes never pile up away from that place.
class NotNow : public Component {
public:
    void play() {
        if (shake_.isActive()) return;
        shake_ = tween::shakePosition(transform(), kShakeSeconds,
                                      Vec3(width() * kShakeShare, 0.f, 0.f), kShakeVibrato, 0.f);
    }

private:
    /// In the units the button's local position is in.
    float width() const {
        if (const auto* rect = getComponent<UIRect>()) return rect->size().x;
        if (const auto* sprite = getComponent<SpriteRenderer>()) {
            const Transform* parent = transform().parent();
            const float scale = parent ? parent->lossyScale().x : 1.f;
            return sprite->bounds().size().x / (scale != 0.f ? scale : 1.f);
        }
        return 1.f;
    }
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
    if (gate->isOpen()) return;
    if (gate->isResting()) {
        auto* notNow = button.getComponent<NotNow>();
        (notNow ? notNow : button.addComponent<NotNow>())->play();
        return;
    }
    gate->addCompleteCallback(std::move(unlocked));
    gate->addCloseCallback({});
    gate->openUnlockPanel();
}
