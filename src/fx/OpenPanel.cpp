/*
 * Wires a button's click to ShowPanel(), adding the button and, if a sound is set, an audio source
 * in start().
 */
#include "fx/OpenPanel.h"

#include "platform/audio/AudioSource.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIGraphic.h"

void OpenPanel::start() {
    UIButton* b = getComponent<UIButton>();
    if (!b) b = object().addComponent<UIButton>();
    button = b;
    if (sound) {
        auto* source = object().addComponent<AudioSource>();
        source->setPlayOnAwake(false);
        source->setClip(sound);
        audio = source;
    }
    Ref<OpenPanel> self(this);
    b->onClick().add([self] {
        if (self) self->ShowPanel();
    });
}

// Panel and sound are checked separately, so either may be absent.
void OpenPanel::ShowPanel() {
    if (Object* p = panel.get()) p->setActive(true);
    if (AudioSource* a = audio.get(); a && sound) a->play();
}
