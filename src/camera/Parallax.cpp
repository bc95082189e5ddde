/*
 * awake measures the tile and the screen and derives a start line and an end line, each half a
 * tile outside the screen; start builds the row if one is wanted and begins the motion; update
 * moves the tiles while the state is MOVE. In a complete layer this object is just the template:
 * its copies scroll and its own renderer is switched off. The component copied along with a tile
 * is marked by copy_ and does nothing but destroy itself.
 */
#include "camera/Parallax.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

#include <cmath>

namespace Helpers {

void Parallax::awake() {
    if (copy_) return;
    if (const Renderer* r = getComponent<Renderer>()) {
        const Vec3 size = r->bounds().size();
        width = size.x;
        height = size.y;
    }
    if (const Camera* cam = Camera::main()) {
        const Vec2i screen = Engine::current().screenSize();
        const Vec3 b = cam->screenToWorld({float(screen.x), float(screen.y), 0.f});
        const Vec3 a = cam->screenToWorld({0.f, 0.f, 0.f});
        pointA = {a.x, a.y};
        pointB = {b.x, b.y};
    }
    screenWidth = pointB.x - pointA.x;
    screenHeight = pointB.y - pointA.y;
    direction = reverse ? 1 : -1;
    if (parallaxOrientation != ParallaxOrientation::X &&
        parallaxOrientation != ParallaxOrientation::Y) {
        Log::error("Select orientation");
        return;
    }
    const float size = tileSize();
    const float extent = onX() ? screenWidth : screenHeight;
    const float low = onX() ? pointA.x : pointA.y;
    const float high = onX() ? pointB.x : pointB.y;
    // A zero-sized tile would make an endless row; such a layer keeps one tile.
    quantity = size > 0.f ? int(std::ceil(extent / size)) + 1 : 1;
    // Moving left on a screen from -8 to 8 with tiles 5 wide: quantity is ceil(3.2) + 1 = 5, the
    // start line is 10.5 and the end line -10.5.
    originPosition = reverse ? low - size / 2.f : high + size / 2.f;
    limitPosition = reverse ? high + size / 2.f : low - size / 2.f;
    // Stays false when the orientation is not valid, which makes start and update leave the layer
    // alone.
    valid_ = true;
}

void Parallax::start() {
    if (copy_) {
        Object::destroy(this);
        return;
    }
    if (!valid_) return;
    if (parallaxType == ParallaxType::complete) {
        const Transform& t = transform();
        // Copy 0 sits on the start line and each further copy one tile nearer the end line (10.5,
        // 5.5, 0.5, -4.5, -9.5 in the example above), so the last copy is the first to leave.
        for (int i = 0; i < quantity; ++i) {
            Vec3 p = t.position();
            (onX() ? p.x : p.y) = originPosition + tileSize() * float(direction) * float(i);
            Object* tile = Object::instantiate(object(), p, t.rotation());
            tiles.push_back(tile->ref());
        }
        // Done after the loop, so that the tiles are copied while this renderer has not yet been
        // switched off.
        if (auto* r = getComponent<Renderer>()) r->setEnabled(false);
    }
    if (autoplay) state = MOVE;
}

void Parallax::update() {
    if (copy_ || !valid_ || state != MOVE) return;
    if (parallaxType == ParallaxType::simple) {
        moveTile(object(), 0);
        return;
    }
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (Object* tile = tiles[i].get()) moveTile(*tile, int(i));
    }
}

float Parallax::along(const Object& o) const {
    const Vec3 p = o.transform().position();
    return onX() ? p.x : p.y;
}

void Parallax::setAlong(Object& o, float v) {
    tmpPosition = o.transform().position();
    (onX() ? tmpPosition.x : tmpPosition.y) = v;
    o.transform().setPosition(tmpPosition);
}

// On x a tile that exactly reaches the limit counts as beyond it; on y it has to pass it.
bool Parallax::beyondLimit(float v) const {
    if (onX()) return reverse ? v >= limitPosition : v <= limitPosition;
    return reverse ? v > limitPosition : v < limitPosition;
}

// The limit is tested before the step, so a recycled tile still takes this frame's step from its
// new place. If recycle has just stopped the layer, the second check leaves the tile where it was
// put.
void Parallax::moveTile(Object& tile, int i) {
    if (beyondLimit(along(tile))) recycle(tile, i);
    if (state != MOVE) return;
    setAlong(tile, along(tile) + velocity * Time::deltaTime() * float(direction));
}

void Parallax::recycle(Object& tile, int i) {
    if (parallaxType == ParallaxType::simple || tiles.empty()) {
        setAlong(tile, originPosition);
    } else {
        // A tile queues up behind the one with the next index, and the last behind copy 0. This
        // relies on the creation order of tiles, so the list must not be reordered.
        const std::size_t n = (std::size_t(i) + 1) % tiles.size();
        const Object* next = tiles[n].get();
        // Copy 0 has already moved this frame when the last copy joins it; without taking that
        // step back the gap behind it would shrink by one step every round.
        const float moved = n == 0 && state == MOVE ? velocity * Time::deltaTime() : 0.f;
        // Behind means against the direction of travel. Moving left with tiles 5 wide and a step
        // of 0.1: copy 0 has moved from 9.5 to 9.4, the last copy is put at 14.5, and its own step
        // takes it to 14.4, exactly 5 behind.
        if (next) setAlong(tile, along(*next) - (tileSize() + moved) * float(direction));
    }
    if (!autorestart) state = STOP;
}

}  // namespace Helpers
