#include "games/instruments/GameControllerInstruments.h"

#include "app/Tools.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/render/ParticleSystem.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenWait.h"

namespace {

constexpr float INVITATION_PAUSE = 4.f;
/// The drum's hit pose lasts this long past the end of its sound.
constexpr float DRUM_TAIL = 0.3f;

const char* sideName(int side) { return side == 1 ? "right" : "left"; }

}  // namespace

void GameControllerInstruments::awake() {
    // As built: the icons wait at their offsets from slot 0 with their resting scale and
    // rotation, the pads at their rest scale.
    for (int i = 0; i < 3; ++i) {
        if (!instrumentIcons[i]) continue;
        if (pos[0]) iconOffset[i] = instrumentIcons[i]->position() - pos[0]->position();
        iconScale[i] = instrumentIcons[i]->localScale();
        iconRotation[i] = instrumentIcons[i]->localRotation();
    }
    for (int side = 0; side < 2; ++side) {
        if (Object* pad = part(DRUM, side)) padScale[side] = pad->transform().localScale();
    }
}

void GameControllerInstruments::start() { audioSource = getComponent<AudioSource>(); }

void GameControllerInstruments::Init() {
    object().setActive(true);
    if (exitBtn) exitBtn->setActive(true);
    currentInstrument = -1;

    std::vector<int> order = Helpers::Tools::GenerateConsecutiveNumbers(0, 3);
    Helpers::Tools::ShuffleNumbers(order);
    for (int k = 0; k < 2; ++k) placeIcon(order[k], *pos[k]);
    changeInstrument(order[2]);
}

void GameControllerInstruments::Exit() {
    // Hiding pauses particles and lets tweens run on: end both here, so the next Init starts at
    // rest (no notes left in the air, no invitation half done).
    for (int i = 0; i < 3; ++i) {
        Transform* icon = instrumentIcons[i].get();
        if (!icon) continue;
        tween::kill(*icon);
        icon->setLocalScale(iconScale[i]);
        icon->setLocalRotation(iconRotation[i]);
        icon->object().setActive(false);
    }
    resetPads();
    resetMaracas();
    if (musicParticles) {
        musicParticles->stop();
        musicParticles->clear();
    }
    for (auto& instrument : instruments) {
        if (instrument) instrument->setActive(false);
    }
    object().setActive(false);
    if (exitBtn) exitBtn->setActive(false);
}

void GameControllerInstruments::changeInstrument(int idInstrument) {
    Transform& tapped = *instrumentIcons[idInstrument];
    tapped.object().setActive(false);

    if (currentInstrument >= 0) {
        // The instrument put down takes the slot of the icon that was tapped.
        const Transform& slot = tapped.position().x == pos[0]->position().x ? *pos[0] : *pos[1];
        placeIcon(currentInstrument, slot);
    }

    setPrincessState(animationName[idInstrument]);

    if (idInstrument == DRUM) {
        resetPads();
    } else if (idInstrument == MARACAS) {
        resetMaracas();
    }

    if (currentInstrument >= 0) instruments[currentInstrument]->setActive(false);
    instruments[idInstrument]->setActive(true);
    currentInstrument = idInstrument;

    stopSequence("animateGame");
    startSequence("animateGame", animateGame(INVITATION_PAUSE));
}

void GameControllerInstruments::playInstrument(int side) {
    std::string animation;
    if (currentInstrument == MARACAS) {
        musicParticles->transform().setPosition(maracas[side]->position());
        // Each tap adds its own shake, on top of one still running.
        startSequence("shakeMaraca",
                      shakeMaraca(Ref<Transform>(&part(MARACAS, side)->transform())));
        animation = std::string("maraca-hit-") + sideName(side);
    } else {
        musicParticles->transform().setPosition(drums[side]->position());
        // Each tap starts the bounce over from rest.
        resetPads();
        startSequence("bouncePad",
                      bouncePad(Ref<Transform>(&part(DRUM, side)->transform()), padScale[side]));
        animation = std::string("drum-hit-") + sideName(side);
    }
    startSequence("setInstrumentAnimation", setInstrumentAnimation(std::move(animation), side));
}

Sequence GameControllerInstruments::shakeMaraca(Ref<Transform> maraca) {
    bool swung = co_await tween::rotate(maraca, Vec3(0, 0, 10), 0.2f);
    if (swung) swung = co_await tween::rotate(maraca, Vec3(0, 0, -10), 0.2f);
    if (swung) tween::rotate(maraca, Vec3(0.f), 0.2f);
}

Sequence GameControllerInstruments::bouncePad(Ref<Transform> pad, Vec3 rest) {
    // Killed by the next tap's reset: that tap's bounce takes over.
    const bool pressed =
        co_await tween::scale(pad, Vec3(rest.x * 0.95f, rest.y * 0.95f, rest.z), 0.2f);
    if (pressed) tween::scale(pad, rest, 0.2f);
}

float GameControllerInstruments::playAudioClip(const std::shared_ptr<AudioClip>& audioClip) {
    if (!audioSource || !audioClip) return 0.f;
    audioSource->setClip(audioClip);
    audioSource->play();
    return audioClip->length();
}

void GameControllerInstruments::setPrincessState(const std::string& state) {
    if (!princess) return;
    if (princess->state().currentName(0) != state) princess->setAnimation(0, state, true);
}

Sequence GameControllerInstruments::setInstrumentAnimation(std::string state, int side) {
    setPrincessState(state);
    playAudioClip(currentInstrument == MARACAS ? audioClipMaraca[side] : audioClipDrum[side]);
    if (musicParticles) musicParticles->play();

    // A later tap may have put another clip on the source: wait for the one there now.
    const float length = audioSource && audioSource->clip() ? audioSource->clip()->length() : 0.f;
    co_await waitSeconds(length);
    if (currentInstrument == DRUM) co_await waitSeconds(DRUM_TAIL);

    // The first of several overlapping hits to end also ends the sound of the later ones.
    setPrincessState(animationName[currentInstrument]);
    if (audioSource) audioSource->stop();
}

Sequence GameControllerInstruments::animateGame(float /*secs*/) {
    co_await waitSeconds(INVITATION_PAUSE);

    int r = Random::range(0, 3);
    while (r == currentInstrument) r = Random::range(0, 3);
    Ref<Transform> icon = instrumentIcons[r];
    const Vec3 s = icon->localScale();
    tween::scale(icon, Vec3(s.x * 1.1f, s.y * 1.1f, s.z), 0.5f).onComplete([icon, s] {
        tween::scale(icon, s, 0.5f);
    });
    tween::shakeRotation(icon, 1.f, 5.f, 5, 90.f, true);

    startSequence("animateGame", animateGame(INVITATION_PAUSE));
}

void GameControllerInstruments::placeIcon(int instrument, const Transform& slot) {
    Transform& icon = *instrumentIcons[instrument];
    icon.setPosition(slot.position() + iconOffset[instrument]);
    icon.object().setActive(true);
}

void GameControllerInstruments::resetPads() {
    for (int side = 0; side < 2; ++side) {
        Object* pad = part(DRUM, side);
        tween::kill(pad);
        pad->transform().setLocalScale(padScale[side]);
    }
}

void GameControllerInstruments::resetMaracas() {
    for (int side = 0; side < 2; ++side) {
        Object* maraca = part(MARACAS, side);
        tween::kill(maraca);
        maraca->transform().setEulerAngles({0, 0, 0});
    }
}

Object* GameControllerInstruments::part(int instrument, int side) const {
    if (!instruments[instrument]) return nullptr;
    return instruments[instrument]->child(static_cast<std::size_t>(side));
}
