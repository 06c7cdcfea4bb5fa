// The frame scheduler: delayed and repeating calls, tweens and easing curves, texture clips.
#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/stage2d/Juggler.h"
#include "platform/stage2d/MovieClip.h"
#include "platform/stage2d/Quad.h"
#include "platform/stage2d/Tween.h"

using namespace std::chrono_literals;

using namespace s2t;
namespace tr = plat::stage2d::transitions;

namespace {

// Both calls are due at 0.5 s. The steps of 0.3 s make the first stop short of that and the second
// pass it, so b is removed while still waiting and only "a1" reaches the log.
TEST(DelayedCall, RunsOnceWithItsArgumentsAndCanBeCancelled) {
    Juggler j;
    std::vector<std::string> log;
    auto fn = [&](std::string s, int n) { log.push_back(s + std::to_string(n)); };
    const plat::TimerId a = j.delayedCall(fn, 500ms, std::string("a"), 1);
    const plat::TimerId b = j.delayedCall(fn, 500ms, std::string("b"), 2);
    // An id is never kNoTimer, so callers can use that value to mean that no call is pending.
    EXPECT_NE(a, plat::kNoTimer);
    EXPECT_NE(a, b);
    j.advanceTime(plat::Duration(0.3));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(j.removeByID(b));
    j.advanceTime(plat::Duration(0.3));
    EXPECT_EQ(log, (std::vector<std::string>{"a1"}));
    j.advanceTime(plat::Duration(5));
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(j.size(), 0u);
    EXPECT_FALSE(j.removeByID(a)); // gone after its call
}

// Time beyond an interval is kept: 0.25 s holds two intervals of 0.1 s. The next 1.0 s would hold
// ten more, but the count of 3 allows one, and the entry is then spent.
TEST(DelayedCall, RepeatingCallsCarryLeftoverTimeAndStopAtTheirCount) {
    Juggler j;
    int calls = 0;
    j.repeatCall([&] { ++calls; }, 100ms, 3);
    j.advanceTime(plat::Duration(0.25)); // two intervals in one advance
    EXPECT_EQ(calls, 2);
    j.advanceTime(plat::Duration(1.0));
    EXPECT_EQ(calls, 3);

    int forever = 0;
    // A count of 0 repeats until the call is removed by its id.
    const plat::TimerId id = j.repeatCall([&] { ++forever; }, 20ms, 0);
    for (int i = 0; i < 100; ++i) j.advanceTime(plat::Duration(0.02));
    // A hundred sums of 0.02 can round to either side of an interval's end, so one call more or
    // less is accepted.
    EXPECT_NEAR(forever, 100, 1);
    j.removeByID(id);
    j.advanceTime(plat::Duration(1));
    EXPECT_NEAR(forever, 100, 1);
}

// A broken time reading passes no time: it neither stalls a call for good (NaN) nor spins it
// without end (infinity).
TEST(DelayedCall, NotANumberOrEndlessAdvancesPassNoTime) {
    Juggler j;
    int calls = 0;
    j.repeatCall([&] { ++calls; }, 100ms, 0);
    j.advanceTime(plat::Duration(std::numeric_limits<double>::quiet_NaN()));
    j.advanceTime(plat::Duration(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(calls, 0);
    // The clock must stay at zero too. A NaN or infinity added to it would remain there and spoil
    // every later time, while here the ordinary step below still fires the call on schedule.
    EXPECT_EQ(j.elapsedTime(), plat::Duration::zero());
    j.advanceTime(plat::Duration(0.1));
    EXPECT_EQ(calls, 1);
}

// Entries run in the order they were added, and callbacks may change the list while it is being
// walked. The first callback removes the second, which is due in the same advance, and the removal
// must take effect at once.
TEST(DelayedCall, CallbackMayAddAndRemoveEntriesAndDestroyTheScheduler) {
    auto j = std::make_unique<Juggler>();
    int later = 0;
    // Captured by reference, because the first callback is created before the id of the second
    // call exists.
    plat::TimerId second = plat::kNoTimer;
    j->delayedCall(
        [&] {
            j->delayedCall([&] { ++later; }, 100ms);
            j->removeByID(second);
        },
        100ms);
    second = j->delayedCall([&] { ADD_FAILURE() << "removed before its turn"; }, 100ms);
    j->advanceTime(plat::Duration(0.1));
    EXPECT_EQ(later, 0); // added during the advance: not advanced by it
    j->advanceTime(plat::Duration(0.1));
    EXPECT_EQ(later, 1);

    // The callback destroys the scheduler while its advanceTime is still running. After the
    // callback returns, advanceTime must neither touch its members nor go on to the next entry,
    // which is due in the same step.
    j->delayedCall([&] { j.reset(); }, 100ms);
    j->delayedCall([&] { ADD_FAILURE() << "ran after destruction"; }, 100ms);
    j->advanceTime(plat::Duration(0.1));
    EXPECT_EQ(j, nullptr);
}

TEST(DelayedCall, FinishNowCallsOnceAndDrops) {
    Juggler j;
    int calls = 0;
    const plat::TimerId id = j.delayedCall([&] { ++calls; }, 10s);
    // The call happens inside finishNow, without any advance. The 20 s step afterwards goes past
    // the original 10 s delay to show that nothing is left to fire.
    EXPECT_TRUE(j.finishNow(id));
    EXPECT_EQ(calls, 1);
    j.advanceTime(plat::Duration(20));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(j.finishNow(id));
}

// Reference values of the easing curves (computed from their textbook definitions).
struct EaseCase {
    // Serves three purposes: the key for the lookup by name, the label in failure messages and the
    // first part of the test's name.
    const char* name;
    double (*fn)(double);
    double r, expected;
};

class EasingTable : public ::testing::TestWithParam<EaseCase> {};

// Besides its sample point, each curve must start at 0 and end at 1, or a tween would jump at its
// ends. The lookup by name must give the same curve as the direct function.
TEST_P(EasingTable, MatchesReference) {
    const auto& c = GetParam();
    EXPECT_NEAR(c.fn(c.r), c.expected, 1e-6) << c.name << " at " << c.r;
    EXPECT_NEAR(c.fn(0), 0, 1e-9) << c.name;
    EXPECT_NEAR(c.fn(1), 1, 1e-9) << c.name;
    EXPECT_DOUBLE_EQ(tr::byName(c.name)(c.r), c.fn(c.r));
}

// The in and out forms mirror each other: easeIn(0.5) is 0.5^3 = 0.125 and easeOut(0.5) is 1 -
// 0.125 = 0.875. Likewise easeInBounce(0.1) is 1 - easeOutBounce(0.9) = 1 - 0.988125 = 0.011875.
// The elastic values leave the range 0 to 1 on purpose.
INSTANTIATE_TEST_SUITE_P(Curves, EasingTable,
                         ::testing::Values(EaseCase{"linear", tr::linear, 0.3, 0.3},
                                           EaseCase{"easeIn", tr::easeIn, 0.5, 0.125},
                                           EaseCase{"easeOut", tr::easeOut, 0.5, 0.875},
                                           EaseCase{"easeInQuint", tr::easeInQuint, 0.5, 0.03125},
                                           EaseCase{"easeOutQuint", tr::easeOutQuint, 0.5, 0.96875},
                                           EaseCase{"easeOutBounce", tr::easeOutBounce, 0.2, 0.3025},
                                           EaseCase{"easeOutBounce", tr::easeOutBounce, 0.5, 0.765625},
                                           EaseCase{"easeOutBounce", tr::easeOutBounce, 0.9, 0.988125},
                                           EaseCase{"easeInBounce", tr::easeInBounce, 0.5, 0.234375},
                                           EaseCase{"easeInBounce", tr::easeInBounce, 0.1, 0.011875},
                                           // 0.5 * easeInElastic(0.5): -0.5 * 2^-5 * sin((-0.5 - 0.075) * 2pi / 0.3)
                                           EaseCase{"easeInOutElastic", tr::easeInOutElastic, 0.25, -0.0078125},
                                           EaseCase{"easeInOutElastic", tr::easeInOutElastic, 0.5, 0.5},
                                           EaseCase{"easeInOutElastic", tr::easeInOutElastic, 0.75, 1.0078125}),
                         [](const auto& info) {
                             // Some curves appear more than once and test names must be unique, so
                             // the index is appended.
                             return std::string(info.param.name) + "_" + std::to_string(info.index);
                         });

// At half time easeIn gives 0.125, so x is 100 + 100 * 0.125 = 112.5 and alpha is 1 - 0.125 =
// 0.875. The second step overshoots the end by 0.2 s, and x must land exactly on 200.
TEST(Tween, MovesPropertiesAlongTheCurveAndCompletesOnce) {
    Juggler j;
    auto q = make<Quad>(10, 10);
    q->setX(100);
    int updates = 0, completes = 0;
    auto t = j.tween(q.get(), 1s, tr::easeIn);
    t->animate(*q, TweenProperty::X, 200).animate(*q, TweenProperty::Alpha, 0);
    t->onUpdate = [&] { ++updates; };
    t->onComplete = [&] { ++completes; };
    j.advanceTime(plat::Duration(0.5));
    EXPECT_NEAR(q->x(), 112.5, 1e-9);
    EXPECT_NEAR(q->alpha(), 0.875, 1e-6);
    j.advanceTime(plat::Duration(0.7));
    EXPECT_DOUBLE_EQ(q->x(), 200);
    EXPECT_EQ(completes, 1);
    // The step that completes the tween also counts as an update.
    EXPECT_EQ(updates, 2);
    j.advanceTime(plat::Duration(1));
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(j.size(), 0u);
}

TEST(Tween, AnyNumberAndStartValuesReadAfterTheDelay) {
    Juggler j;
    double v = 0;
    auto t = j.tween(&v, 1s);
    t->animate(v, 10).setDelay(500ms);
    v = 4; // changed before the tween starts: it starts from 4
    // This step uses up exactly the delay, leaving the tween at its start. The next 0.5 s is half
    // of the running time, so v goes halfway from 4 to 10, which is 7.
    j.advanceTime(plat::Duration(0.5));
    EXPECT_DOUBLE_EQ(v, 4);
    j.advanceTime(plat::Duration(0.5));
    EXPECT_NEAR(v, 7, 1e-9);
}

TEST(Tween, RemovalStopsWithoutCompletionFinishNowCompletes) {
    Juggler j;
    auto q = make<Quad>(1, 1);
    bool done = false;
    auto t = j.tween(q.get(), 1s);
    t->moveTo(*q, 10, 20);
    t->onComplete = [&] { done = true; };
    j.advanceTime(plat::Duration(0.5));
    // Removal is by target, and x stays where the tween left it: halfway to 10.
    j.removeTweens(q.get());
    j.advanceTime(plat::Duration(1));
    EXPECT_FALSE(done);
    EXPECT_NEAR(q->x(), 5, 1e-9);

    auto t2 = j.tween(q.get(), 1s, tr::easeOutBounce);
    t2->scaleTo(*q, 3);
    t2->onComplete = [&] { done = true; };
    j.advanceTime(plat::Duration(0.1));
    // Finishing jumps to the end value whatever the curve gives at 0.1 s, and it does call
    // onComplete, unlike removal.
    EXPECT_TRUE(j.finishNow(j.idOf(t2.get())));
    EXPECT_TRUE(done);
    EXPECT_DOUBLE_EQ(q->scaleX(), 3);
}

// A step far longer than a repeating tween (the machine slept between two frames) runs every
// pass in turn, ending where the whole time leads, however many passes it spans.
TEST(Tween, ALongStepRunsEveryRepeatOfAShortTween) {
    // 500.0005 s over passes of 1 ms is 500000.5 passes: 500000 repeats, then half a pass, which
    // leaves v at 0.5. A repeat count of 0 has no end, so the tween is still on the scheduler
    // afterwards.
    Juggler j;
    double v = 0;
    int repeats = 0;
    auto t = j.tween(&v, 1ms);
    t->animate(v, 1).setRepeatCount(0);
    t->onRepeat = [&] { ++repeats; };
    j.advanceTime(plat::Duration(500.0005));
    EXPECT_NEAR(repeats, 500000, 1);
    EXPECT_NEAR(v, 0.5, 0.01);
    EXPECT_TRUE(j.contains(t.get()));
}

TEST(Tween, FreedTargetIsLeftAlone) {
    Juggler j;
    auto q = make<Quad>(1, 1);
    auto t = j.tween(q.get(), 1s);
    t->animate(*q, TweenProperty::Rotation, 1.0);
    // The tween outlives its target here, since t still refers to it. It must notice that the
    // target is gone, and it must still leave the scheduler.
    q.reset();
    j.advanceTime(plat::Duration(0.5)); // must not touch freed memory
    j.advanceTime(plat::Duration(1));
    EXPECT_EQ(j.size(), 0u);
}

// Time that passes while the stage is stopped is not made up later: after the 2000 spent stopped,
// the call still needs its full 500 ms, reached between 400 and 600 of running.
TEST(Scheduler, AdvancesOnlyWhileTheStageRuns) {
    StageFixture f;
    int calls = 0, frames = 0;
    f.stage->juggler().delayedCall([&] { ++calls; }, 500ms);
    auto q = make<Quad>(1, 1);
    q->enterFrame.add(nullptr, [&](double) { ++frames; });
    f.stage->addChild(q);
    f.stage->stop();
    f.run(2000);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(frames, 0);
    f.stage->start();
    f.run(400);
    EXPECT_EQ(calls, 0);
    EXPECT_GT(frames, 20);
    f.run(200);
    EXPECT_EQ(calls, 1);
}

// By default a frame lasts 0.1 s and a pass of four frames 0.4 s. With n = 0 the clip has no
// frames at all.
struct ClipFixture {
    std::vector<TextureRef> frames;
    std::shared_ptr<MovieClip> clip;
    Juggler j;
    int completions = 0;
    explicit ClipFixture(int n = 4, double fps = 10) {
        for (int i = 0; i < n; ++i) frames.push_back(solid(2 + i, 2));
        clip = make<MovieClip>(frames, fps);
        // The listener holds this, so a fixture must not be copied or moved while its clip can
        // still complete.
        clip->completed.add(nullptr, [this] { ++completions; });
        j.add(clip);
    }
};

// The steps add up to 0.1, 0.35 and 0.45 s. The last leaves 0.05 s in the new pass, and 0.8 s more
// is exactly two passes, each reported separately.
TEST(MovieClip, StepsFramesFromZeroAndCompletesOncePerPass) {
    ClipFixture c;
    EXPECT_EQ(c.clip->currentFrame(), 0);
    c.j.advanceTime(plat::Duration(0.1));
    EXPECT_EQ(c.clip->currentFrame(), 1);
    EXPECT_EQ(c.clip->texture(), c.frames[1]);
    c.j.advanceTime(plat::Duration(0.25));
    EXPECT_EQ(c.clip->currentFrame(), 3);
    EXPECT_EQ(c.completions, 0);
    c.j.advanceTime(plat::Duration(0.1)); // past the last frame: one pass done, loops to 0
    EXPECT_EQ(c.completions, 1);
    EXPECT_EQ(c.clip->currentFrame(), 0);
    c.j.advanceTime(plat::Duration(0.8)); // two more passes in one advance
    EXPECT_EQ(c.completions, 3);
}

// The first step is as long as two and a half passes but completes once. An ended clip stays on
// the scheduler, so setting a frame is enough to revive it: frame 2 plays, then frame 3, then a
// second completion.
TEST(MovieClip, NonLoopingStopsOnLastFrameUntilTheFrameIsSetAgain) {
    ClipFixture c;
    c.clip->setLoop(false);
    c.j.advanceTime(plat::Duration(1.0));
    EXPECT_EQ(c.completions, 1);
    EXPECT_EQ(c.clip->currentFrame(), 3);
    EXPECT_TRUE(c.clip->ended());
    c.j.advanceTime(plat::Duration(1.0));
    EXPECT_EQ(c.completions, 1);
    EXPECT_TRUE(c.j.contains(c.clip.get()));
    c.clip->setCurrentFrame(2);
    c.j.advanceTime(plat::Duration(0.1));
    EXPECT_EQ(c.clip->currentFrame(), 3);
    c.j.advanceTime(plat::Duration(0.1));
    EXPECT_EQ(c.completions, 2);
}

// A clip whose pictures could not be found must not hold up whatever waits for its end.
TEST(MovieClip, AClipWithoutFramesCompletesOnItsFirstAdvanceOnce) {
    // Looping must not make an empty clip complete over and over, so both modes expect the same
    // counts.
    for (bool loop : {false, true}) {
        ClipFixture c(0);
        c.clip->setLoop(loop);
        c.j.advanceTime(plat::Duration(0.01));
        EXPECT_EQ(c.completions, 1) << loop;
        c.j.advanceTime(plat::Duration(1.0));
        EXPECT_EQ(c.completions, 1) << loop;
        c.clip->setCurrentFrame(0); // played again
        c.j.advanceTime(plat::Duration(0.01));
        EXPECT_EQ(c.completions, 2) << loop;
        // Setting the frame makes completion possible again, but a paused clip does not report it.
        c.clip->pause();
        c.clip->setCurrentFrame(0);
        c.j.advanceTime(plat::Duration(0.01));
        EXPECT_EQ(c.completions, 2) << loop;
    }
}

// The share of the frame is kept, not the seconds. At 0.15 s, 0.05 s of frame 1 has been shown;
// carried over as seconds, that would be a whole frame at 20 fps and the clip would move on too
// early.
TEST(MovieClip, FpsChangeWhilePlayingKeepsTheFrameAndItsShare) {
    ClipFixture c;
    c.j.advanceTime(plat::Duration(0.15)); // frame 1, half shown at 10 fps
    EXPECT_EQ(c.clip->currentFrame(), 1);
    c.clip->setFps(20); // the other half now lasts 0.025 s
    c.j.advanceTime(plat::Duration(0.02));
    EXPECT_EQ(c.clip->currentFrame(), 1);
    c.j.advanceTime(plat::Duration(0.01));
    EXPECT_EQ(c.clip->currentFrame(), 2);
}

TEST(MovieClip, AdvancesOnlyWhileOnTheSchedulerAndPlaying) {
    ClipFixture c;
    c.j.remove(c.clip.get());
    c.j.advanceTime(plat::Duration(1));
    EXPECT_EQ(c.clip->currentFrame(), 0);
    c.j.add(c.clip);
    c.clip->pause();
    c.j.advanceTime(plat::Duration(1));
    EXPECT_EQ(c.clip->currentFrame(), 0);
    c.clip->play();
    c.clip->setCurrentFrame(2);
    // Setting a frame changes the texture at once, without waiting for an advance.
    EXPECT_EQ(c.clip->texture(), c.frames[2]);
    c.j.advanceTime(plat::Duration(0.1));
    EXPECT_EQ(c.clip->currentFrame(), 3);
}

TEST(MovieClip, CompletionListenerMayStopTheClip) {
    ClipFixture c;
    // Five passes fit in the 2.0 s step. Stopping in the first completion must end the stepping
    // inside that same advance, and it leaves the clip at frame 0.
    c.clip->completed.add(&c, [&] { c.clip->stop(); });
    c.j.advanceTime(plat::Duration(2.0));
    EXPECT_EQ(c.completions, 1);
    EXPECT_EQ(c.clip->currentFrame(), 0);
    EXPECT_FALSE(c.clip->isPlaying());
}

} // namespace

namespace {

// The stage reaches its enter-frame listeners through the counts every object keeps of the
// listening objects below it: in tree order, however the tree changes, and none once gone.
// A frame's step is a duration: a bare number of seconds does not compile.
template <class Step>
concept StageStep = requires(plat::stage2d::Stage& s, Step d) {
    // Inside a requires expression a call that does not compile yields false instead of an error,
    // which lets the assertions below check that plain numbers are refused.
    s.step(d);
};
static_assert(StageStep<std::chrono::milliseconds> && StageStep<plat::Duration>);
static_assert(!StageStep<int> && !StageStep<double>);

TEST(EnterFrame, ListenersAreCalledInTreeOrderAsTheTreeChanges) {
    StageFixture f;
    std::vector<std::string> heard;
    auto listen = [&](const std::shared_ptr<DisplayObject>& o, const std::string& name) {
        // The name is captured by value because the parameter is gone by the time the listener
        // runs, while the log is shared by reference.
        o->enterFrame.add(nullptr, [&heard, name](double) { heard.push_back(name); });
    };
    auto a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>();
    auto a1 = std::make_shared<Quad>(1, 1), a2 = std::make_shared<Quad>(1, 1), b1 = std::make_shared<Quad>(1, 1);
    a->addChild(a1);
    a->addChild(a2);
    b->addChild(b1);
    listen(a1, "a1");
    listen(a2, "a2");
    listen(b, "b");
    listen(b1, "b1");
    f.stage->addChild(a);
    f.stage->addChild(b);
    // a has no listener of its own and is not counted; a1, a2, b and b1 are.
    EXPECT_EQ(f.stage->listeningBelow(), 4);
    f.stage->step(plat::Duration(0.016));
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "a2", "b", "b1"}));

    heard.clear();
    // Adding a2 to b also takes it out of a, and the counts on both sides must follow. With a1
    // silenced as well, a drops to 0.
    b->addChildAt(a2, 0); // moved into b, in front of b1
    a1->enterFrame.removeOwner(nullptr);
    EXPECT_EQ(a->listeningBelow(), 0);
    f.stage->step(plat::Duration(0.016));
    EXPECT_EQ(heard, (std::vector<std::string>{"b", "a2", "b1"}));

    heard.clear();
    b1->enterFrame.add(
        nullptr, [&](double) { a2->removeFromParent(); }, 1); // a second listener of b1
    f.stage->step(plat::Duration(0.016));
    EXPECT_EQ(heard, (std::vector<std::string>{"b", "a2", "b1"})) << "collected before any was called";
    // Counts are of objects, not listeners: b1 has two listeners but counts once, and b is the
    // other.
    EXPECT_EQ(f.stage->listeningBelow(), 2);
    heard.clear();
    b->dispose();
    EXPECT_EQ(f.stage->listeningBelow(), 0);
    f.stage->step(plat::Duration(0.016));
    EXPECT_TRUE(heard.empty());
    // a2 had left b before the dispose, so its listener is cleared separately.
    a2->enterFrame.clear();
    EXPECT_EQ(a2->listeningBelow(), 0);
}

} // namespace
