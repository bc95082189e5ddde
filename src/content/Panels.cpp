/*
 * Builds the parental gate, the privacy policy and the no-network notice. Each builder creates a
 * modal, gives its panel the slide-in, fills it, and switches the root off last, so it stays
 * hidden until something activates it. The gate's controller sits on its modal's root, and the
 * keys and the close button reach it through a Ref; the policy panels have no controller, so their
 * builder hands back the roots and the empty policy text.
 */
#include "content/Panels.h"

#include "fx/ModalAnimation.h"
#include "gate/ParentalControl.h"
#include "kit/Assets.h"
#include "kit/SceneKit.h"
#include "kit/UiKit.h"
#include "localisation/MultilanguageText.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"

#include <string>

namespace {
// Layout, in canvas units (see kit/UiKit.h): everything fits kCanvasMinWidth x kCanvasHeight.
constexpr Vec2 kGatePanel{960, 720};
constexpr Vec2 kGateTitle{0, 270};
constexpr float kQuestionY = 150;
constexpr float kQuestionSpacing = 260;
constexpr Vec2 kQuestionSize{250, 80};
// Keys: two rows of five, 130 units (about 1.2 cm on a 6-inch phone, more than 48 dp).
constexpr float kKey = 130;
// The outer keys sit two steps from the middle and reach 320 + 65 = 385 units, inside the gate
// panel's half width of 480.
constexpr float kKeySpacing = 160;
constexpr float kKeyRows[] = {-40, -210};
constexpr Vec2 kPolicyPanel{960, 720};
constexpr Vec2 kScrollSize{880, 520};
constexpr Vec2 kNoNetworkPanel{820, 440};
constexpr Color kScrollBackground = Color::rgba8(0x4A, 0x20, 0x70);
constexpr int kGateOrder = 30;
constexpr int kPolicyOrder = 40;
/// Each panel drops in from the top when it opens; short, so a parent is not kept waiting.
constexpr float kSlideIn = 0.35f;

void slideIn(UIRect& panel) {
    auto* slide = panel.object().addComponent<ModalAnimation>();
    slide->enterDirection = ModalAnimation::AnimationDirection::Top;
    slide->enterDuration = kSlideIn;
    slide->enterEase = Ease::OutBack;
}

// The key goes to MultilanguageText, not into the text itself.
UIText* label(const std::string& name, UIRect& panel, Vec2 position, Vec2 size, float fontSize,
              const std::string& key) {
    UIText* text = kit::uiText(name, &panel.object(), position, size, fontSize);
    text->object().addComponent<MultilanguageText>()->nameID = key;
    return text;
}

/// Keeps a scrolled text as tall as its lines, so the scroll view knows how far it goes.
class FitTextHeight : public Component {
public:
    void lateUpdate() override {
        if (auto* text = getComponent<UIText>()) {
            const float height = text->preferredSize().y;
            UIRect* rect = text->rect();
            // Written only when it differs, so a settled text does not set its rect again every
            // frame.
            if (rect->sizeDelta().y != height) rect->setSizeDelta({rect->sizeDelta().x, height});
        }
    }
};
}  // namespace

Model::ParentalControl* buildParentalGate() {
    kit::Modal modal = kit::uiModal("ParentalGate", kGatePanel, kGateOrder);
    slideIn(*modal.panel);
    kit::audioSource(*modal.root, "audio/button");
    auto* gate = modal.root->addComponent<Model::ParentalControl>();
    Ref<Model::ParentalControl> ref(gate);
    label("GateTitle", *modal.panel, kGateTitle, {880, 110}, 34, "gate_title");
    // i - 1 gives -1, 0 and 1, so the texts stand at x = -260, 0 and 260, and modalLockPassTexts
    // holds them from left to right.
    for (int i = 0; i < 3; ++i) {
        const Vec2 at{kQuestionSpacing * float(i - 1), kQuestionY};
        gate->modalLockPassTexts.emplace_back(kit::uiText(
            "Question" + std::to_string(i), &modal.panel->object(), at, kQuestionSize, 46));
    }
    for (int digit = 0; digit < 10; ++digit) {
        // Column is digit % 5, row is digit / 5: key 7 has column 2 and row 1, so it lands at x =
        // 160 * (2 - 2) = 0, y = -210.
        const Vec2 at{kKeySpacing * float(digit % 5 - 2), kKeyRows[digit / 5]};
        kit::uiButton("Key" + std::to_string(digit), &modal.panel->object(), at, Vec2(kKey),
                      std::to_string(digit), [ref, digit] {
                          // Digits count only while the gate is open; the Ref is tested first
                          // because the controller may be gone.
                          if (ref && ref->isOpen()) ref->pressKeyUnlockPanel(digit);
                      });
    }
    kit::uiCloseButton(*modal.panel, modal.root, [ref] {
        if (ref) ref->closeUnlockPanel();
    });
    modal.root->setActive(false);
    return gate;
}

PolicyPanels buildPolicyPanels() {
    kit::Modal policy = kit::uiModal("PrivatePolicyModal", kPolicyPanel, kPolicyOrder);
    slideIn(*policy.panel);
    label("PolicyTitle", *policy.panel, {0, 300}, {800, 70}, 36, "privacy_title");
    UIRect* view = UIRect::create("PolicyScroll", &policy.panel->object());
    view->setSizeDelta(kScrollSize);
    view->setAnchoredPosition({0, -40});
    view->object().addComponent<UIImage>()->setColor(kScrollBackground);
    UIRect* content = UIRect::create("PolicyText", &view->object());
    // Anchored and pivoted at the top centre: when FitTextHeight changes the height, the text
    // grows downwards and its first line stays put.
    content->setAnchors({0.5f, 1.f}, {0.5f, 1.f});
    content->setPivot({0.5f, 1.f});
    // Leaves 20 units of margin on each side: 880 - 40 = 840. The height is only a start value
    // that FitTextHeight replaces.
    content->setSizeDelta({kScrollSize.x - 40.f, kScrollSize.y});
    auto* text = content->object().addComponent<UIText>();
    text->setFontSize(26);
    text->setWrap(true);
    text->setRaycastTarget(false);
    content->object().addComponent<FitTextHeight>();
    auto* scroll = view->object().addComponent<ScrollView>();
    scroll->setContent(content);
    scroll->setHorizontal(false);
    kit::uiCloseButton(*policy.panel, policy.root);
    policy.root->setActive(false);

    kit::Modal offline = kit::uiModal("NoNetworkModal", kNoNetworkPanel, kPolicyOrder);
    slideIn(*offline.panel);
    label("NoNetworkTitle", *offline.panel, {0, 100}, {700, 80}, 38, "no_network_title");
    label("NoNetworkText", *offline.panel, {0, -60}, {700, 160}, 30, "no_network_text");
    kit::uiCloseButton(*offline.panel, offline.root);
    offline.root->setActive(false);
    // The order follows the fields of PolicyPanels; swapping the two Object pointers would still
    // compile.
    return {policy.root, text, offline.root};
}
