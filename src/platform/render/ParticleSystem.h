#pragma once
// Particles emitted in bursts and at a rate, moving in a straight line under gravity, growing or
// shrinking and changing colour over their lifetime. Simulated in update() on game time; every
// random choice comes from the engine's Random, so a seeded run repeats exactly.
//
// isPlaying(): from play() until stop(), or, without looping, until the duration is over and the
// last particle has died. stop() ends emission at once; live particles finish their lives.
#include "platform/render/RenderContext.h"
#include "platform/render/Renderer.h"

#include <memory>
#include <vector>

class Sprite;
class Texture;

class ParticleSystem : public Renderer {
public:
    /// A value drawn uniformly from [min, max] for each particle.
    struct Range {
        float min = 0, max = 0;
        Range() = default;
        Range(float v) : min(v), max(v) {}
        Range(float lo, float hi) : min(lo), max(hi) {}
    };
    struct Burst {
        float time = 0;  // seconds into the cycle
        int minCount = 10, maxCount = 10;
    };
    struct Settings {
        float duration = 5;
        bool looping = true;
        /// Plays at the start of its first frame (so settings made right after adding the
        /// component count) and whenever it is enabled again.
        bool playOnAwake = true;
        Range startLifetime{5};
        Range startSpeed{5};
        Range startSize{1};
        Range startRotation{0};  // degrees
        Color startColor;
        /// Multiples of -9.81 units/s² along world y.
        float gravityModifier = 0;
        float rateOverTime = 10;  // particles per second while emitting
        std::vector<Burst> bursts;
        /// Emission direction in degrees in the object's frame (90 = up) and the full angle of the
        /// cone around it (360 = all around); particles start within `radius` of the object.
        float direction = 90, spread = 25, radius = 0;
        /// Size and colour multipliers at birth and at death, blended linearly over the life.
        float sizeStart = 1, sizeEnd = 1;
        Color colorStart = Color::white(), colorEnd = Color::white();
        int maxParticles = 1000;
        /// World: particles stay where they were emitted; local: they move with the object.
        bool worldSpace = true;
    };
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float rotation;  // degrees
        float size;
        Color color;
        float age, lifetime;
    };

    ParticleSystem();
    ParticleSystem(const ParticleSystem& other);

    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }
    /// Drawn for each particle; null uses a soft round dot.
    void setSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }

    /// Starts (or restarts when stopped) from the beginning of the cycle; the first particles
    /// come out in the next simulation step.
    void play();
    void stop();
    /// Removes every live particle.
    void clear();
    /// Emits n particles now, also when not playing.
    void emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    /// Playing or any particle still alive.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    std::size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Seconds into the current cycle.
    float time() const { return time_; }

    void start() override;
    void update() override;
    void draw(RenderContext& context) override;
    Bounds bounds() const override;
    void describe(nlohmann::json& out) const override;

    /// Advances by dt seconds (update() uses the frame's game time).
    void simulate(float dt);

protected:
    void onRendererEnable() override;

private:
    void emitBurstsBetween(float from, float to);
    Mat4 frame() const;

    Settings settings_;
    std::shared_ptr<Sprite> sprite_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool fresh_ = false;  // played and not stepped yet
    bool started_ = false;
    float time_ = 0;
    float emitDebt_ = 0;
    std::vector<RenderVertex> vertices_;
    std::vector<int> indices_;
};
