#pragma once
// An endlessly scrolling background layer along one axis: one sprite that jumps back to its
// start once it has left the screen (simple), or a row of copies covering the screen, each
// recycled to the back of the row (complete). The screen's extent is measured once, on awake,
// through the main camera.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <vector>

namespace Helpers {

enum class ParallaxOrientation : int { X = 0, Y = 1 };
enum class ParallaxType : int { simple = 0, complete = 1 };

class Parallax : public Component {
public:
    static constexpr int INIT = 0;
    static constexpr int STOP = 1;
    static constexpr int MOVE = 2;

    ParallaxOrientation parallaxOrientation = ParallaxOrientation::X;
    ParallaxType parallaxType = ParallaxType::simple;
    int state = INIT;
    /// World units per second.
    float velocity = 1.f;
    /// false: towards negative x (or y); true: the other way.
    bool reverse = false;
    bool autoplay = true;
    /// false: the layer stops at its first recycle.
    bool autorestart = true;
    float screenWidth = 0, screenHeight = 0;
    /// One tile's rendered size.
    float width = 0, height = 0;
    /// World bottom left and top right of the screen.
    Vec2 pointA{0.f}, pointB{0.f};
    int quantity = 0;
    float originPosition = 0, limitPosition = 0;
    int direction = -1;
    Vec3 tmpPosition{0.f};
    /// The copies of a complete layer, in creation order (top-level objects).
    std::vector<Ref<Object>> tiles;

    Parallax() = default;
    /// A tile copied from a complete layer carries an inert copy, removed at once.
    Parallax(const Parallax& other) : Component(other), copy_(true) {}

    void awake() override;
    void start() override;
    void update() override;

    /// Puts the object itself back at the start.
    void setInitPosition() { recycle(object(), 0); }
    void setVelocity(float v) { velocity = v; }
    void stop() { state = STOP; }
    void play() { state = MOVE; }
    int getState() const { return state; }

private:
    bool onX() const { return parallaxOrientation == ParallaxOrientation::X; }
    float tileSize() const { return onX() ? width : height; }
    float along(const Object& o) const;
    void setAlong(Object& o, float v);
    bool beyondLimit(float v) const;
    void moveTile(Object& tile, int i);
    void recycle(Object& tile, int i);

    bool copy_ = false;
    bool valid_ = false;
};

}  // namespace Helpers
