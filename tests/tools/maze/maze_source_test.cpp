// The levels source: the route traced from the start gives every path cell its exit, option
// kind and picture; faults name their line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <pugixml.hpp>

#include "MazeSource.h"
#include "app/maze/mazeCheck.h"
#include "app/maze/mazeLevels.h"

namespace {

const char* kHead = "level 1 bodylen=2 hud=allMazes rounds=1 first=1demo\n";

nlohmann::json gridOf(const std::string& xml) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.c_str()));
    return quorbit::mazeLevels::parseGrid(doc.select_node("//maze/data").node().text().as_string());
}

TEST(MazeSource, TheRouteGivesExitsKindsAndShapes) {
    const auto r = mazesource::build(std::string(kHead) + "maze 7 demo 0 forward newleft\n"
                                                          "tree  .     E\n"
                                                          "S>    ?e    ?\n"
                                                          "end\n",
                                     "test.maze");
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    const auto g = gridOf(r.xml);
    EXPECT_EQ(g[0][0], nlohmann::json::parse(R"(["block","tree"])"));
    EXPECT_TRUE(g[0][1].is_number());
    EXPECT_EQ(g[1][2][1], "gapnw");
    EXPECT_EQ(g[1][2][4], "turnrightup");
    // The start exits right, the eat gap is straight, the last gap turns up into the target.
    EXPECT_EQ(g[1][0][1], "tileoriginTile");
    EXPECT_EQ(g[1][0][3], "right");
    EXPECT_EQ(g[1][0][6], true);
    EXPECT_EQ(g[1][1][1], "gaph");
    EXPECT_EQ(g[1][1][2], "leafpile");
    EXPECT_EQ(g[1][1][12], true); // b_eat
    EXPECT_EQ(g[1][1][5], false); // a gap
}

TEST(MazeSource, TurnsFollowThePathAndArrowsSettleForks) {
    const auto r = mazesource::build(std::string(kHead) + "maze 7 demo 0 forward newleft\n"
                                                          ".     E     .\n"
                                                          "S>    ?     ?\n"
                                                          "end\n",
                                     "test.maze");
    // (1,1) could go up to the target or right: a fork.
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors.front().find("several ways"), std::string::npos);
    const auto ok = mazesource::build(std::string(kHead) + "maze 7 demo 0 forward newleft\n"
                                                           ".     E     .\n"
                                                           "S>    ?^    .\n"
                                                           "end\n",
                                      "test.maze");
    ASSERT_TRUE(ok.errors.empty()) << ok.errors.front();
    const auto g = gridOf(ok.xml);
    EXPECT_EQ(g[1][1][1], "gapnw");
    EXPECT_EQ(g[1][1][3], "up");
    EXPECT_EQ(g[1][1][4], "turnrightup");
    EXPECT_EQ(g[0][1][3], "up"); // the target turned the way the caterpillar arrives
}

TEST(MazeSource, FaultsNameTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"maze 7 demo 0 forward\nS> = E\n. E .\nend\n", "one start and one target"},
        {"maze 7 demo 0 forward\nS> = .\n. . E\nend\n", "ends"},
        {"maze 7 demo 0 forward\nS> =v .\n. E .\nend\n", "which is no gap"},
        {"maze 7 demo 0 forward\nS> ?x E\nend\n", "at most an exit arrow"},
        {"maze 7 demo 0 forward\nS ? E\nend\n", "the start needs its exit arrow"},
        {"maze 7 demo 0 forward\nS> ?v E\nend\n", "leaves the path"},
        {"maze 7 demo 0 forward\nS> ? E\n. .\nend\n", "the row has 2 cells, the first 3"},
        {"maze 7 demo 0 forward\nS> ? E\n", "has no end"},
        {"maze 7 demo 0 forward\nS> ? E\nend\nmystery\n", "neither level nor maze"},
        {"maze 7 demo 0 forward\nS> ? E tree@\nend\n", "a block is written"},
        // What the builder writes out must stay XML and JSON: words it copies are checked.
        {"maze 7 demo 0 forw\x01\x06ard\nS> ? E\nend\n", "the control character 0x01 is not text"},
        {"maze 7 demo 0 forward x=\"1\"/><y\nS> ? E\nend\n", "names no command"},
        {"maze 7 demo 0 forward\nS> ? E tree@1,2]]>,0,1\nend\n", "are numbers"},
    };
    for (const auto& [text, why] : cases) {
        const auto r = mazesource::build(std::string(kHead) + text, "t.maze");
        ASSERT_FALSE(r.errors.empty()) << text;
        if (r.errors.front().find(why) == std::string::npos) ADD_FAILURE() << text;
        EXPECT_NE(r.errors.front().find(why), std::string::npos) << r.errors.front();
        EXPECT_EQ(r.errors.front().rfind("line ", 0), 0u);
    }
    EXPECT_NE(mazesource::build("maze 7 demo 0 forward\n", "t").errors.front().find("a maze before its level"),
              std::string::npos);
    EXPECT_NE(mazesource::build("level 1 colour=red\n", "t").errors.front().find("\"colour=red\" is none of"),
              std::string::npos);
}

// The packaged source builds and passes the check.
TEST(MazeSource, ThePackagedSourceBuildsAndChecks) {
    std::ifstream in(std::string(QUORBIT_SOURCE_ROOT) + "/assets/mazes/levels.maze");
    std::stringstream text;
    text << in.rdbuf();
    const auto r = mazesource::build(text.str(), "levels.maze");
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    const quorbit::mazeCheckReport report = quorbit::checkLevelsText(r.xml);
    for (const auto& e : report.errors) ADD_FAILURE() << e;
    // A gentle curve: every level has six mazes at least for each device class, and its shortest
    // solution is never shorter than the level's before.
    int last = 0;
    ASSERT_EQ(report.levels.size(), 13u);
    for (const auto& l : report.levels) {
        EXPECT_GE(l.smallScreens, 6) << l.id;
        EXPECT_GE(l.otherScreens, 6) << l.id;
        ASSERT_TRUE(l.shortest) << l.id;
        EXPECT_GE(*l.shortest, last) << l.id;
        last = *l.shortest;
    }
    EXPECT_GT(last, *report.levels.front().shortest);
    // The game's back button stands over the top-left cell: no maze puts its path there.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(r.xml.c_str()));
    for (pugi::xpath_node m : doc.select_nodes("//maze")) {
        const auto rows = quorbit::mazeLevels::parseGrid(m.node().child("data").text().as_string());
        EXPECT_FALSE(rows[0][0].is_array() && rows[0][0][0] == "path") << "maze " << m.node().attribute("id").value();
    }
}

} // namespace
