#pragma once
// A scale pulse and a sound on press of the TouchGameObject of the same object.
#include "platform/core/Component.h"

class AudioSource;
class TouchGameObject;

class TGOScaleAnimation : public Component {
public:
    /// The uniform local scale the pulse reaches (absolute, not a factor).
    float scale = 1.2f;
    Ref<AudioSource> audioSource;
    Vec3 originalScale{1.f};
    Ref<TouchGameObject> touchGameObject;

    void start() override;
    void touchBegan(int touchFingerId, Vec2 touchPosition);
    void toucEnded(int touchFingerId, Vec2 touchPosition);

    /// The press pulse shared with ButtonWorld: back to `original`, then to `target` and back
    /// twice over 0.5 s (in-out sine).
    static void pulse(Transform& transform, const Vec3& original, float target);
};
