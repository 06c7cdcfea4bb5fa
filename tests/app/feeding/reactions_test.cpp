// The feeder: the number word while dragging, the drop test and the two reaction chains.
#include "feeding_fixture.h"

namespace {

using namespace fdt;

// A level-1 game played up to its first round, leaves ready.
struct Round1 : FeedingFixture {
    // A constructor cannot use the fatal ASSERT macros, so a game that never gets its leaves ready
    // is recorded as a failure while the test body still runs.
    explicit Round1(int level = 1, int w = 480, int h = 320) : FeedingFixture(w, h, level) {
        play();
        EXPECT_TRUE(runUntil([&] { return leavesReady(); }));
    }
};

TEST(Feeder, NumberWordSaysYumOrYuckOncePerDragOnVoiceTwoWithEatingMouths) {
    Round1 f(5);
    foodItem* right = f.acceptable().front();
    foodItem* wrongOne = f.wrong().front();
    // Plays one whole drag: press at the leaf's centre, five moves of 3 px to the left, 15 px in
    // total, then release. It returns the sound that was playing before the release.
    const auto word = [&](foodItem* it) {
        const plat::Point c = f.centreOf(*it);
        f.stage->injectTouch(0, TouchPhase::Began, c.x, c.y);
        f.run(17);
        for (int i = 1; i <= 5; ++i) {
            f.stage->injectTouch(0, TouchPhase::Moved, c.x - 3 * i, c.y);
            f.run(17);
        }
        // Sound and mouth are read while the finger is still down, because the release ends the
        // drag and may change both.
        const std::string said = f.playing(audioXML::voiceOver2);
        // The lips manager can be without a controller, so the pointer is tested first; in that
        // case eating is false and the expectation fails.
        const bool eating = f.cat().thelipsManager->controller() && f.cat().thelipsManager->controller()->eating();
        f.stage->injectTouch(0, TouchPhase::Ended, c.x - 15, c.y);
        f.run(17);
        EXPECT_TRUE(eating);
        return said;
    };
    const auto two = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
    // Counting from a baseline keeps the checks independent of earlier plays. The prefix covers
    // both yum and yuck, so the three drags below add exactly three.
    const int before = f.playedCount("qrb_numbers_");
    EXPECT_EQ(word(right), "qrb_numbers_yum_" + two(right->getItemNumber()));
    EXPECT_EQ(f.playedCount("qrb_numbers_"), before + 1) << "said once for five moves";
    // The released leaf has to settle before it, or another one, can be picked up again.
    f.runUntil([&] { return f.leavesReady(); });
    EXPECT_EQ(word(wrongOne), "qrb_numbers_yuck_" + two(wrongOne->getItemNumber()));
    f.runUntil([&] { return f.leavesReady(); });
    word(right);
    EXPECT_EQ(f.playedCount("qrb_numbers_"), before + 3) << "said again on the next drag of the same leaf";
}

TEST(Feeder, AClumpWithoutNumeralSaysItsLeafCount) {
    Round1 f(1);
    foodItem* item = f.feeder().lstFoodItems.front().get();
    // A level-1 leaf carries no numeral, so the word takes its number from the leaf count, here 3
    // and thus _03. Setting iNumber to 10 further down takes precedence over that count and gives
    // _10.
    item->inumleaves = 3;
    f.feeder().playAudioWhenItemMoved(*item);
    // 16 is the length of qrb_numbers_yum_, so this compares the prefix without the number.
    EXPECT_EQ(f.playing(audioXML::voiceOver2).substr(0, 16), "qrb_numbers_yum_");
    EXPECT_NE(f.playing(audioXML::voiceOver2).find("_03"), std::string::npos);
    // The word is said once per drag; clearing the selection lets the same item speak again, as a
    // new drag would.
    f.feeder().resetSelectedFoodItem();
    item->iNumber = 10;
    f.feeder().playAudioWhenItemMoved(*item);
    EXPECT_NE(f.playing(audioXML::voiceOver2).find("_10"), std::string::npos);
}

TEST(Feeder, DropGeometryCountsOnlyTheHead) {
    Round1 f(1);
    foodItem& item = *f.wrong().front();
    Sprite& scene = *f.game;
    // Both rectangles are taken in the scene's coordinates, the same ones used for the leaf, so
    // their edges can be compared directly.
    const plat::Rect head = f.cat().getMc()->getBounds(&scene);
    const plat::Rect body = f.cat().theMCBody->getBounds(&scene);
    // Moves the container by the difference between the wanted and the current corner of its
    // bounds, since its position need not be that corner. With bounds at 100 and a wanted left of
    // 40, x shrinks by 60.
    auto place = [&](double left, double top) {
        const plat::Rect b = item.containerWithNumber->getBounds(&scene);
        item.containerWithNumber->setPosition(item.containerWithNumber->x() + left - b.x,
                                              item.containerWithNumber->y() + top - b.y);
    };
    const plat::Rect b = item.containerWithNumber->getBounds(&scene);
    place(head.x + head.w - 1, head.y + 5); // 1 px over the head's right edge
    EXPECT_EQ(f.feeder().itemDropped(item), 0);
    // The hit above set off a reaction, so the next drop waits until the leaves are ready again.
    f.runUntil([&] { return f.leavesReady(); });
    // The leaf's left edge lies exactly on the head's right edge, so the overlap has zero width
    // and must count as a miss.
    place(head.x + head.w, head.y + 5); // touching, not overlapping
    EXPECT_EQ(f.feeder().itemDropped(item), -1);
    // Puts the leaf's right edge 1 px inside the body and its top 2 px above the body's bottom, an
    // overlap of 1 by 2 px with the body.
    place(body.x - b.w + 1, body.y + body.h - 2); // only the body's corner
    // Guards the setup: if the head also reached this corner, a miss would say nothing about the
    // body being ignored.
    ASSERT_FALSE(head.x < body.x + 1 && head.y + head.h > body.y + body.h - 2);
    EXPECT_EQ(f.feeder().itemDropped(item), -1);
    place(0, 0);
    EXPECT_EQ(f.feeder().itemDropped(item), -1);
}

TEST(Feeder, CorrectChainEatsPraisesJoinsBothEndsAndGoesBackToRest) {
    Round1 f(5);
    // Keep the round open: two target leaves at least.
    ASSERT_GE(f.acceptable().size(), 2u);
    // With one entry in the list, the choice of eating animation is fixed, and its end frame 196
    // can be expected below.
    f.feeder().lstCaterpillarEatingCorrect = {{179, 196, "no"}};
    f.feedToHead(*f.acceptable().front());
    EXPECT_EQ(f.feeder().caterpillarStatus, "correct");
    // Range end 27 is seen as currentFrame 26, so the wait ends when the caterpillar stands still
    // on its rest frame.
    const auto ends =
        f.watchRanges(15000, [&] { return !f.cat().anythingHappening() && f.cat().getMc()->currentFrame() == 26; });
    EXPECT_EQ(ends, (std::vector<int>{62, 196, 27}));
    EXPECT_EQ(f.playedCount("qrb_correct_response"), 1);
    EXPECT_EQ(f.playedCount("sfx_eat_correct"), 1);
    EXPECT_EQ(f.playedCount("qrb_level_5to8_end_reinforce"), 0) << "no completion line while the round is open";
    EXPECT_EQ(f.ctl().CURRENTROUND, 0);
    for (auto& it : f.feeder().lstFoodItems) EXPECT_TRUE(it->eventsOn());
}

// The join waits for the later of the happy animation and "SFX_Eat_Correct", in either order.
class JoinOrder : public testing::TestWithParam<bool> {};

TEST_P(JoinOrder, TheCompletionLineComesAfterBothEnds) {
    const bool soundLast = GetParam();
    // The plain fixture is used instead of Round1, because the changed audio list has to be in
    // place before play() is called.
    FeedingFixture f(480, 320, 1);
    // A long recording makes the sound end last; the packaged one ends before the animation.
    f.useAudioText([&] {
        std::string text;
        std::ifstream in(std::filesystem::path(QUORBIT_TEST_APP_DIR) / "assets/glint/audio/game2/audio.xml");
        std::stringstream ss;
        ss << in.rdbuf();
        text = ss.str();
        if (soundLast) {
            const std::string from = "eventname=\"SFX_Eat_Correct\"";
            // Replaces the first file name after each mention of the event. The 6 skips the
            // characters of file=" up to the name itself. The edit lies behind p, so p stays
            // valid, and searching from p + 1 avoids finding the same mention again.
            for (auto p = text.find(from); p != std::string::npos; p = text.find(from, p + 1)) {
                const auto file = text.find("file=\"", p) + 6;
                text.replace(file, text.find('"', file) - file, "sfx_end_of_level");
            }
        }
        return text;
    }());
    f.play();
    ASSERT_TRUE(f.runUntil([&] { return f.leavesReady(); }));
    f.feeder().lstCaterpillarEatingCorrect = {{82, 96, "yes"}};
    f.feeder().lstCaterpillarRewards = {{99, 113, ""}};
    f.feedToHead(*f.acceptable().front());
    // Sampling starts once the eating animation, ending at 96, has been set. Starting earlier
    // could take the idle time before it for the animation's end.
    ASSERT_TRUE(f.runUntil([&] { return f.cat().iframeEndAnimation == 96; }, 10000));
    // A value of -1 means not seen yet; each time is stored once, at the first step where its
    // condition holds.
    double animEnd = -1, soundEnd = -1, lineStart = -1;
    // Runs at most 900 steps of a sixtieth of a second, 15 seconds of virtual time. The times are
    // therefore exact to one step, which is why the later comparisons with the line's start allow
    // equality.
    for (int i = 0; i < 60 * 15 && lineStart < 0; ++i) {
        f.run(1000.0 / 60);
        const double now = f.clock.nowMs();
        if (animEnd < 0 && !f.cat().b_playingAnimation) animEnd = now;
        // Both names are looked for, so the end is found with the packaged recording as well as
        // with the longer one put in its place.
        if (soundEnd < 0 && f.playing(audioXML::voiceOver).find("eat_correct") == std::string::npos &&
            f.playing(audioXML::voiceOver).find("end_of_level") == std::string::npos)
            soundEnd = now;
        if (f.playedCount("qrb_level_1to4_end_reinforce") > 0) lineStart = now;
    }
    ASSERT_GT(lineStart, 0);
    EXPECT_GE(lineStart, animEnd);
    EXPECT_GE(lineStart, soundEnd);
    // Confirms that the setup really produced the order asked for; otherwise both parameters could
    // exercise the same one.
    if (soundLast) EXPECT_GT(soundEnd, animEnd);
    else EXPECT_GT(animEnd, soundEnd);
}

INSTANTIATE_TEST_SUITE_P(BothOrders, JoinOrder, testing::Bool());

TEST(Feeder, RoundCompletingDropLocksTheLeavesUntilTheRewardEnds) {
    Round1 f(1);
    // Pins the reward ending at 268, the one that comes with the wiggle sound counted below.
    f.feeder().lstCaterpillarRewards = {{255, 268, ""}};
    // One acceptable leaf completes this round, so isRoundDone is already true right after the
    // drop, while the eating and the reward are still to come.
    f.feedToHead(*f.acceptable().front());
    EXPECT_TRUE(f.referee().isRoundDone());
    bool unlockedEarly = false, tapDuringReward = false;
    for (int i = 0; i < 60 * 20 && f.ctl().CURRENTROUND == 0; ++i) {
        f.run(1000.0 / 60);
        // The round is checked again after the step, because that step may have opened the next
        // round, whose leaves may rightly accept touches.
        if (f.ctl().CURRENTROUND == 0)
            for (auto& it : f.feeder().lstFoodItems) unlockedEarly = unlockedEarly || it->eventsOn();
        if (f.cat().iframeEndAnimation == 268 && f.cat().b_playingAnimation)
            tapDuringReward = tapDuringReward || f.cat().gButtonTube;
    }
    EXPECT_EQ(f.ctl().CURRENTROUND, 1);
    EXPECT_FALSE(unlockedEarly);
    EXPECT_FALSE(tapDuringReward) << "the idle cycle restarts only after the completion line's callback";
    EXPECT_EQ(f.playedCount("sfx_qrb_wiggle"), 1);
    EXPECT_EQ(f.playedCount("qrb_level_1to4_end_reinforce"), 1);
}

TEST(Feeder, TheOtherRewardPlaysNoWiggle) {
    Round1 f(1);
    // Same course as the test before, but with the reward ending at 113, so the wiggle is shown to
    // belong to one reward and not to rewards in general.
    f.feeder().lstCaterpillarRewards = {{99, 113, ""}};
    f.feedToHead(*f.acceptable().front());
    ASSERT_TRUE(f.runUntil([&] { return f.ctl().CURRENTROUND == 1; }, 20000));
    EXPECT_EQ(f.playedCount("sfx_qrb_wiggle"), 0);
}

TEST(Feeder, WrongChainSpitsTurnsBackOffersTheHintFromTheSecondWrongDropAndSaysTryAgain) {
    Round1 f(1);
    // The entry marked yes is preceded by a turn ending at 120, then spits up to 148. The entry
    // marked no, used for the second drop, starts with the spit itself.
    f.feeder().lstCaterpillarSplittingOut = {{124, 148, "yes"}};
    foodItem* wrongOne = f.wrong().front();
    // Taken before the drag, since it is the place the refused leaf has to return to.
    const plat::Point home = f.centreOf(*wrongOne);
    f.feedToHead(*wrongOne);
    EXPECT_EQ(f.feeder().caterpillarStatus, "incorrect");
    EXPECT_EQ(f.ctl().inumIncorrect, 1);
    // Both conditions are needed: the status is cleared in the course of the chain, and ready
    // leaves alone would not show that the reaction is over.
    auto ends = f.watchRanges(15000, [&] { return f.leavesReady() && f.feeder().caterpillarStatus.empty(); });
    EXPECT_EQ(ends, (std::vector<int>{120, 148, 27, 70, 27})) << "turn, spit, turn back, try again with its head turn";
    EXPECT_EQ(f.playedCount("qrb_numbers_try_again"), 1);
    EXPECT_EQ(f.effects->count("sparkleontile"), 0) << "no hint after one wrong drop";
    EXPECT_NEAR(f.centreOf(*wrongOne).x, home.x, 1e-6) << "the leaf flew back";
    f.feeder().lstCaterpillarSplittingOut = {{199, 220, "no"}};
    f.feedToHead(*f.wrong().front());
    ends = f.watchRanges(15000, [&] { return f.leavesReady() && f.feeder().caterpillarStatus.empty(); });
    EXPECT_EQ(ends.front(), 220) << "no turn before this spit";
    EXPECT_EQ(f.effects->count("sparkleontile"), 1);
    EXPECT_EQ(f.effects->log.back().name, "sparkleontile");
    EXPECT_EQ(f.ctl().inumIncorrect, 2);
}

TEST(Feeder, ADragDuringTheWrongChainStillEndsInTheTryAgain) {
    Round1 f(1);
    f.feedToHead(*f.wrong().front());
    // Waits until an animation is running, so that the second drag falls into the middle of the
    // chain.
    ASSERT_TRUE(f.runUntil([&] { return f.cat().b_playingAnimation; }, 5000));
    // Pick another leaf up mid-chain and let it go far from the caterpillar.
    foodItem* other = f.wrong().back();
    const plat::Point c = f.centreOf(*other);
    f.drag(*other, {c.x + 4, c.y + 4});
    EXPECT_EQ(f.feeder().caterpillarStatus, "") << "W5 ran at the release";
    ASSERT_TRUE(f.runUntil([&] { return f.playedCount("qrb_numbers_try_again") == 1; }, 5000));
}

TEST(Feeder, AMissingEatCorrectSoundNeverLocksTheRound) {
    FeedingFixture f(480, 320, 1);
    // The predicate picks the events to drop. Without this sound the join has no sound end to wait
    // for, and the round must still advance.
    f.useAudioListWithout([](const std::string& e) { return e == "SFX_Eat_Correct"; });
    f.play();
    ASSERT_TRUE(f.runUntil([&] { return f.leavesReady(); }));
    f.feedToHead(*f.acceptable().front());
    EXPECT_TRUE(f.runUntil([&] { return f.ctl().CURRENTROUND == 1; }, 30000));
}

TEST(Feeder, EveryFeederRenewsTheSharedTurnsAndTallPhonesShiftThePlaces) {
    // The list is shared through the class, so it is spoiled here on purpose; building a new
    // feeder has to put the proper frames back, starting at 22.
    caterpillarFeeder::lstCaterpillarturnBack = {{1, 2, ""}};
    // This screen is about 2.17 times as wide as high, against 1.5 for the usual 480 by 320, which
    // brings the shifted leaf places into use.
    FeedingFixture f(2436, 1125, 1);
    f.build();
    EXPECT_EQ(caterpillarFeeder::lstCaterpillarturnBack.front().startFrame, 22);
    EXPECT_EQ(caterpillarFeeder::lstCaterpillarturnTocorrect.front().endFrame, 70);
    EXPECT_DOUBLE_EQ(f.feeder().leafPlacement[0].x, 353.7);
    EXPECT_DOUBLE_EQ(f.feeder().leafPlacement[9].x, 393.5);
    EXPECT_EQ(f.feeder().istillFrame, 27);
}

} // namespace
