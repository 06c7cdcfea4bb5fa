// The path: the head's speed per frame step, the tween list's lookup and pruning, the curve, and
// which flags a piece takes from the cells.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/caterpillar/caterPillarSpeed.h"
#include "app/caterpillar/tilesTweenList.h"
#include "caterpillar_fixture.h"

using namespace cattest;

namespace {

// The adjustment the maze game hands over for a frame time (NaN: a frame without a length).
double adjustmentFor(double frameTime) {
    return (frameTime > 0.05 || std::isnan(frameTime)) ? 1.0 / 30 : frameTime - 1.0 / 60;
}

TEST(CaterpillarSpeed, TheHeadGainsItsStepFromTheFrameTimeAtMost50ms) {
    struct row {
        double frameTime, setting, step;
    };
    const row rows[] = {{1.0 / 60, 3, 0.019},
                        {0.04, 3, 0.0456},
                        {0.2, 3, 0.057},
                        {std::numeric_limits<double>::quiet_NaN(), 3, 0.057},
                        {1.0 / 60, 20, 0.12666667}};
    for (const auto& r : rows) {
        caterPillarSpeed s(r.setting);
        s.updateSpeed(adjustmentFor(r.frameTime));
        EXPECT_NEAR(s.iturnSpeed, r.step, 1e-6) << r.frameTime;
    }
}

// A list of n pieces (nothing in them matters to the lookup).
tilesTweenList listOf(CaterpillarWorld& w, int n) {
    tilesTweenList l;
    for (int i = 0; i < n; ++i) l.addTweenTile(std::make_shared<caterpillarTurn>(*w.cat, w.cat->thecaterPillarSpeed));
    return l;
}

// A caterpillar whose pieces the lists are made of.
class CaterpillarTweenList : public ::testing::Test {
protected:
    void SetUp() override {
        w.addCaterpillarTextures();
        w.buildMaze({"S>P>T>"});
        w.makeCaterpillar(1);
    }
    CaterpillarWorld w;
};

TEST_F(CaterpillarTweenList, EachPartFindsItsPieceFromItsDistanceBehindTheHead) {
    struct row {
        double distance;
        int fromLast; // 0: the last piece
        double progress;
    };
    const row rows[] = {{0, 0, 0.33}, {0.475, 0, 0.125}, {0.6, 0, 0}, {0.85, 1, 0.75}, {1.6, 1, 0}, {2.35, 2, 0.25}};
    for (const auto& r : rows) {
        tilesTweenList l = listOf(w, 5);
        auto [piece, progress] = l.getTweenTileAndTime(0.6, 0.33, r.distance, false);
        EXPECT_EQ(piece, l.lstTweenTiles[std::size_t(4 - r.fromLast)]) << r.distance;
        EXPECT_NEAR(progress, r.progress, 1e-9) << r.distance;
    }
    // Past the oldest piece: the oldest, from its start (never out of the list).
    tilesTweenList l = listOf(w, 2);
    auto [piece, progress] = l.getTweenTileAndTime(0.2, 0, 5, false);
    EXPECT_EQ(piece, l.lstTweenTiles.front());
    EXPECT_EQ(progress, 0);
}

TEST_F(CaterpillarTweenList, TheTailDropsThePiecesMoreThanOneBehindItsOwn) {
    struct row {
        double distance;
        std::size_t left;
    };
    // Head at 0.6 on the last of 6 pieces: the tail's piece at index 6-1-k.
    const row rows[] = {{2.0, 4}, {3.0, 5}, {4.2, 6}, {0.3, 6}};
    for (const auto& r : rows) {
        tilesTweenList l = listOf(w, 6);
        auto found = l.getTweenTileAndTime(0.6, 0, r.distance, true).first;
        EXPECT_EQ(l.lstTweenTiles.size(), r.left) << r.distance;
        if (r.left < 6) {
            EXPECT_EQ(l.lstTweenTiles[1], found) << "the tail's piece is next to the oldest kept";
        }
    }
    // After a long walk the list stays a few pieces long.
    w.buildMaze({"S>P>P>P>P>P>P>P>P>T>"});
    w.makeCaterpillar(8);
    w.walkInAndGo();
    w.frames(400);
    EXPECT_LE(w.cat->lstTileTweens.lstTweenTiles.size(), 7u);
}

TEST(CaterpillarPiece, TheCurveRunsThroughTheCellCentreAndOnPastItsExit) {
    const plat::Point a{0, 20}, c{20, 20}, straightEnd{40, 20}, turnEnd{20, 40};
    const plat::Point mid = caterpillarTurn::curve(a, c, straightEnd, 0.5);
    EXPECT_NEAR(mid.x, 20, 1e-9);
    EXPECT_NEAR(mid.y, 20, 1e-9);
    const plat::Point turn = caterpillarTurn::curve(a, c, turnEnd, 0.5);
    EXPECT_NEAR(turn.x, 0.25 * 0 + 0.5 * 20 + 0.25 * 20, 1e-9);
    EXPECT_NEAR(turn.y, 0.25 * 20 + 0.5 * 20 + 0.25 * 40, 1e-9);
    const plat::Point past = caterpillarTurn::curve(a, c, straightEnd, 1.25);
    EXPECT_NEAR(past.x, 50, 1e-9);
    EXPECT_NEAR(past.y, 20, 1e-9);
}

// The flags of a piece as one text: s swim, e eat, d dig, c climb, h headlights, x special, "-" none.
std::string flagsOf(const caterpillarTurn& p) {
    std::string f;
    if (p.b_swim) f += "s";
    if (p.b_eat) f += "e";
    if (p.b_dig) f += "d";
    if (p.b_climb) f += "c";
    if (p.b_Headlights) f += "h";
    if (p.b_special) f += "x";
    return f.empty() ? "-" : f;
}

TEST(CaterpillarPiece, SwimAndEatActOnTheCellsAfterTheirTileEatingOverFilledCells) {
    struct row {
        const char* name;
        std::string maze;
        int stopAtCell; // the head's cell when the flags are read
        std::vector<std::string> flags; // of the pieces laid for cells 1 to stopAtCell
    };
    // The pieces are laid as the head enters cells 1, 2, ... (laid pieces only, in order).
    const row rows[] = {
        {"eat tile then two filled cells and a gap: eats on the two filled",
         "S>G>P>P>G>P>T>|-e-----",
         5,
         {"-", "e", "e", "-", "-"}},
        {"swim tile then a filled cell and a gap: swims on the filled and ends on the gap",
         "S>G>P>G>P>T>|-w----",
         4,
         {"-", "s", "s", "-"}},
        {"dig on the dig tile itself", "S>G>P>T>|-d--", 2, {"d", "-"}},
        {"climb on its own tile", "S>G>P>T>|-c--", 2, {"c", "-"}},
        {"headlights on their own tile", "S>G>P>T>|-h--", 2, {"h", "-"}},
        {"a show on its own tile", "S>G>P>T>|-x--", 2, {"x", "-"}},
        {"a climb tile right after a climb tile climbs down and up again", "S>G>G>P>T>|-cc--", 2, {"c", "c"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        CaterpillarWorld w;
        w.addCaterpillarTextures();
        w.buildMaze({r.maze});
        for (tile* t : w.grid->tiles())
            if (!t->getfilledin())
                t->setDragItemOnTile(&w.item(t->thetileInfo->b_Special ? "specialdance" : "forward"));
        w.makeCaterpillar(0);
        w.walkInAndGo();
        // The flags of each piece as the head lays it (the tail drops old pieces). Actions do not
        // halt the head here: every piece's speed is put back each step.
        std::vector<std::string> laid;
        const caterpillarTurn* newest = w.cat->lstTileTweens.last();
        const bool reached = w.until([&] {
            if (w.cat->lstTileTweens.last() != newest) {
                newest = w.cat->lstTileTweens.last();
                laid.push_back(flagsOf(*newest));
            }
            for (auto& p : w.cat->lstTileTweens.lstTweenTiles) p->varyspeed = 1;
            w.cat->b_render = w.cat->b_start = true;
            caterpillarTurn::b_stopped = false;
            return w.head().tilePosition && w.head().tilePosition->getCellXPos() == r.stopAtCell;
        });
        ASSERT_TRUE(reached) << "the head stands in cell "
                             << (w.head().tilePosition ? w.head().tilePosition->getCellXPos() : -1) << " as "
                             << w.head().s_AnimationType << ", asked " << w.asked.size();
        EXPECT_EQ(laid, r.flags);
    }
}

TEST(CaterpillarPiece, AfterTheTargetOnlyDigIsTakenAndTheEatingMarkStays) {
    CaterpillarWorld w;
    w.addCaterpillarTextures();
    w.buildMaze({"S>P>G>P>G>T>|--e-d-"});
    w.makeCaterpillar(0, false);
    caterPillarSegment& head = w.head();
    head.tilePosition = w.tileAt(2, 0); // leaving the eat tile
    head.b_iseating = true;
    w.b_levelEnded = true;
    head.setDirection("right", "right", w.tileAt(3, 0), 0, 0);
    const auto& p = w.cat->lstTileTweens.lstTweenTiles.back();
    EXPECT_FALSE(p->b_eat);
    EXPECT_TRUE(head.b_iseating);
    head.setDirection("right", "right", w.tileAt(4, 0), 0, 0);
    EXPECT_TRUE(w.cat->lstTileTweens.lstTweenTiles.back()->b_dig);
}

TEST(CaterpillarPiece, AnActionSoundPlaysOnceUntilItsMemoryIsCleared) {
    CaterpillarWorld w;
    w.withAudio({"SFX_Eat", "SFX_Dig_In"});
    w.addCaterpillarTextures();
    w.buildMaze({"S>P>T>"});
    w.makeCaterpillar(0);
    caterpillarTurn& piece = *w.cat->lstTileTweens.lstTweenTiles.back();
    piece.playSfx(w.head(), "SFX_Eat");
    piece.playSfx(w.head(), "SFX_Eat");
    const auto once = w.played();
    EXPECT_EQ(std::count(once.begin(), once.end(), "SFX_Eat"), 1);
    w.head().sfxSound.clear();
    piece.playSfx(w.head(), "SFX_Eat");
    const auto played = w.played();
    EXPECT_EQ(std::count(played.begin(), played.end(), "SFX_Eat"), 2);
}

} // namespace
