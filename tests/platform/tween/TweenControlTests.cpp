/*
 * Exercises the ways a running tween is stopped, paused, restarted or lost: kills by target or id,
 * destroyed targets, stale handles, and callbacks that touch other tweens. A Tween is a handle, so
 * tests keep it, move the engine on and then ask whether it is still active. Callbacks count or
 * log into local variables, which lets a test compare the number and order of completions.
 */
#include "TweenFixture.h"

#include "platform/core/Log.h"

#include <string>
#include <vector>

namespace {

TEST_F(TweenTest, KillStopsWithoutCompletionUnlessAsked) {
    Object* o = Object::create("pad");
    int completed = 0;
    tween::scale(o, 2.f, 1.f).onComplete([&] { ++completed; });
    tween::moveX(o->transform(), 5.f, 1.f).onComplete([&] { ++completed; });
    Object* other = Object::create("other");
    tween::moveX(other, 5.f, 1.f);
    step(30);
    const Vec3 scaleThen = o->transform().localScale();

    EXPECT_TRUE(tween::isTweening(o));
    // The count is 2 because a tween made from the Object and one made from its Transform belong
    // to the same target.
    EXPECT_EQ(tween::kill(o), 2);
    EXPECT_FALSE(tween::isTweening(o));
    // Thirty frames plus these sixty pass the one-second end, so a surviving tween would have
    // completed here.
    step(60);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(o->transform().localScale(), scaleThen);  // left where it was
    EXPECT_EQ(other->transform().position().x, 5.f);    // others untouched

    tween::moveY(o, 3.f, 1.f).onComplete([&] { ++completed; });
    step(1);
    // With true, the tween is finished before it is removed: after one frame of a one-second move,
    // y jumps to 3 and the callback runs inside kill.
    EXPECT_EQ(tween::kill(o->transform(), true), 1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(o->transform().position().y, 3.f);
}

TEST_F(TweenTest, KillByIdTakesIntAndStringIds) {
    Object* o = Object::create("panel");
    Tween a = tween::moveX(o, 1.f, 1.f).id(7);
    // Built at run time as general_ui_panel and killed below through a literal, so string ids have
    // to match by content, not by address.
    Tween b = tween::moveY(o, 1.f, 1.f).id(std::string("general_ui_") + o->name());
    Tween c = tween::moveZ(o, 1.f, 1.f).id("general_ui_other");
    EXPECT_EQ(tween::killById(8), 0);
    EXPECT_EQ(tween::killById("never-used"), 0);
    EXPECT_EQ(tween::killById("general_ui_panel"), 1);
    EXPECT_EQ(tween::killById(7), 1);
    EXPECT_FALSE(a.isActive());
    EXPECT_FALSE(b.isActive());
    EXPECT_TRUE(c.isActive());
}

TEST_F(TweenTest, DestroyedTargetKillsItsTweensQuietly) {
    Object* o = Object::create("spider");
    auto* tint = Object::create("piece")->addComponent<Tint>();
    int completed = 0;
    Tween move = tween::moveY(o, 8.f, 1.f).onComplete([&] { ++completed; });
    Tween fade = tween::fade(*tint, 0.f, 1.f).onComplete([&] { ++completed; });
    step(10);
    // Taken while the object is alive, so that it can be used as a dead reference after the
    // destroy.
    const Ref<Object> gone = o->ref();
    Object::destroy(o);
    Object::destroy(tint);
    // Two seconds, well past both ends, give a wrongly surviving tween time to report completion.
    step(120);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(move.isActive());
    EXPECT_FALSE(fade.isActive());
    EXPECT_EQ(manager().activeCount(), 0u);
    EXPECT_FALSE(tween::moveX(gone, 1.f, 1.f).isActive());  // a dead Ref gives a null tween
}

TEST_F(TweenTest, ValueTweensLinkedToAComponentDieWithIt) {
    auto* owner = Object::create("camera")->addComponent<Tint>();
    int width = 0;
    // This tween only drives a lambda and has no object of its own. Naming the component as target
    // ties its lifetime to the owner and lets isTweening find it.
    Tween t = tween::to(800.f, 1200.f, 1.f, [&](float v) { width = int(v); }).target(owner);
    step(10);
    EXPECT_GT(width, 800);
    EXPECT_TRUE(tween::isTweening(owner));
    Object::destroy(&owner->object());
    step(2);
    EXPECT_FALSE(t.isActive());
}

TEST_F(TweenTest, PausePlayAndRestart) {
    Object* o = Object::create("o");
    Tween t = tween::moveX(o, 10.f, 1.f).ease(Ease::Linear).delay(0.25f).autoKill(false);
    // The delay takes 0.25 s of this, leaving 0.5 s of a one-second linear move: half of 10 is 5.
    advance(0.75f);
    EXPECT_NEAR(o->transform().position().x, 5.f, 1e-3f);
    t.pause();
    EXPECT_FALSE(t.isPlaying());
    advance(1.f);
    EXPECT_NEAR(o->transform().position().x, 5.f, 1e-3f);
    t.play();
    advance(0.5f);
    EXPECT_EQ(o->transform().position().x, 10.f);
    EXPECT_TRUE(t.isComplete());
    EXPECT_TRUE(t.isActive());  // auto-kill is off: it stays

    t.restart();  // back to the start, delay included
    EXPECT_EQ(o->transform().position().x, 0.f);
    EXPECT_TRUE(t.isPlaying());
    advance(0.25f);
    EXPECT_EQ(o->transform().position().x, 0.f);
    advance(1.f);
    EXPECT_EQ(o->transform().position().x, 10.f);
    t.kill();
    EXPECT_FALSE(t.isActive());
}

TEST_F(TweenTest, AStaleHandleNeverTouchesTheTweenThatReusesItsSlot) {
    Object* o = Object::create("o");
    Tween old = tween::moveX(o, 1.f, 0.1f);
    advance(0.2f);  // finished and freed
    Tween fresh = tween::moveX(o, 5.f, 1.f);
    // Proves that the slot was really reused; otherwise the checks below would say nothing about
    // stale handles.
    EXPECT_EQ(old.index(), fresh.index());
    old.pause().ease(Ease::InBack).kill();
    EXPECT_TRUE(fresh.isPlaying());
    Tween().kill();  // the null handle is harmless too
    advance(1.f);
    EXPECT_EQ(o->transform().position().x, 5.f);
}

TEST_F(TweenTest, CallbacksMayChainKillAndRestartTweens) {
    // The scale pulse of a tapped icon: up, then back when that completes.
    Object* icon = Object::create("icon");
    Object* other = Object::create("other");
    std::vector<std::string> log;
    // The second pulse is made inside the first one's completion and gets its own full half
    // second, so "down" arrives at one second in total.
    tween::scale(icon, 1.1f, 0.5f).onComplete([&] {
        log.push_back("up");
        tween::scale(icon, 1.f, 0.5f).onComplete([&] { log.push_back("down"); });
        tween::kill(other);  // a kill from a callback
    });
    Tween otherTween = tween::moveX(other, 1.f, 5.f);
    advance(0.5f);
    EXPECT_EQ(icon->transform().localScale(), Vec3(1.1f));
    EXPECT_FALSE(otherTween.isActive());
    advance(0.5f);
    EXPECT_EQ(icon->transform().localScale(), Vec3(1.f));
    EXPECT_EQ(log, (std::vector<std::string>{"up", "down"}));

    // A tween that restarts itself from its own completion plays again.
    int runs = 0;
    // Declared before it is assigned, because the lambda captures the variable by reference and
    // the handle exists only once the tween is built.
    Tween self;
    self = tween::moveY(icon, 1.f, 0.25f).autoKill(false).onComplete([&] {
        // Restarts after runs 1 and 2 but not after 3. Three runs of 0.25 s fit within the second
        // advanced below.
        if (++runs < 3) self.restart();
    });
    advance(1.f);
    EXPECT_EQ(runs, 3);
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    std::vector<std::string> lines;
    Log::setSink([&](LogLevel level, const std::string& text) {
        if (level == LogLevel::Error) lines.push_back(text);
    });
    Object* parent = Object::create("Game");
    // Given a parent so that the log line can be checked for the whole path, not just the object's
    // own name.
    Object* o = Object::create("Hammer", parent);
    tween::rotate(o, {0.f, 0.f, 10.f}, 0.1f).onComplete([] { throw std::runtime_error("boom"); });
    Object* later = Object::create("later");
    // Ends in the same frame as the throwing tween and was made after it, so it shows that the
    // remaining tweens are still updated.
    tween::moveX(later, 1.f, 0.1f);
    advance(0.1f);
    // Reset before the ASSERT can return early, since the sink refers to a local vector.
    Log::setSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Game/Hammer"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("boom"), std::string::npos) << lines[0];
    EXPECT_EQ(later->transform().position().x, 1.f);
}

TEST_F(TweenTest, BuildingWithoutAManagerFailsClearly) {
    // Released first because a plain assignment would build the new engine while the old one still
    // existed.
    engine_.reset();  // an engine without the tween system
    engine_ = std::make_unique<Engine>(Engine::Config{});
    Object* o = Object::create("o");
    EXPECT_THROW(tween::moveX(o, 1.f, 1.f), std::logic_error);
    // Only building a tween needs the manager; kill reports that nothing was removed.
    EXPECT_EQ(tween::kill(o), 0);
    EXPECT_FALSE(Tween().isActive());
}

}  // namespace
