// Tweens: timing on the virtual clock, completion, stopping, overlap and their life with their
// target.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "fixture.h"

using namespace tlt;

namespace {

struct TweenFixture : StageFixture {
    std::shared_ptr<Shape> s = std::make_shared<Shape>();
    TweenFixture() {
        rt.frames().setFrameRate(10); // a frame each 100 ms
        stage.addChild(s);
    }
};

// A tween's length is a duration: a bare number of seconds does not compile.
template <class Length>
concept TweenerLength = requires(plat::timeline::Tweener& t, std::shared_ptr<Shape> s, Length d) {
    t.start(s, plat::TweenProperty::X, 1.0, d, plat::timeline::Ease::Linear);
    t.start(s, {{plat::TweenProperty::X, 1.0}}, d, plat::timeline::Ease::Linear);
};
static_assert(TweenerLength<std::chrono::milliseconds> && TweenerLength<plat::Duration>);
static_assert(!TweenerLength<int> && !TweenerLength<double>);

TEST(Tween, FollowsTheClockAndCompletesOnce) {
    TweenFixture f;
    int done = 0;
    double atDone = -1;
    f.stage.tweens().start(f.s, {{TweenProperty::X, 100}, {TweenProperty::Alpha, 0}}, plat::Duration(1.0), Ease::Linear,
                           [&] {
                               ++done;
                               atDone = f.s->x();
                           });
    f.rt.advance(500);
    EXPECT_NEAR(f.s->x(), 50, 10.0001); // within one frame of the half-way point
    EXPECT_EQ(done, 0);
    f.rt.advance(600);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(atDone, 100); // final value written before the completion
    EXPECT_EQ(f.s->alpha(), 0);
    f.rt.advance(500);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(f.stage.tweens().size(), 0u);
}

TEST(Tween, EasedValuesMidway) {
    TweenFixture f;
    f.stage.tweens().start(f.s, TweenProperty::ScaleX, 3, plat::Duration(1.0), Ease::BounceOut);
    f.rt.advance(500); // frames at 0, 100, ..., 500 ms: the one at 500 ms applies t = 0.5
    EXPECT_NEAR(f.s->scaleX(), 1 + 2 * 0.765625, 1e-4);
}

TEST(Tween, StopByHandleLeavesTheValueAndSkipsCompletion) {
    TweenFixture f;
    bool completed = false;
    const TweenId id = f.stage.tweens().start(f.s, TweenProperty::Y, 100, plat::Duration(1.0), Ease::Linear,
                                              [&] { completed = true; });
    f.rt.advance(300);
    const double y = f.s->y();
    EXPECT_TRUE(f.stage.tweens().stop(id));
    EXPECT_FALSE(f.stage.tweens().stop(id));
    f.rt.advance(1000);
    EXPECT_EQ(f.s->y(), y);
    EXPECT_FALSE(completed);
}

TEST(Tween, OverlappingTweensLastStartedWins) {
    TweenFixture f;
    f.stage.tweens().start(f.s, TweenProperty::X, 100, plat::Duration(1.0), Ease::Linear);
    f.stage.tweens().start(f.s, TweenProperty::X, -100, plat::Duration(0.5), Ease::Linear);
    f.rt.advance(500);
    EXPECT_EQ(f.s->x(), -100);
    f.rt.advance(600); // the first one still runs and ends at its own target
    EXPECT_EQ(f.s->x(), 100);
}

TEST(Tween, CompletionMayStartTheNextTween) {
    TweenFixture f;
    std::vector<double> ends;
    f.stage.tweens().start(f.s, TweenProperty::Rotation, 90, plat::Duration(0.2), Ease::QuintIn, [&] {
        ends.push_back(f.s->rotation());
        f.stage.tweens().start(f.s, TweenProperty::Rotation, 0, plat::Duration(0.2), Ease::QuintIn,
                               [&] { ends.push_back(f.s->rotation()); });
    });
    f.rt.advance(1000);
    EXPECT_EQ(ends, (std::vector<double>{90, 0}));
}

// Two tweens end on one step and the first completion deletes the stage that owns the tweener:
// the step ends there (it used to read the freed list), and the second completion never runs.
TEST(Tween, ACompletionMayDeleteItsStage) {
    plat::VirtualClock clock;
    plat::Runtime rt{clock, testsupport::screenProfile(480, 320)};
    rt.trace().setEchoToStderr(false);
    DisplayEnv env{rt.trace()};
    auto stage = std::make_unique<Stage>(rt, env);
    auto a = std::make_shared<Shape>(), b = std::make_shared<Shape>();
    stage->addChild(a);
    stage->addChild(b);
    std::vector<std::string> log;
    stage->tweens().start(a, TweenProperty::X, 10, plat::Duration(0.1), Ease::Linear, [&] {
        log.push_back("a");
        stage.reset();
    });
    stage->tweens().start(b, TweenProperty::X, 10, plat::Duration(0.1), Ease::Linear, [&] { log.push_back("b"); });
    rt.advance(1000);
    EXPECT_EQ(stage, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST(Tween, DieWithTheirTarget) {
    TweenFixture f;
    bool completed = false;
    auto gone = std::make_shared<Shape>();
    f.stage.tweens().start(gone, TweenProperty::X, 10, plat::Duration(0.5), Ease::Linear, [&] { completed = true; });
    f.stage.tweens().start(f.s, TweenProperty::X, 10, plat::Duration(0.5), Ease::Linear, [&] { completed = true; });
    gone.reset();
    f.s->destroy();
    f.rt.advance(1000);
    EXPECT_FALSE(completed);
    EXPECT_EQ(f.stage.tweens().size(), 0u);
}

TEST(Tween, TweenedPropertiesBelongToCode) {
    TweenFixture f;
    f.env.library().add(rectSymbol("box", 5, 5));
    TimelineDef t;
    t.totalFrames = 2;
    Layer l;
    l.keys.push_back({1, false, {place("a", "m", "box", 0, 0)}});
    l.keys.push_back({2, false, {place("a", "m", "box", 50, 50)}});
    t.layers.push_back(l);
    f.env.library().add(clipSymbol("c", t));
    auto c = f.add("c");
    c->stop();
    auto m = c->childByName("m");
    f.stage.tweens().start(m, TweenProperty::X, 10, plat::Duration(0.1), Ease::Linear);
    f.rt.advance(300);
    c->gotoAndStop(2);
    EXPECT_EQ(m->x(), 10); // tweened: code-set
    EXPECT_EQ(m->y(), 50); // untouched: authored
}

} // namespace
