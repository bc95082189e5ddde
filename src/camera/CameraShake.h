#pragma once
// Shakes its object (a camera) around its resting local position while the duration runs down,
// then puts it back exactly there.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

class CameraShake : public Component {
public:
    Ref<Transform> camTransform;
    /// Seconds of shaking left.
    float shakeDuration = 0.f;
    /// Radius of the shake in local units.
    float shakeAmount = 0.7f;
    /// How fast the duration runs down.
    float decreaseFactor = 1.f;
    Vec3 originalPos{0.f};
    bool shakeIsActive = false;

    void awake() override { camTransform = Ref<Transform>(&transform()); }
    void update() override;

    void initShake();
    void initShake(float amount, float duration);
};
