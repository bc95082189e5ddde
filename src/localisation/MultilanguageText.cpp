/*
 * Ties a label to the language manager: start finds the text component and registers, updateText
 * writes a value into that component, and onDestroy withdraws the label. The component is kept by
 * its base type, so updateText casts to learn which kind it has.
 */
#include "localisation/MultilanguageText.h"

#include "localisation/MultilanguageManager.h"
#include "platform/core/Log.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/UIText.h"

#include <stdexcept>

void MultilanguageText::start() {
    if (auto* ui = getComponent<UIText>()) {
        text = ui;
    } else if (auto* world = getComponent<TextMesh>()) {
        text = world;
    }
    Model::MultilanguageManager* manager = Model::MultilanguageManager::instance.get();
    if (!manager) {
        Log::error("label '{}': no language manager", object().path());
        return;
    }
    try {
        manager->addMultilanguageText(this);
    } catch (const std::out_of_range& e) {
        Log::error("label '{}' keeps its text: {}", object().path(), e.what());
    }
}

void MultilanguageText::onDestroy() {
    if (auto* manager = Model::MultilanguageManager::instance.get())
        manager->removeMultilanguageText(this);
}

void MultilanguageText::updateText(const std::string& value) {
    std::string shown;
    shown.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash directly followed by n becomes one line feed, and the extra step skips the
        // n. A backslash at the very end has no partner and is copied unchanged.
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
            shown += '\n';
            ++i;
        } else {
            shown += value[i];
        }
    }
    if (auto* ui = dynamic_cast<UIText*>(text.get())) {
        ui->setText(std::move(shown));
    } else if (auto* world = dynamic_cast<TextMesh*>(text.get())) {
        world->setText(std::move(shown));
    } else {
        Log::error("label '{}' has no text component", object().path());
    }
}
