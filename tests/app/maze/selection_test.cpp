// Choosing a level's mazes: the rule for the player's progress, the counts of a rule, the
// platform filter, the number of rounds and the per-round lookups.
#include <gtest/gtest.h>

#include <set>

#include "app/maze/Game1.h"
#include "app/maze/mazeLevels.h"
#include "app/maze/readXmlLevelData.h"
#include "app/common/resizeForAndroid.h"
#include "maze_fixture.h"

using namespace mazetest;
namespace ml = quorbit::mazeLevels;

namespace {

// A document for the Selection tests with its odd cases built in. Platform 0 counts for both codes
// tried here, 2 and 3 for one of them, 1 for neither. Maze 101 keeps its grid in CDATA, 105 has
// neither a size nor a readable grid, and level '02' has a leading zero and an unreadable
// numtoComplete. Changing an id, a type or a platform shifts the lists and round numbers expected
// below.
const char* kFile = R"(<?xml version="1.0"?>
<mazes>
  <level id='1' bodylen='2' demoIconOnhud='allMazes' numtoComplete='3'
         levelincompleted='2demo_1general' levelcompletedGamenotCompleted='1demo_2general' levelcompletedGameCompleted=''>
    <maze id='101' screenRow='2' screenCol='3' platform='0' type='demo'><tools newforward="1"/><data><![CDATA[[[1,2,3],[1,2,3]]]]></data></maze>
    <maze id='102' screenRow='2' screenCol='3' platform='2' type='demo'><tools forward="1"/><data>[[1,2,3],[1,2,3]]</data></maze>
    <maze id='103' screenRow='2' screenCol='3' platform='3' type='demo'><tools forward="1" left="1"/><data>[[1,2,3],[1,2,3]]</data></maze>
    <maze id='104' screenRow='2' screenCol='3' platform='0' type='general'><tools forward="1"/><data>[[1,2,3],[1,2,3]]</data></maze>
    <maze id='105' platform='0' type='general'><tools/><data>not json</data></maze>
    <maze id='106' screenRow='2' screenCol='3' platform='0' type='bonus'><tools forward="1"/><data>[[1],[1]]</data></maze>
    <maze id='107' screenRow='2' screenCol='3' platform='1' type='demo'><tools/><data>[[1]]</data></maze>
  </level>
  <level id='02' bodylen='' demoIconOnhud='demoMazes' numtoComplete='abc'
         levelincompleted='' levelcompletedGamenotCompleted='' levelcompletedGameCompleted='1bonus'>
    <maze id='201' screenRow='1' screenCol='1' platform='0' type='general'><tools right="1"/><data>[[1]]</data></maze>
    <maze id='202' screenRow='1' screenCol='1' platform='0' type='bonus'><tools/><data>[[1]]</data></maze>
  </level>
  <level id='3' numtoComplete='0' levelincompleted='demo_general'>
    <maze id='301' screenRow='1' screenCol='1' platform='0' type='demo'><tools/><data>[[1]]</data></maze>
  </level>
</mazes>)";

// The reader is declared after the world it refers to, so it is destroyed first.
struct Selection : ::testing::Test {
    MazeWorld world;
    std::unique_ptr<readXmlLevelData> reader;
    void SetUp() override {
        auto doc = std::make_unique<pugi::xml_document>();
        ASSERT_TRUE(doc->load_string(kFile));
        world.store.addXml("mazes", std::move(doc));
        // The label has to be set before the reader is built, because the reader fixes its
        // platform code then: android2 gives code 3, which leaves mazes 102 and 107 out of the
        // selections below.
        resizeForAndroid::b_AndroidLabel = "android2";
        reader = std::make_unique<readXmlLevelData>(world);
    }
    // The label is static and would carry over into later tests.
    void TearDown() override { resizeForAndroid::b_AndroidLabel = "android"; }
    std::vector<int> ids() const {
        std::vector<int> out;
        for (const auto& m : reader->xmlRoundData()) out.push_back(m.attribute("id").as_int());
        return out;
    }
    const pugi::xml_node level(int id) { return ml::findLevel(*world.store.getXml("mazes"), id); }
};

TEST_F(Selection, TheRuleFollowsTheProgressWithItsFallbacks) {
    const pugi::xml_node one = level(1), two = level(2);
    struct row {
        bool completed;
        int max, played;
        pugi::xml_node level;
        std::string rule;
    };
    // With the game not completed, max <= played picks levelincompleted and a higher max picks the
    // replay rule. Once completed, the progress no longer counts: row four has max equal to played
    // and still does not get the furthest-level rule.
    const row rows[] = {
        {false, 3, 3, one, "2demo_1general"}, // the furthest level
        {false, 1, 3, one, "2demo_1general"}, // max below the level played counts as furthest
        {false, 3, 2, one, "1demo_2general"}, // a replay
        {true, 13, 13, one, "1demo_2general"}, // completed, its own rule empty: the replay rule
        {true, 13, 2, two, "1bonus"}, // completed with a rule of its own
        {false, 3, 2, two, ""}, // a replay with both rules empty
    };
    for (const auto& r : rows) EXPECT_EQ(ml::chooseRule(r.level, r.completed, r.max, r.played), r.rule);
}

TEST_F(Selection, RuleCountsAreTheDigitJustBeforeEachWord) {
    struct row {
        const char* rule;
        int demo, bonus, general;
    };
    // Just one character is read, so "12general" gives 2. An underscore before the word, or
    // nothing at all, gives 0. The first "demo" wins over a later one (2, not 9), and the order of
    // the words does not matter.
    const row rows[] = {{"2demo_1general", 2, 0, 1},
                        {"1demo_1bonus_1general", 1, 1, 1},
                        {"12general", 0, 0, 2},
                        {"demo_general", 0, 0, 0},
                        {"3bonus", 0, 3, 0},
                        {"x2demo", 2, 0, 0},
                        {"", 0, 0, 0},
                        {"2jump", 0, 0, 0},
                        {"1general_2demo_9demo", 2, 0, 1}};
    for (const auto& r : rows) {
        const ml::ruleCounts c = ml::parseRule(r.rule);
        EXPECT_EQ(c.demo, r.demo) << r.rule;
        EXPECT_EQ(c.bonus, r.bonus) << r.rule;
        EXPECT_EQ(c.general, r.general) << r.rule;
    }
}

TEST_F(Selection, PlatformCodesFilterTheBaseList) {
    const pugi::xml_node one = level(1);
    std::vector<int> small, large;
    // Code 2 takes platforms 0 and 2, code 3 takes 0 and 3. Maze 105 stays in both lists despite
    // its unreadable data: the filter does not look at the grid.
    for (const auto& m : ml::baseList(one, "2")) small.push_back(m.attribute("id").as_int());
    for (const auto& m : ml::baseList(one, "3")) large.push_back(m.attribute("id").as_int());
    EXPECT_EQ(small, (std::vector<int>{101, 102, 104, 105, 106}));
    EXPECT_EQ(large, (std::vector<int>{101, 103, 104, 105, 106}));
    resizeForAndroid::b_AndroidLabel = "android1";
    // A reader built now sees android1 and gets 2, while the one from SetUp keeps its 3.
    EXPECT_EQ(readXmlLevelData(world).platformCode(), "2");
    EXPECT_EQ(reader->platformCode(), "3");
}

TEST_F(Selection, TypesComeInTheOrderDemoBonusGeneralEachShuffled) {
    world.settingsValue.level = 1;
    world.settingsValue.max = 1;
    std::set<std::vector<int>> seen;
    // On code 3 the demo mazes are 101 and 103 and the general ones 104 and 105, so
    // "2demo_1general" has 2 x 2 = 4 possible results. With even draws, 40 plays that all agree
    // have a chance of 4 x (1/4)^40.
    for (int i = 0; i < 40; ++i) {
        reader->setMazeRoundData(1);
        const auto got = ids();
        ASSERT_EQ(got.size(), 3u);
        EXPECT_EQ(std::set<int>(got.begin(), got.begin() + 2), (std::set<int>{101, 103})); // two demo mazes first
        EXPECT_TRUE(got[2] == 104 || got[2] == 105); // then one general maze
        seen.insert(got);
    }
    EXPECT_GT(seen.size(), 1u); // the order changes between plays
    EXPECT_EQ(Game1::ICONSHOW, "allMazes");
}

TEST_F(Selection, VersionInfoModeAndAnEmptyRuleTakeTheWholeBaseListInFileOrder) {
    world.settingsValue.versionInfo = true;
    reader->setMazeRoundData(1);
    EXPECT_EQ(ids(), (std::vector<int>{101, 103, 104, 105, 106}));
    world.settingsValue.versionInfo = false;
    // Level 2 with max 5 is a replay, and both of its rules for that are empty, so no counts apply
    // and the bonus maze comes along too.
    world.settingsValue.level = 2;
    world.settingsValue.max = 5;
    reader->setMazeRoundData(2);
    EXPECT_EQ(ids(), (std::vector<int>{201, 202}));
    EXPECT_EQ(Game1::ICONSHOW, "demoMazes");
}

TEST_F(Selection, RoundsAndLookupsInsideAndOutsideTheSelection) {
    // These lookups read the level itself and work before a selection is made. The round count
    // falls back to 3, but the body length of an unknown level throws.
    EXPECT_EQ(reader->getNumMazesToComplete(1), 3);
    EXPECT_EQ(reader->getNumMazesToComplete(2), 3); // unreadable
    EXPECT_EQ(reader->getNumMazesToComplete(3), 3); // 0
    EXPECT_EQ(reader->getNumMazesToComplete(9), 3); // no such level
    EXPECT_EQ(reader->getBodyLengths(1), 2);
    EXPECT_EQ(reader->getBodyLengths(2), 0); // empty: 0
    EXPECT_THROW(reader->getBodyLengths(9), mazeDataError);

    world.settingsValue.versionInfo = true;
    reader->setMazeRoundData(1);
    // Rounds count from 1 into the selection 101, 103, 104, 105, 106, so round 2 is maze 103. A
    // missing attribute reads as 0, a round outside the list as -1.
    EXPECT_EQ(reader->getScreenRows(1, 1), 2);
    EXPECT_EQ(reader->getScreenCols(1, 1), 3);
    EXPECT_EQ(reader->getScreenRows(1, 4), 0); // maze 105 has none
    EXPECT_EQ(reader->getScreenRows(1, 6), -1);
    EXPECT_EQ(reader->getScreenCols(1, 0), -1);
    EXPECT_EQ(reader->gettools(1, 2), (std::vector<std::string>{"forward", "left"}));
    EXPECT_THROW(reader->gettools(1, 6), mazeDataError);
    EXPECT_EQ(reader->getLevelMazeNumber(1, 3), 104);
    EXPECT_EQ(reader->getLevelMazeNumber(1, 7), 0);
    EXPECT_EQ(reader->getMazeType(5), "bonus");
    EXPECT_EQ(reader->getMazeType(6), "");
    EXPECT_EQ(reader->getLevelMaze(1, 1).size(), 2u);
    EXPECT_THROW(reader->getLevelMaze(1, 4), mazeDataError); // not JSON
    EXPECT_THROW(reader->getLevelMaze(1, 9), mazeDataError); // outside
    EXPECT_THROW(reader->getLevelMaze(9, 1), mazeDataError); // no such level
}

TEST_F(Selection, MazesAndTheirLevelsAreFoundByNumber) {
    // No selection exists yet: the search covers the whole file, compares ids as numbers and
    // answers 1 for an unknown maze.
    EXPECT_EQ(reader->getLevelFromMaze(202), 2); // level "02"
    EXPECT_EQ(reader->getLevelFromMaze(107), 1); // whatever its platform
    EXPECT_EQ(reader->getLevelFromMaze(999), 1);
    world.settingsValue.versionInfo = true;
    reader->setMazeRoundData(1);
    EXPECT_EQ(reader->getRoundFromMaze(1, 104), 3);
    EXPECT_EQ(reader->getRoundFromMaze(1, 102), 5); // not selected on this platform: the last round
    // An unknown level leaves an empty selection, whose last round is 0, and clears ICONSHOW,
    // which would otherwise still say allMazes from level 1.
    reader->setMazeRoundData(9);
    EXPECT_EQ(reader->getRoundFromMaze(9, 104), 0);
    EXPECT_EQ(Game1::ICONSHOW, "");
}

TEST_F(Selection, ASelectionKeepsItsMazesWhenTheFileGoes) {
    world.settingsValue.versionInfo = true;
    reader->setMazeRoundData(1);
    // The selection holds its mazes on its own, so numbers and tools can still be read once the
    // stored document is gone.
    world.store.removeXml("mazes");
    EXPECT_EQ(reader->getLevelMazeNumber(1, 1), 101);
    EXPECT_EQ(reader->gettools(1, 1), (std::vector<std::string>{"newforward"}));
    EXPECT_THROW(reader->getLevelMaze(1, 1), mazeDataError); // the grid needs the level itself
}

TEST(GridText, OnlyAListOfRowsWithColumnsIsAGrid) {
    // Rows may differ in length, but the outer list and its rows must be lists with something in
    // them, which is why "[[]]" and "[[1],2]" are refused.
    EXPECT_EQ(ml::parseGrid("[[1,2],[3]]").size(), 2u);
    for (const char* bad : {"", "[", "{}", "[]", "[[]]", "[1,2]", "[[1],2]", "\"x\""})
        EXPECT_THROW(ml::parseGrid(bad), mazeDataError) << bad;
}

} // namespace
