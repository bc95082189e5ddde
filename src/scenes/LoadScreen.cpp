/*
 * Collects the images on the first frame, for fade to use whenever the animation calls it, and
 * starts the timed handover as a sequence.
 */
#include "scenes/LoadScreen.h"

#include "platform/core/Log.h"
#include "platform/ui/UIImage.h"
#include "scenes/ChangeScene.h"

namespace {
constexpr float kHideAfter = 0.5f;
}

void LoadScreen::start() {
    image = getComponent<UIImage>();
    changeScene = getComponent<ChangeScene>();
    if (image) {
        logoColor = image->color();
    } else {
        Log::error("LoadScreen on '{}': no UIImage on its object", object().path());
    }
    imageChilds.clear();
    for (UIImage* i : object().getComponentsInChildren<UIImage>()) imageChilds.emplace_back(i);
    startSequence("hide", hide());
}

Sequence LoadScreen::hide() {
    co_await waitSeconds(kHideAfter);
    if (changeScene) {
        changeScene->load();
    } else {
        Log::error("LoadScreen on '{}': no ChangeScene on its object", object().path());
    }
    // Raised even when there is no ChangeScene, and without waiting for a fade that load may have
    // begun.
    onHide.invoke();
}

void LoadScreen::fade(float alpha) {
    // The logo gets the colour kept since start, so a tint set later is overwritten; the loop then
    // reads each image's current colour.
    logoColor.a = alpha;
    if (image) image->setColor(logoColor);
    for (auto& i : imageChilds) {
        if (!i) continue;
        childColor = i->color();
        childColor.a = alpha;
        i->setColor(childColor);
    }
}
