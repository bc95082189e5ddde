#pragma once
// Changes to the scene named sceneName, from a click on the object's UI button (runOnClick) or
// from code (load), optionally behind a fade. With hasFadeTransition, `fade` is a template: on
// the first frame it is replaced by a copy of its own whose full cover loads the scene, so the
// copy can outlive this scene and uncover the next one. A second click while that fade runs
// only plays the sound again: the fade refuses to restart and the scene loads once.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"

#include <memory>
#include <string>

class AudioClip;
class AudioSource;
class FadeTransition;
class UIButton;

class ChangeScene : public Component {
public:
    std::string sceneName;
    bool runOnClick = true;
    bool hasFadeTransition = false;
    Ref<FadeTransition> fade;
    /// Raised just before the scene is loaded.
    SceneEvent beforeChange;
    /// Optional click sound.
    std::shared_ptr<AudioClip> sound;
    Ref<AudioSource> audio;
    Ref<UIButton> button;

    void start() override;
    /// Changes the scene now: through the fade when there is one, else at once.
    void load();
    void load(std::string name);
    /// Raises beforeChange, then loads sceneName in place of the current scene.
    void LoadScene();

private:
    void playSound();
};
