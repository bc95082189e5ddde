#pragma once
// One hamster of the feeding game: it runs in to its place, and when fed it bites, chews with
// crumbs flying, laughs and runs off to the left. Each hamster eats once.
//
// Set-up: an AudioSource on its own object; child 0 is the standing skeleton ("iddle-happy",
// "Eating"), child 1 the running one ("running"); the mouth object is reached from the root by
// the first child five times and then child 5 (it gives the crumbs' position). The controller
// sets `gch` and `migajasParent` before activating a copy.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

class AudioClip;
class AudioSource;
class Food;
class GameControllerHamster;
class ParticleSystem;
class SkeletonAnimation;

class Hamster : public Component {
public:
    Ref<GameControllerHamster> gch;
    /// Has begun to eat; never cleared.
    bool isOnAnimation = false;

private:
    Ref<AudioSource> audio;

public:
    std::shared_ptr<AudioClip> audioClipBite;
    std::shared_ptr<AudioClip> audioClipChew;
    /// Six are used.
    std::vector<std::shared_ptr<AudioClip>> audioClipLaugh;
    /// The crumbs (a template).
    Ref<ParticleSystem> migajas;
    Ref<Transform> migajasParent;

private:
    /// Where the crumbs appear.
    Ref<Transform> mouth;

public:
    static constexpr std::size_t LAUGHS = 6;

    void awake() override;
    void describe(nlohmann::json& out) const override;

    /// Runs in to world x = dist, then stands happy.
    void initAnimation(float dist);
    /// Bite, chew, laugh, run off; then the controller's next step. Started by name.
    Sequence eatAnimation(Ref<Food> food);
    /// Sets `state` on track 0, looping, unless it is already playing there.
    static void setHamsterState(SkeletonAnimation* hamster, std::string_view state);
    void playSound(const std::shared_ptr<AudioClip>& clip);

    /// The mouth object of a hamster built as described above, or nullptr.
    static Object* mouthObject(Object& hamster);

private:
    SkeletonAnimation* skeleton(std::size_t child) const;
};
