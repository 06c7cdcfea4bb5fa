// The maze's idle behaviour: the idle animation, the spoken instruction, the 180 s time-out and
// the starts and stops around them; a maze left alone always times out, never while the
// caterpillar does not wait for the child.
#include <gtest/gtest.h>

#include "caterpillar_fixture.h"

using namespace cattest;

namespace {

class CaterpillarIdle : public ::testing::Test {
protected:
    void SetUp() override {
        w.withAudio({"QRB_Instruction", "qrb_command_pickup_forward"});
        w.addCaterpillarTextures();
        w.buildMaze({"S>G>P>T>"});
        w.makeCaterpillar(2, false);
        idle = w.cat->theambientCaterpillargame1.get();
        idle->setLeave([this] { leftAt.push_back(seconds); });
    }
    // Runs in 1/60 s steps, keeping the time and what the head did.
    void run(double s) {
        for (int i = 0; i < int(s * 60 + 0.5); ++i) {
            w.frames(1);
            seconds += 1.0 / 60;
            const std::string type = w.head().s_AnimationType;
            if (w.head().theSegmentMC->currentFrame() >= 3 && w.head().theSegmentMC->currentFrame() <= 11 &&
                type == "swim" && !inIdle) {
                idleAnimations.push_back(seconds);
                inIdle = true;
            }
            if (type != "swim") inIdle = false;
            const int voices = count("QRB_Instruction");
            if (voices > spoken) spokenAt.push_back(seconds), spoken = voices;
        }
    }
    int count(const std::string& e) {
        const auto p = w.played();
        return int(std::count(p.begin(), p.end(), e));
    }
    CaterpillarWorld w;
    ambientCaterpillargame1* idle = nullptr;
    double seconds = 0;
    std::vector<double> leftAt, idleAnimations, spokenAt;
    int spoken = 0;
    bool inIdle = false;
};

TEST_F(CaterpillarIdle, LeftAloneItAnimatesSpeaksAndThenTimesOutAfter180Seconds) {
    w.cat->addRemoveClickon(true); // the caterpillar waits for the child
    run(230);
    ASSERT_EQ(idleAnimations.size(), 1u);
    EXPECT_GE(idleAnimations[0], 5 - 0.02);
    EXPECT_LE(idleAnimations[0], 8 + 0.02);
    ASSERT_EQ(spokenAt.size(), 1u);
    EXPECT_GE(spokenAt[0] - idleAnimations[0], 5 + 0.7);
    EXPECT_LE(spokenAt[0] - idleAnimations[0], 8 + 0.8);
    ASSERT_EQ(leftAt.size(), 1u);
    EXPECT_GE(leftAt[0], 195);
    EXPECT_LE(leftAt[0], 204 + 0.75 + 0.3 + 0.1) << "plus the animation's and the voice's lengths";
    EXPECT_TRUE(idle->passEnded());
}

TEST_F(CaterpillarIdle, AStartPushesThePendingStepBackAndAnInterruptingStartResetsTheCountNotTheEntry) {
    w.cat->addRemoveClickon(true);
    run(4.5);
    idle->startAmbients();
    run(4.9);
    EXPECT_TRUE(idleAnimations.empty()) << "pushed back to 5..8 s from the start";
    run(3.2);
    ASSERT_EQ(idleAnimations.size(), 1u);
    // Between the first and the second step the child acts: the next step takes "ambient2", which
    // ends the pass without playing anything, and arms the time-out.
    idle->startAmbients(true);
    idle->stopAmbients();
    idle->startAmbients();
    run(9);
    EXPECT_TRUE(spokenAt.empty());
    EXPECT_EQ(idleAnimations.size(), 1u);
    EXPECT_TRUE(idle->passEnded());
    EXPECT_NE(idle->iAnimatableTimeout, plat::kNoTimer);
    // The next interrupting start begins with "ambient1" again.
    idle->startAmbients(true);
    run(8.1);
    EXPECT_EQ(idleAnimations.size(), 2u);
}

TEST_F(CaterpillarIdle, AMazeLeftAloneAfterTheChildActedStillTimesOut) {
    w.cat->addRemoveClickon(true);
    run(3);
    // A drag that starts and ends without a voice: start(true) then stop, twice.
    for (int i = 0; i < 2; ++i) {
        idle->startAmbients(true);
        idle->stopAmbients();
        run(1);
    }
    run(240);
    ASSERT_EQ(leftAt.size(), 1u);
    EXPECT_GE(leftAt[0], 5 + 195);
}

TEST_F(CaterpillarIdle, AMazeLeftAloneAfterTheInstructionWasCutOffStillTimesOut) {
    w.cat->addRemoveClickon(true);
    ASSERT_TRUE(w.until([&] { return count("QRB_Instruction") > 0; }, 60 * 20));
    // Another voice cuts it off: its end callback never comes.
    w.player->playSound("qrb_command_pickup_forward", audioXML::voiceOver);
    run(240);
    EXPECT_EQ(leftAt.size(), 1u);
}

TEST_F(CaterpillarIdle, NothingTimesOutWhileTheCaterpillarDoesNotWaitAndWaitingArmsItAnew) {
    w.cat->addRemoveClickon(true);
    run(40);
    ASSERT_TRUE(idle->passEnded());
    ASSERT_NE(idle->iAnimatableTimeout, plat::kNoTimer);
    // The help movie: the tap button goes; a voice line and its end come and go under it.
    w.cat->addRemoveClickon(false);
    w.cat->starttalking();
    run(1);
    w.cat->stoptalking();
    run(300);
    EXPECT_TRUE(leftAt.empty());
    // Back to waiting (the pass had ended): 180 s from now.
    const double back = seconds;
    w.cat->addRemoveClickon(true);
    run(185);
    ASSERT_EQ(leftAt.size(), 1u);
    EXPECT_NEAR(leftAt[0] - back, 180, 0.05);
}

TEST_F(CaterpillarIdle, AStopLeavesAnArmedTimeOutAndDestroyCancelsBoth) {
    w.cat->addRemoveClickon(true);
    run(40);
    ASSERT_NE(idle->iAnimatableTimeout, plat::kNoTimer);
    idle->stopAmbients();
    EXPECT_NE(idle->iAnimatableTimeout, plat::kNoTimer);
    idle->destroy();
    EXPECT_EQ(idle->iAnimatableTimeout, plat::kNoTimer);
    EXPECT_EQ(idle->animatable, plat::kNoTimer);
    run(200);
    EXPECT_TRUE(leftAt.empty());
}

} // namespace
