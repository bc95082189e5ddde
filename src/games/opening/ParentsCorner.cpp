/*
 * Builds two stacked corner buttons on their own canvas, plus a hidden language panel, all under
 * the given screen. Each button's press goes through kit::behindTheGate, which receives the button
 * and the action to run: one action shows the panel, the other asks MainModel for the privacy
 * policy. Texts are created empty or unset and carry a MultilanguageText key instead. Callbacks
 * hold Refs and test them, as well as the singletons, when they run.
 */
#include "games/opening/ParentsCorner.h"

#include "app/MainModel.h"
#include "kit/Gate.h"
#include "kit/UiKit.h"
#include "localisation/MultilanguageManager.h"
#include "localisation/MultilanguageText.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"

#include <functional>
#include <string>

namespace {
// Layout, in canvas units (kit/UiKit.h): the buttons sit in the top right corner of the
// narrowest screen's canvas width.
constexpr Vec2 kButtonSize{290, 100};
constexpr float kButtonFont = 28;
constexpr float kCornerMargin = 24;
constexpr float kButtonGap = 20;
constexpr Vec2 kLanguagePanel{720, 540};
constexpr Vec2 kLanguageTitle{0, 200};
constexpr float kLanguageButtonsTop = 85;
constexpr float kLanguageButtonSpacing = 116;
constexpr Vec2 kLanguageButtonSize{420, 100};
constexpr int kCornerOrder = 10;
constexpr int kLanguageOrder = 20;

void withKey(UIText* text, const std::string& key) {
    text->object().addComponent<MultilanguageText>()->nameID = key;
}

/// A top-right corner button with its icon, `row` rows down; `onPress` gets the button.
UIRect* cornerButton(const std::string& name, Canvas& canvas, int row, const std::string& key,
                     const std::string& icon, std::function<void(Object&)> onPress) {
    kit::ButtonStyle style;
    style.icon = icon;
    style.fontSize = kButtonFont;
    UIRect* button = kit::uiButton(name, &canvas.object(), {0, 0}, kButtonSize, "", {}, style);
    // Attached after creation because the handler needs the button itself, which does not exist
    // while uiButton is being called.
    kit::onPress(*button, [self = Ref<Object>(&button->object()), onPress] {
        if (self) onPress(*self);
    });
    button->setAnchors({1, 1}, {1, 1});
    button->setPivot({1, 1});
    // Anchor and pivot are both the top right corner, so offsets run negative, inwards and down:
    // row 0 sits at y -24, row 1 at -24 - (100 + 20) = -144.
    button->setAnchoredPosition(
        {-kCornerMargin, -kCornerMargin - float(row) * (kButtonSize.y + kButtonGap)});
    withKey(button->object().getComponentInChildren<UIText>(true), key);
    return button;
}

Object* buildLanguagePanel() {
    kit::Modal modal = kit::uiModal("LanguagePanel", kLanguagePanel, kLanguageOrder);
    UIText* title =
        kit::uiText("LanguageTitle", &modal.panel->object(), kLanguageTitle, {480, 80}, 38);
    title->setColor(kit::palette::kInk);
    withKey(title, "language_title");
    const char* keys[] = {"language_english", "language_spanish", "language_portuguese"};
    Ref<Object> root(modal.root);
    kit::ButtonStyle choice;
    choice.fill = kit::palette::kChoice;
    // The index into keys is also the number given to changeLanguage, so the array's order must
    // match the manager's numbering. Buttons land at y 85, -31 and -147, leaving 16 units between
    // them.
    for (int lang = 0; lang < 3; ++lang) {
        UIRect* button = kit::uiButton(
            std::string("Language-") + keys[lang], &modal.panel->object(),
            {0, kLanguageButtonsTop - kLanguageButtonSpacing * float(lang)}, kLanguageButtonSize,
            "",
            [lang, root] {
                if (auto* manager = Model::MultilanguageManager::instance.get())
                    manager->changeLanguage(lang);
                // Runs even when there is no manager, so a choice always dismisses the panel.
                if (root) kit::uiCloseModal(*root);
            },
            choice);
        withKey(button->object().getComponentInChildren<UIText>(true), keys[lang]);
    }
    kit::uiCloseButton(modal);
    modal.root->setActive(false);
    return modal.root;
}
}  // namespace

void buildParentsCorner(Object& screen) {
    Canvas* canvas = kit::uiCanvas("ParentsCorner", &screen, kCornerOrder);
    Ref<Object> languages(buildLanguagePanel());
    languages->setParent(&screen, false);  // it goes with the opening screen
    cornerButton("ParentsButton", *canvas, 0, "parents_button", "art/ui/icon-parents",
                 [languages](Object& button) {
                     kit::behindTheGate(button, [languages] {
                         if (languages) languages->setActive(true);
                     });
                 });
    UIRect* privacy = cornerButton("PrivacyButton", *canvas, 1, "privacy_button",
                                   "art/ui/icon-privacy", [](Object& button) {
                                       kit::behindTheGate(button, [] {
                                           if (MainModel* model = MainModel::instance.get())
                                               model->openPrivatePolicy();
                                       });
                                   });
    // The model is looked up once here, so it must exist before the screen is built to receive the
    // button; the press handler above looks it up afresh each time.
    if (MainModel* model = MainModel::instance.get())
        model->privatePolicyButton = &privacy->object();
}
