// The controller: its parts, the first path, the walk-in, the decisions at the gaps and the
// target, the walk-off, a new try, the walk's stagger, the tap button and the talking, destroy.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

#include "caterpillar_fixture.h"
#include "platform/stage2d/Touch.h"

using namespace cattest;

namespace {

constexpr double pi = std::numbers::pi;

// The stored setting is bounded before the speed is worked out as a fifth of it: 3 gives 0.6, and
// 25 is cut to 20 and gives 4. A negative value becomes 1, while 0 is kept as 0.
TEST(CaterpillarController, TheSpeedSettingIsHeldTo0To20) {
    CaterpillarWorld w;
    w.buildMaze({"S>T>"});
    // Built directly and not through the world, so the test must destroy it itself. It is declared
    // after the world because it refers to the world's grid and has to go first.
    caterPillarController c(w, 1, *w.grid, {});
    for (auto [given, kept] : {std::pair{3, 3}, {25, 20}, {20, 20}, {-4, 1}, {0, 0}}) {
        c.setSpeed(given);
        EXPECT_EQ(c.iSpeed, kept) << given;
        EXPECT_DOUBLE_EQ(c.thecaterPillarSpeed->icaterPillarSpeed, kept / 5.0);
    }
    c.destroy();
}

TEST(CaterpillarController, TheBodyLengthGivesTheParts) {
    struct row {
        int bodyLength;
        std::vector<std::string> clips;
    };
    // The number of parts is the bounded length plus head and tail: 12 becomes 8 and gives 10
    // parts, -3 becomes 0 and gives 2. There are five middle pictures, so the sixth middle part
    // starts again with the first.
    const row rows[] = {
        {0, {"caterpillarHead", "caterpillartail"}},
        {3,
         {"caterpillarHead", "caterpillarbodyseg1", "caterpillarbodyseg2", "caterpillarbodyseg3", "caterpillartail"}},
        {7,
         {"caterpillarHead", "caterpillarbodyseg1", "caterpillarbodyseg2", "caterpillarbodyseg3", "caterpillarbodyseg4",
          "caterpillarbodyseg5", "caterpillarbodyseg1", "caterpillarbodyseg2", "caterpillartail"}},
        // From a downloaded levels file anything can come: the length is held to 0..8.
        {12,
         {"caterpillarHead", "caterpillarbodyseg1", "caterpillarbodyseg2", "caterpillarbodyseg3", "caterpillarbodyseg4",
          "caterpillarbodyseg5", "caterpillarbodyseg1", "caterpillarbodyseg2", "caterpillarbodyseg3",
          "caterpillartail"}},
        {-3, {"caterpillarHead", "caterpillartail"}},
    };
    for (const auto& r : rows) {
        CaterpillarWorld w;
        w.addCaterpillarTextures();
        w.buildMaze({"S>P>T>"});
        w.makeCaterpillar(r.bodyLength);
        std::vector<std::string> clips;
        for (auto& p : w.cat->lstSegments) clips.push_back(p->theSegmentMCID);
        EXPECT_EQ(clips, r.clips) << r.bodyLength;
        EXPECT_EQ(w.cat->numOfSegments, int(r.clips.size()));
        EXPECT_TRUE(w.tail().b_lastSegment);
        // Every part's clip has the frame map's 812 frames; the head is drawn on top.
        EXPECT_EQ(w.head().theSegmentMC->numFrames(), 812);
        // Children with a higher index are drawn later, so the head must sit above the tail
        // although it comes first in lstSegments.
        EXPECT_GT(w.cat->getChildIndex(w.head().theSegmentMC.get()), w.cat->getChildIndex(w.tail().theSegmentMC.get()));
    }
}

TEST(CaterpillarController, TheFirstPathCoversTheWholeBody) {
    struct row {
        int bodyLength;
        bool intro;
        std::size_t pieces;
    };
    // The walk-in costs one more piece whatever the length, 3 to 4 and 6 to 7, as the head then
    // begins one cell further back.
    const row rows[] = {{1, false, 3}, {1, true, 4}, {8, false, 6}, {8, true, 7}};
    for (const auto& r : rows) {
        CaterpillarWorld w;
        w.addCaterpillarTextures();
        w.buildMaze({". . . . . . . . ", "P>P>P>P>S>P>P>T>"});
        w.makeCaterpillar(r.bodyLength, r.intro);
        EXPECT_EQ(w.cat->lstTileTweens.lstTweenTiles.size(), r.pieces)
            << r.bodyLength << (r.intro ? " with" : " without") << " walk-in";
    }
    // The parts stand 0.475 and then 0.375 more tiles apart along the path.
    CaterpillarWorld w;
    w.addCaterpillarTextures();
    w.buildMaze({"P>P>P>P>S>P>P>T>"});
    w.makeCaterpillar(8);
    // The gap behind the head is wider than the others. With eight middle parts the tail has index
    // 9 and stands 0.475 + 0.375 x 8 = 3.475 tiles behind the head, and the first path must reach
    // back that far.
    for (std::size_t i = 1; i < w.cat->lstSegments.size(); ++i)
        EXPECT_NEAR(w.part(i).timeDistance, 0.475 + 0.375 * double(i - 1), 1e-9) << i;
}

TEST(CaterpillarController, TheWalkInEndsOnceOnTheStartTileAtProgress049) {
    CaterpillarWorld w;
    w.addCaterpillarTextures();
    w.buildMaze({"P>S>P>T>"});
    w.makeCaterpillar(3);
    // The head stands in the cell behind the start tile, at 0.52 on that cell's piece.
    EXPECT_EQ(w.cat->icurrentCellX, 0);
    EXPECT_NEAR(w.head().currentTime, 0.52, 1e-9);
    const double tile = w.grid->tileWidthHeight;
    EXPECT_NEAR(w.mazePoint(w.head()).x, 0.52 * tile, 1e-6);
    w.start();
    int steps = 0;
    std::vector<double> before;
    while (w.intros == 0 && steps < 200) {
        before.clear();
        for (auto& p : w.cat->lstSegments) before.push_back(p->theSegmentMC->x());
        w.frames(1);
        ++steps;
    }
    EXPECT_EQ(w.intros, 1);
    EXPECT_NEAR(steps, 52, 2) << "about 0.85 s at 60 frames a second";
    EXPECT_GE(w.head().currentTime, 0.49);
    EXPECT_EQ(w.head().tilePosition, w.tileAt(1, 0));
    // The step that ended the walk-in moved no part.
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(w.part(i).theSegmentMC->x(), before[i]);
    EXPECT_TRUE(w.asked.empty()) << "no decision before the start tile";
    w.frames(30);
    EXPECT_EQ(w.intros, 1);
}

// A start on the grid's edge heading away from it: the trail behind it turns onto the grid to the
// side with more room (off the path), so every part waits on the grid, on the walk-in and after a
// new try; the head comes into the start tile from that side and leaves it along the start's
// heading. With no room at either side the trail runs off the grid in a straight line.
TEST(CaterpillarController, AtRestEveryPartLiesOnTheGridWhereverTheStartTileIs) {
    struct row {
        const char* name;
        std::vector<std::string> maze;
        bool onGrid;
    };
    const row rows[] = {
        {"bottom row, heading up", {". . . . . ", ". . T^. . ", ". . P^. . ", ". . S^. . "}, true},
        {"left column, heading right", {". . . . ", "S>P>P>T>", ". . . . "}, true},
        {"top row, heading down, room on the right only", {"Sv. . . ", "Pv. . . ", "Pv. . . ", "Tv. . . "}, true},
        {"a single column", {"T^", "P^", "S^"}, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        CaterpillarWorld w;
        w.addCaterpillarTextures();
        w.buildMaze(r.maze);
        w.makeCaterpillar(3);
        auto allOnGrid = [&] {
            for (const auto& part : w.cat->lstSegments) {
                const plat::Point p = w.mazePoint(*part);
                if (!w.grid->getTile(p.x, p.y)) return false;
            }
            return true;
        };
        w.walkInAndGo();
        EXPECT_TRUE(w.asked.empty());
        EXPECT_EQ(allOnGrid(), r.onGrid) << "at the end of the walk-in";
        EXPECT_EQ(w.head().tilePosition, w.tileAt(int(w.grid->startPosition->x), int(w.grid->startPosition->y)));
        ASSERT_TRUE(w.until([&] { return w.targets > 0; }));
        // A new try lays the same trail.
        w.cat->reset();
        EXPECT_EQ(allOnGrid(), r.onGrid) << "after a new try";
    }
}

TEST(CaterpillarController, TheDecisionsAreAskedOnceAtEachGapAndAtTheTarget) {
    CaterpillarWorld w;
    w.addCaterpillarTextures();
    // Gaps turning down, right and down again, a filled cell between, then the target.
    w.buildMaze({"S>P>Gv. . . ", ". . G>P>Gv. ", ". . . . Pv. ", ". . . . T>. "});
    std::vector<std::string> previous;
    // Stands in for the level's decision at a gap. No value means straight on, so an exit equal to
    // the present heading gives none. The target is tested first because it has an exit of its
    // own, to the right, which would otherwise turn the head there.
    w.decide = [&](tile* t, const std::string& prev) -> std::optional<std::string> {
        previous.push_back(prev);
        if (t->getIsDestination()) {
            w.cat->stopCaterpillar();
            w.b_levelEnded = true;
            return std::nullopt;
        }
        const std::string exit = t->getDirection();
        return exit != w.cat->getCurrentDirection() ? std::optional<std::string>(exit) : std::nullopt;
    };
    w.makeCaterpillar(4);
    w.walkInAndGo();
    ASSERT_TRUE(w.until([&] { return w.b_levelEnded; }));
    EXPECT_EQ(w.asked, (std::vector<std::pair<int, int>>{{2, 0}, {2, 1}, {4, 1}, {4, 3}}));
    // The second argument is the heading on entering the cell, before any turn: the first gap is
    // entered going right and sends the head down, so the second one gets "down".
    EXPECT_EQ(previous, (std::vector<std::string>{"right", "down", "right", "down"}));
    // At the target the head lays the target's piece straight on in its heading (down, whatever
    // the target's own exit), and talks.
    EXPECT_EQ(w.head().tilePosition, w.tileAt(4, 3));
    EXPECT_EQ(w.cat->getCurrentDirection(), "down");
    const caterpillarTurn& last = *w.cat->lstTileTweens.last();
    // A straight piece downwards keeps its x from p0 to p2 while y grows, as y points down the
    // screen.
    EXPECT_NEAR(last.p2.x, last.p0.x, 1e-9);
    EXPECT_GT(last.p2.y, last.p0.y);
    EXPECT_EQ(w.head().s_AnimationType, "talk");
}

// Where the display tree draws each part's round (its middle from the placement table, through
// its clip's transform), in stage pixels, and how far that lies from the middle line of the path
// (the pieces laid so far, their curves sampled finely and run on a little past their ends).
struct Placement {
    double offPath; // in tiles
    bool upright; // the picture is not turned, nor upside down
};
Placement placementOf(CaterpillarWorld& w, const caterPillarSegment& part) {
    const auto& clip = *part.theSegmentMC;
    const auto info = segmentKindOf(part.kind());
    const auto& first = *clip.frames().front();
    const double unitsPerPoint = part.scalevalueSegment; // the clip's base scale
    const plat::Point local{info.pivotX * first.frameWidth() + info.middleX / unitsPerPoint,
                            info.pivotY * first.frameHeight() + info.middleY / unitsPerPoint};
    const plat::Point at = clip.localToGlobal(local);
    const double s = tilesMazeController::mazeScale;
    const plat::Point o = w.cat->localToGlobal({0, 0}), x1 = w.cat->localToGlobal({1 / s, 0});
    const double pixelsPerMazePixel = std::hypot(x1.x - o.x, x1.y - o.y);
    double best = 1e9;
    for (const auto& piece : w.cat->lstTileTweens.lstTweenTiles) {
        const caterpillarTurn& c = *piece;
        for (int k = 0; k <= 250; ++k) { // a piece runs on past its end until the next is laid
            const double t = k / 200.0;
            const double mx = (1 - t) * (1 - t) * c.p0.x + 2 * (1 - t) * t * c.p1.x + t * t * c.p2.x;
            const double my = (1 - t) * (1 - t) * c.p0.y + 2 * (1 - t) * t * c.p1.y + t * t * c.p2.y;
            const plat::Point q = w.cat->localToGlobal({mx / s, my / s});
            best = std::min(best, std::hypot(q.x - at.x, q.y - at.y));
        }
    }
    const plat::Affine m = clip.getTransformationMatrix(nullptr);
    return {best / pixelsPerMazePixel / w.grid->tileWidthHeight,
            std::abs(m.b) < 1e-9 && std::abs(m.c) < 1e-9 && m.d > 0};
}

// A route that heads right, down, left and up: on every frame of the walk every part's round
// lies within a tenth of a tile of the path's middle line, and the head's face is upright (only
// mirrored, walking left, so it glances ahead), whichever way it walks.
TEST(CaterpillarController, AtEveryHeadingThePartsRunOnThePathsMiddleAndTheFaceIsUpright) {
    CaterpillarWorld w;
    w.addCaterpillarTextures();
    w.buildMaze({". . . . . . ", ". T^. . . . ", ". P^S>P>Gv. ", ". P^. . Pv. ", ". G^P<P<G<. ", ". . . . . . "});
    w.makeCaterpillar(4);
    w.walkInAndGo();
    std::map<std::string, double> worst; // heading of the head -> the farthest a round came off the path
    int tilted = 0, leftNotMirrored = 0;
    ASSERT_TRUE(w.until([&] {
        const std::string heading = w.cat->getCurrentDirection();
        for (const auto& part : w.cat->lstSegments) {
            const Placement p = placementOf(w, *part);
            worst[heading] = std::max(worst[heading], p.offPath);
            if (part.get() == &w.head()) {
                tilted += !p.upright && w.head().theSegmentMC->scaleX() > 0;
                if (heading == "left" && std::cos(w.head().wayRotation()) < -0.9)
                    leftNotMirrored += w.head().theSegmentMC->scaleX() > 0;
            }
        }
        return w.b_levelEnded;
    }));
    for (const char* h : {"right", "down", "left", "up"}) {
        ASSERT_TRUE(worst.count(h)) << "the route should lead " << h;
        EXPECT_LE(worst[h], 0.1) << "heading " << h;
    }
    EXPECT_EQ(tilted, 0) << "frames with the face turned";
    EXPECT_EQ(leftNotMirrored, 0) << "frames walking left with the face glancing back";
}

// The headlights follow the head's way, though its picture stays upright.
TEST(CaterpillarController, TheHeadKeepsItsWayWhileItsPictureStaysUpright) {
    CaterpillarWorld w;
    w.addCaterpillarTextures();
    w.buildMaze({". S>P>Gv", ". . . Pv", ". . . T "});
    w.makeCaterpillar(2);
    w.walkInAndGo();
    ASSERT_TRUE(w.until([&] { return w.head().tilePosition == w.tileAt(3, 1) && w.head().currentTime > 0.5; }));
    EXPECT_NEAR(w.head().wayRotation(), pi / 2, 0.05);
    EXPECT_DOUBLE_EQ(w.head().theSegmentMC->rotation(), 0);
    EXPECT_NEAR(w.part(1).theSegmentMC->rotation(), w.part(1).wayRotation(), 1e-12);
}

TEST(CaterpillarController, AStopAtAGapMovesNoPartInThatStep) {
    CaterpillarWorld w;
    w.addCaterpillarTextures();
    w.buildMaze({"S>P>G>P>T>"});
    w.wrongAt = {{2, 0}};
    w.makeCaterpillar(3);
    w.walkInAndGo();
    std::vector<double> before;
    ASSERT_TRUE(w.until([&] {
        // Returning before the positions are taken keeps those of the step before the stop. The
        // comparison below is exact, so a part that moved even slightly in the failing step is
        // noticed.
        if (w.failures) return true;
        before.clear();
        for (auto& p : w.cat->lstSegments) before.push_back(p->theSegmentMC->x());
        return false;
    }));
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(w.part(i).theSegmentMC->x(), before[i]) << i;
    EXPECT_FALSE(w.cat->b_render);
    EXPECT_EQ(w.cat->thetile, w.tileAt(2, 0));
    w.frames(60);
    EXPECT_EQ(w.failures, 1);
}

TEST(CaterpillarController, AfterTheTargetItWalksOffAndHandsBackOnceWhenTheTailIsThrough) {
    CaterpillarWorld w;
    w.addCaterpillarTextures();
    w.buildMaze({"S>P>G>T>"});
    w.makeCaterpillar(4);
    w.walkInAndGo();
    ASSERT_TRUE(w.until([&] { return w.targets > 0; }));
    w.cat->continueOnFromDestination();
    ASSERT_TRUE(w.until([&] { return w.resets > 0; }));
    EXPECT_EQ(w.resets, 1);
    EXPECT_GE(w.tail().currentTime, 0.9);
    EXPECT_EQ(w.grid->getTile(w.mazePoint(w.tail()).x, w.mazePoint(w.tail()).y), w.tileAt(3, 0));
    // Beyond the grid each off-grid cell was made once.
    std::set<std::pair<double, double>> cells;
    // insert reports false for a position already in the set, so a cell created twice would fail
    // here.
    for (const auto& c : w.grid->lstImaginaryTiles()) EXPECT_TRUE(cells.insert({c.left, c.top}).second) << c.left;
    // The row has columns 0 to 3. With the tail at 3.9 and the head 1.975 tiles ahead, the head is
    // at about 5.9, so the off-grid cell of column 5 must exist.
    EXPECT_TRUE(w.grid->getImaginaryTile(5 * w.grid->tileWidthHeight, 10));
}

TEST(CaterpillarController, ANewTryStartsCleanOnTheStartTile) {
    CaterpillarWorld w;
    w.withAudio({"SFX_Eat", "SFX_Swim"});
    w.addCaterpillarTextures();
    // A swim gap, then a wrong command on the next gap: the run stops while swimming and eating.
    w.buildMaze({"S>G>P>G>P>T>|-w----"});
    // Eating is switched on by hand on the same cell that holds the swim item, so that this run
    // leaves traces of both for reset() to remove.
    w.tileAt(1, 0)->thetileInfo->b_eat = true;
    w.tileAt(1, 0)->setDragItemOnTile(&w.item("swim"));
    w.wrongAt = {{3, 0}};
    w.makeCaterpillar(3);
    w.walkInAndGo();
    ASSERT_TRUE(w.until([&] { return w.failures > 0; }));
    EXPECT_TRUE(w.head().b_iseating || w.head().tilePosition == w.tileAt(3, 0));
    // Has to undo what the stopped run left on the parts: the type, the sound, the overlays and
    // the scale, as well as the head's tile and its eating. The head goes to progress 0.5, the
    // middle of the start tile, and no longer to the cell before it.
    w.cat->reset();
    EXPECT_FALSE(w.cat->b_start);
    EXPECT_EQ(w.head().tilePosition, nullptr);
    EXPECT_FALSE(w.head().b_iseating);
    EXPECT_NEAR(w.head().currentTime, 0.5, 1e-9);
    EXPECT_NEAR(w.mazePoint(w.head()).x, w.tileAt(0, 0)->xposCenter, 1e-6);
    for (auto& p : w.cat->lstSegments) {
        EXPECT_EQ(p->s_AnimationType, "");
        EXPECT_EQ(p->sfxSound, "");
        EXPECT_TRUE(p->lstOverLayAnimations.empty());
        EXPECT_DOUBLE_EQ(p->theSegmentMC->scaleX(), p->scalevalueSegment);
    }
    // The retry neither walks in again nor swims or eats over the first filled cells.
    w.wrongAt.clear();
    // The same cell now neither swims nor eats, so any such mark on a piece during the retry could
    // only be left over from the failed run.
    w.tileAt(1, 0)->setDragItemOnTile(&w.item("forward"));
    w.tileAt(1, 0)->thetileInfo->b_swim = w.tileAt(1, 0)->thetileInfo->b_eat = false;
    w.start();
    w.frames(60);
    // The one walk-in is that of the first run; the retry must not add another.
    EXPECT_EQ(w.intros, 1);
    for (const auto& p : w.cat->lstTileTweens.lstTweenTiles) EXPECT_FALSE(p->b_swim || p->b_eat);
    EXPECT_EQ(w.head().s_AnimationType, "walk");
}

TEST(CaterpillarController, IdlePartsStartWalkingOneFrameApart) {
    CaterpillarWorld w;
    w.addCaterpillarTextures();
    w.buildMaze({"S>P>T>"});
    w.makeCaterpillar(8);
    w.cat->startWalkAnimation();
    std::vector<int> frames;
    for (auto& p : w.cat->lstSegments) frames.push_back(p->theSegmentMC->currentFrame());
    // Part i starts at frame 2 + i up to frame 9, which part 7 has. Part 8 goes on at 3 and not at
    // 2, and the tail follows at 4. Neighbours are therefore never in step.
    EXPECT_EQ(frames, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 3, 4}));
    for (auto& p : w.cat->lstSegments) EXPECT_EQ(p->s_AnimationType, "walk");
    // A second start does nothing.
    w.start();
    w.start();
    EXPECT_TRUE(w.cat->b_start);
}

TEST(CaterpillarController, TheTapButtonOnTheHeadPressesGoOnTouchDown) {
    CaterpillarWorld w;
    w.addCaterpillarTextures();
    w.buildMaze({"S>P>T>"});
    w.makeCaterpillar(2, false);
    w.frames(1);
    EXPECT_FALSE(w.cat->touchable());
    w.cat->addRemoveClickon(true);
    EXPECT_TRUE(w.cat->waitingForChild());
    EXPECT_TRUE(w.cat->touchable());
    EXPECT_NE(w.cat->theambientCaterpillargame1->animatable, plat::kNoTimer) << "the idle behaviour starts";
    // The pivot is the point that sits on the path, so its screen position is a sure hit within
    // the tap area. It can be used again after the button is off because the caterpillar has not
    // started to walk.
    const plat::Point at =
        w.head().hotspotArea->localToGlobal({w.head().hotspotArea->pivotX(), w.head().hotspotArea->pivotY()});
    w.stage->injectTouch(0, plat::stage2d::TouchPhase::Began, at.x, at.y);
    EXPECT_EQ(w.goPresses, 1) << "on touch-down";
    w.stage->injectTouch(0, plat::stage2d::TouchPhase::Ended, at.x, at.y);
    EXPECT_EQ(w.goPresses, 1);
    w.cat->addRemoveClickon(false);
    EXPECT_FALSE(w.cat->waitingForChild());
    EXPECT_FALSE(w.cat->touchable());
    EXPECT_EQ(w.cat->theambientCaterpillargame1->animatable, plat::kNoTimer);
    // A whole tap is sent once more to show that the button is really dead and not only reported
    // as off.
    w.stage->injectTouch(0, plat::stage2d::TouchPhase::Began, at.x, at.y);
    w.stage->injectTouch(0, plat::stage2d::TouchPhase::Ended, at.x, at.y);
    EXPECT_EQ(w.goPresses, 1);
}

TEST(CaterpillarController, TheSpokenInstructionTalksUntilItsVoiceEnds) {
    CaterpillarWorld w;
    w.withAudio({"QRB_Instruction"});
    w.addCaterpillarTextures();
    w.buildMaze({"S>P>T>"});
    w.makeCaterpillar(2, false);
    w.cat->caterpillartaptalk();
    EXPECT_TRUE(w.playedEvent("QRB_Instruction"));
    EXPECT_EQ(w.head().s_AnimationType, "talk");
    w.frames(60); // the recordings of the fixture last 300 ms
    EXPECT_EQ(w.head().s_AnimationType, "");
    EXPECT_NE(w.cat->theambientCaterpillargame1->animatable, plat::kNoTimer) << "the voice's end starts the idle steps";
}

// Everything that can call back later is set going first: the walk, the tap button with its idle
// timer, the spoken instruction, a show with timed bursts and the headlights. Destroy must cancel
// them all, since their callbacks would reach parts that no longer exist.
TEST(CaterpillarController, NothingFiresAfterDestroy) {
    CaterpillarWorld w;
    w.withAudio({"QRB_Instruction", "SFX_Dig_In", "MUS_Party"});
    w.addCaterpillarTextures();
    w.buildMaze({"S>P>G>P>T>|--d--"});
    w.makeCaterpillar(4);
    w.walkInAndGo();
    w.cat->addRemoveClickon(true);
    w.cat->caterpillartaptalk();
    w.cat->playAnimation("specialparty", nullptr);
    w.cat->turnOnHeadLights(nullptr);
    const std::size_t scheduled = w.juggler.size();
    // Makes sure that something was really waiting on the clock; otherwise the long quiet period
    // below would say nothing.
    EXPECT_GT(scheduled, 0u);
    w.cat->destroy();
    EXPECT_TRUE(w.cat->lstSegments.empty());
    EXPECT_EQ(w.cat->numChildren(), 0);
    const int before = w.goPresses;
    w.frames(60 * 200);
    EXPECT_EQ(w.goPresses, before);
    // One entry is allowed because the party's own effect was logged before the destroy. The first
    // burst would be due 1 s into the show, so a second entry would mean a timer had survived.
    EXPECT_TRUE(w.effects.log.size() <= 1) << "no confetti after destroy";
    w.cat->renderFrame(0); // harmless
}

} // namespace
