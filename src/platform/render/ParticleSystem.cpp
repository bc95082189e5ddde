/*
 * Simulates and draws particles kept in one vector. Each step of simulate() first ages, moves and
 * removes the live ones, then, while emitting, walks the cycle clock and calls emit() for bursts
 * and for the continuous rate. The clock may cross several cycle ends in a single step. draw()
 * turns the survivors into one batch of textured quads. Positions are in world or object space
 * depending on the worldSpace setting, which emit(), draw() and bounds() must read alike.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace {
constexpr float kGravity = -9.81f;
constexpr float kDegToRad = 3.14159265358979f / 180.f;

float pick(const ParticleSystem::Range& r) {
    // A range with equal ends draws nothing from Random, so turning a fixed value into a real
    // range shifts the later numbers of a seeded run.
    return r.min == r.max ? r.min : Random::range(r.min, r.max);
}

// A white disc fading out towards its rim, made once per process.
const std::shared_ptr<Sprite>& defaultDot() {
    static const std::shared_ptr<Sprite> dot = [] {
        constexpr int n = 32;
        auto t = Texture::create(n, n);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const float d = glm::length(Vec2(x + 0.5f, y + 0.5f) - Vec2(n * 0.5f)) / (n * 0.5f);
                const float a = std::clamp(1.f - d, 0.f, 1.f);
                // The square root keeps the dot fuller towards its rim: halfway out a is 0.5,
                // which gives an alpha of 180 rather than 127.
                t->setPixel(x, y, Color32(255, 255, 255, std::uint8_t(std::sqrt(a) * 255.f)));
            }
        }
        return Sprite::create(t, Vec2(0.5f), float(n));
    }();
    return dot;
}

Color multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

ParticleSystem::ParticleSystem() = default;

// Copies only the setup. Particles, clock and flags start afresh, so the copy plays through its
// own start().
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Renderer(other), settings_(other.settings_), sprite_(other.sprite_) {}

void ParticleSystem::start() {
    started_ = true;
    if (settings_.playOnAwake) play();
}

void ParticleSystem::onRendererEnable() {
    // An enable that comes before start() is ignored here, since start() does the playing then.
    if (started_ && settings_.playOnAwake) play();
}

void ParticleSystem::play() {
    // Without looping, playing_ stays true after emission ends until the last particle dies, so a
    // call in that time does nothing.
    if (playing_) return;
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    emitDebt_ = 0;
    fresh_ = true;
}

void ParticleSystem::stop() {
    playing_ = false;
    emitting_ = false;
}

void ParticleSystem::clear() { particles_.clear(); }

Mat4 ParticleSystem::frame() const { return transform().localToWorldMatrix(); }

void ParticleSystem::emit(int count) {
    if (count <= 0) return;
    const Mat4 m = frame();
    const Vec2 origin = settings_.worldSpace ? Vec2(m[3]) : Vec2(0.f);
    // In world space the object's rotation turns the emission direction.
    const float turn = settings_.worldSpace ? std::atan2(m[0][1], m[0][0]) / kDegToRad : 0.f;
    // Particles over the limit are dropped, not kept for a later step.
    for (int i = 0; i < count && int(particles_.size()) < settings_.maxParticles; ++i) {
        Particle p{};
        const float half = settings_.spread * 0.5f;
        // With direction 90, spread 25 and no turn, the angle falls between 77.5 and 102.5
        // degrees.
        const float angle = (settings_.direction + turn + Random::range(-half, half)) * kDegToRad;
        const Vec2 dir(std::cos(angle), std::sin(angle));
        p.position = origin;
        if (settings_.radius > 0) p.position += Random::insideUnitCircle() * settings_.radius;
        p.velocity = dir * pick(settings_.startSpeed);
        p.rotation = pick(settings_.startRotation);
        p.size = pick(settings_.startSize);
        p.color = settings_.startColor;
        // The floor keeps the age / lifetime division in draw() away from zero.
        p.lifetime = std::max(pick(settings_.startLifetime), 1e-4f);
        p.age = 0;
        particles_.push_back(p);
    }
}

void ParticleSystem::emitBurstsBetween(float from, float to) {
    for (const Burst& b : settings_.bursts) {
        // Open at the start and closed at the end, so a burst lying exactly on a step boundary
        // fires in the earlier step and not again in the next.
        if (b.time > from && b.time <= to) emit(Random::range(b.minCount, b.maxCount + 1));
    }
}

void ParticleSystem::update() { simulate(Time::deltaTime()); }

void ParticleSystem::simulate(float dt) {
    if (dt < 0) dt = 0;
    // Age and move what is alive first, so particles born this step start at their origin.
    const float g = kGravity * settings_.gravityModifier * dt;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y += g;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (playing_ && emitting_) {
        // The floor also lets the loop below finish: each pass takes one duration off the
        // remaining time, and zero would take off nothing.
        const float duration = std::max(settings_.duration, 1e-3f);
        // A fresh cycle includes its time-0 bursts; they come out in the first step after play(),
        // so settings made right after adding the component still count.
        float from = fresh_ ? -1.f : time_;
        float to = time_ + dt;
        fresh_ = false;
        // Each pass covers the part of the step inside one cycle. With duration 5, time_ 4.9 and
        // dt 0.3, the first pass emits for 0.1 s up to 5, then the second starts at 0 and emits
        // for 0.2 s, leaving time_ at 0.2.
        while (true) {
            const float end = std::min(to, duration);
            emitBurstsBetween(from, end);
            // The fraction of a particle left over is carried to later steps: at rate 10 and 60
            // steps a second each adds about 0.17, so one comes out roughly every sixth step. The
            // -1 start only serves bursts and must not count as emission time.
            emitDebt_ += settings_.rateOverTime * (end - std::max(from, 0.f));
            const int n = static_cast<int>(emitDebt_);
            emitDebt_ -= float(n);
            emit(n);
            if (to < duration) {
                time_ = to;
                break;
            }
            if (!settings_.looping) {
                time_ = duration;
                emitting_ = false;
                break;
            }
            // Next cycle: bursts at time 0 fire again.
            to -= duration;
            from = -1.f;
            emitBurstsBetween(from, 0.f);
            from = 0.f;
            // The step ended exactly on the cycle's end. The time-0 bursts have just fired, and
            // the next step starts from 0, which excludes them.
            if (to <= 0) {
                time_ = 0;
                break;
            }
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::draw(RenderContext& context) {
    if (particles_.empty()) return;
    const Sprite& sprite = sprite_ ? *sprite_ : *defaultDot();
    Texture* tex = sprite.texture().get();
    if (!tex) return;
    const Rect r = sprite.region();
    const float tw = float(tex->width()), th = float(tex->height());
    const Vec2 uv0(r.x / tw, r.y / th), uv1((r.x + r.width) / tw, (r.y + r.height) / th);
    // Scales the longer side to 1, so a particle's size is the length of that side: a sprite of 2
    // by 1 gives (1, 0.5).
    const Vec2 aspect = sprite.size() / std::max(sprite.size().x, sprite.size().y);
    vertices_.clear();
    indices_.clear();
    for (const Particle& p : particles_) {
        // Stays below 1, because simulate() removes particles whose age has reached their
        // lifetime.
        const float t = p.age / p.lifetime;
        const float size = p.size * glm::mix(settings_.sizeStart, settings_.sizeEnd, t);
        const Color c =
            multiply(p.color, Color::fromVec4(glm::mix(settings_.colorStart.toVec4(),
                                                       settings_.colorEnd.toVec4(), t)));
        const float a = p.rotation * kDegToRad;
        const Vec2 ax = Vec2(std::cos(a), std::sin(a)) * size * aspect.x * 0.5f;
        const Vec2 ay = Vec2(-std::sin(a), std::cos(a)) * size * aspect.y * 0.5f;
        const int base = static_cast<int>(vertices_.size());
        vertices_.push_back({p.position - ax - ay, c, {uv0.x, uv0.y}});
        vertices_.push_back({p.position + ax - ay, c, {uv1.x, uv0.y}});
        vertices_.push_back({p.position + ax + ay, c, {uv1.x, uv1.y}});
        vertices_.push_back({p.position - ax + ay, c, {uv0.x, uv1.y}});
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    context.drawGeometry(vertices_, indices_, tex, settings_.worldSpace ? Mat4(1.f) : frame());
}

Bounds ParticleSystem::bounds() const {
    if (particles_.empty()) return Renderer::bounds();
    const Mat4 m = settings_.worldSpace ? Mat4(1.f) : frame();
    Bounds b{Vec3(m * Vec4(particles_[0].position, 0.f, 1.f)), Vec3(0.f)};
    for (const Particle& p : particles_) b.encapsulate(Vec3(m * Vec4(p.position, 0.f, 1.f)));
    return b;
}

void ParticleSystem::describe(nlohmann::json& out) const {
    Renderer::describe(out);
    out["playing"] = playing_;
    out["particles"] = particles_.size();
}
