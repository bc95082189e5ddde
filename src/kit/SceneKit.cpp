/*
 * Builds the common pieces of a screen: sprites, tiled pictures, backgrounds, buttons, sounds,
 * clouds, particles and touch points. The helpers build on one another: button, for instance,
 * joins a fitted collider, a minimum touch size, press feedback and a shared click sound. Tiled
 * pictures take two passes, where layOut reads only image sizes and tilesFrom then creates the
 * objects and asks the AssetCache for their art. Several helpers read world scale or window size
 * at the moment of the call, so parents should be placed and scaled first.
 */
#include "kit/SceneKit.h"

#include "camera/ParallaxManager.h"
#include "fx/FixedSkeletonUtilityEyeConstraint.h"
#include "input/PressFeedback.h"
#include "input/TouchEvent.h"
#include "input/TouchHandler.h"
#include "kit/AssetCache.h"
#include "kit/Assets.h"
#include "kit/View.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/services/Platform.h"
#include "platform/services/Resources.h"
#include "platform/skeleton/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kit {

Object* spriteObject(const std::string& name, Object* parent, const std::string& spritePath,
                     Vec3 localPosition, const char* layer, int order, Vec2 pivot) {
    Object* o = Object::create(name, parent);
    o->transform().setLocalPosition(localPosition);
    // With missing art the renderer is still added, holding an empty sprite, so callers get a
    // usable object either way.
    auto* r = o->addComponent<SpriteRenderer>(sprite(spritePath, pivot.x, pivot.y));
    r->setSortingLayerName(layer);
    r->setSortingOrder(order);
    return o;
}

namespace {

// The pixels per unit a view `width` units across shows, with the window as it is now (wider
// than the widest shape, the view keeps to that shape's width); 0 where the renderer scales art
// as it draws it, so art is best decoded at its own size.
float shownPixelsPerUnit(float width) {
    RenderSystem* render = RenderSystem::find();
    if (render && RenderSystem::scalesAsItDraws(render->target())) return 0.f;
    const Vec2i window = Engine::current().screenSize();
    // For example, a 2000 by 1000 window with a widest aspect of 1.5 counts as 1500 pixels across;
    // a view 10 units wide then shows 150 pixels per unit.
    return std::min(float(window.x), float(window.y) * view::kMaxAspect) / width;
}

}  // namespace

namespace {

// The column comes first: "art/sky" with column 2 and row 0 gives "art/sky/2-0".
std::string tileAt(const std::string& path, int column, int row) {
    return path + "/" + std::to_string(column) + "-" + std::to_string(row);
}

// A tile extends right and down from `at`, with y pointing up, so its lower edge is at.y - size.y.
struct Tile {
    int column, row;
    Vec2 at, size;
};

// The pieces of a picture cut into tiles, from the 100-per-unit tiles' headers, which is what
// world sizes follow: each one's top left corner about the whole's centre, and the whole's size.
struct TileLayout {
    std::vector<Tile> grid;
    Vec2 total{0.f};
};

TileLayout layOut(const std::string& path) {
    // The two failures differ on purpose. No value means there is no such tile, which ends the
    // scan; a zero size means the file exists but its size could not be read, so the scan goes on
    // and that column or row is left out of the grid.
    const auto units = [&](int column, int row) -> std::optional<Vec2> {
        const auto tile = Platform::current().resources().resolve(tileAt(path, column, row),
                                                                  Resources::Kind::Image);
        if (!tile) return std::nullopt;
        int w = 0, h = 0;
        if (!AssetCache::readSize(tile->string(), w, h)) return Vec2(0.f);
        return Vec2(float(w), float(h)) / float(AssetCache::kPlainDensity);
    };
    // The build cuts whole rows and columns: the first row gives the widths, the first column
    // the heights.
    std::vector<float> widths, heights;
    // Tile 0-0 gives both the first width and the first height, which is why the row scan below
    // starts at 1. Without it the widths stay empty, the row scan is skipped and the layout comes
    // back with zero size.
    for (int column = 0; auto size = units(column, 0); ++column) {
        widths.push_back(size->x);
        if (column == 0) heights.push_back(size->y);
    }
    for (int row = 1; !widths.empty(); ++row) {
        const auto size = units(0, row);
        if (!size) break;
        heights.push_back(size->y);
    }
    TileLayout layout;
    for (float w : widths) layout.total.x += w;
    for (float h : heights) layout.total.y += h;
    float left = -layout.total.x * 0.5f;
    // The loop headers move the edge on by the current size before stepping the index. Widths 2
    // and 3 make a total of 5, so the left edges fall at -2.5 and -0.5.
    for (std::size_t c = 0; c < widths.size(); left += widths[c++]) {
        float top = layout.total.y * 0.5f;
        for (std::size_t r = 0; r < heights.size(); top -= heights[r++])
            if (widths[c] > 0.f && heights[r] > 0.f)
                layout.grid.push_back({int(c), int(r), {left, top}, {widths[c], heights[r]}});
    }
    return layout;
}

// How many units tall the view `width` units across is: as the window shows it, or for a view
// that moves, the tallest, which any later window may show.
float viewHeight(float width, bool stays) {
    if (!stays) return width / view::kMinAspect;
    const Vec2i window = Engine::current().screenSize();
    const float across = std::min(float(window.x), float(window.y) * view::kMaxAspect);
    const float tallest = width / view::kMinAspect;  // bars above and below a taller window
    // A 1200 by 900 window within both aspect limits shows a view 12 units wide as 9 units tall. A
    // window with no size yet falls back to the tallest view, which also avoids dividing by zero.
    return across > 0.f ? std::min(width * float(window.y) / across, tallest) : tallest;
}

// Creates one child per tile under a new object, which is returned even if no art loads. The
// layout is taken by value because its grid is sorted in place. firstView may be null; its centre
// and width are in the parent's units, like localPosition.
Object* tilesFrom(TileLayout layout, const std::string& name, Object* parent,
                  const std::string& path, Vec3 localPosition, const char* layer, int order,
                  const FirstView* firstView) {
    Object* whole = Object::create(name, parent);
    whole->transform().setLocalPosition(localPosition);
    std::vector<Tile>& grid = layout.grid;
    // Asked for from the middle out, so the ones a centred view shows are decoded first.
    const auto distance = [](const Tile& t) {
        // Half the height is subtracted because `at` is the top corner. The squared length is
        // enough for sorting.
        const Vec2 centre = t.at + Vec2(0.5f, -0.5f) * t.size;
        return glm::dot(centre, centre);
    };
    std::stable_sort(grid.begin(), grid.end(),
                     [&](const Tile& a, const Tile& b) { return distance(a) < distance(b); });
    const auto onFirstView = [&](const Tile& t) {
        if (!firstView) return false;
        const Vec2 half(firstView->width * 0.5f,
                        viewHeight(firstView->width, firstView->stays) * 0.5f);
        // `lo` is the bottom left corner and `hi` the top right. The comparisons are strict, so a
        // tile that merely touches the edge of the view does not count as on it.
        const Vec2 lo = Vec2(localPosition) + t.at - Vec2(0.f, t.size.y);
        const Vec2 hi = lo + t.size;
        return lo.x < firstView->centre.x + half.x && hi.x > firstView->centre.x - half.x &&
               lo.y < firstView->centre.y + half.y && hi.y > firstView->centre.y - half.y;
    };
    const float firstViewDensity = firstView ? shownPixelsPerUnit(firstView->width) : 0.f;
    for (const Tile& t : grid) {
        const bool onView = onFirstView(t);
        // A view that stays never brings the others on, but a new window shape may.
        const auto when = onView || !firstView || !firstView->stays ? AssetCache::Load::WhenDrawn
                                                                    : AssetCache::Load::OnFirstDraw;
        // Only tiles on the first view ask for the density the window shows; the others pass 0,
        // the same value shownPixelsPerUnit gives for art kept at its own size.
        auto art = AssetCache::current().art(tileAt(path, t.column, t.row), when,
                                             onView ? firstViewDensity : 0.f);
        // A tile without art leaves a gap, but its neighbours stay in place because positions come
        // from the layout and not from what has loaded.
        if (!art) continue;
        Object* o = Object::create(std::to_string(t.column) + "-" + std::to_string(t.row), whole);
        o->transform().setLocalPosition({t.at.x, t.at.y, 0.f});
        // Top left pivots: a tile's corner lands where the ones before it end.
        auto* r = o->addComponent<SpriteRenderer>(
            Sprite::create(art->texture, Vec2(0.f, 1.f), art->pixelsPerUnit));
        r->setSortingLayerName(layer);
        r->setSortingOrder(order);
    }
    return whole;
}

// A little past the tallest view, so the art's own edge lines stay out of sight.
float backgroundScale(Vec2 size) {
    constexpr float kBleed = 1.03f;
    // The larger ratio covers the view both ways: with ratios of 1.2 across and 1.5 down the scale
    // is 1.5 * 1.03 = 1.545, and the extra width hangs over. Both sides of `size` must be above
    // zero, since they divide.
    return kBleed * std::max(view::kWidth / size.x, view::kTallest / size.y);
}

}  // namespace

Object* tiles(const std::string& name, Object* parent, const std::string& path, Vec3 localPosition,
              const char* layer, int order, Vec2* size, const FirstView* firstView) {
    TileLayout layout = layOut(path);
    // Read before the layout is moved away below. It is the size of the whole picture, and zero
    // when no tiles were found.
    if (size) *size = layout.total;
    return tilesFrom(std::move(layout), name, parent, path, localPosition, layer, order, firstView);
}

BoxCollider2D* fitBoxCollider(Object& object) {
    auto* box = object.addComponent<BoxCollider2D>();
    // Without a sprite the box keeps the size and offset it was created with.
    if (auto* r = object.getComponent<SpriteRenderer>(); r && r->sprite()) {
        const Vec2 size = r->sprite()->size();
        box->setSize(size);
        // Moves the box from the pivot to the middle of the picture: a 2 by 4 sprite with pivot
        // (0.5, 0) gets the offset (0, 2).
        box->setOffset((Vec2(0.5f) - r->sprite()->pivot()) * size);
    }
    return box;
}

Object* background(Object* screen, const std::string& spritePath) {
    Object* o =
        spriteObject("Background", screen, spritePath, {0, 0, 0}, SortingLayers::Background);
    const auto* r = o->getComponent<SpriteRenderer>();
    if (r && r->sprite()) {
        const Vec2 size = r->sprite()->size();
        // An empty size would divide by zero in backgroundScale, so such a background stays
        // unscaled.
        if (size.x > 0 && size.y > 0) {
            const float s = backgroundScale(size);
            o->transform().setLocalScale(Vec3(s, s, 1.f));
        }
    }
    return o;
}

Object* tiledBackground(Object* screen, const std::string& path) {
    TileLayout layout = layOut(path);
    Object* o = Object::create("Background", screen);
    // With no tiles there is nothing to scale, yet callers still get a "Background" object.
    if (layout.total.x <= 0 || layout.total.y <= 0) return o;
    // Scaled as the whole picture is, where its tiles leave out sides no view reaches.
    Vec2 whole = layout.total;
    if (const auto picture = Platform::current().resources().resolve(path, Resources::Kind::Image))
        if (int w = 0, h = 0; AssetCache::readSize(picture->string(), w, h))
            whole = Vec2(float(w), float(h)) / float(AssetCache::kPlainDensity);
    const float s = backgroundScale(whole);
    o->transform().setLocalScale(Vec3(s, s, 1.f));
    // The tiles sit inside the scaled object, so the view's width is turned into that object's
    // units: at scale 1.5, a view 12 units wide covers 8 of them. The last value marks the view as
    // one that stays.
    const FirstView onView{{0.f, 0.f}, view::kWidth / s, true};
    tilesFrom(std::move(layout), "Tiles", o, path, {0, 0, 0}, SortingLayers::Background, 0,
              &onView);
    return o;
}

void ensureTouchTarget(BoxCollider2D& box) {
    // The minimum is a world size and the box a local one, so an object at scale 0.5 needs a box
    // twice the minimum. The absolute value allows for mirrored objects, and the small floor keeps
    // a zero scale from dividing by zero.
    const Vec3 scale = box.transform().lossyScale();
    const Vec2 minimum{view::kMinTouchTarget / std::max(std::abs(scale.x), 1e-6f),
                       view::kMinTouchTarget / std::max(std::abs(scale.y), 1e-6f)};
    // Each axis is raised on its own and never shrunk, so a wide, low button only grows taller.
    box.setSize(glm::max(box.size(), minimum));
}

AudioSource* buttonClick() {
    constexpr const char* kName = "[ButtonClick]";
    // The object's name is the only record of the shared source, so once that object is gone the
    // next call makes a new one.
    if (Object* o = Object::find(kName))
        if (auto* source = o->getComponent<AudioSource>()) return source;
    // Kept in a named local so that it lasts until the function returns, past the point where
    // audioSource asks the cache for the clip.
    auto shared = AssetCache::current().unrecorded();  // every screen's buttons share it
    return audioSource(*Object::create(kName), "audio/button");
}

TouchEvent& button(Object& object, bool tint) {
    // The box is fitted first and enlarged second, since fitting sets the size outright. The
    // object needs its sprite and final scale before this call, because neither is looked at again
    // here.
    ensureTouchTarget(*fitBoxCollider(object));
    auto* feedback = object.addComponent<PressFeedback>();
    // White as a tint leaves the picture's colours as they are.
    if (!tint) feedback->pressedTint = Color::white();
    feedback->click = buttonClick();
    auto* touch = object.addComponent<TouchEvent>();
    Ref<PressFeedback> f(feedback);
    touch->onTouchBegan.add([f] {
        if (f) f->press();
    });
    auto release = [f] {
        if (f) f->release();
    };
    // Ended and cancelled touches share one handler, so a press that is interrupted does not leave
    // the button held down.
    touch->onTouchEnded.add(release);
    touch->onTouchCanceled.add(release);
    return *touch;
}

AudioSource* audioSource(Object& object, const std::string& clipPath, float volume) {
    // Adds a new source on each call and never reuses one, so an object can carry several sounds.
    auto* a = object.addComponent<AudioSource>();
    a->setPlayOnAwake(false);
    a->setClip(clip(clipPath));
    a->setVolume(volume);
    return a;
}

Ref<Transform> point(const std::string& name, Object* parent, Vec3 localPosition) {
    Object* o = Object::create(name, parent);
    o->transform().setLocalPosition(localPosition);
    return Ref<Transform>(&o->transform());
}

ParallaxManager* cloudRow(Object* parent, const std::string& spritePath, const CloudRow& row,
                          float wrap, const char* layer) {
    Object* holder = Object::create("Clouds", parent);
    auto* drift = holder->addComponent<ParallaxManager>();
    // The manager works in world units; the row is laid out in its parent's.
    const Transform& frame = holder->transform();
    // In a parent scaled by 2, a row speed of 0.5 becomes 1 world unit. Speed and wrap limits are
    // worked out once, so moving or scaling the parent afterwards does not update them.
    const float unit = frame.lossyScale().x;
    drift->speed = row.speed * unit;
    drift->x1 = frame.transformPoint({-wrap, 0, 0}).x;
    drift->x2 = frame.transformPoint({wrap, 0, 0}).x;
    for (std::size_t i = 0; i < row.at.size(); ++i) {
        Object* cloud = spriteObject("Cloud" + std::to_string(i), holder, spritePath, row.at[i],
                                     layer, row.order);
        cloud->transform().setLocalScale({row.scale, row.scale, 1.f});
        drift->obj.push_back(cloud->ref());
    }
    return drift;
}

TextMesh* textObject(const std::string& name, Object* parent, Vec3 localPosition,
                     const char* layer) {
    Object* o = Object::create(name, parent);
    o->transform().setLocalPosition(localPosition);
    auto* text = o->addComponent<TextMesh>();
    text->setSortingLayerName(layer);
    return text;
}

// Sets only the picture and sorting; callers shape the effect through settings(), as makeConfetti
// does.
ParticleSystem* particleObject(const std::string& name, Object* parent,
                               const std::string& spritePath, const char* layer, int order) {
    Object* o = Object::create(name, parent);
    auto* particles = o->addComponent<ParticleSystem>();
    particles->setSprite(sprite(spritePath));
    particles->setSortingLayerName(layer);
    particles->setSortingOrder(order);
    return particles;
}

}  // namespace kit

namespace kit {

// The point starts at `rest`, in the screen's units, and then jumps to world positions as fingers
// touch or move. Nothing handles the end of a touch, so it stays where the last finger was.
Ref<Transform> fingerPoint(Object* screen, Vec3 rest) {
    Ref<Transform> point = kit::point("FingerPoint", screen, rest);
    auto* handler = point->object().addComponent<TouchHandler>();
    handler->multitouch = true;
    // The finger's number is ignored: with several fingers down, whichever reported last moves the
    // point.
    auto follow = [point](int, Vec2 at) {
        if (point) point->setPosition({at.x, at.y, 0.f});
    };
    // The point's own address, paired with 0 or 1, gives the two registrations different keys.
    const void* key = &point->object();
    handler->touchBegan.add({key, {0}}, follow);
    handler->touchMoved.add({key, {1}}, follow);
    return point;
}

void lookAt(SkeletonAnimation& character, Ref<Transform> target, float radius) {
    auto* eyes = character.object().addComponent<FixedSkeletonUtilityEyeConstraint>();
    eyes->eyes = {"eyeL", "eyeR"};
    eyes->radius = radius;
    eyes->target = std::move(target);
    // The parameter has been moved from, so the test reads the stored target. Starting from its
    // current position gives the eyes a place to look from the outset; an empty target leaves
    // targetPosition as it was.
    if (eyes->target) eyes->targetPosition = eyes->target->position();
}

}  // namespace kit
