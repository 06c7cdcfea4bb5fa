// The maze grid: layout in its area, the lookups, the drop target under a dragged rectangle, the
// off-grid cells, the display order and the statics.
#include <gtest/gtest.h>

#include "maze_fixture.h"

using namespace mazetest;

namespace {

// R rows of C cells; "g" marks a gap, "s" the start, "t" the target, "p" a plain path, "." ground.
std::string grid(const std::vector<std::string>& lines) {
    // Builds the JSON text the grid is parsed from, one array per string. The strings may differ
    // in length, which the lookup test uses for its short and long rows. For {"sg", "."} the
    // result has the shape [[start,gap],[3]].
    std::string out = "[";
    for (std::size_t r = 0; r < lines.size(); ++r) {
        out += r ? ",[" : "[";
        for (std::size_t c = 0; c < lines[r].size(); ++c) {
            if (c) out += ",";
            switch (lines[r][c]) {
            case 'g':
                out += pathCell("up", "forward", true);
                break;
            case 's':
                out += pathCell("up", "forward", false, "tileoriginTile", "false,false,false,false,false,false", true);
                break;
            case 't':
                out += pathCell("up", "forward", false, "tiledestinationTile", "false,false,false,false,false,false",
                                false, true);
                break;
            case 'p':
                out += pathCell("up", "forward", false);
                break;
            // Any other letter gives a bare number instead of an array. The build turns such a
            // cell into a ground block, so a misspelt letter here silently becomes ground.
            default:
                out += "3";
            }
        }
        out += "]";
    }
    return out + "]";
}

// A cell takes the smaller of width / columns and height / rows, and the spare length on the other
// axis is halved on both sides. In the first row 900 / 4 = 225 and 600 / 5 = 120, so cells are 120
// wide, the grid is 480 wide and x is (900 - 480) / 2 = 210. The second row shows that the area's
// own corner is added to the offset.
TEST(MazeGrid, CellsFitTheAreaAndTheGridIsCentred) {
    struct row {
        plat::Rect area;
        int R, C;
        double size, x, y;
    };
    const row rows[] = {{{0, 0, 900, 600}, 5, 4, 120, 210, 0},
                        {{50, 20, 600, 600}, 3, 3, 200, 50, 20},
                        {{0, 0, 1152, 800}, 5, 8, 144, 0, 40}};
    for (const auto& r : rows) {
        MazeWorld w;
        std::vector<std::string> lines(std::size_t(r.R), std::string(std::size_t(r.C), '.'));
        auto& g = w.build(grid(lines), r.R, r.C, r.area);
        EXPECT_DOUBLE_EQ(g.tileWidthHeight, r.size);
        // The scale is shared by all grids and measures a cell against 40 units, so a cell of 120
        // gives 3.
        EXPECT_DOUBLE_EQ(tilesMazeController::mazeScale, r.size / 40);
        EXPECT_DOUBLE_EQ(g.mazePosX, r.x);
        EXPECT_DOUBLE_EQ(g.mazePosY, r.y);
        EXPECT_DOUBLE_EQ(g.x(), r.x);
        EXPECT_DOUBLE_EQ(g.y(), r.y);
    }
}

TEST(MazeGrid, WholeNumberCellsBecomeGroundInTheGivenRows) {
    MazeWorld w;
    w.build("[[3,[\"block\",\"tree\"]],[1,2.5]]", 2, 2);
    // The build writes its replacement back into the rows, where these checks find it. Entry
    // [1][1] was 2.5, so a fraction turns into the tile1 block as well, while a cell that is
    // already an array keeps its picture.
    EXPECT_EQ(w.lastRows[0][0], json::parse(R"(["block","tile1"])"));
    EXPECT_EQ(w.lastRows[1][1], json::parse(R"(["block","tile1"])"));
    EXPECT_EQ(w.lastRows[0][1][1], "tree");
}

// A levels file naming pictures the atlas lacks still draws a playable maze: path cells take the
// piece their kind and exits call for, decorations are left out, and each name is traced once.
TEST(MazeGrid, PicturesTheAtlasLacksAreDrawnWithTheirPieceOrLeftOutAndTracedOnce) {
    MazeWorld w;
    w.addTexture("roadh0000", 160, 160);
    w.addTexture("gapnw0000", 160, 160);
    const std::string plain = pathCell("right", "forward", false, "lane"),
                      turn = pathCell("up", "turnrightup", true, "lane");
    auto& g = w.build("[[" + plain + "," + plain + "," + turn + R"(,["block","statue"]]])", 1, 4);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(g.getTileFromMaze(c, 0)->theTile->numFrames(), 1) << c;
    EXPECT_EQ(g.getTileFromMaze(3, 0)->theTile->numFrames(), 0);
    int lane = 0, statue = 0;
    for (const auto& line : w.rt.trace().recent()) {
        lane += line.find("\"lane\"") != std::string::npos;
        statue += line.find("\"statue\"") != std::string::npos && line.find("left out") != std::string::npos;
    }
    EXPECT_EQ(lane, 1);
    EXPECT_EQ(statue, 1);
    EXPECT_TRUE(w.rt.trace().contains("drawn as \"roadh\""));
}

// A coordinate first loses its fraction and only then is divided into cells, rounding down. So
// -0.5 becomes 0 and hits column 0, but -1 stays -1 and falls in column -1, outside the grid. At
// the far side 299.9 becomes 299, column 2, and 300 is already column 3.
TEST(MazeGrid, LookupsCutTowardZeroAndStopAtTheFirstRowsLength) {
    MazeWorld w;
    auto& g = w.build(grid({"sgt", "...", "..", "...."}), 4, 3, {0, 0, 300, 400}); // 100 px cells
    EXPECT_EQ(g.getTile(-0.5, 10), g.getTileFromMaze(0, 0));
    EXPECT_EQ(g.getTile(-1, 10), nullptr);
    EXPECT_EQ(g.getTile(299.9, 0), g.getTileFromMaze(2, 0));
    EXPECT_EQ(g.getTile(300, 0), nullptr);
    EXPECT_EQ(g.getTile(0, 400), nullptr);
    // The arguments are column, then row. Both limits count: the cell must exist in its own row,
    // and its column must lie within the first row's length, here 3, although the last row has
    // four cells.
    EXPECT_EQ(g.getTileFromMaze(2, 2), nullptr); // a short row
    EXPECT_EQ(g.getTileFromMaze(3, 3), nullptr); // beyond the first row's length
    EXPECT_NE(g.getTileFromMaze(2, 3), nullptr);
    tile* mid = g.getTileFromMaze(1, 0);
    // The direction "-1" means no move and returns the tile itself, whereas a step off the grid
    // returns null. A null tile is accepted and gives null, so calls can be chained.
    EXPECT_EQ(g.getNextTileinDirection(mid, "-1"), mid);
    EXPECT_EQ(g.getNextTileinDirection(mid, "up"), nullptr);
    EXPECT_EQ(g.getNextTileinDirection(mid, "down"), g.getTileFromMaze(1, 1));
    EXPECT_EQ(g.getNextTileinDirection(mid, "left"), g.getTileFromMaze(0, 0));
    EXPECT_EQ(g.getNextTileinDirection(nullptr, "up"), nullptr);
    // The pair is row first, then column, the reverse of getTileFromMaze, and it is not limited to
    // the grid: 250 gives row 2 and -1 gives column -1.
    EXPECT_EQ(g.getTilePosition(-1, 250), (std::pair<int, int>{2, -1}));
    ASSERT_TRUE(g.startPosition);
    EXPECT_EQ(g.startPosition->x, 0);
    EXPECT_EQ(g.startPosition->y, 0);
}

TEST(MazeGrid, TheDropTargetIsTheLargestOverlapAndRefusesTheWinnerWhenItTakesNoCommand) {
    MazeWorld w;
    // The gaps are (1, 0), (2, 0), (0, 1) and (1, 1). The winner by area is chosen among all cells
    // first and only then asked whether it takes a command, so a refused winner never passes the
    // drop on to a neighbour.
    auto& g = w.build(grid({"sgg", "ggt"}), 2, 3, {0, 0, 300, 200}); // 100 px cells at (0, 0)
    // Equal overlaps: the upper one, and in a row the left one.
    EXPECT_EQ(g.getTileOverRect({150, 50, 100, 100}), g.getTileFromMaze(1, 0));
    // Cells (1, 1) and (2, 1) each get 50 x 50 here. The left one wins the tie; had the target
    // won, the result would be null.
    EXPECT_EQ(g.getTileOverRect({150, 120, 100, 50}), g.getTileFromMaze(1, 1));
    // The larger share wins.
    EXPECT_EQ(g.getTileOverRect({160, 20, 100, 70}), g.getTileFromMaze(2, 0));
    // The start tile overlaps most: nothing, though a gap overlaps too.
    EXPECT_EQ(g.getTileOverRect({20, 20, 100, 100}), nullptr);
    // The target likewise.
    EXPECT_EQ(g.getTileOverRect({230, 130, 100, 100}), nullptr);
    // Under one square pixel: nothing.
    EXPECT_EQ(g.getTileOverRect({199.5, 199.5, 10, 10}), nullptr);
    EXPECT_EQ(g.getTileOverRect({-500, -500, 10, 10}), nullptr);
    // A locked gap is refused.
    g.getTileFromMaze(1, 0)->b_disableTile = true;
    // This rectangle lies wholly inside (1, 0), so the lock alone causes the refusal.
    EXPECT_EQ(g.getTileOverRect({120, 20, 60, 60}), nullptr);
}

TEST(MazeGrid, ImaginaryCellsSnapToTheGridAndMatchWithinAPixel) {
    MazeWorld w;
    auto& g = w.build(grid({"s.", ".t"}), 2, 2, {0, 0, 80, 80}); // 40 px cells
    // Snapping rounds down, not toward zero: -10 / 40 gives column -1 and left -40, and 130 / 40
    // gives row 3 and top 120. The second point falls in the same cell, so the list still holds
    // one entry.
    const imaginaryTile a = g.addImaginaryTile(-10, 130, "down");
    const imaginaryTile b = g.addImaginaryTile(-25, 150, "down");
    EXPECT_EQ(a.left, -40);
    EXPECT_EQ(a.top, 120);
    EXPECT_EQ(a.size, 40);
    EXPECT_EQ(a.label, "down");
    EXPECT_EQ(b.left, a.left);
    EXPECT_EQ(g.lstImaginaryTiles().size(), 1u);
    EXPECT_TRUE(g.getImaginaryTile(-39.5, 121, true));
    EXPECT_FALSE(g.getImaginaryTile(-41, 121)); // snaps to -80
    EXPECT_TRUE(g.getImaginaryTile(-1, 159));
}

TEST(MazeGrid, PathsDrawOverBlocksPondPathsBelowFrontPathsOnTopAndTunnelsOverTheCaterpillar) {
    MazeWorld w;
    const std::string pondPath =
        pathCell("up", "forward", false, "tile2", "false,false,false,false,false,false", false, false, "pondwater");
    // The ninth entry, true here, puts the path in front. The tunnel cell below leaves it false
    // and names its picture in the entry after the six flags.
    const std::string front = R"(["path","tile2","","up","forward",true,false,false,true,"",1])";
    const std::string tunnel =
        R"(["path","tile2","","up","forward",true,false,false,false,"",1,false,false,false,false,false,false,"tunnelMouth"])";
    auto& g =
        w.build("[[" + front + "," + pathCell("up", "forward", false) + ",3," + pondPath + "," + tunnel + "]]", 1, 5);
    // The caterpillar must be a child of the grid before displayOverCaterpillar runs, since the
    // order is compared among children of one parent.
    auto cat = std::make_shared<caterPillarController>(w, 1, g, std::vector<std::string>{});
    g.addCaterPillar(cat);
    g.displayOverCaterpillar();
    auto indexOf = [&](int c) { return g.getChildIndex(g.getTileFromMaze(c, 0)->theContainer.get()); };
    EXPECT_LT(indexOf(2), indexOf(3)); // the block under the pond path
    EXPECT_LT(indexOf(3), indexOf(1)); // the pond path under the other paths
    EXPECT_GT(indexOf(0), indexOf(4)); // the path in front above the later paths
    const int catAt = g.getChildIndex(cat.get());
    // The tunnel cell's own container also stays below the caterpillar; only its separate tunnel
    // picture is lifted above.
    for (int c = 0; c < 5; ++c) EXPECT_LT(indexOf(c), catAt);
    ASSERT_TRUE(tilesMazeController::tileTunnel);
    ASSERT_EQ(tilesMazeController::tileTunnel->size(), 1u);
    EXPECT_GT(g.getChildIndex(tilesMazeController::tileTunnel->front().get()), catAt);
    cat->destroy();
}

TEST(MazeGrid, DestroyClearsTheTunnelsAndKeepsTheScale) {
    MazeWorld w;
    w.build(grid({"st"}), 1, 2, {0, 0, 200, 100});
    // The shared tunnel list is set by any build, even for a maze without a tunnel.
    EXPECT_TRUE(tilesMazeController::tileTunnel);
    w.grid->destroy();
    EXPECT_FALSE(tilesMazeController::tileTunnel);
    EXPECT_DOUBLE_EQ(tilesMazeController::mazeScale, 2.5);
    EXPECT_EQ(w.grid->numChildren(), 0);
}

TEST(MazeGrid, AnOldGridsTeardownLeavesTheNewGridsTunnels) {
    MazeWorld w;
    auto old = std::make_shared<tilesMazeController>(plat::Rect{0, 0, 100, 100}, &w);
    json rows = json::parse(grid({"st"}));
    // The old grid has to be built first, so that the second build replaces the shared list. The
    // old grid's destroy must then recognise that the list is no longer its own and leave it.
    old->buildMaze(rows, 1, 2);
    w.build(grid({"st"}), 1, 2);
    const auto current = tilesMazeController::tileTunnel;
    old->destroy();
    EXPECT_EQ(tilesMazeController::tileTunnel, current);
}

} // namespace
