#pragma once
// A button that activates a panel and plays a sound; the button is the object's own, made on the
// first frame when it has none.
#include "platform/core/Component.h"

#include <memory>

class AudioClip;
class AudioSource;
class UIButton;

class OpenPanel : public Component {
public:
    Ref<Object> panel;
    std::shared_ptr<AudioClip> sound;
    Ref<AudioSource> audio;
    Ref<UIButton> button;

    void start() override;
    void ShowPanel();
};
