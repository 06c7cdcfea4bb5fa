// The content check of a levels file: each fault it must refuse, on a small valid file changed in
// one place, and the solutions it finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/maze/mazeCheck.h"

using namespace quorbit;

namespace {

// One level of three mazes that fill its rules on every device.
std::string levelFile(const std::string& extraMaze = "", const std::string& firstMazeData = "",
                      const std::string& tools = "forward=\"1\" left=\"1\"",
                      const std::string& rules = "2demo_1general") {
    const std::string data =
        firstMazeData.empty()
            ? R"([[["path","tileoriginTile","","right","forward",true,true],["path","gaph","","right","forward",false],["path","gapnw","","up","turnrightup",false]],[1,2,["path","tiledestinationTile","","up","forward",true,false,true]]])"
            : firstMazeData;
    // Maze 1's target sits below its turn: the route must go up, off the grid... replaced below.
    std::string file = "<mazes><level id='1' numtoComplete='3' levelincompleted='" + rules + "'>";
    // Maze 11 wraps its grid in CDATA while mazes 12 and 13 hold theirs as plain text, so both
    // ways of writing it are read in every test that uses this file.
    file += "<maze id='11' screenRow='2' screenCol='3' platform='0' type='demo'><tools " + tools + "/><data><![CDATA[" +
            data + "]]></data></maze>";
    // One gap, so one forward solves it. This is the shortest maze of the level and sets the value
    // 1 expected for the level's shortest solution.
    file +=
        R"(<maze id='12' screenRow='1' screenCol='3' platform='0' type='demo'><tools forward="1"/><data>[[["path","tileoriginTile","","right","forward",true,true],["path","gaph","","right","forward",false],["path","tiledestinationTile","","right","forward",true,false,true]]]</data></maze>)";
    // With mazes 11 and 12 as demos, this general one completes the default rule "2demo_1general".
    // Its two gaps keep it different from maze 12.
    file +=
        R"(<maze id='13' screenRow='1' screenCol='4' platform='0' type='general'><tools forward="1"/><data>[[["path","tileoriginTile","","right","forward",true,true],["path","gaph","","right","forward",false],["path","gaph","","right","forward",false],["path","tiledestinationTile","","right","forward",true,false,true]]]</data></maze>)";
    // The extra maze goes inside the same level after the three others, so it meets them in the
    // checks for repeated ids and grids.
    file += extraMaze + "</level></mazes>";
    return file;
}

// Maze 11 done right: start, forward gap, a left turn up into the target.
const std::string kGoodFirst =
    R"([[1,2,["path","tiledestinationTile","","up","forward",true,false,true]],[["path","tileoriginTile","","right","forward",true,true],["path","gaph","","right","forward",false],["path","gapnw","","up","turnrightup",false]]])";

mazeCheckReport check(const std::string& text, std::optional<std::set<std::string>> textures = std::nullopt) {
    mazeCheckOptions o;
    // The test files hold one level or a few, so the demand for the full set is switched off;
    // otherwise every file here would be refused. The teaching rules keep their default and stay
    // errors.
    o.requireAllLevels = false;
    // Without a set of textures there is no atlas to compare with. A test that wants picture
    // checks passes the frame names it pretends to have.
    o.textures = std::move(textures);
    return checkLevelsText(text, o);
}

// Looks for a part of the message in any error, so a file with several faults still matches. A
// test that needs a file to have no errors at all must look at r.errors itself.
bool mentions(const mazeCheckReport& r, const std::string& fragment) {
    for (const auto& e : r.errors)
        if (e.find(fragment) != std::string::npos) return true;
    return false;
}

bool warns(const mazeCheckReport& r, const std::string& fragment) {
    for (const auto& w : r.warnings)
        if (w.find(fragment) != std::string::npos) return true;
    return false;
}

std::string withCell(std::string grid, const std::string& from, const std::string& to) {
    // Finds the first occurrence only. When the text is not there, the expectation names it and
    // the replace below then throws, which ends the test; a change to kGoodFirst therefore shows
    // up here and does not leave a fault untested.
    const auto at = grid.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return grid.replace(at, from.size(), to);
}

TEST(MazeCheck, AGoodFileHasNoErrorsAndOneSolutionPerMaze) {
    const mazeCheckReport r = check(levelFile("", kGoodFirst));
    // Each error is reported with its own text, which says more than a failed comparison of
    // counts.
    for (const auto& e : r.errors) ADD_FAILURE() << e;
    ASSERT_EQ(r.levels.size(), 1u);
    const levelReport& l = r.levels.front();
    // Maze 12 needs one command, while mazes 11 and 13 need two each, so the shortest is 1.
    EXPECT_EQ(l.shortest, 1);
    // The three mazes have platform 0, which counts for small screens and for the others alike, so
    // both totals are 3.
    EXPECT_EQ(l.smallScreens, 3);
    ASSERT_EQ(l.mazes.size(), 3u);
    const auto& steps = l.mazes.front().solution.steps;
    // The start cell asks for no command, so the route has two steps: forward at (1, 1), then the
    // turn at (2, 1). Columns and rows count from 0.
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].command, "forward");
    // The caterpillar is heading right and must go up, which is a turn to its left, although the
    // cell calls the kind "turnrightup".
    EXPECT_EQ(steps[1].command, "turnleft");
    EXPECT_EQ(steps[1].col, 2);
    EXPECT_EQ(steps[1].row, 1);
    std::ostringstream out;
    printReport(r, out);
    // The size is printed as columns by rows, 3x2, the reverse of the order of screenRow and
    // screenCol in the file.
    EXPECT_NE(out.str().find("maze 11 demo platform 0 3x2: (1, 1) -> forward, (2, 1) -> turnleft"), std::string::npos);
    EXPECT_NE(out.str().find("level 1: 3 mazes (small screens 3, other screens 3), shortest solution 1 commands"),
              std::string::npos);
}

TEST(MazeCheck, EachFaultIsRefusedWithItsReason) {
    // Each row below starts from this valid grid and changes one thing, so the reason it expects
    // comes from that change.
    const std::string g = kGoodFirst;
    struct fault {
        std::string file, reason;
    };
    // Rows count from 0 and the first one sets the width: cutting a cell from the top row leaves 2
    // there and 3 below, so row 1 is the one blamed. The rule "3demo_1general" fails for platform
    // 2 with 2 demos, because mazes of platform 0 count for it too. In the last replacements, 13
    // and 14 are the lengths of the attribute texts being replaced, and find returns the first
    // maze that has them, maze 11.
    const std::vector<fault> faults = {
        {levelFile("", R"([[1,2],[1]])"), "row 1 has 1 cells, the first 2"},
        {levelFile("", withCell(g, "[1,2,", "[1,")), "row 1 has 3 cells, the first 2"},
        {levelFile("", "[[1,2"), "not JSON"},
        {levelFile("", "[]"), "no rows"},
        {levelFile("", R"([[1,{"a":1}],[1,2]])"), "neither a number nor a cell array"},
        {levelFile("",
                   withCell(g, R"("gapnw","","up","turnrightup",false])", R"("gapnw","","up","turnrightup",true])")),
         "turns the caterpillar but needs no command"},
        {levelFile(
             "",
             withCell(g, R"("gaph","","right","forward",false])",
                      R"("gaph","leafpile","right,up","forward,forward",false,false,false,false,"",1,false,true])")),
         "several exits"},
        {levelFile("", withCell(g, R"("gaph","","right","forward",false])",
                                R"("gaph","","right,up","forward,forward",false])")),
         "the option kind forward twice"},
        {levelFile(
             "",
             withCell(
                 g, R"("gaph","","right","forward",false])",
                 R"("gaph","","right","forward",false,false,false,false,"",1,false,false,false,false,false,false,"",true])")),
         "answered only by \"tunnel\""},
        {levelFile("", g, "forward=\"1\""), "needs turnleft, which the tools lack"},
        {levelFile("", withCell(g, "\"gapnw\"", "\"gap\"")), "\"gap\" is the beginning of \"gaph\""},
        {levelFile("", withCell(g, R"("up","turnrightup")", R"("down","turnrightdown")")), "no solution"},
        {levelFile("", withCell(g, R"(["path","tiledestinationTile","","up","forward",true,false,true])",
                                R"(["path","tileoriginTile","","up","forward",true,true])")),
         "2 start cells"},
        {levelFile("", g, "forward=\"1\" left=\"1\"", "3demo_1general"), "wants 3 demo mazes, platform 2 has 2"},
        {levelFile(
             R"(<maze id='12' screenRow='1' screenCol='1' platform='0' type='demo'><tools/><data>[[1]]</data></maze>)",
             g),
         "the id is used twice"},
        {levelFile(
             R"(<maze id='14' screenRow='2' screenCol='3' platform='5' type='demo'><tools forward="1" left="1"/><data><![CDATA[)" +
                 g + "]]></data></maze>",
             g),
         "the same grid as"},
        {levelFile(
             R"(<maze id='15' screenRow='2' screenCol='3' platform='5' type='easy'><tools/><data>[[1]]</data></maze>)",
             g),
         "type \"easy\""},
        {levelFile("", g).replace(levelFile("", g).find("screenRow='2'"), 13, "screenRow='3'"),
         "screenRow 3 but the grid has 2 rows"},
        {levelFile("", g).replace(levelFile("", g).find(" screenCol='3'"), 14, ""), "screenCol is missing"},
        {"<mazes><level", "not XML"},
        {"<levels/>", "not <mazes>"},
    };
    for (const auto& f : faults) {
        const mazeCheckReport r = check(f.file);
        // Refusal and reason are checked apart: a file could be refused for something else, and
        // that would hide a rule that no longer works.
        EXPECT_FALSE(r.ok()) << f.reason;
        EXPECT_TRUE(mentions(r, f.reason))
            << "wanted \"" << f.reason << "\", got " << (r.errors.empty() ? "none" : r.errors.front());
    }
}

// What the game reads its own way passes with a warning: a downloaded file holding it must not be
// thrown away whole. Ids the game cannot hold are refused (and read without undefined behaviour).
TEST(MazeCheck, ValuesTheGameReadsItsOwnWayAreWarningsAndIdsOutsideIntAreRefused) {
    const std::string g = kGoodFirst;
    std::string zero = levelFile("", g);
    // The 17 is the length of numtoComplete='3', and the new text is just as long.
    zero.replace(zero.find("numtoComplete='3'"), 17, "numtoComplete='0'");
    // Each file here is valid but for one value. Maze 16 has a grid of its own, with a road before
    // its only gap, so that it does not also count as a repeated grid.
    const std::pair<std::string, std::string> warnings[] = {
        {zero, "numtoComplete \"0\" is not above 0 (it reads as 3)"},
        {levelFile("", g, "forward=\"1\" left=\"1\" jump=\"1\""), "the tool \"jump\" names no command (it is ignored)"},
        {levelFile(
             R"(<maze id='16' screenRow='1' screenCol='4' platform='5' type='demo'><tools forward="1"/><data>[[["path","tileoriginTile","","right","forward",true,true],["path","roadh","","right","forward",true],["path","gaph","","right","forward",false],["path","tiledestinationTile","","right","forward",true,false,true]]]</data></maze>)",
             g),
         "platform \"5\" is none of 0, 2, 3 (the maze is never chosen)"},
    };
    for (const auto& [file, warning] : warnings) {
        // The warning must be there and the error list empty; a value that moved from one list to
        // the other would fail both expectations.
        const mazeCheckReport r = check(file);
        for (const auto& e : r.errors) ADD_FAILURE() << warning << ": " << e;
        EXPECT_TRUE(warns(r, warning)) << warning;
    }
    // The values lie on both sides of the int range: 1e10 and 2147483648 are above its top of
    // 2147483647, the second by just one, and -3e9 is below its bottom.
    const std::pair<std::string, std::string> ids[] = {
        {"<mazes><level id='1e10'/></mazes>", "a level id \"1e10\" is not a whole number the game can hold"},
        {levelFile(
             R"(<maze id='-3e9' screenRow='1' screenCol='1' platform='0' type='demo'><tools/><data>[[1]]</data></maze>)",
             g),
         "maze -3e9: the id is not a whole number the game can hold"},
        {levelFile(
             R"(<maze id='2147483648' screenRow='1' screenCol='1' platform='0' type='demo'><tools/><data>[[1]]</data></maze>)",
             g),
         "maze 2147483648: the id is not a whole number"},
    };
    // Only the id error is looked for, since these short files break other rules as well, such as
    // a level without mazes.
    for (const auto& [file, error] : ids) EXPECT_TRUE(mentions(check(file), error)) << error;
}

// With the atlas: a path picture it lacks is drawn with its piece (a warning) unless the piece is
// missing too (the game could not draw the cell); a missing decoration is left out.
TEST(MazeCheck, MissingPathPicturesNeedTheirPieceAndMissingDecorationsAreLeftOut) {
    // Both the straight gap and the turn get the one missing picture, so its single warning has to
    // list two pieces, "gaph" and "gapnw".
    const std::string tile2 = withCell(withCell(kGoodFirst, "\"gaph\"", "\"tile2\""), "\"gapnw\"", "\"tile2\"");
    // The first plain cell becomes a decoration whose picture is missing too. It has no piece to
    // fall back on, but the path does not need it.
    const std::string tree = withCell(tile2, "[1,2,", R"([["block","statue"],2,)");
    // An atlas name is the sequence name followed by a four-digit frame, so "gaph0000" is frame 0
    // of "gaph".
    std::set<std::string> have = {"tile10000", "tileoriginTile0000", "gaph0000", "gapnw0000",
                                  "tiledestinationTile0000"};
    mazeCheckReport r = check(levelFile("", tree), have);
    for (const auto& e : r.errors) ADD_FAILURE() << e;
    EXPECT_TRUE(warns(r, "no texture sequence \"tile2\"; its cells are drawn as \"gaph\", \"gapnw\""));
    EXPECT_TRUE(warns(r, "no texture sequence \"statue\"; the decoration is left out"));
    // The turn now has neither its own picture nor its piece. The straight gap still has "gaph",
    // so the error names "gapnw" alone.
    have.erase("gapnw0000");
    r = check(levelFile("", tree), have);
    EXPECT_TRUE(mentions(r, "no texture sequence \"tile2\" nor the piece \"gapnw\""));
    std::ostringstream out;
    printReport(r, out);
    EXPECT_NE(out.str().find("warning: no texture sequence \"statue\""), std::string::npos) << out.str();
}

TEST(MazeCheck, PicturesMustExistAndActionOverlaysHaveTheFramesThatArePlayed) {
    const std::string kEatTools = "forward=\"1\" left=\"1\" eat=\"1\"";
    // The straight gap becomes an eat gap with a leaf pile on it, and the tools above gain eat,
    // without which the maze could not be solved.
    const std::string g = withCell(kGoodFirst, R"("gaph","","right","forward",false])",
                                   R"("gaph","leafpile","right","forward",false,false,false,false,"",1,false,true])");
    std::set<std::string> have = {"tile10000", "tileoriginTile0000", "gaph0000", "gapnw0000",
                                  "tiledestinationTile0000"};
    // Frames 0 to 7 give 8 of the 11 that the eating plays, so the sequence exists but is too
    // short.
    for (int i = 0; i < 8; ++i) have.insert("leafpile000" + std::to_string(i));
    mazeCheckReport r = check(levelFile("", g, kEatTools), have);
    EXPECT_TRUE(mentions(r, "\"leafpile\" has 8 frames, 11 are played")) << (r.errors.empty() ? "" : r.errors.front());
    // Adds frames 8 to 10 under the same four-digit names: 8 becomes leafpile0008 and 10 becomes
    // leafpile0010. A wrong number of zeros would leave the sequence short.
    for (int i = 8; i < 11; ++i) have.insert("leafpile00" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    r = check(levelFile("", g, kEatTools), have);
    for (const auto& e : r.errors) ADD_FAILURE() << e;
    // This cell asks for "gapnw" by name and its piece is "gapnw" as well, so there is nothing
    // else to draw it with and the gap in the atlas is an error.
    have.erase("gapnw0000");
    EXPECT_TRUE(mentions(check(levelFile("", g, kEatTools), have), "no texture sequence \"gapnw\""));
    // An eat gap without anything to eat.
    const std::string bare = withCell(kGoodFirst, R"("gaph","","right","forward",false])",
                                      R"("gaph","","right","forward",false,false,false,false,"",1,false,true])");
    // No textures are passed, because the missing overlay can be seen in the cell itself.
    EXPECT_TRUE(mentions(check(levelFile("", bare, kEatTools)), "has no overlay to eat or dig"));
}

// A one-row path heading right, in the source's cell words: S the start, = plain, ? a gap, ?e eat,
// ?c climb, ?d dig, ?* a show, E the target; under it a row of grass numbered `grass` (so that
// grids with the same path differ).
std::string rowMaze(int id, const std::string& type, const std::string& tools, const std::vector<std::string>& cells,
                    int grass = 1) {
    std::string path, under;
    for (const auto& c : cells) {
        // The second character picks the action and a blank stands for none, so a bare "?" becomes
        // a plain gap to be answered with forward.
        const char a = c.size() > 1 ? c[1] : ' ';
        std::string j;
        if (c == "S") j = R"(["path","tileoriginTile","","right","forward",true,true])";
        else if (c == "E") j = R"(["path","tiledestinationTile","","right","forward",true,false,true])";
        else if (c == "=") j = R"(["path","roadh","","right","forward",true])";
        else {
            // Eat, dig and climb gaps get something to act on. A show gap has the empty overlay,
            // like a plain gap.
            const std::string overlay = a == 'e' ? "leafpile" : a == 'd' ? "dirtmound" : a == 'c' ? "rock" : "";
            auto flag = [&](char f) { return std::string(a == f ? "true" : "false"); };
            // Fields 13 to 15 are eat, dig and climb and the 17th is the show; the two fixed false
            // values between are swim and headlights. For "?e" the flags therefore read false,
            // true, false, false, false, false.
            j = R"(["path","gaph",")" + overlay + R"(","right","forward",false,false,false,false,"",1,false,)" +
                flag('e') + "," + flag('d') + "," + flag('c') + ",false," + flag('*') + "]";
        }
        path += (path.empty() ? "" : ",") + j;
        // One grass cell for each path cell keeps both rows equally wide, as the check demands.
        under += (under.empty() ? "" : ",") + std::to_string(grass);
    }
    // The sizes are taken from the cells, so they agree with the grid. In the run of closing
    // brackets, the first two end the last row and the grid, and the next two belong to the end of
    // the CDATA section.
    return "<maze id='" + std::to_string(id) + "' screenRow='2' screenCol='" + std::to_string(cells.size()) +
           "' platform='0' type='" + type + "'><tools " + tools + "/><data><![CDATA[[[" + path + "],[" + under +
           "]]]]></data></maze>";
}

// A level whose first maze is `first` and whose two other mazes are plain forward rows of other
// lengths (layouts of their own).
std::string levelWith(const std::string& first, int level = 1) {
    // Ids are built from the level, so level 2 holds 202 and 203 and the caller uses 201 for its
    // own maze. Ids stay different when several levels share a file.
    const int base = level * 100;
    // The rule wants two demos and a general maze, and one demo is fixed here, so `first` must
    // bring the other.
    return "<level id='" + std::to_string(level) + "' numtoComplete='3' levelincompleted='2demo_1general'>" + first +
           rowMaze(base + 2, "demo", "forward=\"1\"", {"S", "?", "?", "?", "?", "=", "E"}) +
           rowMaze(base + 3, "general", "forward=\"1\"", {"S", "?", "=", "?", "?", "?", "?", "E"}) + "</level>";
}

TEST(MazeCheck, EveryMazeNeedsTheCommandItIntroducesAndShowsEveryAction) {
    // A level's first maze and the complaint it should draw. The tools give commands by name, and
    // a name that begins with "new" marks the command the maze introduces.
    struct teaching {
        const char* what;
        std::string tools;
        std::vector<std::string> cells;
        std::string reason; // "" when the maze teaches
    };
    // A show gap takes any show the tools offer. With dance and newsleep both there, the solution
    // uses specialdance and the new command is never needed; without dance, only specialsleep can
    // answer it. Eat, climb and dig need a cell between their gap and the target, so in S, ?, ?e,
    // E the gap at (2, 0) is refused. A show may stand right before the target. The dig case shows
    // that the rule holds for a command that is not new as well.
    const std::vector<teaching> cases = {
        {"an eat gap with a cell after it", "forward=\"1\" neweat=\"1\"", {"S", "?", "?e", "?", "E"}, ""},
        {"no eat gap for the new eat",
         "forward=\"1\" neweat=\"1\"",
         {"S", "?", "?", "E"},
         "introduces eat but is solved without it (forward, forward)"},
        {"the older show in the panel",
         "forward=\"1\" dance=\"1\" newsleep=\"1\"",
         {"S", "?*", "?", "E"},
         "introduces specialsleep but is solved without it (specialdance, forward)"},
        {"only the new show", "forward=\"1\" newsleep=\"1\"", {"S", "?*", "?", "E"}, ""},
        {"a show right before the target", "forward=\"1\" newsleep=\"1\"", {"S", "?", "?*", "E"}, ""},
        {"eat right before the target",
         "forward=\"1\" neweat=\"1\"",
         {"S", "?", "?e", "E"},
         "the eat gap (2, 0) is right before the target"},
        {"climb right before the target",
         "forward=\"1\" newclimb=\"1\"",
         {"S", "?c", "E"},
         "the climb gap (1, 0) is right before the target"},
        {"dig right before the target",
         "forward=\"1\" dig=\"1\"",
         {"S", "?", "=", "?d", "E"},
         "the dig gap (3, 0) is right before the target"},
    };
    for (const auto& c : cases) {
        const mazeCheckReport r = check("<mazes>" + levelWith(rowMaze(101, "demo", c.tools, c.cells)) + "</mazes>");
        // With no reason given, the whole file must pass, so the two other mazes of the level have
        // to be free of errors as well.
        if (c.reason.empty()) {
            for (const auto& e : r.errors) ADD_FAILURE() << c.what << ": " << e;
        } else {
            EXPECT_TRUE(mentions(r, c.reason))
                << c.what << ": wanted \"" << c.reason << "\", got " << (r.errors.empty() ? "none" : r.errors.front());
        }
    }
}

TEST(MazeCheck, AGapLayoutIsUsedTwiceAtMostAndNeverTwiceInALevel) {
    // Six cells with gaps in columns 1, 3 and 4. The layout is made of these places and the grid's
    // size, not of what stands on them.
    const std::vector<std::string> cells = {"S", "?", "=", "?", "?", "E"};
    // Each use gets another grass number, so the grids differ while the layout is the same, and
    // the rule is tested apart from the one against equal grids.
    auto first = [&](int level, int grass) { return rowMaze(level * 100 + 1, "demo", "forward=\"1\"", cells, grass); };
    // Twice in the file, in two levels: fine.
    mazeCheckReport r = check("<mazes>" + levelWith(first(1, 1), 1) + levelWith(first(2, 2), 2) + "</mazes>");
    // levelWith puts the same two rows into both levels, so errors of other kinds are passed over
    // and only those about a layout count.
    for (const auto& e : r.errors)
        if (e.find("layout") != std::string::npos) ADD_FAILURE() << e;
    // A third time.
    r = check("<mazes>" + levelWith(first(1, 1), 1) + levelWith(first(2, 2), 2) + levelWith(first(3, 3), 3) +
              "</mazes>");
    // The grid is 6 wide and 2 high with the grass row, and the message names the three uses in
    // file order.
    EXPECT_TRUE(mentions(r, "the gap layout 6x2 (1, 0) (3, 0) (4, 0) is used 3 times (twice at most): level 1 maze "
                            "101, level 2 maze 201, level 3 maze 301"));
    // Twice within a level, with other grass and another command on a gap.
    const std::string twin = rowMaze(104, "bonus", "forward=\"1\" eat=\"1\"", {"S", "?", "=", "?e", "?", "E"}, 4);
    // Both mazes are put in front of the two fixed ones. The twin differs in its grass, its type
    // and the eat on the gap in column 3, and is still the same layout.
    r = check("<mazes>" + levelWith(first(1, 1) + twin, 1) + "</mazes>");
    EXPECT_TRUE(mentions(r, "level 1 maze 104 has the gap layout of maze 101"));
}

// The game plays a downloaded copy that teaches badly as it plays any other: its check reports the
// curriculum's rules as warnings and refuses only what the game could not play.
TEST(MazeCheck, ADownloadedCopyIsNotRefusedForTheCurriculum) {
    // The eat gap right before the target breaks a teaching rule, yet the maze can be played:
    // forward, then eat.
    const std::string file =
        "<mazes>" + levelWith(rowMaze(101, "demo", "forward=\"1\" neweat=\"1\"", {"S", "?", "?e", "E"})) + "</mazes>";
    mazeCheckOptions o;
    o.requireAllLevels = false;
    o.teaching = false;
    const mazeCheckReport r = checkLevelsText(file, o);
    // The text after << is evaluated only when the expectation fails, so front() is not called on
    // an empty list when the check passes.
    EXPECT_TRUE(r.ok()) << r.errors.front();
    const bool warned = std::any_of(r.warnings.begin(), r.warnings.end(), [](const std::string& w) {
        return w.find("the eat gap (2, 0) is right before the target") != std::string::npos;
    });
    EXPECT_TRUE(warned);
    EXPECT_FALSE(check(file).ok()); // the author's check refuses it
}

TEST(MazeCheck, ThePackagedFileNeedsEveryLevel) {
    // The options stay as they are by default, and that default demands all levels.
    mazeCheckOptions o;
    const mazeCheckReport r = checkLevelsText(levelFile("", kGoodFirst), o);
    EXPECT_TRUE(mentions(r, "level 13 is missing"));
    // Level 1 is in the file. The space after the 1 keeps this fragment from matching the messages
    // for levels 10 and up.
    EXPECT_FALSE(mentions(r, "level 1 is missing"));
}

} // namespace
