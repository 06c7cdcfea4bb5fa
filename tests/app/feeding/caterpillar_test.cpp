// The feeding caterpillar: its frame-range player, its idle switch and head tap, and the game-2
// lip sync with the head turn.
#include "feeding_fixture.h"

namespace {

using namespace fdt;

// Drives the caterpillar on the virtual clock and checks which frames it shows, when callbacks
// come and what may start in between. The range tests call playAnimation directly, the gate tests
// set one busy source and then ask stopStartAmbients to start things, and the lip sync tests go
// through playLips, which joins a voice line, mouth frames and an optional head turn. Built makes
// the scene without starting the game; quiet() is called before a range or line is watched, so
// that the idle cycle does not mix in. Tests that need a prompt or leaves start the game instead.
struct Built : FeedingFixture {
    explicit Built(int level = 1) : FeedingFixture(480, 320, level) { build(); }
    // The caterpillar alone: idle cycle and leaves out of the way.
    void quiet() {
        cat().stopStartAmbients(false, true);
        cat().animationCompleted(true);
    }
};

TEST(FrameRanges, TheCallbackRunsLastAfterTheResetAndMayChain) {
    Built f;
    f.quiet();
    auto& q = f.cat();
    int calls = 0, frameAtCall = -1;
    bool playingAtCall = true;
    q.playAnimation(31, 35, [&] {
        ++calls;
        frameAtCall = q.getMc()->currentFrame();
        playingAtCall = q.b_playingAnimation;
        // Chaining works because the first range is already closed when its callback runs;
        // clearing the playing state after the callback would wipe out this new range.
        q.playAnimation(
            65, 70, [&] { ++calls; }, false);
    });
    // The two ranges are 4 and 5 steps long, 750 ms at 12 frames per second, so both are over
    // within the second.
    f.run(1000);
    EXPECT_EQ(calls, 2);
    // Frame 26 is the rest frame, so the reset came before the callback.
    EXPECT_EQ(frameAtCall, 26);
    EXPECT_FALSE(playingAtCall);
    EXPECT_EQ(q.getMc()->currentFrame(), 70) << "a range without reset stays on its last frame";
    EXPECT_EQ(q.theMCBody->currentFrame(), 70);
}

TEST(FrameRanges, AReplacedRangeNeverCallsBackAndAnEmptyRangeEndsOnTheNextFrame) {
    Built f;
    f.quiet();
    auto& q = f.cat();
    int first = 0, second = 0;
    q.playAnimation(100, 140, [&] { ++first; });
    f.run(100);
    // Start and end are equal, yet the callback must not run inside the call: the count is still 0
    // here and becomes 1 after 17 ms, one display frame.
    q.playAnimation(50, 50, [&] { ++second; });
    EXPECT_EQ(second, 0);
    f.run(17);
    EXPECT_EQ(second, 1);
    // The replaced range had 40 steps, about 3.3 s, so 5 s is long enough for a callback that was
    // wrongly kept to show up.
    f.run(5000);
    EXPECT_EQ(first, 0);
    // Ending with nothing running only detaches.
    q.animationCompleted(false);
    EXPECT_EQ(second, 1);
}

TEST(FrameRanges, AnInterruptedRangeGoesToRestOnlyWhenItAskedForIt) {
    Built f;
    f.quiet();
    auto& q = f.cat();
    q.playAnimation(150, 175, {}, false);
    f.run(200);
    // The range was started without a reset, and that decides: even with true passed here the clip
    // stays on the frame it had reached. The same interruption below, of a range with the default
    // reset, ends on 26.
    q.animationCompleted(true);
    const int kept = q.getMc()->currentFrame();
    EXPECT_GT(kept, 150);
    f.run(500);
    EXPECT_EQ(q.getMc()->currentFrame(), kept) << "off the scheduler";
    q.playAnimation(150, 175, {});
    f.run(200);
    q.animationCompleted(true);
    EXPECT_EQ(q.getMc()->currentFrame(), 26);
}

// stopStartAmbients: the idle cycle and the head tap start only when nothing happens.
struct Gate {
    std::string name;
    // The first three are the busy sources, set one at a time; skipVoice is handed on as the
    // second argument of stopStartAmbients.
    bool range, line, drag, skipVoice;
    bool idleStarts, tap;
};
class IdleGate : public testing::TestWithParam<Gate> {};

TEST_P(IdleGate, StartsOnlyWhenNothingHappens) {
    const Gate& g = GetParam();
    FeedingFixture f(480, 320, 1);
    f.play();
    ASSERT_TRUE(f.runUntil([&] { return f.leavesReady(); }));
    auto& q = f.cat();
    // Stopping first clears the idle tick and the tap, so what is found at the end comes from the
    // start call alone.
    q.stopStartAmbients(false);
    if (g.range) q.playAnimation(331, 338, {});
    // The flag is set by hand and no time passes before the checks, so no real voice line is
    // needed.
    if (g.line) q.thelipsManager->b_playing = true;
    if (g.drag) f.feeder().b_draggingItem = true;
    q.stopStartAmbients(true, g.skipVoice);
    EXPECT_EQ(q.theambientCaterpillarMovments->tickPending(), g.idleStarts);
    EXPECT_EQ(q.gButtonTube != nullptr, g.tap);
}

// One busy source is enough to hold back both the idle cycle and the tap, and skipVoice changes
// neither result, quiet or busy.
INSTANTIATE_TEST_SUITE_P(Sources, IdleGate,
                         testing::Values(Gate{"Quiet", false, false, false, false, true, true},
                                         Gate{"Range", true, false, false, false, false, false},
                                         Gate{"Line", false, true, false, false, false, false},
                                         Gate{"Drag", false, false, true, false, false, false},
                                         Gate{"QuietSkipVoiceStillAsksTheCycle", false, false, false, true, true, true},
                                         Gate{"BusySkipVoiceLeavesTheTapAlone", true, false, false, true, false,
                                              false}),
                         [](const testing::TestParamInfo<Gate>& i) { return i.param.name; });

TEST(HeadTap, AbsentUntilTheFirstPromptIsOverThenRepeatsThePromptOnTouchDown) {
    FeedingFixture f(480, 320, 1);
    f.build();
    EXPECT_FALSE(f.cat().gButtonTube);
    f.game->startMusic();
    f.game->startGame();
    bool tapDuringPrompt = false;
    // At most 600 frames, 10 s; the tap is sampled before each step, so a brief appearance during
    // the prompt is caught.
    for (int i = 0; i < 600 && f.cat().anythingHappening(); ++i) {
        tapDuringPrompt = tapDuringPrompt || f.cat().gButtonTube;
        f.run(1000.0 / 60);
    }
    EXPECT_FALSE(tapDuringPrompt);
    ASSERT_TRUE(f.runUntil([&] { return f.cat().gButtonTube != nullptr; }, 5000));
    // The opening prompt is already in the count, so the repeat is checked as one more. The prefix
    // accepts whichever numbered recording is picked.
    const int prompts = f.playedCount("qrb_level_1to4_prompt_");
    const plat::Point h = f.headCentre();
    // Only the touch down is sent before the prompt is checked; the release follows later, so the
    // tap cannot depend on it.
    f.stage->injectTouch(0, TouchPhase::Began, h.x, h.y);
    f.run(17);
    EXPECT_FALSE(f.cat().gButtonTube) << "no tap during a line";
    for (auto& it : f.feeder().lstFoodItems) EXPECT_TRUE(it->eventsOn()) << "leaves stay usable during the prompt";
    ASSERT_TRUE(f.runUntil([&] { return f.playedCount("qrb_level_1to4_prompt_") == prompts + 1; }, 2000));
    f.stage->injectTouch(0, TouchPhase::Ended, h.x, h.y);
    ASSERT_TRUE(f.runUntil([&] { return f.cat().gButtonTube != nullptr; }, 10000));
}

// ---- the game-2 lip sync ----

TEST(LipSync, MouthFramesOfBothSets) {
    using game2::lipsAnimationController;
    // Mouths 0 and 1 share a frame, and 2 and 3 are swapped against frame order. The eating set is
    // the talking set plus 84: 324 becomes 408.
    const int talking[7] = {322, 322, 324, 323, 325, 326, 327};
    const int eating[7] = {406, 406, 408, 407, 409, 410, 411};
    for (int d = 0; d <= 6; ++d) {
        EXPECT_EQ(lipsAnimationController::mouthFrame(d, false), talking[d]) << d;
        EXPECT_EQ(lipsAnimationController::mouthFrame(d, true), eating[d]) << d;
    }
}

TEST(LipSync, ALineMovesTheMouthThenRestsOnMouthOneAndCallsBack) {
    Built f;
    f.quiet();
    std::set<int> shown;
    int calls = 0;
    // The sixth argument chooses the mouth set: true here gives frames 406 to 411, while the
    // missing line below passes false and ends on 322.
    f.cat().playLips(
        "QRB_Correct_Response", false, [&] { ++calls; }, false, false, true, 1);
    for (int i = 0; i < 600 && calls == 0; ++i) {
        f.run(1000.0 / 60);
        shown.insert(f.cat().getMc()->currentFrame());
    }
    EXPECT_EQ(calls, 1);
    for (int fr : shown) EXPECT_TRUE(fr >= 406 && fr <= 411) << fr;
    EXPECT_GT(shown.size(), 1u) << "the mouth moved";
    EXPECT_EQ(f.cat().getMc()->currentFrame(), 406);
    EXPECT_FALSE(f.cat().thelipsManager->b_playing);
}

TEST(LipSync, AMissingLineEndsAtOnceOnMouthOne) {
    Built f;
    f.quiet();
    int calls = 0;
    f.cat().playLips(
        "no_such_line", false, [&] { ++calls; }, false, false, false, 1);
    // The clock has not moved since playLips, so a line that cannot be found must call back within
    // the call, or whoever waits for it would be stuck.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(f.cat().getMc()->currentFrame(), 322);
}

TEST(LipSync, AHeadTurnedLineCallsBackOnceWhenTheVoiceEndsThenTurnsBack) {
    Built f;
    f.quiet();
    int calls = 0;
    // This and the -1 below are values that fail the checks if the callback never sets them.
    bool voiceOverAtCall = true;
    int rangeAtCall = -1;
    f.cat().playLips("QRB_Level_End_Congrats", true, [&] {
        ++calls;
        voiceOverAtCall = !f.playing(audioXML::voiceOver).empty();
        rangeAtCall = f.cat().iframeEndAnimation;
    });
    // Waiting for the callback alone would stop before the turn back; the second condition keeps
    // sampling until the range ending at 27 has run too.
    const auto ends = f.watchRanges(10000, [&] { return calls && !f.cat().anythingHappening(); });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(voiceOverAtCall);
    EXPECT_EQ(rangeAtCall, 70) << "before the turn back";
    EXPECT_EQ(ends, (std::vector<int>{70, 27}));
    EXPECT_EQ(f.cat().getMc()->currentFrame(), 26);
}

TEST(LipSync, InterruptedDuringItsTurnALineStillCallsBackOnceAfterTheTurnBack) {
    Built f;
    f.quiet();
    int calls = 0;
    f.cat().playLips(
        "QRB_Numbers_Try_Again", true, [&] { ++calls; }, true, false);
    f.run(100); // turning to the screen
    // 100 ms is little more than one frame at 12 per second, so the turn is still under way.
    // Unlike the line above, this one is expected to call back after the turn back.
    f.cat().thelipsManager->interrupt();
    f.watchRanges(10000, [&] { return calls > 0; });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(f.cat().b_playingAnimation) << "the callback came after the turn back";
    // Three more seconds give a second, unwanted callback time to appear.
    f.run(3000);
    EXPECT_EQ(calls, 1);
}

TEST(LipSync, AnIdlePromptDoesNotRestartTheIdleCycleFromTheLipSync) {
    Built f;
    f.quiet();
    // The two calls differ only in the last argument. quiet() stopped the idle cycle, so a pending
    // tick afterwards can only come from the end of the line.
    f.cat().playLips(
        "QRB_Level_1to4_Prompt_01", true, [] {}, true, true, false, 1, true);
    f.watchRanges(10000, [&] { return !f.cat().anythingHappening(); });
    EXPECT_FALSE(f.cat().theambientCaterpillarMovments->tickPending());
    f.cat().playLips(
        "QRB_Level_1to4_Prompt_01", true, [] {}, true, true, false, 1, false);
    f.watchRanges(10000, [&] { return !f.cat().anythingHappening(); });
    EXPECT_TRUE(f.cat().theambientCaterpillarMovments->tickPending());
}

TEST(LipSync, AnInterruptedWordEndingDuringTheEatLeavesTheHeadToTheAnimation) {
    // The number word is interrupted when its leaf is eaten; its voice ends while the caterpillar
    // chews. The eat range must run its full length.
    FeedingFixture f(480, 320, 1);
    f.play();
    ASSERT_TRUE(f.runUntil([&] { return f.leavesReady(); }));
    f.feedToHead(*f.acceptable().front());
    ASSERT_EQ(f.cat().iframeEndAnimation, 62);
    const double start = f.clock.nowMs();
    // A range cut short shows up either as no range playing or as another end frame.
    ASSERT_TRUE(f.runUntil([&] { return !f.cat().b_playingAnimation || f.cat().iframeEndAnimation != 62; }, 5000));
    // 31 / 12.0 * 1000 is about 2583 ms. The 100 ms allowance covers the part of the range that
    // ran before start was read, as feedToHead advances a frame after the release.
    EXPECT_GE(f.clock.nowMs() - start, 31 / 12.0 * 1000 - 100) << "31 frames at 12 per second";
}

TEST(LipSync, DestroyLeavesTheVoicePlaying) {
    Built f;
    f.quiet();
    f.cat().playLips("QRB_Level_End_Congrats", false, {}, false, false);
    // Makes sure the voice has started; otherwise the last check would say nothing about destroy.
    ASSERT_FALSE(f.playing(audioXML::voiceOver).empty());
    f.cat().thelipsManager->destroy();
    f.run(50);
    EXPECT_FALSE(f.playing(audioXML::voiceOver).empty());
}

} // namespace
