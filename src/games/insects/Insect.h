#pragma once
// A creature of the insect game. Kinds 0 and 1 cross the screen sideways at `speed` and are
// destroyed past the far edge; kind 2, the spider, drops in from above on its thread, hangs
// for a while and climbs back out. Once caught (`move` cleared) it only jiggles in the bottle.
//
// Fields are set by the controller before the creature's first frame.
#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

class Insect : public Component {
public:
    static constexpr int SPIDER = 2;

    /// The kind: 0 and 1 cross the screen, 2 is the spider.
    int id = 0;
    /// Entered at the left edge and flies right.
    bool spawnedLeft = false;

private:
    /// World units per second of a crossing insect.
    static constexpr float speed = 1.3f;

public:
    /// The left and right edges of the play area.
    Ref<Transform> x2, x1;
    /// Moves on its own (false once caught).
    bool move = false;

    void awake() override;
    void start() override;
    void update() override;

    /// The tap pulse: a little bigger and back to the resting scale over 0.4 s. A tap during a
    /// pulse starts it over, so taps never add up.
    void anim();
    /// Ends a pulse under way and puts the creature back at its resting scale.
    void stopPulse();
    /// Jiggles (insects) or sways (spiders) every 2 s until stopped; start by name.
    Sequence animateInBottle();
    /// Hangs 4 s, climbs back above the screen and goes; start by name.
    Sequence destroySpider();

private:
    /// The scale it was made with.
    Vec3 restingScale{1.f};
    Tween pulse;
};
