// Timeline stepping: labels, looping, frame actions, frame scripts, instance identity, depth.
#include <gtest/gtest.h>

#include "fixture.h"

using namespace tlt;

namespace {

TEST(ClipLabels, ExactLabelAndNearestLabelPerFrame) {
    StageFixture f;
    f.env.library().add(
        clipSymbol("c", framesWithLabels(10, {{1, "intro"}, {4, "idle_custom:stopMC(idle)"}, {8, "end"}})));
    auto c = f.add("c");
    struct Row {
        int frame;
        const char* exact; // null: none
        const char* nearest;
    };
    const Row rows[] = {{1, "intro", "intro"},
                        {2, nullptr, "intro"},
                        {4, "idle_custom:stopMC(idle)", "idle_custom:stopMC(idle)"},
                        {7, nullptr, "idle_custom:stopMC(idle)"},
                        {8, "end", "end"},
                        {10, nullptr, "end"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.frame);
        ASSERT_TRUE(c->gotoAndStop(r.frame));
        if (r.exact) {
            ASSERT_NE(c->frameLabel(), nullptr);
            EXPECT_EQ(*c->frameLabel(), r.exact);
        } else {
            EXPECT_EQ(c->frameLabel(), nullptr);
        }
        EXPECT_EQ(c->currentLabel(), r.nearest);
    }
    ASSERT_EQ(c->labels().size(), 3u);
    EXPECT_EQ(c->labels()[2].frame, 8);
    EXPECT_EQ(c->frameOfLabel("end"), 8);
    EXPECT_EQ(c->frameOfLabel("en"), -1);
}

TEST(ClipLabels, NoLabelBeforeTheFirstOne) {
    StageFixture f;
    f.env.library().add(clipSymbol("c", framesWithLabels(5, {{3, "later"}})));
    auto c = f.add("c");
    c->gotoAndStop(2);
    EXPECT_EQ(c->currentLabel(), "");
    EXPECT_EQ(c->frameLabel(), nullptr);
}

TEST(ClipPlayhead, PlaysLoopsAndStops) {
    StageFixture f;
    f.env.library().add(clipSymbol("c", framesWithLabels(3, {})));
    auto c = f.add("c");
    std::vector<int> seen;
    for (int i = 0; i < 6; ++i) {
        f.frames(1);
        seen.push_back(c->currentFrame());
    }
    // The first tick shows frame 1 (its arrival), then one frame per tick, wrapping.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 1, 2, 3}));
    c->stop();
    f.frames(3);
    EXPECT_EQ(c->currentFrame(), 3);
    c->gotoAndPlay(2);
    EXPECT_EQ(c->currentFrame(), 2); // a goto takes effect at once
    f.frames(1);
    EXPECT_EQ(c->currentFrame(), 3);
}

TEST(ClipPlayhead, BadGotosDoNotMoveAndAreTraced) {
    StageFixture f;
    f.env.library().add(clipSymbol("c", framesWithLabels(4, {{2, "two"}})));
    auto c = f.add("c");
    c->setName("mcX");
    c->gotoAndStop(2);
    struct Row {
        int frame;
        const char* label;
    };
    const Row rows[] = {{0, nullptr}, {-3, nullptr}, {5, nullptr}, {0, "missing"}, {0, ""}};
    for (const auto& r : rows) {
        f.rt.trace().clearRecent();
        const bool moved = r.label ? c->gotoAndPlay(std::string_view(r.label)) : c->gotoAndPlay(r.frame);
        EXPECT_FALSE(moved);
        EXPECT_EQ(c->currentFrame(), 2);
        EXPECT_FALSE(c->isPlaying());
        EXPECT_TRUE(f.rt.trace().contains("mcX"));
    }
}

TEST(ClipPlayhead, OffStageClipsDoNotAdvanceHiddenOnesDo) {
    StageFixture f;
    f.env.library().add(clipSymbol("c", framesWithLabels(5, {})));
    auto off = f.env.createClip("c");
    auto hidden = f.add("c");
    hidden->setVisible(false);
    f.frames(3);
    EXPECT_EQ(off->currentFrame(), 1);
    EXPECT_EQ(hidden->currentFrame(), 3);
}

TEST(ClipActions, DocumentActionsRunOnArrival) {
    struct Row {
        const char* what;
        FrameAction action;
        int ticks;
        int frameAfter;
        bool playingAfter;
        bool visibleAfter;
    };
    FrameAction stop3{3, FrameActionKind::Stop, 0, ""};
    FrameAction gotoLabel{2, FrameActionKind::GotoAndPlay, 0, "loop"};
    FrameAction gotoStop{2, FrameActionKind::GotoAndStop, 5, ""};
    FrameAction hide{1, FrameActionKind::Hide, 0, ""};
    FrameAction lang{1, FrameActionKind::GotoLanguage, 0, ""};
    const Row rows[] = {
        {"stop", stop3, 5, 3, false, true},
        {"goto label and play", gotoLabel, 3, 5, true, true}, // 1, 2 -> 4 ("loop"), 5
        {"goto frame and stop", gotoStop, 4, 5, false, true},
        {"hide", hide, 1, 1, true, false},
        {"language", lang, 3, 3, false, true}, // "fr" is frame 3
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        StageFixture f;
        f.env.language = [] { return std::string("fr"); };
        TimelineDef t = framesWithLabels(6, {{3, "fr"}, {4, "loop"}, {6, "us"}});
        t.actions.push_back(r.action);
        f.env.library().add(clipSymbol("c", t));
        auto c = f.add("c");
        f.frames(r.ticks);
        EXPECT_EQ(c->currentFrame(), r.frameAfter);
        EXPECT_EQ(c->isPlaying(), r.playingAfter);
        EXPECT_EQ(c->visible(), r.visibleAfter);
    }
}

TEST(ClipActions, LanguageWithoutItsFrameStopsAndTraces) {
    StageFixture f;
    f.env.language = [] { return std::string("laam"); };
    TimelineDef t = framesWithLabels(3, {{2, "us"}});
    t.actions.push_back({1, FrameActionKind::GotoLanguage, 0, ""});
    f.env.library().add(clipSymbol("c", t));
    auto c = f.add("c");
    f.frames(3);
    EXPECT_EQ(c->currentFrame(), 1);
    EXPECT_FALSE(c->isPlaying());
    EXPECT_TRUE(f.rt.trace().contains("laam"));
}

TEST(ClipScripts, RunOnEveryArrivalByPlayAndByGoto) {
    StageFixture f;
    f.env.library().add(clipSymbol("c", framesWithLabels(3, {{2, "two"}})));
    auto c = f.add("c");
    std::vector<int> log;
    for (int fr = 1; fr <= 3; ++fr) c->addFrameScript(fr, [&log, fr] { log.push_back(fr); });
    f.frames(4); // 1 (first arrival), 2, 3, 1
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 1}));
    log.clear();
    c->gotoAndStop("two");
    c->gotoAndStop(2); // already there: not an arrival
    c->gotoAndStop(3);
    c->gotoAndPlay(2);
    EXPECT_EQ(log, (std::vector<int>{2, 3, 2}));
}

TEST(ClipScripts, AScriptThatMovesThePlayheadSkipsTheRestOfItsFrame) {
    StageFixture f;
    TimelineDef t = framesWithLabels(4, {});
    t.sounds.push_back({2, "boing"});
    f.env.library().add(clipSymbol("c", t));
    std::vector<std::string> sounds;
    f.env.frameSound = [&](const std::string& s, Clip&) { sounds.push_back(s); };
    auto c = f.add("c");
    int fourth = 0;
    c->addFrameScript(1, [&] { c->gotoAndStop(4); });
    c->addFrameScript(4, [&] { ++fourth; });
    f.frames(1);
    EXPECT_EQ(c->currentFrame(), 4);
    EXPECT_EQ(fourth, 1);
    c->gotoAndStop(2);
    EXPECT_EQ(sounds, (std::vector<std::string>{"boing"}));
}

// Frames that send the playhead to each other: their arrivals run in a loop, at most 64 in one
// tick, and the clip goes on the next tick (it used to recurse until the stack overflowed).
TEST(ClipActions, FramesSendingThePlayheadToEachOtherRunInABoundedLoop) {
    StageFixture f;
    TimelineDef t = framesWithLabels(2, {});
    t.actions.push_back({1, FrameActionKind::GotoAndPlay, 2, ""});
    t.actions.push_back({2, FrameActionKind::GotoAndPlay, 1, ""});
    f.env.library().add(clipSymbol("c", t));
    auto c = f.add("c");
    int ones = 0, twos = 0;
    c->addFrameScript(1, [&] { ++ones; });
    c->addFrameScript(2, [&] { ++twos; });
    f.frames(1);
    // Actions run before scripts, and every goto skips the rest of its frame: no script ran.
    EXPECT_EQ(ones + twos, 0);
    EXPECT_TRUE(f.rt.trace().contains("times in one frame"));
    const int frameAfterOne = c->currentFrame();
    f.frames(1);
    EXPECT_TRUE(c->isPlaying());
    EXPECT_EQ(c->currentFrame(), frameAfterOne) << "an even number of moves per tick";
    f.rt.trace().clearRecent();
    f.frames(3);
    EXPECT_FALSE(f.rt.trace().contains("times in one frame")) << "traced once per clip";
}

// A goto made inside an arrival places the new frame's children at once, but runs the new frame's
// scripts only after the work in hand returns.
TEST(ClipScripts, AGotoInsideAScriptRunsTheNewFrameAfterTheScript) {
    StageFixture f;
    f.env.library().add(rectSymbol("box", 5, 5));
    TimelineDef t = framesWithLabels(3, {});
    Layer l;
    l.keys.push_back({1, false, {}});
    l.keys.push_back({3, false, {place("b", "boxOnThree", "box")}});
    t.layers.push_back(l);
    f.env.library().add(clipSymbol("c", t));
    auto c = f.add("c");
    std::vector<std::string> log;
    c->addFrameScript(1, [&] {
        c->gotoAndStop(3);
        log.push_back(c->childByName("boxOnThree") ? "placed" : "not placed");
    });
    c->addFrameScript(3, [&] {
        log.push_back("three");
        c->gotoAndStop(2);
        log.push_back("three done");
    });
    c->addFrameScript(2, [&] { log.push_back("two"); });
    f.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"placed", "three", "three done", "two"}));
    EXPECT_EQ(c->currentFrame(), 2);
}

// A frame script deleting the stage that ticks it ends the stage's tick: later clips of that walk
// do not tick and nothing reads the freed stage.
TEST(ClipScripts, AScriptMayDeleteTheStage) {
    plat::VirtualClock clock;
    plat::Runtime rt{clock, testsupport::screenProfile(480, 320)};
    rt.trace().setEchoToStderr(false);
    DisplayEnv env{rt.trace()};
    env.library().add(clipSymbol("c", framesWithLabels(3, {})));
    auto stage = std::make_unique<Stage>(rt, env);
    auto first = env.createClip("c"), second = env.createClip("c");
    stage->addChild(first);
    stage->addChild(second);
    int seconds = 0;
    first->addFrameScript(1, [&] { stage.reset(); });
    second->addFrameScript(1, [&] { ++seconds; });
    rt.frames().runFrame(false);
    rt.frames().runFrame(false);
    EXPECT_EQ(stage, nullptr);
    EXPECT_EQ(seconds, 0);
}

TEST(ClipScripts, NewClipAnsweredFirstByGotoRunsFrameOneOnce) {
    StageFixture f;
    f.env.library().add(clipSymbol("c", framesWithLabels(3, {})));
    auto c = f.add("c");
    int ones = 0;
    c->addFrameScript(1, [&] { ++ones; });
    c->gotoAndStop(1); // the first arrival, done now
    f.frames(2); // stopped: no more arrivals
    EXPECT_EQ(ones, 1);
}

// A layer whose instance "a" spans keys 1 and 3, leaves at 5 (key with "b"), returns at 7.
TimelineDef identityTimeline() {
    TimelineDef t;
    t.totalFrames = 8;
    Layer l;
    l.keys.push_back({1, false, {place("a", "thing", "box", 10, 0)}});
    l.keys.push_back({3, false, {place("a", "thing", "box", 20, 0)}});
    l.keys.push_back({5, false, {place("b", "other", "box", 30, 0)}});
    l.keys.push_back({7, false, {place("a", "thing", "box", 40, 0)}});
    t.layers.push_back(l);
    return t;
}

TEST(ClipPlacement, InstanceKeepsIdentityAndCodeSetPropertiesWithinItsSpan) {
    StageFixture f;
    f.env.library().add(rectSymbol("box", 5, 5));
    f.env.library().add(clipSymbol("c", identityTimeline()));
    auto c = f.add("c");
    c->stop();
    auto first = c->childByName("thing");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->x(), 10);
    first->setY(99); // code-set: later keys keep it
    c->gotoAndStop(3);
    EXPECT_EQ(c->childByName("thing"), first);
    EXPECT_EQ(first->x(), 20); // x still authored
    EXPECT_EQ(first->y(), 99);
    c->gotoAndStop(5);
    EXPECT_EQ(c->childByName("thing"), nullptr);
    EXPECT_EQ(first->parent(), nullptr);
    ASSERT_TRUE(c->childByName("other"));
    c->gotoAndStop(7);
    auto again = c->childByName("thing");
    ASSERT_TRUE(again);
    EXPECT_NE(again, first); // left and came back: made afresh
    EXPECT_EQ(again->y(), 0);
    EXPECT_EQ(again->x(), 40);
}

TEST(ClipPlacement, JumpAcrossAGapMakesAfreshAndLoopKeepsAWholeSpan) {
    StageFixture f;
    f.env.library().add(rectSymbol("box", 5, 5));
    f.env.library().add(clipSymbol("c", identityTimeline()));
    auto c = f.add("c");
    c->gotoAndStop(3);
    auto at3 = c->childByName("thing");
    c->gotoAndStop(7); // "a" is missing at key 5 in between
    EXPECT_NE(c->childByName("thing"), at3);

    // One key holding the whole timeline: looping keeps the instance.
    TimelineDef t;
    t.totalFrames = 3;
    Layer l;
    l.keys.push_back({1, false, {place("k", "kept", "box")}});
    t.layers.push_back(l);
    f.env.library().add(clipSymbol("loop", t));
    auto lc = f.add("loop");
    auto kept = lc->childByName("kept");
    f.frames(5);
    EXPECT_EQ(lc->childByName("kept"), kept);
}

TEST(ClipPlacement, TweenedKeysInterpolate) {
    StageFixture f;
    f.env.library().add(rectSymbol("box", 5, 5));
    TimelineDef t;
    t.totalFrames = 5;
    Layer l;
    l.keys.push_back({1, true, {place("a", "m", "box", 0, 0)}});
    l.keys.push_back({5, false, {place("a", "m", "box", 100, 40)}});
    t.layers.push_back(l);
    f.env.library().add(clipSymbol("c", t));
    auto c = f.add("c");
    auto m = c->childByName("m");
    c->gotoAndStop(2);
    EXPECT_DOUBLE_EQ(m->x(), 25);
    EXPECT_DOUBLE_EQ(m->y(), 10);
    c->gotoAndStop(5);
    EXPECT_EQ(c->childByName("m"), m);
    EXPECT_DOUBLE_EQ(m->x(), 100);
}

TEST(ClipPlacement, TimelineChildrenGoToTheirAuthoredDepth) {
    StageFixture f;
    f.env.library().add(rectSymbol("box", 5, 5));
    TimelineDef t;
    t.totalFrames = 3;
    Layer bottom, top;
    bottom.keys.push_back({1, false, {place("b", "bottom", "box")}});
    top.keys.push_back({1, false, {}});
    top.keys.push_back({2, false, {place("t", "top", "box")}});
    t.layers = {bottom, top};
    f.env.library().add(clipSymbol("c", t));
    auto c = f.add("c");
    c->stop();
    auto codeChild = std::make_shared<Shape>();
    codeChild->setName("code");
    c->addChild(codeChild);
    c->addChildAt(std::make_shared<Shape>(), 0); // code child below everything
    c->gotoAndStop(2);
    // below-all code child, bottom, top (just above "bottom"), code child added on top
    ASSERT_EQ(c->numChildren(), 4);
    EXPECT_EQ(c->childAt(1)->name(), "bottom");
    EXPECT_EQ(c->childAt(2)->name(), "top");
    EXPECT_EQ(c->childAt(3)->name(), "code");
}

// Identity and depth when instances come and go between reused ones, for steps forwards and
// backwards, jumps over several keys, ids listed twice and an instance code took away.
TEST(ClipPlacement, KeyChangesKeepIdentityAndAuthoredOrderInEveryDirection) {
    StageFixture f;
    f.env.library().add(rectSymbol("box", 5, 5));
    TimelineDef t;
    t.totalFrames = 4;
    Layer l;
    l.keys.push_back({1, false, {place("a", "a", "box"), place("c", "c", "box")}});
    l.keys.push_back({2, false, {place("a", "a", "box"), place("b", "b", "box"), place("c", "c", "box")}});
    l.keys.push_back({3, false, {place("d", "d1", "box"), place("a", "a", "box"), place("d", "d2", "box")}});
    l.keys.push_back({4, false, {place("a", "a", "box"), place("d", "d3", "box")}});
    t.layers.push_back(l);
    f.env.library().add(clipSymbol("c", t));
    auto c = f.add("c");
    c->stop();
    auto names = [&] {
        std::string out;
        for (const auto& ch : c->children()) out += ch->name();
        return out;
    };
    const auto a = c->childByName("a");
    const auto cc = c->childByName("c");
    c->gotoAndStop(2); // "b" comes between the two it follows and precedes
    EXPECT_EQ(names(), "abc");
    EXPECT_EQ(c->childByName("a"), a);
    EXPECT_EQ(c->childByName("c"), cc);
    c->gotoAndStop(1); // back one key: "b" goes, the others stay
    EXPECT_EQ(names(), "ac");
    EXPECT_EQ(c->childByName("c"), cc);
    c->gotoAndStop(4); // a jump over two keys: "a" is held all the way, "c" left at key 3
    EXPECT_EQ(names(), "ad3");
    EXPECT_EQ(c->childByName("a"), a);
    const auto d3 = c->childByName("d3");
    // Back: "d" is listed twice; its first listing carries the instance on (which keeps its name
    // and place), the second is made afresh above the topmost child of a smaller depth.
    c->gotoAndStop(3);
    EXPECT_EQ(names(), "ad3d2");
    EXPECT_EQ(c->childByName("d3"), d3);
    c->removeChild(c->childByName("a").get()); // taken away by code: not the timeline's now
    c->gotoAndStop(4);
    EXPECT_NE(c->childByName("a"), a);
    EXPECT_EQ(c->childByName("d3"), d3);
    EXPECT_EQ(names(), "ad3");
    c->gotoAndStop(1); // back over keys without "d" in between: every "d" goes
    EXPECT_EQ(names(), "ac");
}

TEST(ClipPlacement, NestedClipsRunTheirOwnTimelines) {
    StageFixture f;
    f.env.library().add(clipSymbol("inner", framesWithLabels(2, {})));
    TimelineDef outer;
    outer.totalFrames = 5;
    Layer l;
    l.keys.push_back({1, false, {place("i", "in", "inner")}});
    outer.layers.push_back(l);
    outer.actions.push_back({1, FrameActionKind::Stop, 0, ""});
    f.env.library().add(clipSymbol("outer", outer));
    auto o = f.add("outer");
    auto in = o->childByNameAs<Clip>("in");
    ASSERT_TRUE(in);
    f.frames(4);
    EXPECT_EQ(o->currentFrame(), 1);
    EXPECT_EQ(in->currentFrame(), 2); // 1, 2, 1, 2
}

TEST(ClipPlacement, SelfNestingSymbolStopsWithATrace) {
    StageFixture f;
    TimelineDef t;
    Layer l;
    l.keys.push_back({1, false, {place("s", "self", "loop")}});
    t.layers.push_back(l);
    f.env.library().add(clipSymbol("loop", t));
    auto c = f.env.createClip("loop");
    ASSERT_TRUE(c);
    EXPECT_TRUE(f.rt.trace().contains("nests deeper"));
}

TEST(ClipLibrary, CreateByClassName) {
    StageFixture f;
    f.env.library().add(rectSymbol("box", 5, 5));
    f.env.library().add(clipSymbol("c", framesWithLabels(2, {})));
    EXPECT_EQ(f.env.create("box")->kind(), DisplayObject::Kind::Shape);
    EXPECT_EQ(f.env.create("c")->kind(), DisplayObject::Kind::Clip);
    EXPECT_EQ(f.env.createClip("box"), nullptr);
    EXPECT_EQ(f.env.create("nope"), nullptr);
    EXPECT_TRUE(f.rt.trace().contains("nope"));
    EXPECT_FALSE(f.env.library().add(rectSymbol("", 1, 1)));
}

TEST(ClipDestroy, NothingRunsAfterDestroy) {
    StageFixture f;
    f.env.library().add(clipSymbol("c", framesWithLabels(3, {})));
    auto c = f.add("c");
    int runs = 0;
    c->addFrameScript(2, [&] { ++runs; });
    c->destroy();
    f.frames(3);
    EXPECT_FALSE(c->gotoAndPlay(2));
    EXPECT_EQ(runs, 0);
}

} // namespace
