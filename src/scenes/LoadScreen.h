#pragma once
// A logo screen on a UI image: half a second after its first frame it hands over to the next
// scene through the ChangeScene on its object, then raises onHide in the same frame. The logo's
// animation calls fade(alpha) to fade the logo and every image below it together.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"

#include <vector>

class ChangeScene;
class UIImage;

class LoadScreen : public Component {
public:
    Color logoColor;
    Ref<UIImage> image;
    SceneEvent onHide;
    /// Every UI image of the object and below it, the logo included (collected on the first
    /// frame).
    std::vector<Ref<UIImage>> imageChilds;
    Color childColor;
    Ref<ChangeScene> changeScene;

    void start() override;
    /// Sets the alpha of the logo and of every collected image, keeping their colours.
    void fade(float alpha);

private:
    Sequence hide();
};
