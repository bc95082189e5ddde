#include "kit/UiKit.h"

#include "app/Dialog.h"
#include "fx/ModalAnimation.h"
#include "kit/AssetCache.h"
#include "kit/Assets.h"
#include "kit/SceneKit.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

#include <string>

namespace kit {

namespace {
constexpr Color kBackdrop{0.f, 0.f, 0.f, 0.55f};
constexpr Color kHeld = Color::rgba8(205, 205, 205);
// The art and the width of its unstretched edges (artwork pixels, drawn as canvas units).
constexpr const char* kPanelArt = "art/ui/panel";
constexpr float kPanelBorder = 64;
constexpr const char* kButtonArt = "art/ui/button";
constexpr float kButtonBorder = 40;
constexpr const char* kCloseArt = "art/ui/close";
// Wider than any visible world: the camera shows 18 units across.
constexpr float kBlockerSize = 200.f;
constexpr int kBlockerOrder = 1000;
constexpr Vec2 kCloseSize{104, 104};
constexpr float kCloseInset = 18;
constexpr float kCaptionShare = 0.4f;  // of the button's height
constexpr float kIconShare = 0.62f;
constexpr float kPadding = 20;
// Each panel drops in from the top when it opens and falls away when it closes; short, so a
// parent is not kept waiting.
constexpr float kSlideIn = 0.35f;
constexpr float kSlideOut = 0.25f;

/// Answers in the frame the finger goes down, but after that frame's world touches were
/// delivered: a panel the press closes has kept the same touch off the world beneath it.
class PressButton : public Component, public PointerHandler {
public:
    SceneEvent onPress;
    Ref<AudioSource> click;

    /// The press itself: the click, then the actions.
    void press() {
        if (AudioSource* source = click.get()) source->play();
        onPress.invoke();
    }
    void onPointerDown(const PointerEvent&) override {
        pressed_ = true;
        hold(true);
    }
    void onPointerUp(const PointerEvent&) override { hold(false); }
    void lateUpdate() override {
        if (!pressed_) return;
        pressed_ = false;
        press();
    }
    void onDisable() override {
        pressed_ = false;
        hold(false);
    }

private:
    void hold(bool held) {
        if (auto* image = getComponent<UIImage>()) image->setTint(held ? kHeld : Color::white());
    }
    bool pressed_ = false;
};

/// Keeps a caption on one line inside its rectangle: its font shrinks below its size when a
/// language's word is longer, and comes back when the word fits again.
class FitCaption : public Component {
public:
    float fontSize = 0;

    void lateUpdate() override {
        auto* text = getComponent<UIText>();
        if (!text || text->text() == fitted_) return;
        fitted_ = text->text();
        // Text is laid out at whole screen pixels, so widths go down in steps: a step at a time.
        const float room = text->rect()->size().x;
        for (float size = fontSize; size >= 1; --size) {
            text->setFontSize(size);
            if (text->preferredSize().x <= room) break;
        }
    }

private:
    std::string fitted_;
};

/// The modal as the back key sees it. Closing slides the panel out and then hides the modal;
/// a modal that opens again shows its panel afresh (the slide hid it).
class ModalDialog : public Dialog {
public:
    Ref<Object> panel;
    Ref<ModalAnimation> slide;
    Ref<PressButton> closeControl;

    void close() override {
        if (closing_) return;
        if (PressButton* control = closeControl.get()) {
            control->press();
        } else {
            hide();
        }
    }
    bool closing() const { return closing_; }
    void hide() {
        if (closing_) return;
        closing_ = true;
        if (ModalAnimation* s = slide.get()) {
            s->hide();
        } else {
            object().setActive(false);
        }
    }

    void awake() override {
        Ref<Object> root(&object());
        if (ModalAnimation* s = slide.get())
            s->onCompleteExit.add([root] {
                if (root) root->setActive(false);
            });
    }
    void onEnable() override {
        closing_ = false;
        if (Object* p = panel.get(); p && !p->activeSelf()) p->setActive(true);
    }

private:
    bool closing_ = false;
};

UIRect* centred(const std::string& name, Object* parent, Vec2 position, Vec2 size) {
    UIRect* rect = UIRect::create(name, parent);
    rect->setSizeDelta(size);
    rect->setAnchoredPosition(position);
    return rect;
}

/// UI art at the density of the canvas rather than of the world: one artwork pixel is drawn
/// as one canvas unit, so the art is picked for the screen's pixels per canvas unit.
std::shared_ptr<Sprite> uiSprite(const std::string& path) {
    AssetCache& cache = AssetCache::current();
    const int world = cache.density();
    // The canvas is this many units of art (kDefaultPixelsPerUnit artwork pixels each) high.
    const float canvasUnits = kCanvasHeight / Sprite::kDefaultPixelsPerUnit;
    cache.setDensity(AssetCache::pickDensity(Engine::current().screenSize().y, canvasUnits));
    auto art = sprite(path);
    cache.setDensity(world);
    return art;
}

UIImage* slicedImage(UIRect& rect, const char* art, float border, const Color& colour) {
    auto* image = rect.object().addComponent<UIImage>(uiSprite(art));
    image->setBorder(border);
    image->setColor(colour);
    return image;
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
    backdrop->setAnchors({0, 0}, {1, 1});
    backdrop->setSizeDelta({0, 0});
    backdrop->object().addComponent<UIImage>()->setColor(kBackdrop);
    UIRect* panel = centred(name + "-Panel", &canvas->object(), {0, 0}, panelSize);
    slicedImage(*panel, kPanelArt, kPanelBorder, Color::white());
    auto* slide = panel->object().addComponent<ModalAnimation>();
    slide->enterDirection = ModalAnimation::AnimationDirection::Top;
    slide->enterDuration = kSlideIn;
    slide->enterEase = Ease::OutBack;
    slide->exitDirection = ModalAnimation::AnimationDirection::Bottom;
    slide->exitDuration = kSlideOut;

    root->setActive(false);  // the dialog takes its parts before it wakes
    auto* dialog = root->addComponent<ModalDialog>();
    dialog->order = sortOrder;
    dialog->panel = &panel->object();
    dialog->slide = slide;
    root->setActive(true);
    return {root, canvas, panel};
}

void uiCloseModal(Object& modalRoot) {
    if (auto* dialog = modalRoot.getComponent<ModalDialog>()) dialog->hide();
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

UIImage* uiPlate(const std::string& name, Object* parent, Vec2 position, Vec2 size,
                 const Color& colour) {
    UIImage* plate =
        slicedImage(*centred(name, parent, position, size), kButtonArt, kButtonBorder, colour);
    plate->setRaycastTarget(false);
    return plate;
}

UIRect* uiButton(const std::string& name, Object* parent, Vec2 position, Vec2 size,
                 const std::string& caption, std::function<void()> action,
                 const ButtonStyle& style) {
    UIRect* rect = centred(name, parent, position, size);
    slicedImage(*rect, kButtonArt, kButtonBorder, style.fill);
    auto* button = rect->object().addComponent<PressButton>();
    if (style.click) button->click = buttonClick();
    if (action) button->onPress.add(std::move(action));
    Vec2 captionAt{0, 0}, captionSize = size - Vec2(2 * kPadding, 0);
    if (!style.icon.empty()) {
        const float side = size.y * kIconShare;
        const Vec2 at{-size.x / 2 + kPadding + side / 2, 0};
        UIRect* icon = centred(name + "-Icon", &rect->object(), at, Vec2(side));
        icon->object().addComponent<UIImage>(uiSprite(style.icon))->setRaycastTarget(false);
        captionSize.x -= side + kPadding / 2;
        captionAt.x = (side + kPadding / 2) / 2;
    }
    const float fontSize = style.fontSize > 0 ? style.fontSize : size.y * kCaptionShare;
    UIText* label =
        uiText(name + "-Caption", &rect->object(), captionAt, captionSize, fontSize, caption);
    label->setColor(palette::kInk);
    label->setWrap(false);
    label->object().addComponent<FitCaption>()->fontSize = fontSize;
    return rect;
}

void onPress(UIRect& button, std::function<void()> action) {
    if (auto* press = button.object().getComponent<PressButton>())
        press->onPress.add(std::move(action));
}

UIRect* uiCloseButton(const Modal& modal, std::function<void()> before) {
    const Vec2 corner = modal.panel->sizeDelta() / 2.f - kCloseSize / 2.f - Vec2(kCloseInset);
    UIRect* rect = centred(modal.panel->object().name() + "-Close", &modal.panel->object(), corner,
                           kCloseSize);
    rect->object().addComponent<UIImage>(uiSprite(kCloseArt));
    auto* button = rect->object().addComponent<PressButton>();
    button->click = buttonClick();
    auto* dialog = modal.root->getComponent<ModalDialog>();
    Ref<ModalDialog> ref(dialog);
    button->onPress.add([ref, before = std::move(before)] {
        if (!ref || ref->closing()) return;
        if (before) before();
        ref->hide();
    });
    if (dialog) dialog->closeControl = button;
    return rect;
}

}  // namespace kit
