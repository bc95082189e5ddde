/*
 * Turns mouse or touch input into handler calls on interface objects, and draws the canvases. Each
 * frame earlyUpdate() lays out, samples one pointer, casts at it, then runs hover, press, drag and
 * release in that order. These steps share event_ and the press, drag and hover targets, which are
 * kept as Refs because handlers may destroy objects between steps. Drawing runs separately from
 * the screen pass over the same canvas order, which raycastAll() reverses so that what is drawn
 * last is hit first.
 */
#include "platform/ui/EventSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTarget.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DragHandler.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UIGraphic.h"

namespace {
template <class H>
Component* activeHandler(H* h) {
    // A cross-cast from the handler interface to the component that also derives from it; null
    // when the handler is no component.
    auto* c = dynamic_cast<Component*>(h);
    return c && c->isActiveAndEnabled() ? c : nullptr;
}

template <class H>
bool hasHandler(const Object& o) {
    for (H* h : o.getComponents<H>()) {
        if (activeHandler(h)) return true;
    }
    return false;
}

/// The object itself or its nearest ancestor with an active handler of type H.
template <class H>
Object* nearestHandler(Object* o) {
    // An object whose handlers are all inactive doesn't stop the search; its parent is tried next.
    for (; o; o = o->parent()) {
        if (hasHandler<H>(*o)) return o;
    }
    return nullptr;
}

/// Calls every active handler of type H on the object; a throwing handler is logged.
template <class H, class F>
void notify(Object* o, const char* hook, F&& call) {
    if (!o) return;
    for (H* h : o->getComponents<H>()) {
        // Checked right before each call, so a handler that an earlier one disabled is skipped. A
        // throw is caught per handler, and the rest still hear the event.
        Component* c = activeHandler(h);
        if (!c) continue;
        try {
            call(*h);
        } catch (const std::exception& e) {
            Engine::current().logHookError(c, hook, e.what());
        } catch (...) {
            Engine::current().logHookError(c, hook, "unknown exception");
        }
    }
}

bool inChain(const Object* o, const Object* ancestor) {
    for (; o; o = o->parent()) {
        if (o == ancestor) return true;
    }
    return false;
}
}  // namespace

EventSystem::EventSystem() {
    // Canvases enabled earlier found no event system to register with, so they are collected here.
    if (!Engine::find()) return;
    registerScreenPass();
    Engine::current().visitObjects([&](Object& o) {
        if (!o.activeInHierarchy()) return false;
        for (Canvas* c : o.getComponents<Canvas>()) {
            if (c->isActiveAndEnabled()) addCanvas(*c);
        }
        return true;
    });
}

EventSystem::~EventSystem() {
    // The pass's callback captures `this`, so it must be gone before this object is.
    if (RenderSystem* render = screenPass_ ? RenderSystem::find() : nullptr) {
        render->removeScreenPass(screenPass_);
    }
}

void EventSystem::registerScreenPass() {
    // Called again every earlyUpdate() until a RenderSystem exists; a nonzero id then makes it a
    // no-op, so the canvases aren't drawn twice.
    if (screenPass_) return;
    if (RenderSystem* render = RenderSystem::find()) {
        screenPass_ = render->addScreenPass(0, [this](RenderContext& ctx) { drawCanvases(ctx); });
    }
}

void EventSystem::drawCanvases(RenderContext& context) const {
    SDL_Renderer* sdl = context.target().sdl();
    const int screenHeight = context.screenSize().y;
    bool clipped = false;
    Rect applied;
    // Remembers the clip last set, so neighbouring graphics under the same mask cost no further
    // SDL calls.
    auto applyClip = [&](const Rect* clip) {
        if (!clip) {
            if (clipped) SDL_RenderSetClipRect(sdl, nullptr);
            clipped = false;
            return;
        }
        if (clipped && *clip == applied) return;
        // Whole pixels, flipped to SDL's top-left origin.
        const int x0 = int(std::floor(clip->x)), x1 = int(std::ceil(clip->x + clip->width));
        // Edges round outwards so partly covered pixels stay visible. With a screen height of 720,
        // a clip at y 100 of height 50 has y1 = 150 and becomes SDL y 570, height 50.
        const int y0 = int(std::floor(clip->y)), y1 = int(std::ceil(clip->y + clip->height));
        const SDL_Rect r{x0, screenHeight - y1, x1 - x0, y1 - y0};
        SDL_RenderSetClipRect(sdl, &r);
        applied = *clip;
        clipped = true;
    };
    for (Canvas* canvas : canvases()) {
        // Laid out again because objects may have changed since earlyUpdate().
        canvas->layout();
        canvas->forEachGraphic([&](UIGraphic& g, const Rect* clip) {
            applyClip(clip);
            try {
                g.draw(context);
            } catch (const std::exception& e) {
                Engine::current().logHookError(&g, "draw", e.what());
            }
        });
    }
    // Lifts any remaining clip so it doesn't cut what is drawn after the canvases.
    applyClip(nullptr);
}

EventSystem* EventSystem::find() {
    return Engine::find() ? Engine::current().findSystem<EventSystem>() : nullptr;
}

bool EventSystem::pointerOverUI() {
    const EventSystem* events = find();
    return events && events->isPointerOverUI();
}

void EventSystem::addCanvas(Canvas& canvas) {
    Ref<Canvas> ref(&canvas);
    // Registering twice must not draw or hit a canvas twice, and the first registration keeps its
    // place among equals.
    if (std::find(canvases_.begin(), canvases_.end(), ref) == canvases_.end()) {
        canvases_.push_back(ref);
    }
}

void EventSystem::removeCanvas(Canvas& canvas) { std::erase(canvases_, Ref<Canvas>(&canvas)); }

std::vector<Canvas*> EventSystem::canvases() const {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& c : canvases_) {
        if (Canvas* canvas = c.get()) out.push_back(canvas);
    }
    // The sort must be stable: canvases with orders 1, 0, 1 come out as second, first, third,
    // keeping registration order for ties.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortOrder() < b->sortOrder();
    });
    return out;
}

void EventSystem::layoutCanvases() const {
    for (Canvas* c : canvases()) c->layout();
}

std::vector<UIGraphic*> EventSystem::raycastAll(Vec2 screenPoint) const {
    std::vector<UIGraphic*> hits;
    for (Canvas* canvas : canvases()) {
        canvas->layout();
        canvas->forEachGraphic([&](UIGraphic& g, const Rect* clip) {
            // A null clip means no enclosing mask, so only the graphic's own rectangle decides.
            if (!g.raycastTarget() || (clip && !clip->contains(screenPoint))) return;
            const UIRect* rect = g.rect();
            if (rect && rect->containsScreenPoint(screenPoint)) hits.push_back(&g);
        });
    }
    std::reverse(hits.begin(), hits.end());
    return hits;
}

bool EventSystem::isPointerOverUI() const { return !raycastAll(pointerPosition()).empty(); }

Vec2 EventSystem::pointerPosition() const {
    const Input& input = Engine::current().input();
    if (touchId_ < 0) return input.mouse();
    for (const Touch& t : input.frameTouches()) {
        if (t.fingerId == touchId_) return t.position;
    }
    // The followed finger is missing from this frame's touches, so its last known position stands
    // in.
    return event_.position;
}

EventSystem::Sample EventSystem::readPointer() {
    const Input& input = Engine::current().input();
    // Letting go waits until the next sample, so the finger is still the pointer throughout the
    // frame it lifts in. A new touch can then be taken up in this same call.
    if (touchEnded_) {
        touchId_ = -1;
        touchEnded_ = false;
    }
    const std::vector<Touch>& touches = input.frameTouches();
    if (touchId_ < 0) {
        for (const Touch& t : touches) {
            // Only a touch beginning now is adopted. A second finger already resting on the screen
            // doesn't become the pointer when the first one lifts.
            if (t.phase == TouchPhase::Began) {
                touchId_ = t.fingerId;
                break;
            }
        }
    }
    Sample s;
    if (touchId_ >= 0) {
        s.present = s.touch = true;
        s.id = touchId_;
        auto it = std::find_if(touches.begin(), touches.end(),
                               [&](const Touch& t) { return t.fingerId == touchId_; });
        if (it == touches.end()) {  // gone without an end phase: treat as cancelled
            s.position = event_.position;
            s.released = s.canceled = true;
        } else {
            s.position = it->position;
            s.pressed = it->phase == TouchPhase::Began;
            s.released = it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled;
            s.canceled = it->phase == TouchPhase::Canceled;
            s.down = !s.released;
        }
        touchEnded_ = s.released;
        return s;
    }
    const Vec2 mouse = input.mouse();
    // A mouse reading of (0, 0) with no left button activity may just mean no mouse yet, so it
    // doesn't count as a pointer. Once seen, the mouse stays present.
    if (mouse != Vec2(0.f) || input.mouseHeld(0) || input.mouseUp(0)) mouseSeen_ = true;
    s.present = mouseSeen_;
    s.position = mouse;
    s.pressed = input.mouseDown(0);
    s.released = input.mouseUp(0);
    s.down = input.mouseHeld(0);
    return s;
}

void EventSystem::earlyUpdate() {
    registerScreenPass();
    layoutCanvases();
    const Sample s = readPointer();
    if (!s.present) {
        updateHover(nullptr);
        return;
    }
    // A finger that lands elsewhere than the last one lifted has not moved.
    event_.delta = s.touch && s.pressed ? Vec2(0.f) : s.position - event_.position;
    event_.position = s.position;
    event_.pointerId = s.id;
    // Frozen while the pointer is down, since drag() measures its threshold from here.
    if (!down_) event_.pressPosition = s.position;

    const std::vector<UIGraphic*> hits = raycastAll(s.position);
    Object* top = hits.empty() ? nullptr : &hits.front()->object();
    // A finger hovers only while it touches the screen.
    updateHover(s.touch && !s.down && !s.released ? nullptr : top);
    // The order lets a press and release within one frame give down, up and click, and delivers
    // the last movement as onDrag before onEndDrag.
    if (s.pressed) press(top);
    if (down_) drag();
    if (s.released && down_) release(top, s.canceled);
    // A lifted finger hovers over nothing, but its exit calls come only after up and click.
    if (s.touch && s.released) updateHover(nullptr);
}

// Compares the old and new ancestor chains, with exits sent before enters. Moving from a button to
// its sibling in the same panel notifies only the two buttons, because the panel is in both
// chains.
void EventSystem::updateHover(Object* top) {
    std::vector<Ref<Object>> chain;
    for (Object* o = top; o; o = o->parent()) chain.emplace_back(o);
    const PointerEvent e = event_;
    for (const Ref<Object>& old : hovered_) {
        if (std::find(chain.begin(), chain.end(), old) == chain.end()) {
            notify<PointerHandler>(old.get(), "onPointerExit",
                                   [&](PointerHandler& h) { h.onPointerExit(e); });
        }
    }
    for (const Ref<Object>& now : chain) {
        if (std::find(hovered_.begin(), hovered_.end(), now) == hovered_.end()) {
            notify<PointerHandler>(now.get(), "onPointerEnter",
                                   [&](PointerHandler& h) { h.onPointerEnter(e); });
        }
    }
    hovered_ = std::move(chain);
}

void EventSystem::press(Object* top) {
    down_ = true;
    dragging_ = false;
    event_.pressPosition = event_.position;
    // The two targets are searched separately: a button inside a scrolling view can take the press
    // while the view, further up, becomes the drag target.
    pressTarget_ = nearestHandler<PointerHandler>(top);
    dragTarget_ = nearestHandler<DragHandler>(top);
    const PointerEvent e = event_;
    notify<PointerHandler>(pressTarget_.get(), "onPointerDown",
                           [&](PointerHandler& h) { h.onPointerDown(e); });
}

void EventSystem::drag() {
    Object* target = dragTarget_.get();
    if (!target) return;
    const PointerEvent e = event_;
    if (!dragging_) {
        // With the default threshold of 10, moving from (100, 100) to (106, 108) is a distance of
        // exactly 10 and starts the drag.
        if (glm::length(e.position - e.pressPosition) < dragThreshold_) return;
        dragging_ = true;
        notify<DragHandler>(target, "onBeginDrag", [&](DragHandler& h) { h.onBeginDrag(e); });
        // A drag on another object ends the press early. Clearing pressTarget_ keeps release()
        // from sending a second up or a click.
        if (Object* pressed = pressTarget_.get(); pressed && pressed != target) {
            notify<PointerHandler>(pressed, "onPointerUp",
                                   [&](PointerHandler& h) { h.onPointerUp(e); });
            pressTarget_ = nullptr;
        }
    } else if (e.delta == Vec2(0.f)) {
        return;
    }
    // Also reached in the frame the drag begins, right after onBeginDrag. The target is read from
    // its Ref again because that handler may have destroyed it.
    notify<DragHandler>(dragTarget_.get(), "onDrag", [&](DragHandler& h) { h.onDrag(e); });
}

void EventSystem::release(Object* top, bool canceled) {
    down_ = false;
    const PointerEvent e = event_;
    if (Object* pressed = pressTarget_.get()) {
        notify<PointerHandler>(pressed, "onPointerUp",
                               [&](PointerHandler& h) { h.onPointerUp(e); });
        // The release need only land within the pressed object's subtree: pressing a button's
        // label and letting go over its icon still clicks.
        if (!canceled && inChain(top, pressed)) {
            notify<PointerHandler>(pressed, "onPointerClick",
                                   [&](PointerHandler& h) { h.onPointerClick(e); });
        }
    }
    // Sent only if onBeginDrag was, and for a cancelled touch too, so a drag handler can always
    // drop its state here.
    if (dragging_) {
        notify<DragHandler>(dragTarget_.get(), "onEndDrag",
                            [&](DragHandler& h) { h.onEndDrag(e); });
    }
    pressTarget_ = nullptr;
    dragTarget_ = nullptr;
    dragging_ = false;
}
