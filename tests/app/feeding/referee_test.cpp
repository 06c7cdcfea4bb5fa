// The referee: laying out each round on the tree places, judging leaves, counting, the hint.
#include <map>
#include <set>

#include "feeding_fixture.h"

namespace {

using namespace fdt;

// Six colours leave five once the asked one is taken out, which is the run of distinct distractor
// colours that expectLayout checks before they repeat.
const std::vector<std::string> kColours{"red", "yellow", "green", "blue", "purple", "pink"};

// The facts a verdict depends on. Clump leaves carry -1 as their number and are told apart by leaf
// count and colour.
struct Leaf {
    int number, leaves;
    std::string colour;
};
Leaf factsOf(const foodItem& i) { return {i.getItemNumber(), i.getNumberOfLeaves(), i.thecolor}; }

// The layout rules of one round, checked on the items the feeder holds.
void expectLayout(const roundRecord& r, const caterpillarFeeder& feeder, const std::vector<std::string>& colours) {
    const auto& items = feeder.lstFoodItems;
    const bool clumps = r.game == roundKind::clumps;
    // A clump round has one right answer and does not read leaveswithnum here. The number rounds
    // must have it set, because it is dereferenced.
    const int targets = clumps ? 1 : *r.leaveswithnum;
    // Clump rounds are capped at nine items: a record asking for 10 shows 9, one asking for 8
    // shows 8. Number rounds must show exactly what their record asks for.
    ASSERT_EQ(int(items.size()), clumps ? std::min(r.leavestoDisplay, 9) : r.leavestoDisplay);
    std::set<int> places;
    for (auto& it : items) {
        EXPECT_TRUE(places.insert(it->vineID).second) << "two items on place " << it->vineID;
        if (it->vineID == 9) {
            EXPECT_EQ(it->getNumberOfLeaves(), 1) << "place 9 holds single leaves only";
        }
        // -1 marks an item without a number, so clump rounds must hold such items throughout and
        // number rounds none.
        const bool numbered = it->getItemNumber() != -1;
        EXPECT_EQ(numbered, !clumps);
        EXPECT_NE(std::find(colours.begin(), colours.end(), it->thecolor), colours.end());
    }
    std::vector<int> distractorSizes;
    std::vector<std::string> distractorColours;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Leaf l = factsOf(*items[i]);
        const bool target = int(i) < targets;
        if (clumps) {
            if (target) {
                EXPECT_EQ(l.leaves, r.numLeaves);
                EXPECT_EQ(l.colour, r.color);
            } else {
                distractorSizes.push_back(l.leaves);
                distractorColours.push_back(l.colour);
            }
        } else if (r.game == roundKind::dragleaveswithnumber) {
            // Checks both directions at once: each target carries the asked number, and no
            // distractor does, since that would make an extra right answer.
            EXPECT_EQ(l.number == r.num, target);
            if (!target) distractorSizes.push_back(l.number);
        } else {
            if (target) {
                // In the line rounds the targets run 1, 2, 3 and so on in item order.
                EXPECT_EQ(l.number, int(i) + 1);
            } else {
                // Distractors continue past the end of the line. With num 5 and 5 targets, item 5
                // must be 5 + 5 - 5 + 1 = 6 and item 9 must be 10.
                EXPECT_EQ(l.number, r.num + int(i) - targets + 1);
            }
            if (!r.color.empty() && target) {
                EXPECT_EQ(l.colour, r.color);
            }
        }
    }
    // Distractor sizes run through 1 to 5 without the asked size, twice over. For size 3 with 8
    // items there are 7 distractors: 1, 2, 4, 5, 1, 2, 4. Two passes give 8 sizes, enough for the
    // most a round of 9 items can need, so the resize below only shortens the list.
    if (clumps) {
        std::vector<int> expected;
        for (int pass = 0; pass < 2; ++pass)
            for (int s = 1; s <= 5; ++s)
                if (s != r.numLeaves) expected.push_back(s);
        expected.resize(distractorSizes.size());
        EXPECT_EQ(distractorSizes, expected);
        if (*r.differentColorsForDistractors == "same") {
            for (auto& c : distractorColours) EXPECT_EQ(c, r.color);
        } else {
            // Unless the record says "same", the first five distractors differ from each other and
            // from the asked colour; from the sixth on, each repeats the colour five places before
            // it. The min keeps the range valid when there are fewer than five.
            std::set<std::string> firstFive(distractorColours.begin(),
                                            distractorColours.begin() +
                                                std::min<std::ptrdiff_t>(5, std::ssize(distractorColours)));
            EXPECT_EQ(firstFive.size(), std::min<std::size_t>(5, distractorColours.size()));
            EXPECT_EQ(firstFive.count(r.color), 0u);
            for (std::size_t k = 5; k < distractorColours.size(); ++k)
                EXPECT_EQ(distractorColours[k], distractorColours[k - 5]);
        }
    } else if (r.game == roundKind::dragleaveswithnumber) {
        // For number 6 with 4 targets among 10 leaves, the six distractors must be 1, 2, 3, 4, 5,
        // 7, in that order.
        std::vector<int> expected;
        for (int v = 1; v <= 10 && expected.size() < distractorSizes.size(); ++v)
            if (v != r.num) expected.push_back(v);
        EXPECT_EQ(distractorSizes, expected) << "distractors are the smallest numbers not asked";
    }
}

// Covers 13 levels, 4 seeds and 3 rounds, 156 layouts. The seed mixes in the level, so no two
// level and seed pairs share a random sequence, and the trace names the combination that failed.
TEST(Referee, LaysOutEveryRoundOfEveryLevelByTheRules) {
    for (int level = 1; level <= 13; ++level) {
        for (int seed = 1; seed <= 4; ++seed) {
            FeedingFixture f(480, 320, level);
            // Seeding comes before build, because build already lays out round one.
            f.rt.random().reseed(std::uint64_t(seed * 7919 + level));
            f.build();
            for (int round = 0; round < 3; ++round) {
                SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed) + " round " +
                             std::to_string(round + 1));
                // The feeder still holds the previous layout, at first the one from build. It has
                // to be cleared before the next is laid out, or the item count and the unique
                // places would be checked on two rounds together. iRounds must be set before
                // startRound, which picks the record by it.
                f.ctl().clearRound();
                f.referee().iRounds = round;
                f.referee().startRound();
                f.referee().setLeaves(f.feeder());
                expectLayout(*f.referee().activeRound, f.feeder(), kColours);
            }
        }
    }
}

// ---- judging ----

roundRecord clumpRecord(int size, const std::string& colour, bool ignoreColour) {
    // A clump round ends on its first accepted drop. leaveswithnum and nextnumCorrect stay unset,
    // so the judging cases expect 0 for both counts.
    roundRecord r;
    r.game = roundKind::clumps;
    r.gameType = 1;
    r.color = colour;
    r.numLeaves = size;
    r.leavestoDisplay = 8;
    r.ignoreColor = ignoreColour;
    r.differentColorsForDistractors = "true";
    r.eventPrompt = "p";
    r.reinforcePrompt = "c";
    return r;
}
// The round ends when leavescollected reaches the number of targets. nextnumCorrect stays unset
// here.
roundRecord numberRecord(int number, int targets) {
    roundRecord r;
    r.game = roundKind::dragleaveswithnumber;
    r.num = number;
    r.leaveswithnum = targets;
    r.leavestoDisplay = 10;
    return r;
}
// A line round keeps its progress in nextnumCorrect, which starts at 1; leavescollected stays 0
// throughout.
roundRecord lineRecord(int length) {
    roundRecord r;
    r.game = roundKind::numberlineorder;
    r.num = length;
    r.leaveswithnum = length;
    r.nextnumCorrect = 1;
    for (int i = 1; i <= length; ++i) r.numbernotFillIn.push_back(i);
    r.leavestoDisplay = 10;
    return r;
}

// One call of acceptFoodItem and the state expected right after it. The cases fill this by
// position, so the order of the fields matters.
struct Drop {
    Leaf leaf;
    // False makes the call a probe: it returns a verdict but leaves the counts alone.
    bool counted;
    // Expected after the test.
    bool accepted;
    bool done;
    // next is 0 when the record has no nextnumCorrect. attempts rises with each counted wrong
    // drop, and in clump rounds with the accepted one as well: ColourJudged ends at 3 after two
    // wrong drops and a right one.
    int collected, next, attempts;
    // The offer depends on the latest verdict as well as on attempts. In FourTargetLeaves it is
    // true after the second wrong drop and false again after the next right one, though attempts
    // is still 2.
    bool hint;
};
struct JudgeCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    std::string name;
    roundRecord record;
    std::vector<Drop> drops;
};

class Judging : public testing::TestWithParam<JudgeCase> {};

TEST_P(Judging, EachTestGivesItsVerdictAndCounts) {
    const JudgeCase& c = GetParam();
    makeDecisions m(1, kColours, [] { return 0.3; });
    // The level's own records are replaced before startRound, so that the round opens on the
    // record under test.
    m.lstFoodItemsToAccept = {c.record, c.record, c.record};
    m.startRound();
    for (std::size_t i = 0; i < c.drops.size(); ++i) {
        const Drop& d = c.drops[i];
        SCOPED_TRACE("drop " + std::to_string(i + 1));
        EXPECT_EQ(m.acceptFoodItem(d.leaf.number, d.leaf.leaves, d.leaf.colour, d.counted), d.accepted);
        // Counts are read from the entry in the list, so this also checks that judging writes to
        // that entry and not to a private copy.
        const roundRecord& r = m.lstFoodItemsToAccept[0];
        EXPECT_EQ(m.isRoundDone(), d.done);
        EXPECT_EQ(r.leavescollected, d.collected);
        EXPECT_EQ(r.nextnumCorrect.value_or(0), d.next);
        EXPECT_EQ(m.currentHintAttempt, d.attempts);
        EXPECT_EQ(m.offerHint(), d.hint);
    }
}

// In LineOutOfTurn, 2 is refused while 1 is due and accepted once 1 is in. The fifth leaf ends the
// round with next still at 5, not 6. In the probe case a refused probe after two counted wrong
// drops brings the offer back, and an accepted one withdraws it, with attempts at 2 both times.
INSTANTIATE_TEST_SUITE_P(Rounds, Judging,
                         testing::Values(JudgeCase{"ColourJudged",
                                                   clumpRecord(3, "red", false),
                                                   {{{-1, 3, "blue"}, true, false, false, 0, 0, 1, false},
                                                    {{-1, 2, "red"}, true, false, false, 0, 0, 2, true},
                                                    {{-1, 3, "red"}, true, true, true, 0, 0, 3, false}}},
                                         JudgeCase{"ColourIgnored",
                                                   clumpRecord(4, "red", true),
                                                   {{{-1, 4, "pink"}, false, true, false, 0, 0, 0, false},
                                                    {{-1, 5, "red"}, true, false, false, 0, 0, 1, false},
                                                    {{-1, 4, "yellow"}, true, true, true, 0, 0, 2, false}}},
                                         JudgeCase{"FourTargetLeaves",
                                                   numberRecord(6, 4),
                                                   {{{6, 1, "red"}, true, true, false, 1, 0, 0, false},
                                                    {{3, 1, "red"}, true, false, false, 1, 0, 1, false},
                                                    {{6, 1, "blue"}, true, true, false, 2, 0, 1, false},
                                                    {{5, 1, "red"}, true, false, false, 2, 0, 2, true},
                                                    {{6, 1, "red"}, true, true, false, 3, 0, 2, false},
                                                    {{6, 1, "red"}, true, true, true, 4, 0, 2, false}}},
                                         JudgeCase{"LineOutOfTurn",
                                                   lineRecord(5),
                                                   {{{2, 1, "red"}, true, false, false, 0, 1, 1, false},
                                                    {{1, 1, "red"}, true, true, false, 0, 2, 1, false},
                                                    {{2, 1, "red"}, true, true, false, 0, 3, 1, false},
                                                    {{4, 1, "red"}, true, false, false, 0, 3, 2, true},
                                                    {{3, 1, "red"}, true, true, false, 0, 4, 2, false},
                                                    {{4, 1, "red"}, true, true, false, 0, 5, 2, false},
                                                    {{5, 1, "red"}, true, true, true, 0, 5, 2, false}}},
                                         JudgeCase{"ProbesCountNothingAndOnlyMoveTheOffer",
                                                   numberRecord(2, 3),
                                                   {{{9, 1, "red"}, false, false, false, 0, 0, 0, false},
                                                    {{9, 1, "red"}, true, false, false, 0, 0, 1, false},
                                                    {{9, 1, "red"}, false, false, false, 0, 0, 1, false},
                                                    {{8, 1, "red"}, true, false, false, 0, 0, 2, true},
                                                    {{2, 1, "red"}, false, true, false, 0, 0, 2, false},
                                                    {{7, 1, "red"}, false, false, false, 0, 0, 2, true}}}),
                         [](const testing::TestParamInfo<JudgeCase>& i) { return i.param.name; });

TEST(Referee, NothingIsJudgedOrCountedOutsideAnOpenRound) {
    makeDecisions m(9, kColours, [] { return 0.3; });
    EXPECT_FALSE(m.acceptFoodItem(1, 1, "red")) << "before the first round";
    m.startRound();
    EXPECT_TRUE(m.acceptFoodItem(1, 1, "red"));
    m.closeRound(); // the round ended; the vine takes the rest away
    // iRounds now points at the next record, but no round is open until startRound. Both a counted
    // drop and a probe must be refused in this gap, and neither may touch the next record or the
    // attempts.
    m.iRounds = 1;
    EXPECT_FALSE(m.acceptFoodItem(1, 1, "red"));
    EXPECT_FALSE(m.acceptFoodItem(1, 1, "red", false));
    EXPECT_EQ(m.lstFoodItemsToAccept[1].nextnumCorrect, 1) << "nothing counted into the next round";
    EXPECT_EQ(m.currentHintAttempt, 0);
    m.startRound();
    EXPECT_EQ(m.currentHintAttempt, 0);
    EXPECT_TRUE(m.acceptFoodItem(1, 1, "red"));
    // After the third round there is no record to judge against.
    m.closeRound();
    // There are three records, indexes 0 to 2, so 3 is past the end. startRound must then leave
    // activeRound empty, and isRoundDone must answer false without a record.
    m.iRounds = 3;
    m.startRound();
    EXPECT_FALSE(m.activeRound);
    EXPECT_FALSE(m.acceptFoodItem(1, 1, "red"));
    EXPECT_FALSE(m.isRoundDone());
}

TEST(Referee, ANewRoundResetsTheWrongDropCount) {
    makeDecisions m(5, kColours, [] { return 0.3; });
    m.startRound();
    const int asked = m.lstFoodItemsToAccept[0].num;
    // Picks a number that is surely wrong: 2 when 1 is asked, otherwise 1.
    m.acceptFoodItem(asked == 1 ? 2 : 1, 1, "red");
    m.acceptFoodItem(asked == 1 ? 2 : 1, 1, "red");
    EXPECT_TRUE(m.offerHint());
    m.closeRound();
    m.iRounds = 1;
    m.startRound();
    EXPECT_EQ(m.currentHintAttempt, 0);
    // No leaf has the number -5, so this is wrong whatever the new round asks. Had the two earlier
    // drops carried over, this would count as the third.
    m.acceptFoodItem(-5, 1, "red");
    EXPECT_FALSE(m.offerHint()) << "one wrong drop of the new round offers nothing";
}

TEST(Referee, BoardSetUpAndFadeInFollowTheRound) {
    FeedingFixture f(480, 320, 10);
    f.build();
    auto& row = *f.board().thescoreboardItemList;
    const roundRecord& r = *f.referee().activeRound;
    ASSERT_EQ(row.slstItems.size(), 10u);
    ASSERT_TRUE(r.invisibleLst);
    for (auto& it : row.slstItems) {
        // A numeral starts hidden exactly when its number is listed in invisibleLst.
        const bool hidden = std::count(r.invisibleLst->begin(), r.invisibleLst->end(), it.number) > 0;
        ASSERT_TRUE(it.picture);
        EXPECT_EQ(it.picture->visible(), !hidden);
        EXPECT_EQ(it.clump->leaveslst[0]->currentFrame(), 0) << "blank leaves";
    }
    // Feeding 1 colours its board leaf with the fed leaf's colour and shows its numeral.
    foodItem* one = nullptr;
    for (auto& it : f.feeder().lstFoodItems)
        if (it->getItemNumber() == 1) one = it.get();
    ASSERT_NE(one, nullptr);
    // This overload takes the item itself and also updates the board, which the checks below rely
    // on. The numeral must show afterwards whether or not it was hidden at the start.
    EXPECT_TRUE(f.referee().acceptFoodItem(*one));
    const auto& first = row.slstItems[0];
    EXPECT_EQ(first.clump->scolor, one->thecolor);
    EXPECT_TRUE(first.picture->visible());
}

TEST(Referee, HintSparklesOnTheFirstAcceptableLeafAtTheCentreOfItsBounds) {
    FeedingFixture f(960, 640, 9);
    f.build();
    // Sets the count directly to the two wrong drops at which the hint is offered.
    f.referee().currentHintAttempt = 2;
    ASSERT_TRUE(f.effects);
    bool called = false;
    f.referee().highlightCorrectItem(f.feeder(), [&] { called = true; });
    ASSERT_EQ(f.effects->count("sparkleontile"), 1);
    const auto& s = f.effects->log.back();
    foodItem* one = f.feeder().lstFoodItems.front().get();
    ASSERT_EQ(one->getItemNumber(), 1);
    // The bounds are taken in the game's coordinates because the effect is added to the game, as
    // its parent shows.
    const plat::Rect b = one->containerWithNumber->getBounds(f.game.get());
    EXPECT_DOUBLE_EQ(s.x, b.x + b.w / 2);
    EXPECT_DOUBLE_EQ(s.y, b.y + b.h / 2);
    EXPECT_EQ(s.seconds, 2);
    EXPECT_DOUBLE_EQ(s.scale, 1.0);
    EXPECT_EQ(s.parent, f.game.get());
    // The callback runs when the effect finishes, not when it starts.
    f.effects->finish("sparkleontile");
    EXPECT_TRUE(called);
    // With no acceptable leaf nothing starts.
    f.referee().acceptFoodItem(1, 1, "red");
    for (auto& it : f.feeder().lstFoodItems)
        if (it->getItemNumber() == 2) it->iNumber = 77;
    called = false;
    f.referee().highlightCorrectItem(f.feeder(), [&] { called = true; });
    EXPECT_EQ(f.effects->count("sparkleontile"), 1);
    EXPECT_FALSE(called);
}

} // namespace
