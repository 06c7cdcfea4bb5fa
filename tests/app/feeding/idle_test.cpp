// The feeding caterpillar's idle cycle: its rhythm, prompts, framing and time-out.
#include "feeding_fixture.h"

using namespace std::chrono_literals;

namespace {

using namespace fdt;

// A started game left alone after round 1's prompt.
struct Idle : FeedingFixture {
    // Waits for a pending idle tick as well as for the leaves, so a test begins at the start of an
    // idle wait and not in the middle of the prompt.
    Idle() : FeedingFixture(480, 320, 1) {
        play();
        EXPECT_TRUE(runUntil([&] { return leavesReady() && cat().theambientCaterpillarMovments->tickPending(); }));
    }
    ambientCaterpillarMovments& amb() { return *cat().theambientCaterpillarMovments; }
};

// Reads the rhythm from the falling edges of b_playing. At each edge the prompt count tells what
// has just ended: if it rose since the previous edge it was a prompt, otherwise an animation.
TEST(IdleCycle, AnimationPromptAnimationPromptAnimationThenAnimationsOnlyAndTheTimeOut) {
    Idle f;
    std::vector<std::string> what;
    double armedAt = -1;
    // The baseline includes the prompts already heard, such as round 1's own, so these aren't
    // mistaken for idle prompts.
    int prompts = f.playedCount("qrb_level_1to4_prompt_");
    bool wasPlaying = false;
    // Steps a frame at a time for at most 120 simulated seconds, so a stalled cycle ends in a
    // failed comparison instead of an endless loop.
    for (int i = 0; i < 60 * 120 && what.size() < 8; ++i) {
        f.run(1000.0 / 60);
        const bool playing = f.amb().b_playing;
        if (!playing && wasPlaying) { // a tick's animation or prompt is over
            const int p = f.playedCount("qrb_level_1to4_prompt_");
            what.push_back(p > prompts ? "prompt" : "animation");
            prompts = p;
        }
        wasPlaying = playing;
        // Runs after the edge check, so the third animation is already recorded as the fifth entry
        // (animation, prompt, animation, prompt, animation) when the time-out is first seen armed.
        if (armedAt < 0 && f.amb().timeoutArmed()) {
            armedAt = f.clock.nowMs();
            EXPECT_EQ(what.size(), 5u) << "armed when the third animation ended";
        }
    }
    EXPECT_EQ(what, (std::vector<std::string>{"animation", "prompt", "animation", "prompt", "animation", "animation",
                                              "animation", "animation"}));
    ASSERT_GT(armedAt, 0);
    EXPECT_FALSE(f.log.has("gotoLevelMenu timeout"));
    // The later animations have already used up part of the 180 s, so a further 200 s is ample.
    f.runUntil([&] { return f.log.has("gotoLevelMenu timeout"); }, 200000);
    EXPECT_NEAR(f.clock.nowMs() - armedAt, 180000 + 500, 300)
        << "180 s after the third animation, then the 500 ms tear-down";
    EXPECT_FALSE(f.log.has("end_Level 1")) << "a time-out is not a finished level";
}

// Measures from the end of one animation or prompt to the start of the next, so their differing
// lengths don't matter. The first gap counts from construction, when the tick has only just been
// scheduled. The 40 ms tolerance covers about two frames.
TEST(IdleCycle, EachTickComesFiveSecondsAfterTheLastEnd) {
    Idle f;
    double endedAt = f.clock.nowMs();
    bool was = f.amb().b_playing;
    std::vector<double> gaps;
    for (int i = 0; i < 60 * 60 && gaps.size() < 4; ++i) {
        f.run(1000.0 / 60);
        const bool now = f.amb().b_playing;
        if (now && !was) gaps.push_back(f.clock.nowMs() - endedAt);
        if (!now && was) endedAt = f.clock.nowMs();
        was = now;
    }
    ASSERT_EQ(gaps.size(), 4u);
    for (double g : gaps) EXPECT_NEAR(g, 5000, 40);
}

TEST(IdleCycle, SkipVoiceNeverPromptsButStillArmsTheTimeOut) {
    // Uses the plain fixture, because Idle would start the game and with it the spoken prompts.
    FeedingFixture f(480, 320, 1);
    f.build(); // the built scene idles silently
    const int prompts = f.playedCount("qrb_level_");
    ASSERT_TRUE(f.runUntil([&] { return f.cat().theambientCaterpillarMovments->timeoutArmed(); }, 120000));
    // Another 30 s covers several of the five-second waits, time enough for an unwanted prompt to
    // show up after the time-out is armed.
    f.run(30000);
    EXPECT_EQ(f.playedCount("qrb_level_"), prompts);
}

// Replaces the animations with two known ones and restarts at the first, which is marked "yes".
// Its own range, ending at 284, must be played between one ending at 70 and one ending at 26.
TEST(IdleCycle, TurningAnimationsAreFramedByTheirOwnTurns) {
    Idle f;
    f.amb().lstAmbients = {{271, 284, "yes"}, {332, 338, "no"}};
    f.amb().iCurrentAmbients = 0;
    const auto ends = f.watchRanges(9000);
    ASSERT_GE(ends.size(), 3u);
    EXPECT_EQ(std::vector<int>(ends.begin(), ends.begin() + 3), (std::vector<int>{70, 284, 26}));
}

TEST(IdleCycle, AFreshStartReshufflesAndCancelsTheTimeOutAndTheEighthIsFollowedByTheFirst) {
    Idle f;
    auto& a = f.amb();
    a.b_skipVoiceOver = true;
    const auto order = a.lstAmbients;
    for (int i = 0; i < 8; ++i) {
        // Zeroing this counter before each call keeps the prompt's turn from coming up, so all
        // eight calls play animations.
        a.playaudioAfterpromptcurrent = 0;
        a.playAmbient();
        EXPECT_EQ(a.ambient.endFrame, order[std::size_t(i)].endFrame);
        f.cat().animationCompleted(true);
    }
    // The ninth call has to wrap round to the first entry instead of running past the end of the
    // list.
    a.playAmbient();
    EXPECT_EQ(a.ambient.endFrame, order[0].endFrame);
    f.cat().animationCompleted(true);
    // Plants a long delayed call as the time-out, so that startAmbients() has something to cancel.
    a.iAnimatableTimeout = f.root->juggler().delayedCall([] {}, 100s);
    a.startAmbients(true, false);
    EXPECT_FALSE(a.timeoutArmed());
    EXPECT_EQ(a.iCurrentAmbients, 0);
}

// With a prompt marked and the counter at 5, the tick resets the counter and sets b_playing, but
// neither starts an animation nor schedules another tick. The cycle therefore rests until
// something starts it again.
TEST(IdleCycle, ATickFindingAPromptMarkedWaitsForTheNextStart) {
    Idle f;
    auto& a = f.amb();
    a.stopAmbients();
    a.b_playPrompt = true;
    a.playaudioAfterpromptcurrent = 5;
    a.playAmbient();
    EXPECT_TRUE(a.b_playing);
    EXPECT_EQ(a.playaudioAfterpromptcurrent, 0);
    EXPECT_FALSE(a.tickPending());
    EXPECT_FALSE(f.cat().b_playingAnimation);
}

// Ending the caterpillar's animation from outside leaves b_playing set, and it is still set 10 s
// later. Code that interrupts an idle animation can't count on the flag clearing by itself.
TEST(IdleCycle, AnInterruptedAnimationLeavesItMarkedPlaying) {
    Idle f;
    ASSERT_TRUE(f.runUntil([&] { return f.amb().b_playing && f.cat().b_playingAnimation; }, 10000));
    f.cat().animationCompleted(true);
    f.run(10000);
    EXPECT_TRUE(f.amb().b_playing);
}

// Play is pressed during an idle animation, so the new-round sound must hold back until that ends.
// With a retry every 200 ms, the worst case is 200 ms plus one frame of about 17 ms, which fits
// the limit of 220.
TEST(IdleCycle, PlayWaitsForARunningIdleAnimationRetryingEveryFifthOfASecond) {
    FeedingFixture f(480, 320, 1);
    f.build();
    ASSERT_TRUE(f.runUntil([&] { return f.cat().theambientCaterpillarMovments->b_playing; }, 10000));
    f.game->startGame();
    EXPECT_EQ(f.playedCount("sfx_new_round"), 0);
    ASSERT_TRUE(f.runUntil([&] { return !f.cat().theambientCaterpillarMovments->b_playing; }, 10000));
    const double ended = f.clock.nowMs();
    ASSERT_TRUE(f.runUntil([&] { return f.playedCount("sfx_new_round") > 0; }, 2000));
    EXPECT_LE(f.clock.nowMs() - ended, 220);
}

} // namespace
