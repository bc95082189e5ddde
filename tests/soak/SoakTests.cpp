// A seeded stream of random touches over the whole play scene: one to ten fingers going down,
// moving, holding, lifting and being cancelled, aimed mostly at what the scene says is
// touchable, leaving mini-games through their buttons and entering the next one from the hub. It
// ends with a tap on the open mini-game's exit, which must bring the hub back.
// BC_SOAK_SECONDS (game seconds, default 120) and BC_SOAK_SEED change the run; scripts/long-runs
// soak runs an hour.
#include "app/Game.h"
#include "app/MainModel.h"
#include "games/hub/HubScreen.h"
#include "gate/ParentalControl.h"
#include "input/PressFeedback.h"
#include "input/TouchEvent.h"
#include "input/TouchHandlerInterface.h"
#include "kit/ItemsGenerator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UIRect.h"
#include "support/GameTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <unordered_map>

namespace {

constexpr int kHub = screenIndex(Screen::Hub);
constexpr int kMaxFingers = 10;
// A pulse or a press animation stays well below this; a tween stacking on itself does not.
constexpr float kMaxGrowth = 1.5f;
// Resting scales are set, not accumulated: back within a rounding of where they started.
constexpr float kRestSlack = 1.02f;

double envNumber(const char* name, double fallback) {
    const char* v = std::getenv(name);
    return v ? std::atof(v) : fallback;
}

struct Counts {
    std::size_t objects = 0, audioSources = 0, textures = 0;
};

/// A finger tapping the same object again and again.
struct Drum {
    Ref<Object> target;
    int taps = 0;  // still to come
};

class Soak : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Log::setSink([this](LogLevel level, const std::string& line) {
            if (level >= LogLevel::Warning) problems.push_back(line);
        });
        random.seed(static_cast<std::uint64_t>(envNumber("BC_SOAK_SEED", 1)));
        loadPlayScene();
        game = Object::find("Game")->getComponent<Game>();
        ASSERT_NE(game, nullptr);
    }
    void TearDown() override {
        Log::setSink({});
        GameTest::TearDown();
    }

    /// Active colliders, or only those of buttons (objects with a TouchEvent).
    std::vector<Collider2D*> touchables(bool buttonsOnly) {
        std::vector<Collider2D*> out;
        engine().visitObjects([&](Object& o) {
            if (!o.activeSelf() || o.isDestroying()) return false;
            // A button carries a press look; most also a TouchEvent (the nail game's exit is
            // pressed through its controller instead).
            if (buttonsOnly && !o.getComponent<TouchEvent>() && !o.getComponent<PressFeedback>())
                return true;
            for (Collider2D* c : o.getComponents<Collider2D>()) {
                if (c->isActiveAndEnabled()) out.push_back(c);
            }
            return true;
        });
        return out;
    }

    /// A point inside the collider when one is easy to find, else its centre.
    Vec2 pointIn(const Collider2D& c) {
        const Bounds b = c.bounds();
        std::uniform_real_distribution<float> u(-0.8f, 0.8f);
        for (int tries = 0; tries < 4; ++tries) {
            Vec2 p(b.center.x + u(random) * b.extents.x, b.center.y + u(random) * b.extents.y);
            if (c.OverlapPoint(p)) return p;
        }
        return Vec2(b.center);
    }

    Vec2 anywhere() {
        const Vec2i size = engine().screenSize();
        const Vec3 screen(std::uniform_real_distribution<float>(0, size.x)(random),
                          std::uniform_real_distribution<float>(0, size.y)(random), 0.f);
        return Vec2(camera().screenToWorld(screen));
    }

    /// Where the next finger goes down, and the collider aimed at (nullptr for anywhere).
    std::pair<Vec2, Collider2D*> target() {
        const bool leaving = game->game != kHub && screenFrames > dwellFrames;
        auto all = touchables(leaving);
        if (game->game == kHub && !all.empty()) {
            // Prefer the icon that led to the least visited screen, or one never tried.
            std::shuffle(all.begin(), all.end(), random);
            auto score = [&](Collider2D* c) {
                auto it = leadsTo.find(c->object().handleId().key());
                // What never left the hub (the princess, the parents' buttons) waits its turn
                // behind the screens visited less often than it was tried.
                if (it == leadsTo.end()) return hubTries[c->object().handleId().key()] - 1;
                return visits[it->second];
            };
            std::stable_sort(all.begin(), all.end(),
                             [&](Collider2D* a, Collider2D* b) { return score(a) < score(b); });
            return {pointIn(*all.front()), all.front()};
        }
        if (all.empty() || chance(0.2)) return {anywhere(), nullptr};
        Collider2D* c = all[std::uniform_int_distribution<std::size_t>(0, all.size() - 1)(random)];
        return {pointIn(*c), c};
    }

    bool chance(double p) { return std::bernoulli_distribution(p)(random); }
    int freeFinger() {
        for (int f = 0; f < kMaxFingers; ++f) {
            if (!fingers.count(f)) return f;
        }
        return -1;
    }

    void fingerDown() {
        auto [p, aimed] = target();
        Drum drum;
        if (aimed && chance(0.3)) {
            drum = {aimed->object().ref(), std::uniform_int_distribution<int>(2, 6)(random)};
        }
        fingerDown(p, drum);
        if (aimed && game->game == kHub) {
            lastHubTarget = aimed->object().handleId().key();
            ++hubTries[lastHubTarget];
            ++hubAims;
        }
    }
    void fingerDown(Vec2 p, Drum drum) {
        const int f = freeFinger();
        if (f < 0) return;
        fingers[f] = p;
        drumming[f] = drum;
        touchDown(p, f);
        ++downs;
    }
    /// A drumming finger comes down again on its target where it is now.
    void drumAgain(const Drum& drum) {
        Collider2D* c = drum.target ? drum.target->getComponent<Collider2D>() : nullptr;
        if (c && c->isActiveAndEnabled()) fingerDown(pointIn(*c), drum);
    }

    /// The parents' buttons open the gate, which holds every touch off the world: a child
    /// closes it again.
    void closeTheGate() {
        Model::ParentalControl* gate = MainModel::instance->parentalControl.get();
        if (!gate || !gate->isOpen()) return;
        liftAll();
        // The panel may still be sliding in: tap its close control until it has gone.
        for (int tries = 0; tries < 10 && gate->isOpen(); ++tries) {
            step(15);
            if (Object* close = Object::find("ParentalGate-Panel-Close"))
                tap(Vec2(camera().screenToWorld(
                    Vec3(close->getComponent<UIRect>()->screenRect().center(), 0.f))));
        }
    }

    /// One frame of the stream.
    void act() {
        if (chance(0.05)) closeTheGate();
        if (chance(0.01)) {
            const int burst = std::uniform_int_distribution<int>(1, kMaxFingers)(random);
            for (int i = 0; i < burst; ++i) fingerDown();
        } else if (fingers.empty() ? chance(0.15) : chance(0.05)) {
            fingerDown();
        }
        for (auto it = again.begin(); it != again.end() && it->first <= frames;) {
            drumAgain(it->second);
            it = again.erase(it);
        }
        for (auto it = fingers.begin(); it != fingers.end();) {
            const int f = it->first;
            const double r = std::uniform_real_distribution<double>(0, 1)(random);
            Drum& drum = drumming[f];
            // A drumming finger taps quickly: up after a frame or two, down again soon after.
            if (r < (drum.taps > 0 ? 0.6 : 0.08)) {
                touchUp(it->second, f);
                if (drum.taps > 0) {
                    again.emplace(frames + std::uniform_int_distribution<int>(2, 5)(random),
                                  Drum{drum.target, drum.taps - 1});
                }
                it = fingers.erase(it);
                continue;
            }
            if (r < 0.09) {
                touchCancel(f);
                ++cancels;
                it = fingers.erase(it);
                continue;
            }
            if (r < 0.35) {  // a drag; the rest of the time the finger holds still
                it->second += Vec2(std::normal_distribution<float>(0, 0.15f)(random),
                                   std::normal_distribution<float>(0, 0.15f)(random));
                touchMove(it->second, f);
            }
            ++it;
        }
    }

    void liftAll() {
        for (auto& [f, p] : fingers) touchUp(p, f);
        fingers.clear();
    }

    Counts count() {
        Counts c;
        std::set<const Texture*> textures;
        engine().visitObjects([&](Object& o) {
            // The drawing keeps a child's strokes from one visit to the next: content, not a leak.
            if (o.path().starts_with("Game/Drawing/Lines/")) return false;
            ++c.objects;
            c.audioSources += o.getComponents<AudioSource>().size();
            for (SpriteRenderer* r : o.getComponents<SpriteRenderer>()) {
                if (r->sprite()) textures.insert(r->sprite()->texture().get());
            }
            return true;
        });
        c.textures = textures.size();
        return c;
    }

    int activeScreens() {
        int n = 0;
        for (std::size_t i = 0; i < game->object().childCount(); ++i) {
            if (game->object().child(i)->activeSelf()) ++n;
        }
        return n;
    }

    /// One frame of touches, then its checks.
    void frame() {
        act();
        step();
        ++frames;
        ++screenFrames;
        if (game->game != screen) {
            // Only a lone tap on the hub says for sure which target left it.
            if (screen == kHub && lastHubTarget && hubAims == 1)
                leadsTo[lastHubTarget] = game->game;
            hubAims = 0;
            screen = game->game;
            ++visits[screen];
            screenFrames = 0;
            dwellFrames = std::uniform_int_distribution<int>(3 * 60, 12 * 60)(random);
        }
        if (const int n = activeScreens(); n != 1 && overlapFrames++ == 0) {
            ADD_FAILURE() << n << " screens active at frame " << frames << " (screen " << screen
                          << ")";
        }
        if (frames % 60 == 0) checkSizes();
        // Counts are compared where they should come back to the same: the hub, settled.
        // The gate's panel and its closing come and go with it: not counted.
        if (MainModel::instance->parentalControl->isOpen()) lastGateFrame = frames;
        if (screen == kHub && screenFrames == 10 && frames - lastGateFrame > kGateSettleFrames)
            hubCounts.push_back(count());
        if (screen == kHub && screenFrames == 10) checkLeftScreensAreStill();
    }

    /// A screen that was left must not keep a celebration (or any one-shot effect) or fireworks:
    /// frozen while it is away, they would go on when it opens again. Looping effects that a
    /// screen shows and hides itself are left out.
    void checkLeftScreensAreStill() {
        engine().visitObjects([&](Object& o) {
            if (o.activeInHierarchy() || o.isDestroying()) return true;
            std::string what;
            auto* p = o.getComponent<ParticleSystem>();
            if (p && !p->settings().looping && p->isAlive()) {
                what = "a one-shot effect still alive";
            } else if (o.getComponent<ItemsGenerator>() && o.childCount() > 0) {
                what = "fireworks still in flight";
            }
            if (!what.empty() && leftRunning.insert(o.path()).second && leftRunning.size() <= 5)
                ADD_FAILURE() << o.path() << ": " << what << " on the hub, frame " << frames;
            return true;
        });
    }

    /// A touchable that grows with its taps shows here: against its scale the first time it was
    /// seen it may swell for a while (a pulse, a press) but not past kMaxGrowth, and once no
    /// finger is down and no tween moves it, it must be back to its resting scale.
    void checkSizes() {
        const bool still = fingers.empty();
        for (Collider2D* c : touchables(false)) {
            Object& o = c->object();
            const Vec3 scale = glm::abs(o.transform().localScale());
            const bool resting = still && !tween::isTweening(&o);
            auto [it, fresh] = sizes.try_emplace(o.handleId().key(), Size{scale, resting});
            Size& first = it->second;
            if (fresh || first.scale.x <= 0 || first.scale.y <= 0) continue;
            if (resting && !first.resting) first = {scale, true};
            const float growth = std::max(scale.x / first.scale.x, scale.y / first.scale.y);
            if (growth > largestGrowth) {
                largestGrowth = growth;
                largestGrower = o.path();
            }
            const bool tooBig = growth > kMaxGrowth;
            const bool stayedBig = resting && first.resting && growth > kRestSlack;
            if ((tooBig || stayedBig) && grown.insert(it->first).second && grown.size() <= 5) {
                ADD_FAILURE() << o.path() << (tooBig ? " grew to " : " stays at ") << growth
                              << " times its first size at frame " << frames;
            }
        }
    }

    /// Taps buttons until the hub is open; false when it never opened.
    bool backToHub() {
        for (int tries = 0; tries < 60 && game->game != kHub; ++tries) {
            auto buttons = touchables(game->game != screenIndex(Screen::Opening));
            if (buttons.empty()) {
                step();
                continue;
            }
            Collider2D* b =
                buttons[std::uniform_int_distribution<std::size_t>(0, buttons.size() - 1)(random)];
            tap(pointIn(*b));
            step(30);
        }
        return game->game == kHub;
    }

    /// Taps the open mini-game's exit button as a child would; false, with the reason, when the
    /// hub does not show after it.
    bool exitAnswers(const char* when) {
        Object* screen = game->object().child(std::size_t(game->game));
        Object* exit = screen->findChild("ExitButton-" + screen->name());
        auto* hit = exit ? exit->getComponent<Collider2D>() : nullptr;
        if (!hit || !exit->activeInHierarchy() || !hit->isActiveAndEnabled()) {
            ADD_FAILURE() << when << ": " << screen->name() << " shows no exit button to tap";
            return false;
        }
        tap(pointIn(*hit));
        step(kExitFrames);
        if (game->game == kHub) {
            std::printf("soak: %s, the exit of %s brought the hub back\n", when,
                        screen->name().c_str());
            return true;
        }
        ADD_FAILURE() << when << ": a tap on " << exit->path() << " did not bring the hub back";
        return false;
    }

    Game* game = nullptr;
    std::mt19937_64 random;
    std::map<int, Vec2> fingers;
    std::map<int, Drum> drumming;    // by finger
    std::multimap<int, Drum> again;  // by the frame it comes down again
    std::map<int, int> visits;
    std::unordered_map<std::uint64_t, int> leadsTo;
    std::uint64_t lastHubTarget = 0;
    std::unordered_map<std::uint64_t, int> hubTries;
    int hubAims = 0;  // hub targets aimed at since the hub opened
    static constexpr int kGateSettleFrames = 120;
    /// An exit answers on the finger's frames; a few more for the hub to open.
    static constexpr int kExitFrames = 3;
    int lastGateFrame = -kGateSettleFrames - 1;
    struct Size {
        Vec3 scale;
        bool resting;  // measured with no finger down and no tween running
    };
    std::unordered_map<std::uint64_t, Size> sizes;
    std::string largestGrower;
    std::set<std::uint64_t> grown;
    std::set<std::string> leftRunning;  // paths already reported
    float largestGrowth = 1;
    int downs = 0, cancels = 0;
    std::vector<Counts> hubCounts;
    std::vector<std::string> problems;
    int screen = -1, screenFrames = 0, dwellFrames = 0, frames = 0, overlapFrames = 0;
};

}  // namespace

TEST_F(Soak, RandomTouchesAcrossEveryScreen) {
    const int total = static_cast<int>(envNumber("BC_SOAK_SECONDS", 120) * 60);
    while (frames < total) frame();
    liftAll();
    closeTheGate();
    step(kGateSettleFrames);

    std::string seen;
    for (auto [s, n] : visits) seen += " " + std::to_string(s) + "x" + std::to_string(n);
    std::printf(
        "soak: %d frames, %d touches (%d cancelled), screens visited:%s, %zu hub "
        "checkpoints, largest growth of a touchable %.2fx (%s)\n",
        frames, downs, cancels, seen.c_str(), hubCounts.size(), largestGrowth,
        largestGrower.c_str());
    for (std::size_t s = 0; s < game->gameControllers.size(); ++s) {
        EXPECT_TRUE(visits.count(static_cast<int>(s))) << "screen " << s << " never opened";
    }

    // After every screen has been seen, the hub must look the same at every return.
    ASSERT_GE(hubCounts.size(), 3u);
    // Some parts are made the first time a screen shows them (a guitar string's pressed image,
    // when the guitar is first chosen), which may fall after the first visits: the base is the
    // most the middle third of the run reached, and the last third must not go beyond it.
    const std::size_t warm = hubCounts.size() / 3;
    Counts base = hubCounts[warm];
    for (std::size_t i = warm; i < 2 * warm; ++i) {
        base.objects = std::max(base.objects, hubCounts[i].objects);
        base.audioSources = std::max(base.audioSources, hubCounts[i].audioSources);
        base.textures = std::max(base.textures, hubCounts[i].textures);
    }
    const Counts& last = hubCounts.back();
    std::printf(
        "soak: on the hub %zu -> %zu objects, %zu -> %zu audio sources, %zu -> %zu "
        "textures\n",
        base.objects, last.objects, base.audioSources, last.audioSources, base.textures,
        last.textures);
    for (std::size_t i = 2 * warm; i < hubCounts.size(); ++i) {
        const Counts& c = hubCounts[i];
        EXPECT_LE(c.objects, base.objects + 3) << "objects pile up by hub return " << i;
        EXPECT_LE(c.audioSources, base.audioSources + 1) << "audio sources pile up, return " << i;
        EXPECT_LE(c.textures, base.textures + 1) << "textures pile up by hub return " << i;
    }

    EXPECT_TRUE(TouchHandlerInterface::fingerIds.empty())
        << TouchHandlerInterface::fingerIds.size() << " fingers still claimed with none down";
    // Wherever the stream left the child, the open mini-game's exit still answers.
    if (isMinigame(game->game)) exitAnswers("at the end of the stream");
    ASSERT_TRUE(backToHub()) << "the hub's buttons never brought it back";
    EXPECT_TRUE(TouchHandlerInterface::fingerIds.empty());
    // A last ordinary tap on a hub icon must still open its screen, and that screen's exit bring
    // the hub back (an icon: the parents' buttons open the gate instead).
    const std::vector<Object*> icons = hubIcons(*game->object().findChild("Hub"));
    ASSERT_FALSE(icons.empty());
    // Each seed ends on a screen of its own.
    Object* finalIcon =
        icons[std::uniform_int_distribution<std::size_t>(0, icons.size() - 1)(random)];
    tap(pointIn(*finalIcon->getComponent<Collider2D>()));
    step(60);
    EXPECT_NE(game->game, kHub) << "a plain tap on a hub icon did nothing";
    if (isMinigame(game->game)) exitAnswers("last of all");

    EXPECT_TRUE(grown.empty()) << grown.size() << " touchables grew (the first five above)";
    for (std::size_t i = 0; i < problems.size() && i < 20; ++i)
        ADD_FAILURE() << "log: " << problems[i];
    EXPECT_TRUE(problems.empty()) << problems.size() << " warning or error lines";
}
