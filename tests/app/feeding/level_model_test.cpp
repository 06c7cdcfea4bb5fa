// The level model: the three round records of every level, drawn from seeded sources.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "app/feeding/makeDecisions.h"

namespace {

using namespace quorbit;

// The order matters to the scripted test below, which expects entries 1, 2 and 4 to be red, yellow
// and blue.
const std::vector<std::string> kColours{"red", "yellow", "green", "blue", "purple", "pink"};

// The engine is held by a shared pointer so that copies of the returned function continue one
// sequence instead of each replaying it from the start. The factor 0.999999 keeps every draw below
// 1, even if the distribution rounds up to its upper end.
utils::randomSource seeded(unsigned seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine) * 0.999999; };
}

// Pads to the two digits used in the prompt names: 3 gives "03" and 10 gives "10".
std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// What every record of a kind holds, whatever the level.
void expectKindInvariants(const roundRecord& r) {
    EXPECT_LE(r.leavestoDisplay, 10);
    if (r.game == roundKind::clumps) {
        // A clump round asks for a size, held in numLeaves, so its number stays at -1 and no count
        // of numbered leaves is set.
        EXPECT_EQ(r.num, -1);
        EXPECT_FALSE(r.leaveswithnum);
        EXPECT_GE(r.numLeaves, 1);
        EXPECT_LE(r.numLeaves, 5);
        EXPECT_GE(r.leavestoDisplay, 6);
        EXPECT_TRUE(r.differentColorsForDistractors);
        EXPECT_EQ(r.eventPrompt, "QRB_Level_1to4_Prompt_" + two(r.numLeaves));
        EXPECT_EQ(r.reinforcePrompt, "QRB_Level_1to4_End_Reinforce_" + two(r.numLeaves));
    } else if (r.game == roundKind::dragleaveswithnumber) {
        EXPECT_EQ(r.numLeaves, 1);
        EXPECT_EQ(r.color, "");
        EXPECT_TRUE(r.ignoreColor);
        // A failed ASSERT here returns from this helper alone, before the empty optional is read.
        // The calling test carries on with its next check.
        ASSERT_TRUE(r.leaveswithnum);
        EXPECT_GE(*r.leaveswithnum, 2);
        EXPECT_LE(*r.leaveswithnum, 7);
        EXPECT_EQ(r.leavescollected, 0);
        EXPECT_EQ(r.eventPrompt, "QRB_Level_5to8_Prompt_" + two(r.num));
        EXPECT_EQ(r.reinforcePrompt, "QRB_Level_5to8_End_Reinforce_" + two(r.num));
    } else {
        ASSERT_EQ(r.game, roundKind::numberlineorder);
        EXPECT_EQ(r.leaveswithnum, r.num);
        EXPECT_EQ(r.nextnumCorrect, 1);
        // The slots still to fill start as the whole line, 1 to num, including slots whose numbers
        // are visible. For num 3 that is 1, 2, 3, which agrees with nextnumCorrect starting at 1.
        std::vector<int> line;
        for (int i = 1; i <= r.num; ++i) line.push_back(i);
        EXPECT_EQ(r.numbernotFillIn, line);
        // Number line prompts are numbered by line length and not by the number itself: 3 uses 01,
        // 5 uses 02, and the remaining length, 10, uses 03.
        const std::string n = r.num == 3 ? "01" : r.num == 5 ? "02" : "03";
        EXPECT_EQ(r.eventPrompt, "QRB_Level_9to12_Prompt_" + n);
        EXPECT_EQ(r.reinforcePrompt, "QRB_Level_9to12_End_Reinforce_" + n);
    }
}

// What one level must produce. The vectors hold one entry per round, in round order. Number levels
// leave ignoreColour and distractors empty, which works because the test reads them for clump
// rounds alone.
struct LevelRow {
    int level;
    std::string game;
    std::vector<int> gameTypes;
    std::vector<bool> ignoreColour; // clumps only
    std::vector<std::string> distractors;
    int minDisplayOverTargets; // numbers: leavestoDisplay >= lw + this
};

class LevelTable : public testing::TestWithParam<LevelRow> {};

// Checks each round by itself and then the three together, since sizes, numbers and clump colours
// must not repeat within a level. Using 300 fixed seeds covers many draws while keeping a failure
// repeatable.
TEST_P(LevelTable, EveryRecordFollowsTheTableOverManySeeds) {
    const LevelRow& row = GetParam();
    for (unsigned seed = 1; seed <= 300; ++seed) {
        makeDecisions m(row.level, kColours, seeded(seed));
        // Must be an ASSERT, because the loop below indexes three records without checking again.
        ASSERT_EQ(m.lstFoodItemsToAccept.size(), 3u);
        std::set<std::string> colours;
        std::set<int> asked;
        for (int i = 0; i < 3; ++i) {
            const roundRecord& r = m.lstFoodItemsToAccept[std::size_t(i)];
            // Adds level, seed and round to any failure in this iteration, including those raised
            // inside expectKindInvariants, so the failing draw can be rebuilt.
            SCOPED_TRACE("level " + std::to_string(row.level) + " seed " + std::to_string(seed) + " round " +
                         std::to_string(i + 1));
            EXPECT_EQ(r.game, row.game);
            EXPECT_EQ(r.gameType, row.gameTypes[std::size_t(i)]);
            expectKindInvariants(r);
            if (!r.color.empty()) colours.insert(r.color);
            if (row.game == roundKind::clumps) {
                EXPECT_EQ(r.ignoreColor, row.ignoreColour[std::size_t(i)]);
                EXPECT_EQ(*r.differentColorsForDistractors, row.distractors[std::size_t(i)]);
                asked.insert(r.numLeaves);
                EXPECT_NE(std::find(kColours.begin(), kColours.end(), r.color), kColours.end());
            } else if (row.game == roundKind::dragleaveswithnumber) {
                asked.insert(r.num);
                // The leaves shown exceed the targets by the row's margin, up to the limit of 10.
                // With a margin of 4, two targets need at least 6 leaves, while seven targets
                // would need 11 and are held to 10.
                EXPECT_GE(r.leavestoDisplay, std::min(10, *r.leaveswithnum + row.minDisplayOverTargets));
            }
        }
        if (row.game != roundKind::numberlineorder) {
            // A set drops duplicates, so three distinct values are needed for a size of 3.
            EXPECT_EQ(asked.size(), 3u) << "sizes or numbers repeat";
        }
        if (row.game == roundKind::clumps) {
            EXPECT_EQ(colours.size(), 3u) << "colours repeat";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels1to8, LevelTable,
    testing::Values(LevelRow{1, roundKind::clumps, {1, 1, 1}, {false, false, false}, {"true", "true", "same"}, 0},
                    LevelRow{2, roundKind::clumps, {5, 5, 5}, {true, true, true}, {"true", "true", "same"}, 0},
                    LevelRow{3, roundKind::clumps, {4, 4, 4}, {true, true, true}, {"true", "true", "same"}, 0},
                    LevelRow{4, roundKind::clumps, {1, 5, 4}, {false, true, true}, {"true", "true", "true"}, 0},
                    LevelRow{5, roundKind::dragleaveswithnumber, {5, 5, 5}, {}, {}, 3},
                    LevelRow{6, roundKind::dragleaveswithnumber, {4, 4, 4}, {}, {}, 4},
                    LevelRow{7, roundKind::dragleaveswithnumber, {5, 2, 4}, {}, {}, 4},
                    LevelRow{8, roundKind::dragleaveswithnumber, {5, 2, 4}, {}, {}, 4}));

// Levels 9 to 11 are tested apart from the table because each has its own pattern: growing lines,
// hidden numbers, then rows of single leaves.
TEST(LevelModel, NumberLineLevels) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        makeDecisions l9(9, kColours, seeded(seed));
        const auto& r9 = l9.lstFoodItemsToAccept;
        EXPECT_EQ(r9[0].num, 3);
        EXPECT_GE(r9[0].leavestoDisplay, 4);
        EXPECT_EQ(r9[1].num, 5);
        EXPECT_GE(r9[1].leavestoDisplay, 6);
        EXPECT_EQ(r9[2].num, 10);
        // The first two lines show at least one leaf more than they need. A line of 10 already
        // uses the maximum, so its count is exact.
        EXPECT_EQ(r9[2].leavestoDisplay, 10);
        EXPECT_EQ((std::set<std::string>{r9[0].color, r9[1].color, r9[2].color}.size()), 3u);
        for (auto& r : r9) EXPECT_EQ(r.gameType, boardDisplayKind::LEAFNUMBERS);

        makeDecisions l10(10, kColours, seeded(seed));
        // Hidden numbers per round at level 10. The set comparison below proves that they are
        // distinct, as a repeated number would hide fewer slots than intended.
        const std::size_t hidden[3] = {1, 3, 5};
        for (std::size_t i = 0; i < 3; ++i) {
            const auto& r = l10.lstFoodItemsToAccept[i];
            EXPECT_EQ(r.num, 10);
            ASSERT_TRUE(r.invisibleLst);
            EXPECT_EQ(r.invisibleLst->size(), hidden[i]);
            EXPECT_EQ(std::set<int>(r.invisibleLst->begin(), r.invisibleLst->end()).size(), hidden[i]);
            for (int v : *r.invisibleLst) EXPECT_TRUE(v >= 1 && v <= 10);
        }

        makeDecisions l11(11, kColours, seeded(seed));
        const auto& r11 = l11.lstFoodItemsToAccept;
        for (auto& r : r11) {
            EXPECT_EQ(r.gameType, boardDisplayKind::LEAFINDIVIDUAL);
            EXPECT_EQ(r.num, 10);
            EXPECT_FALSE(r.invisibleLst);
        }
        // At level 11 the first round alone names a colour; the other two leave it empty.
        EXPECT_NE(r11[0].color, "");
        EXPECT_EQ(r11[1].color, "");
        EXPECT_EQ(r11[2].color, "");
    }
}

TEST(LevelModel, LevelsFromTwelveMixOneRecordOfEachOfLevels9To11AndReachEveryPick) {
    // These sets gather picks over all levels and seeds, and are compared after the loops. That
    // shows each possible pick does occur, which no single model could show.
    std::set<int> firstLines;
    std::set<std::size_t> secondHidden;
    for (int level : {12, 13, 14, 40}) {
        for (unsigned seed = 1; seed <= 300; ++seed) {
            makeDecisions m(level, kColours, seeded(seed));
            const auto& r = m.lstFoodItemsToAccept;
            ASSERT_EQ(r.size(), 3u);
            EXPECT_EQ(r[0].gameType, boardDisplayKind::LEAFNUMBERS);
            EXPECT_FALSE(r[0].invisibleLst);
            firstLines.insert(r[0].num);
            ASSERT_TRUE(r[1].invisibleLst);
            EXPECT_EQ(r[1].num, 10);
            secondHidden.insert(r[1].invisibleLst->size());
            EXPECT_EQ(r[2].gameType, boardDisplayKind::LEAFINDIVIDUAL);
            EXPECT_EQ(r[2].num, 10);
            for (auto& x : r) expectKindInvariants(x);
        }
    }
    EXPECT_EQ(firstLines, (std::set<int>{3, 5, 10}));
    EXPECT_EQ(secondHidden, (std::set<std::size_t>{1, 3, 5}));
}

TEST(LevelModel, LevelOneNeverTakesTheFirstColourOfTheDraw) {
    // Scripted draws: the colour shuffle always takes the first remaining entry, so the draw is
    // the list as it stands and entry 1 is "red".
    for (int tail = 0; tail < 50; ++tail) {
        // Six zeros, one for each colour in the list, make the first draws pick the first
        // remaining entry. Later draws return a constant from 0 to 6/7 that depends on tail, so
        // the result must hold whatever the rest of the model draws.
        std::vector<double> script(6, 0.0);
        int i = 0;
        makeDecisions m(1, kColours,
                        [&] { return i < int(script.size()) ? script[std::size_t(i++)] : (tail % 7) / 7.0; });
        for (auto& r : m.lstFoodItemsToAccept) EXPECT_NE(r.color, "red");
        // With the list unshuffled, round 1 takes entry 2 and round 3 takes entry 4, which leaves
        // entry 1 unused.
        EXPECT_EQ(m.lstFoodItemsToAccept[0].color, "yellow");
        EXPECT_EQ(m.lstFoodItemsToAccept[2].color, "blue");
    }
}

TEST(LevelModel, RandomGenIsInclusiveAndTakesStartAsEndWhenGreater) {
    // The source captures r by reference, so setting r after construction steers the later
    // randomGen calls.
    double r = 0;
    makeDecisions m(1, kColours, [&] { return r; });
    r = 0.0;
    EXPECT_EQ(m.randomGen(2, 7), 2);
    r = 0.999999;
    EXPECT_EQ(m.randomGen(2, 7), 7);
    // With start above end there is no range to draw from, and the result is the end, 10, at both
    // extremes of the draw.
    EXPECT_EQ(m.randomGen(11, 10), 10);
    r = 0.0;
    EXPECT_EQ(m.randomGen(11, 10), 10);
}

TEST(LevelModel, TheShuffleIsTheBiasedOneAndLeavesItsArgumentAlone) {
    // Picks at round(r x (remaining - 1)): with r = 0.5 every time, 1..5 gives 3, 2 (of 1 2 4 5
    // -> index round(1.5) = 2 -> 4), ...
    const std::vector<int> in{1, 2, 3, 4, 5};
    // The remaining steps: from 1 2 5 index round(1.0) = 1 gives 2, from 1 5 index round(0.5) = 1
    // gives 5, and 1 is left over.
    const auto out = utils::randomiseObjects(in, [] { return 0.5; });
    EXPECT_EQ(out, (std::vector<int>{3, 4, 2, 5, 1}));
    EXPECT_EQ(in, (std::vector<int>{1, 2, 3, 4, 5}));
    // The end elements are half as likely as an inner one in a draw.
    std::array<int, 5> firsts{};
    // A fixed seed makes the counts repeatable. Over 50000 draws the standard error is about
    // 0.002, so the tolerance of 0.01 leaves room for chance but still tells 0.125 and 0.25 from
    // an even 0.2.
    std::mt19937 e(7);
    for (int n = 0; n < 50000; ++n) {
        const auto o = utils::randomiseObjects(in, [&] { return std::uniform_real_distribution<double>(0, 1)(e); });
        ++firsts[std::size_t(o[0] - 1)];
    }
    // The first pick has index round(4r). Index 0 needs r below 0.125, index 2 takes r from 0.375
    // to 0.625, and index 4 needs r of at least 0.875.
    EXPECT_NEAR(firsts[0] / 50000.0, 0.125, 0.01);
    EXPECT_NEAR(firsts[2] / 50000.0, 0.25, 0.01);
    EXPECT_NEAR(firsts[4] / 50000.0, 0.125, 0.01);
}

TEST(LevelModel, PromptsOfTheBoundaries) {
    // Size 3 and number 10 written with two digits.
    bool sawThree = false, sawTen = false;
    // Tries seeds until both values have turned up with the right text, then stops. A flag is set
    // by a matching prompt alone, so a wrongly padded name fails the test just as a value that
    // never occurs does.
    for (unsigned seed = 1; seed < 400 && !(sawThree && sawTen); ++seed) {
        makeDecisions a(1, kColours, seeded(seed)), b(5, kColours, seeded(seed));
        for (auto& r : a.lstFoodItemsToAccept)
            if (r.numLeaves == 3) sawThree = sawThree || r.eventPrompt == "QRB_Level_1to4_Prompt_03";
        for (auto& r : b.lstFoodItemsToAccept)
            if (r.num == 10) sawTen = sawTen || r.eventPrompt == "QRB_Level_5to8_Prompt_10";
    }
    EXPECT_TRUE(sawThree);
    EXPECT_TRUE(sawTen);
}

} // namespace
