#pragma once
// The instruments screen: the princess holds the guitar (0), the maracas (1) or the drum (2);
// the icons of the other two sit in the two slots. The controller reads no touches itself: the
// scene binds the icons' taps to changeInstrument and the maraca and drum pads' taps to
// playInstrument (sides: 0 left, 1 right). The guitar strings are InstrumentKeys of their own.
//
// Scene set-up it relies on: three icons, three instruments, two slots, two entries in maracas,
// drums, audioClipMaraca and audioClipDrum; slots at different x (an icon's slot is known by its
// x); each icon built at its offset from slot 0 (its place in a slot, read when the controller
// wakes); instruments[1] and [2] have the left maraca or pad as child 0 and the right one as
// child 1, the pads at their rest scale; an AudioSource on the controller's own object.
#include <array>
#include <memory>
#include <string>

#include "app/MinigameBaseController.h"
#include "platform/core/Transform.h"

class AudioClip;
class AudioSource;
class ParticleSystem;
class SkeletonAnimation;

class GameControllerInstruments : public MinigameBaseController {
public:
    static constexpr int GUITAR = 0;
    static constexpr int MARACAS = 1;
    static constexpr int DRUM = 2;

    Ref<SkeletonAnimation> princess;
    /// The two icon slots.
    std::array<Ref<Transform>, 2> pos;
    /// By instrument index.
    std::array<Ref<Transform>, 3> instrumentIcons;
    /// What the princess holds, by instrument index.
    std::array<Ref<Object>, 3> instruments;
    /// Where the particles start for the left and right maraca, and drum pad.
    std::array<Ref<Transform>, 2> maracas;
    std::array<Ref<Transform>, 2> drums;
    Ref<ParticleSystem> musicParticles;
    std::array<std::shared_ptr<AudioClip>, 2> audioClipMaraca;
    std::array<std::shared_ptr<AudioClip>, 2> audioClipDrum;
    Ref<Object> exitBtn;

    void awake() override;
    void start() override;

    void Init() override;
    void Restart() override {}
    void Exit() override;

    void changeInstrument(int idInstrument);
    void playInstrument(int side);
    /// Plays the clip on the controller's source; its length in seconds.
    float playAudioClip(const std::shared_ptr<AudioClip>& audioClip);
    /// Track 0, looping, unless it already plays.
    void setPrincessState(const std::string& state);

private:
    Sequence setInstrumentAnimation(std::string state, int side);
    /// Invites a change of instrument every 4 s, whatever `secs` holds; restarts itself.
    Sequence animateGame(float secs);
    /// One tap's swing of a maraca, on top of any still running.
    Sequence shakeMaraca(Ref<Transform> maraca);
    /// A drum pad pressed in and back to `rest`.
    Sequence bouncePad(Ref<Transform> pad, Vec3 rest);

    void placeIcon(int instrument, const Transform& slot);
    void resetPads();
    void resetMaracas();
    Object* part(int instrument, int side) const;

    std::array<std::string, 3> animationName{"idle-guitar", "idle-maracas", "idle-drum"};
    int currentInstrument = -1;
    /// Where each icon sits relative to a slot, by instrument index (the icons differ in shape).
    std::array<Vec3, 3> iconOffset{};
    /// The drum pads' scale at rest, by side.
    std::array<Vec3, 2> padScale{Vec3(1.f), Vec3(1.f)};
    Ref<AudioSource> audioSource;
    /// Each icon's scale and rotation at rest, where an invitation cut short by Exit puts it back.
    std::array<Vec3, 3> iconScale{Vec3(1.f), Vec3(1.f), Vec3(1.f)};
    std::array<Quat, 3> iconRotation{Quat(1, 0, 0, 0), Quat(1, 0, 0, 0), Quat(1, 0, 0, 0)};
};
