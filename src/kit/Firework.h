#pragma once
// A rocket that rises at a small random tilt and leaves above the screen, or bursts into a copy
// of its particle template with a sound that outlives it.
//
// Needs a SpriteRenderer and an AutoDestroyAudio (holding the burst clip) on its own object.
// The particle template must live outside the firework, so every copy shares it.
#include <memory>
#include <vector>

#include "kit/ItemBase.h"
#include "platform/core/Math.h"

class AutoDestroyAudio;
class ParticleSystem;
class Sprite;
class SpriteRenderer;

class Firework : public ItemBase {
public:
    void awake() override;
    void start() override;
    void update() override;

    /// Leaves a copy of the particle template and the burst sound behind, reports its end and
    /// goes. Does nothing once the firework is on its way out.
    void burst();
    /// Left the screen: takes the unplayed sound with it, reports its end and goes.
    void destroy();
    void changeColor(Color color, short colorType);
    /// The firework's own exit height (ItemBase::setLimitY sets the base's, which it ignores).
    void setLimitY(float limitY);
    short getColor() const;
    /// Shows one of `sprite`, picked at random.
    void setSprite();

private:
    static constexpr float VELOCITY = 4.25f;

    float limitY = 10;
    /// Tilt in degrees, chosen on the first frame.
    float angle = 0;

public:
    std::vector<std::shared_ptr<Sprite>> sprite;
    Ref<ParticleSystem> particleSystem;

private:
    Ref<SpriteRenderer> spriteRenderer;
    Ref<AutoDestroyAudio> autoDestroyAudio;
    short colorType = 0;
    /// World units per second.
    Vec3 vMove{0.f};
};
