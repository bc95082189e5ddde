/*
 * Drives the hub for as long as it is open. Init starts two named sequences, one that gives the
 * princess an idle animation with a sound and one that keeps inviting a tap on a random icon, and
 * switches the advertising over; Exit undoes both and puts the icons back at rest. The poses for
 * that come from start, which has to run before the icons are first animated. The idle and the
 * laugh share the princess's track 0, so either can replace the other.
 */
#include "games/hub/GameControllerMain.h"

#include "ads/VelmoraAds.h"
#include "app/MainModel.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/tween/Tween.h"

bool GameControllerMain::firstTime = true;

namespace {
constexpr float kIdleDelay = 2.f;
constexpr float kInvitationDelay = 4.f;
constexpr float kSwell = 1.1f;
constexpr float kSwellSeconds = 0.5f;
// As long as the swell out and back (0.5 s + 0.5 s), so both motions end together.
constexpr float kShakeSeconds = 1.f;
constexpr float kShakeDegrees = 5.f;
constexpr int kShakeVibrato = 5;
constexpr float kShakeRandomness = 90.f;
}  // namespace

// Keeps one pose per slot, a default one for a missing icon, so iconPoses_ and gameIcons share
// their indices.
void GameControllerMain::start() {
    for (const Ref<Transform>& icon : gameIcons)
        iconPoses_.push_back(icon ? Pose{icon->localScale(), icon->localRotation()} : Pose{});
}

void GameControllerMain::restIcons() {
    for (std::size_t i = 0; i < gameIcons.size() && i < iconPoses_.size(); ++i) {
        if (!gameIcons[i]) continue;
        // Killing the tweens alone would leave an icon at, say, 1.06 of its size, and animateGame
        // would take that as the size to return to next time.
        tween::kill(gameIcons[i]);
        gameIcons[i]->setLocalScale(iconPoses_[i].scale);
        gameIcons[i]->setLocalRotation(iconPoses_[i].rotation);
    }
}

void GameControllerMain::Init() {
    object().setActive(true);
    startSequence("animatePrincess", animatePrincess());
    startSequence("animateGame", animateGame());
    if (banner) banner->setActive(false);
    if (MainModel* model = MainModel::instance.get()) {
        model->hideBannerAdmob();
        model->ShowInterstitial();
    }
    if (VelmoraAds* ads = VelmoraAds::instance.get()) ads->show();
}

void GameControllerMain::Exit() {
    if (VelmoraAds* ads = VelmoraAds::instance.get()) ads->hide();
    if (banner) banner->setActive(true);
    if (MainModel* model = MainModel::instance.get()) {
        if (firstTime)
            model->showAdmobBanner();
        else
            model->showBannerAdmob();
    }
    firstTime = false;
    stopSequence("animateGame");
    stopSequence("animatePrincess");
    restIcons();
    // A laugh cut short by leaving would otherwise leave her untappable for good.
    stopSequence("princessLaugh");
    setPrincessTappable(true);
    object().setActive(false);
}

void GameControllerMain::princessLaughAnimation() {
    startSequence("princessLaugh", princessLaugh());
}

void GameControllerMain::playSound(const std::shared_ptr<AudioClip>& clip) {
    if (!Audio) return;
    Audio->stop();
    Audio->setClip(clip);
    Audio->play();
}

void GameControllerMain::setPrincessTappable(bool on) {
    if (!princess) return;
    if (auto* box = princess->object().getComponent<BoxCollider2D>()) box->setEnabled(on);
}

Sequence GameControllerMain::animatePrincess() {
    co_await waitSeconds(kIdleDelay);
    // The draw is used as an index, so range has to leave out its upper end. The same number picks
    // the sound: with three clips, animations 3 and 4 play silently.
    const int a = Random::range(0, int(animationNames.size()));
    if (princess) princess->setAnimation(0, animationNames[std::size_t(a)], true);
    if (std::size_t(a) < babySounds.size()) playSound(babySounds[std::size_t(a)]);
}

Sequence GameControllerMain::animateGame() {
    co_await waitSeconds(kInvitationDelay);
    if (!gameIcons.empty()) {
        const int randomIndex = Random::range(0, int(gameIcons.size()));
        Ref<Transform> icon = gameIcons[std::size_t(randomIndex)];
        if (icon) {
            const Vec3 iconScale = icon->localScale();
            tween::scale(*icon, {iconScale.x * kSwell, iconScale.y * kSwell, iconScale.z},
                         kSwellSeconds)
                .onComplete([icon, iconScale] {
                    if (icon) tween::scale(*icon, iconScale, kSwellSeconds);
                });
            tween::shakeRotation(*icon, kShakeSeconds, Vec3(kShakeDegrees), kShakeVibrato,
                                 kShakeRandomness, true);
        }
    }
    // Starts itself afresh under the same name, so Exit can still stop it; the 4 s wait outlasts
    // the 1 s of tweens, so iconScale is read at rest.
    startSequence("animateGame", animateGame());
}

Sequence GameControllerMain::princessLaugh() {
    if (!princess) co_return;
    setPrincessTappable(false);
    TrackEntryPtr laugh = princess->setAnimation(0, "idle-excited", false);
    // The idle animation may take the track over mid-laugh; the laugh then never completes.
    // The frame keeps the entry alive; the predicate only looks at it.
    Ref<SkeletonAnimation> skeleton = princess;
    const TrackEntry* entry = laugh.get();
    co_await waitUntil([skeleton, entry] {
        return entry->isComplete() || !skeleton || skeleton->state().current(0).get() != entry;
    });
    setPrincessTappable(true);
    // Only a laugh that ran out leads into the smile; an idle that took over the track is kept.
    if (princess && laugh->isComplete()) princess->setAnimation(0, "idle-smiling", true);
}
