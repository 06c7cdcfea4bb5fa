// The whole-body animations: the five shows with their music and effects, the light-up at the
// target, the red flash and the idle animation; who takes part and when the one callback comes.
#include <gtest/gtest.h>

#include <algorithm>

#include "caterpillar_fixture.h"

using namespace cattest;
using namespace quorbit::segmentFrames;

namespace {

// The music() helper matches only "MUS" and "mus" prefixes, so "SFX_Sleep" and
// "Mus_Maze_Background" never appear in its result, although both can be played.
const std::vector<std::string> kMusic = {"MUS_Dance",       "mus_lullaby", "MUS_Party",          "MUS_Light_Show",
                                         "MUS_Butterflies", "SFX_Sleep",   "Mus_Maze_Background"};

// Body length 3 gives five parts: index 0 is the head, 1 to 3 the body, 4 the tail. The part
// numbers and counts in the tests below rest on this.
class CaterpillarShows : public ::testing::Test {
protected:
    void SetUp() override {
        w.withAudio(kMusic);
        w.addCaterpillarTextures();
        w.buildMaze({"S>P>G>P>T>"});
        w.makeCaterpillar(3, false);
        // Set by hand because the caterpillar has not walked here. The effect's x is later checked
        // against this tile's centre.
        w.cat->thetile = w.tileAt(2, 0); // the show's tile
        w.frames(1);
    }
    // Puts parts into the underground pose, as a dig leaves them.
    void underground(std::initializer_list<std::size_t> parts) {
        // Both values are set together: the animation type marks the part as digging, and frame 73
        // is the pose the tests expect to find untouched afterwards.
        for (auto i : parts) {
            w.part(i).s_AnimationType = "dig";
            w.part(i).theSegmentMC->setCurrentFrame(73);
        }
    }
    // Lists the music events in the order they were played, so back() is the latest. A played file
    // is named "ev" plus an index into eventNames: a stem of "ev2" stands for eventNames[2]. Sound
    // effects are dropped by the prefix test.
    std::vector<std::string> music() {
        std::vector<std::string> out;
        for (const auto& p : w.engine.plays()) {
            const std::string f = p.file.stem().string();
            if (f.rfind("ev", 0) == 0) {
                const std::string e = w.eventNames[std::stoul(f.substr(2))];
                if (e.rfind("MUS", 0) == 0 || e.rfind("mus", 0) == 0) out.push_back(e);
            }
        }
        return out;
    }
    CaterpillarWorld w;
};

TEST_F(CaterpillarShows, EachShowPlaysItsMusicEffectAndPartsAndCallsBackOnce) {
    struct row {
        const char* name;
        const char* music;
        const char* effect;
        double seconds;
        int firstFrame; // the parts' frames, or -1: nobody plays
        double length; // seconds until the callback (the effect's end for the still shows)
    };
    // Lengths are frames divided by 12 frames a second: 126 / 12.0 is 10.5 s for the sleep.
    const row rows[] = {
        {"specialdance", "MUS_Dance", "specialdance", 9, dance.first, 144 / 12.0},
        {"specialsleep", "mus_lullaby", "specialsleep", 7, segmentFrames::sleep.first, 126 / 12.0},
        {"specialparty", "MUS_Party", "specialparty", 12, party.first, 158 / 12.0},
        {"speciallightshow", "MUS_Light_Show", "discolightsA1", 10, -1, 6},
        {"specialbutterflies", "MUS_Butterflies", "specialbutterflies", 8, -1, 6},
        {"flashred", "", "", 0, flashRed.first, 20 / 12.0},
    };
    // The rows share one caterpillar, so each show must have ended before the next one starts.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Without this, front() below would still be the previous row's effect.
        w.effects.log.clear();
        int calls = 0;
        w.cat->playAnimation(r.name, [&](caterPillarSegment*) { ++calls; });
        EXPECT_FALSE(w.cat->b_render);
        if (*r.music) {
            EXPECT_EQ(music().back(), r.music);
        }
        if (*r.effect) {
            ASSERT_FALSE(w.effects.log.empty());
            const auto& e = w.effects.log.front();
            EXPECT_EQ(e.name, r.effect);
            EXPECT_DOUBLE_EQ(e.seconds, r.seconds);
            EXPECT_DOUBLE_EQ(e.x, w.tileAt(2, 0)->xposCenter);
            EXPECT_DOUBLE_EQ(e.scale, 1280 / 960.0);
        }
        for (auto& p : w.cat->lstSegments)
            EXPECT_EQ(p->theSegmentMC->currentFrame(), r.firstFrame < 0 ? rest : r.firstFrame) << p->theSegmentMCID;
        if (r.firstFrame < 0) {
            // The still shows go on at their effect's end.
            w.frames(int(r.length * 60));
            EXPECT_EQ(calls, 0);
            w.effects.finish(r.effect);
        } else {
            // A window of six steps either side of the end: for 10.5 s, no call after 624 steps
            // and one call after 636.
            w.frames(int(r.length * 60) - 6);
            EXPECT_EQ(calls, 0) << "not before the animation's end";
            w.frames(12);
        }
        EXPECT_EQ(calls, 1);
        // Twenty seconds is longer than the longest animation in the table, so a repeated callback
        // would show up here.
        w.frames(60 * 20);
        EXPECT_EQ(calls, 1) << "once";
    }
    // Sleep starts "SFX_Sleep" for every part that plays it.
    const auto played = w.played();
    // One sound for each of the five parts. The count is exact, so a part that started the sound
    // twice would fail it.
    EXPECT_EQ(std::count(played.begin(), played.end(), "SFX_Sleep"), 5);
}

TEST_F(CaterpillarShows, PartsUndergroundTakeNoPartAndWithNobodyTheCallbackComesAtOnce) {
    underground({2, 3});
    int calls = 0;
    // Head, part 1 and tail still dance, yet the callback is counted once for the whole show, not
    // once per part.
    w.cat->playAnimation("specialdance", [&](caterPillarSegment*) { ++calls; });
    EXPECT_EQ(w.part(2).theSegmentMC->currentFrame(), 73);
    EXPECT_EQ(w.part(3).theSegmentMC->currentFrame(), 73);
    EXPECT_EQ(w.part(1).theSegmentMC->currentFrame(), dance.first);
    w.frames(60 * 13);
    EXPECT_EQ(calls, 1);
    // The idle animation is the head's: with the head underground nobody plays it.
    underground({0, 1, 2, 3, 4});
    calls = 0;
    w.cat->playAnimation("ambient1", [&](caterPillarSegment*) { ++calls; });
    // No frame runs between the call and this check, so the callback must come from inside
    // playAnimation itself.
    EXPECT_EQ(calls, 1);
    // An unknown show ends at once too.
    w.cat->playAnimation("specialnothing", [&](caterPillarSegment*) { ++calls; });
    EXPECT_EQ(calls, 2);
}

TEST_F(CaterpillarShows, ThePartysConfettiComesFiveTimesOverTheMiddleAndStopsWhenCleared) {
    std::vector<std::pair<double, std::string>> bursts;
    w.cat->playAnimation("specialparty", nullptr);
    // Single steps are needed because a burst's position is compared with where the parts stand in
    // that same step.
    for (int step = 0; step < 60 * 12; ++step) {
        w.frames(1);
        for (auto& e : w.effects.log)
            if (e.name.rfind("specialpartyConfetti", 0) == 0 &&
                std::none_of(bursts.begin(), bursts.end(), [&](auto& b) { return b.second == e.name; })) {
                // The frame has already run, hence step + 1: a burst seen at step 59 is logged at
                // 60 / 60 = 1 s.
                bursts.push_back({(step + 1) / 60.0, e.name});
                EXPECT_DOUBLE_EQ(e.seconds, 0) << "a single burst";
                EXPECT_DOUBLE_EQ(e.scale, 1.5 * 1280 / 960.0);
                // At one of the middle parts.
                bool atAPart = false;
                // Starts after the head and stops before the tail, so with five parts it tries 1,
                // 2 and 3.
                for (std::size_t i = 1; i + 1 < w.cat->lstSegments.size(); ++i) {
                    const plat::Point p = w.mazePoint(w.part(i));
                    atAPart = atAPart || (std::abs(p.x - e.x) < 1e-6 && std::abs(p.y - e.y) < 1e-6);
                }
                EXPECT_TRUE(atAPart) << e.name;
            }
    }
    ASSERT_EQ(bursts.size(), 5u);
    const double at[] = {1, 5, 8, 10, 11};
    for (int i = 0; i < 5; ++i) {
        // The tolerance is just over one step of 1/60 s.
        EXPECT_NEAR(bursts[std::size_t(i)].first, at[i], 0.02);
        EXPECT_EQ(bursts[std::size_t(i)].second, "specialpartyConfetti" + std::to_string(i + 1));
    }
    // Cleared after 6 s, the bursts at 8, 10 and 11 s never come; all middle parts underground:
    // no burst, but the music and the effect still run.
    w.effects.log.clear();
    w.cat->playAnimation("specialparty", nullptr);
    w.frames(60 * 6);
    w.cat->clearAnimations();
    // Runs on to 14 s, past the last burst time of 11 s, so only the bursts at 1 and 5 s may be
    // counted.
    w.frames(60 * 8);
    EXPECT_EQ(std::count_if(w.effects.log.begin(), w.effects.log.end(),
                            [](auto& e) { return e.name.rfind("specialpartyC", 0) == 0; }),
              2);
    w.effects.log.clear();
    underground({1, 2, 3});
    w.cat->playAnimation("specialparty", nullptr);
    w.frames(60 * 12);
    ASSERT_EQ(w.effects.log.size(), 1u);
    EXPECT_EQ(w.effects.log.front().name, "specialparty");
}

TEST_F(CaterpillarShows, TheLightUpRunsAlongTheMiddleThenFlashesAllTogether) {
    std::vector<std::pair<int, std::size_t>> starts; // step, part
    int calls = 0;
    w.cat->playAnimation("reachdestination", [&](caterPillarSegment*) { ++calls; });
    // Remembers each part's frame from the step before, so a start is recorded only on the change
    // to the first frame. At 12 frames a second a clip frame lasts five steps and would otherwise
    // be counted five times.
    std::vector<int> last(w.cat->lstSegments.size(), 0);
    int finalFlash = -1;
    for (int step = 0; step < 240 && !calls; ++step) {
        for (std::size_t i = 0; i < w.cat->lstSegments.size(); ++i) {
            const int f = w.part(i).theSegmentMC->currentFrame();
            if (f == lightUp.first && last[i] != lightUp.first) starts.push_back({step, i});
            last[i] = f;
        }
        // The running light goes at 60 frames a second, so a rate of 12 on part 1 marks the joint
        // flash.
        if (finalFlash < 0 && w.part(1).theSegmentMC->fps() == 12 &&
            w.part(1).theSegmentMC->currentFrame() >= lightUp.first)
            finalFlash = step;
        w.frames(1);
    }
    EXPECT_EQ(calls, 1);
    // Body parts 1, 2 and 3 start in turn (each when the one before is at frame 688), then all three
    // together at 12 frames a second; head and tail never light up.
    ASSERT_GE(starts.size(), 6u);
    EXPECT_EQ(starts[0].second, 1u);
    EXPECT_EQ(starts[1].second, 2u);
    EXPECT_EQ(starts[2].second, 3u);
    EXPECT_NEAR(starts[1].first - starts[0].first, 7, 1) << "halfway: 7 frames at 60 a second";
    for (const auto& s : starts) EXPECT_TRUE(s.second >= 1 && s.second <= 3) << s.second;
    EXPECT_GE(finalFlash, starts[2].first + 12);
    for (auto& p : w.cat->lstSegments) EXPECT_EQ(p->s_AnimationType, "");
    // Head and tail only: at once. A digging part is passed over.
    CaterpillarWorld two;
    two.addCaterpillarTextures();
    two.buildMaze({"S>P>T>"});
    two.makeCaterpillar(0, false);
    calls = 0;
    two.cat->playAnimation("reachdestination", [&](caterPillarSegment*) { ++calls; });
    EXPECT_EQ(calls, 1);
    // With part 2 left out, the light must still get from part 1 to part 3, or the callback would
    // never come.
    w.part(2).s_AnimationType = "dig";
    calls = 0;
    w.cat->playAnimation("reachdestination", [&](caterPillarSegment*) { ++calls; });
    w.frames(60 * 3);
    EXPECT_EQ(calls, 1);
    EXPECT_NE(w.part(2).theSegmentMC->currentFrame(), lightUp.first);
}

TEST_F(CaterpillarShows, AStillShowWhoseEffectNeverStartsOrEndsReleasesTheCaterpillarAfterItsTimeAndAMargin) {
    // First the effect is refused at its start, then it starts but nobody calls finish() in time.
    // Both must end through the same time limit.
    for (bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "never ends");
        w.effects.refuse = refused;
        int calls = 0;
        w.cat->playAnimation("speciallightshow", [&](caterPillarSegment*) { ++calls; });
        // The limit is the light show's 10 s plus kShowMargin, checked six steps before and six
        // steps after.
        w.frames(int(60 * (plat::Duration(10) + caterPillarController::kShowMargin).count()) - 6);
        EXPECT_EQ(calls, 0);
        w.frames(12);
        EXPECT_EQ(calls, 1);
        w.effects.refuse = false;
        w.effects.finish("discolightsA1");
        w.frames(60);
        EXPECT_EQ(calls, 1) << "a late end does not call again";
    }
}

TEST_F(CaterpillarShows, TheHeadlightsHolderIsAddedOnceAndRemovedAgain) {
    w.cat->turnOnHeadLights(nullptr);
    w.cat->turnOnHeadLights(nullptr);
    int holders = 0;
    for (const auto& c : w.cat->children()) holders += c->name() == "headlightContainer";
    EXPECT_EQ(holders, 1);
    EXPECT_EQ(w.cat->children().back()->name(), "headlightContainer") << "on top of the caterpillar";
    w.cat->removeheadlightbeams();
    EXPECT_FALSE(w.cat->getChildByName("headlightContainer"));
    // Added again so that resetbeforeRedFlash has a holder of its own to remove.
    w.cat->turnOnHeadLights(nullptr);
    w.cat->resetbeforeRedFlash();
    EXPECT_FALSE(w.cat->getChildByName("headlightContainer"));
}

} // namespace
