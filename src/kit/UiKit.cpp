/*
 * Builds modal panels out of objects, rectangles, images and texts. uiModal sets up the root, the
 * world blocker and a canvas from uiCanvas, and returns the panel that callers fill through
 * uiText, uiButton and uiCloseButton, all of which place their rectangle with the same helper. A
 * button's action travels from pointer down to a flag, and from there to its event in that frame's
 * late update.
 */
#include "kit/UiKit.h"

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace kit {

namespace {
constexpr Color kBackdrop{0.f, 0.f, 0.f, 0.55f};
constexpr Color kPanel = Color::rgba8(0x5B, 0x2A, 0x86);
constexpr Color kButton = Color::rgba8(0xFF, 0xF4, 0xD6);
constexpr Color kCaption = Color::rgba8(0x3A, 0x1C, 0x55);
// Wider than any visible world: the camera shows 18 units across.
constexpr float kBlockerSize = 200.f;
// Touchables in the UI sorting layer have to stay below this order for the blocker to come before
// them.
constexpr int kBlockerOrder = 1000;
constexpr Vec2 kCloseSize{100, 100};
constexpr float kCloseInset = 20;

/// Answers in the frame the finger goes down, but after that frame's world touches were
/// delivered: a panel the press closes has kept the same touch off the world beneath it.
class PressButton : public Component, public PointerHandler {
public:
    SceneEvent onPress;
    void onPointerDown(const PointerEvent&) override { pressed_ = true; }
    // The flag is cleared before the event runs, so a press is answered once; several pointer
    // downs before one late update count as a single press.
    void lateUpdate() override {
        if (!pressed_) return;
        pressed_ = false;
        onPress.invoke();
    }
    // Drops a press not yet answered when the button is hidden, so it cannot fire once the panel
    // is shown again.
    void onDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

// Sets only size and position and leaves the anchors as UIRect::create made them, so positions are
// relative to those.
UIRect* centred(const std::string& name, Object* parent, Vec2 position, Vec2 size) {
    UIRect* rect = UIRect::create(name, parent);
    rect->setSizeDelta(size);
    rect->setAnchoredPosition(position);
    return rect;
}
}  // namespace

Canvas* uiCanvas(const std::string& name, Object* parent, int sortOrder) {
    Object* o = Object::create(name, parent);
    auto* canvas = o->addComponent<Canvas>();
    canvas->setReferenceResolution({kCanvasMinWidth, kCanvasHeight});
    // 1 matches height alone: the canvas stays 770 units high and its width follows the screen,
    // about 1027 at 4:3 and 1797 at 21:9.
    canvas->setMatchWidthOrHeight(1.f);
    canvas->setSortOrder(sortOrder);
    return canvas;
}

Modal uiModal(const std::string& name, Vec2 panelSize, int sortOrder) {
    Object* root = Object::create(name);
    Object* blocker = Object::create(name + "-Blocker", root);
    auto* renderer = blocker->addComponent<SpriteRenderer>();  // no sprite: it only sorts on top
    renderer->setSortingLayerName(SortingLayers::UI);
    renderer->setSortingOrder(kBlockerOrder);
    blocker->addComponent<BoxCollider2D>()->setSize(Vec2(kBlockerSize));

    Canvas* canvas = uiCanvas(name + "-Canvas", root, sortOrder);
    UIRect* backdrop = UIRect::create(name + "-Backdrop", &canvas->object());
    // Anchored to all four corners with no extra size, the backdrop follows the canvas whatever
    // its width.
    backdrop->setAnchors({0, 0}, {1, 1});
    backdrop->setSizeDelta({0, 0});
    backdrop->object().addComponent<UIImage>()->setColor(kBackdrop);
    UIRect* panel = centred(name + "-Panel", &canvas->object(), {0, 0}, panelSize);
    panel->object().addComponent<UIImage>()->setColor(kPanel);
    return {root, canvas, panel};
}

UIText* uiText(const std::string& name, Object* parent, Vec2 position, Vec2 size, float fontSize,
               const std::string& text) {
    auto* t = centred(name, parent, position, size)->object().addComponent<UIText>(text);
    t->setFontSize(fontSize);
    t->setAlignment(UIText::HorizontalAlign::Center, UIText::VerticalAlign::Middle);
    // A button's caption is as large as the button, so the pointer has to pass through it to the
    // image beneath.
    t->setRaycastTarget(false);
    return t;
}

UIRect* uiButton(const std::string& name, Object* parent, Vec2 position, Vec2 size,
                 const std::string& caption, std::function<void()> onPress) {
    UIRect* rect = centred(name, parent, position, size);
    rect->object().addComponent<UIImage>()->setColor(kButton);
    rect->object().addComponent<PressButton>()->onPress.add(std::move(onPress));
    UIText* label =
        uiText(name + "-Caption", &rect->object(), {0, 0}, size, size.y * 0.45f, caption);
    label->setColor(kCaption);
    return rect;
}

UIRect* uiCloseButton(UIRect& panel, Object* modal, std::function<void()> before) {
    // Offset of the button's centre from the panel's: for an 800 x 600 panel, x = 400 - 50 - 20 =
    // 330 and y = 300 - 50 - 20 = 230. The size is read once, so resizing the panel later does not
    // move the button.
    const Vec2 corner = panel.sizeDelta() / 2.f - kCloseSize / 2.f - Vec2(kCloseInset);
    return uiButton(panel.object().name() + "-Close", &panel.object(), corner, kCloseSize, "X",
                    [modal = Ref<Object>(modal), before = std::move(before)] {
                        // `before` runs while the modal is still active. The Ref is tested after
                        // it, so a modal that is gone by then is not touched.
                        if (before) before();
                        if (modal) modal->setActive(false);
                    });
}

}  // namespace kit
