/*
 * Loads a named scene, at once or through a fade, from a button click or a call to load(). start()
 * does the wiring: with a fade, LoadScene() is handed over as the fade's onFadeOut action, and
 * clicks and load() only call BeginFade(). Without one they call LoadScene() directly, which runs
 * beforeChange ahead of the scene request.
 */
#include "scenes/ChangeScene.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIGraphic.h"
#include "scenes/FadeTransition.h"

void ChangeScene::start() {
    button = getComponent<UIButton>();
    if (!button && runOnClick) button = object().addComponent<UIButton>();
    // The callbacks test this reference before use, as they are held by other objects.
    Ref<ChangeScene> self(this);
    if (hasFadeTransition) {
        if (fade) {
            Object* copy =
                Object::instantiate(fade->object(), fade->transform().position(), Quat(1, 0, 0, 0));
            // From here on fade means the copy, so load() and the click action start the copy and
            // not the object it was made from.
            fade = copy->getComponent<FadeTransition>();
            fade->onFadeOut([self] {
                if (self) self->LoadScene();
            });
            if (runOnClick) {
                button->onClick().add([self] {
                    if (!self) return;
                    if (self->fade) self->fade->BeginFade();
                    self->playSound();
                });
            }
        } else {
            Log::error("Add FadeTransition obj, or unselect hasFadeTransition");
        }
    } else if (runOnClick) {
        button->onClick().add([self] {
            if (!self) return;
            self->LoadScene();
            self->playSound();
        });
    }
    if (sound) {
        AudioSource* source = object().addComponent<AudioSource>();
        source->setClip(sound);
        // The clip is to wait for playSound().
        source->setPlayOnAwake(false);
        audio = source;
    }
}

void ChangeScene::load() {
    if (hasFadeTransition && fade) {
        fade->BeginFade();
    } else {
        // Without its fade the change still happens, as a cut.
        if (hasFadeTransition)
            Log::error("ChangeScene on '{}': no fade, loading '{}' at once", object().path(),
                       sceneName);
        LoadScene();
    }
    playSound();
}

void ChangeScene::load(std::string name) {
    // The new name stays for later loads. LoadScene() reads it only when it runs, so a fade action
    // added in start() uses it too.
    sceneName = std::move(name);
    load();
}

void ChangeScene::LoadScene() {
    beforeChange.invoke();
    Engine::current().scenes().loadScene(sceneName);
}

void ChangeScene::playSound() {
    if (audio) audio->play();
}
