/*
 * Builds three modal panels as object trees on top of kit::uiModal and deactivates each root once
 * it is filled, so showing one means activating its root. The gate's controller sits on its modal
 * root, and the keys and close control reach it through a Ref. The policy and no-network panels
 * have no controller here: the caller receives their roots and the policy text to fill.
 * FitTextHeight then keeps that text's rectangle in step with its content for the ScrollView.
 */
#include "content/Panels.h"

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
constexpr Vec2 kGateTitle{0, 250};
constexpr Vec2 kGateTitleSize{700, 110};
// The question's three words sit on a dark plate, where the gate's white and yellow read.
constexpr Vec2 kQuestionPlate{0, 128};
constexpr Vec2 kQuestionPlateSize{820, 108};
// Three texts 250 wide at this spacing take 2 * 260 + 250 = 770 units, inside the plate's 820.
constexpr float kQuestionSpacing = 260;
constexpr Vec2 kQuestionSize{250, 80};
// Keys: two rows of five, 130 units (70 dp on a 1080-pixel-high phone) with 30 between.
constexpr float kKey = 130;
constexpr float kKeySpacing = 160;
constexpr float kKeyRows[] = {-45, -215};
constexpr float kKeyFont = 56;
constexpr Vec2 kPolicyPanel{960, 720};
constexpr Vec2 kPolicyTitle{0, 290};
constexpr Vec2 kScroll{0, -50};
constexpr Vec2 kScrollSize{860, 520};
constexpr float kScrollMargin = 24;
constexpr Vec2 kNoNetworkPanel{820, 440};
constexpr int kGateOrder = 30;
constexpr int kPolicyOrder = 40;

// The text is created without words; only the key is set, and MultilanguageText is left to supply
// the wording.
UIText* label(const std::string& name, UIRect& panel, Vec2 position, Vec2 size, float fontSize,
              const std::string& key) {
    UIText* text = kit::uiText(name, &panel.object(), position, size, fontSize);
    text->setColor(kit::palette::kInk);
    text->object().addComponent<MultilanguageText>()->nameID = key;
    return text;
}

/// Keeps a scrolled text as tall as its lines, so the scroll view knows how far it goes.
class FitTextHeight : public Component {
public:
    // Checked on every late update, so a text replaced at run time is picked up without a call
    // from whoever set it. The width is kept, since it decides where lines wrap, and the rectangle
    // is written only when the height differs.
    void lateUpdate() override {
        if (auto* text = getComponent<UIText>()) {
            const float height = text->preferredSize().y;
            UIRect* rect = text->rect();
            if (rect->sizeDelta().y != height) rect->setSizeDelta({rect->sizeDelta().x, height});
        }
    }
};
}  // namespace

Model::ParentalControl* buildParentalGate() {
    kit::Modal modal = kit::uiModal("ParentalGate", kGatePanel, kGateOrder);
    kit::audioSource(*modal.root, "audio/button");
    auto* gate = modal.root->addComponent<Model::ParentalControl>();
    // The button callbacks hold this Ref instead of the raw pointer, so they can test whether the
    // gate still exists.
    Ref<Model::ParentalControl> ref(gate);
    label("GateTitle", *modal.panel, kGateTitle, kGateTitleSize, 34, "gate_title");
    kit::uiPlate("QuestionPlate", &modal.panel->object(), kQuestionPlate, kQuestionPlateSize,
                 kit::palette::kPlate);
    for (int i = 0; i < 3; ++i) {
        // The x positions are -260, 0 and 260, so the texts enter the gate's list from left to
        // right.
        const Vec2 at{kQuestionSpacing * float(i - 1), kQuestionPlate.y};
        gate->modalLockPassTexts.emplace_back(kit::uiText(
            "Question" + std::to_string(i), &modal.panel->object(), at, kQuestionSize, 46));
    }
    // The gate plays its own key sound.
    kit::ButtonStyle key;
    key.fill = kit::palette::kKey;
    key.click = false;
    key.fontSize = kKeyFont;
    for (int digit = 0; digit < 10; ++digit) {
        // Digit 7, for example, has column 7 % 5 - 2 = 0 and row 7 / 5 = 1, which puts it at (0,
        // -215).
        const Vec2 at{kKeySpacing * float(digit % 5 - 2), kKeyRows[digit / 5]};
        kit::uiButton(
            "Key" + std::to_string(digit), &modal.panel->object(), at, Vec2(kKey),
            std::to_string(digit),
            [ref, digit] {
                // A press that arrives while the gate is not open is dropped.
                if (ref && ref->isOpen()) ref->pressKeyUnlockPanel(digit);
            },
            key);
    }
    // Closing goes through the gate's own method, unlike the other two panels, whose close buttons
    // are given no callback.
    kit::uiCloseButton(modal, [ref] {
        if (ref) ref->closeUnlockPanel();
    });
    modal.root->setActive(false);
    return gate;
}

PolicyPanels buildPolicyPanels() {
    kit::Modal policy = kit::uiModal("PrivatePolicyModal", kPolicyPanel, kPolicyOrder);
    label("PolicyTitle", *policy.panel, kPolicyTitle, {640, 70}, 36, "privacy_title");
    UIImage* paper = kit::uiPlate("PolicyPaper", &policy.panel->object(), kScroll, kScrollSize,
                                  kit::palette::kPaper);
    // The text scrolls inside the paper's margin, so no line is cut at its rounded edge.
    UIRect* view = UIRect::create("PolicyScroll", &paper->object());
    // The margin comes off both sides: 860 - 48 = 812 wide and 520 - 48 = 472 high.
    view->setSizeDelta(kScrollSize - Vec2(2 * kScrollMargin));
    view->object().addComponent<UIImage>()->setColor(Color(1, 1, 1, 0));  // takes the drags
    UIRect* content = UIRect::create("PolicyText", &view->object());
    // With anchors and pivot at the top centre, a growing height extends downwards and the first
    // line stays at the top of the view.
    content->setAnchors({0.5f, 1.f}, {0.5f, 1.f});
    content->setPivot({0.5f, 1.f});
    // The height is only a starting value that FitTextHeight replaces; the width stays and is what
    // the text wraps to.
    content->setSizeDelta({view->sizeDelta().x, view->sizeDelta().y});
    auto* text = content->object().addComponent<UIText>();
    text->setFontSize(26);
    text->setWrap(true);
    text->setColor(kit::palette::kInk);
    // The text lies over the transparent image, so it must let the pointer through for the drags
    // to land there.
    text->setRaycastTarget(false);
    content->object().addComponent<FitTextHeight>();
    auto* scroll = view->object().addComponent<ScrollView>();
    scroll->setContent(content);
    scroll->setHorizontal(false);
    kit::uiCloseButton(policy);
    policy.root->setActive(false);

    kit::Modal offline = kit::uiModal("NoNetworkModal", kNoNetworkPanel, kPolicyOrder);
    label("NoNetworkTitle", *offline.panel, {0, 100}, {560, 80}, 38, "no_network_title");
    label("NoNetworkText", *offline.panel, {0, -60}, {700, 160}, 30, "no_network_text");
    kit::uiCloseButton(offline);
    offline.root->setActive(false);
    return {policy.root, text, offline.root};
}
