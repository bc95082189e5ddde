#pragma once
// A label filled from the text table by its key. On its first frame it finds its text (a UI text
// on the same object, else a world text) and registers with the language manager, which refills
// it on every language change; a key the table lacks leaves the authored text and no
// registration. Destroying it unregisters it.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

class MultilanguageText : public Component {
public:
    /// UIText or TextMesh; found on the first frame.
    Ref<Component> text;
    std::string nameID;

    void start() override;
    void onDestroy() override;
    /// Shows `text` with every "\n" pair of characters turned into a line feed.
    void updateText(const std::string& text);
};
