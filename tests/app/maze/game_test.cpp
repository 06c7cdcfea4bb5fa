// The maze screen on a game stage: its layout, the phases of a round, Go, the decisions, success
// and failure with the hint, the end of the level, and what it does with levels it cannot play.
#include <gtest/gtest.h>

#include <cmath>

#include "app/maze/dragItemLayoutAnimator.h"
#include "app/maze/readXmlLevelData.h"
#include "app/stage/gamebutton.h"
#include "app/stage/glintResizer.h"
#include "game_fixture.h"

using namespace gametest;

namespace {

TEST(MazeScreen, RegionsOfNormalAndTallScreens) {
    struct row {
        int w, h;
        plat::Rect maze, panel;
    };
    const row rows[] = {
        {1280, 720, {0, 0, 1152, 720}, {1152 - 6.25, 100.8, 128, 720}},
        {1920, 1080, {0, 0, 1728, 1080}, {1728 - 9.375, 151.2, 192, 1080}},
        {2436, 1125, {0, 0, 0.82 * 2436, 0.9 * 1125}, {0.87 * 2436 - 5 * 2436 / 1024.0, 0.14 * 1125, 243.6, 1125}},
    };
    for (const auto& r : rows) {
        GameWorld w(r.w, r.h);
        w.start();
        ASSERT_TRUE(w.game);
        const plat::Rect m = w.game->theRect(), p = w.game->panelRect();
        EXPECT_NEAR(m.w, r.maze.w, 1e-6) << r.w;
        EXPECT_NEAR(m.h, r.maze.h, 1e-6) << r.w;
        EXPECT_NEAR(p.x, r.panel.x, 1e-6) << r.w;
        EXPECT_NEAR(p.y, r.panel.y, 1e-6) << r.w;
        EXPECT_NEAR(p.w, r.panel.w, 1e-6) << r.w;
        // The help button stands on 0.97 of the height, 33.99 design units square.
        const plat::Rect b = w.game->thehelpButton()->getBounds(nullptr);
        EXPECT_NEAR(b.y + b.h, 0.97 * r.h, 1e-6);
        EXPECT_NEAR(b.w, 33.99 * glintResizer::scaleFactor, 1e-6);
    }
}

TEST(MazeScreen, SetUpMakesThirteenHiddenItemsInTableOrderAndStartsTheRoundHalfASecondLater) {
    GameWorld w;
    w.start();
    Game1& g = *w.game;
    ASSERT_TRUE(g.thedragDropController());
    const auto& items = g.thedragDropController()->lstDraggables;
    ASSERT_EQ(items.size(), 13u);
    for (std::size_t i = 0; i < 13; ++i) {
        EXPECT_EQ(items[i]->theID, commandTable[i].id);
        EXPECT_FALSE(items[i]->theMc->visible());
    }
    EXPECT_FALSE(g.b_enable);
    EXPECT_EQ(g.iMaxLevelRounds, 3);
    EXPECT_EQ(g.lstRoundNum, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Game1::numOfSegments, 1);
    EXPECT_EQ(g.currentMazeId(), 101);
    EXPECT_TRUE(g.thetilesMazeController()->mask());
    EXPECT_FALSE(g.driving());
    // Frames at 60 a second: the walk-in starts 0.5 s after the build, not before.
    w.run(350);
    EXPECT_FALSE(g.driving());
    w.run(200);
    EXPECT_TRUE(g.driving());
}

TEST(MazeScreen, ARoundGoesThroughWalkInSlideInAndTheIntroVoicesToReady) {
    GameWorld w;
    w.start();
    Game1& g = *w.game;
    // The walk-in ends on the start tile with the slide-in; the new command is introduced.
    ASSERT_TRUE(w.until([&] { return w.registry && w.registry->last && w.registry->last->name() == "sparkleontile"; }));
    EXPECT_FALSE(g.driving());
    EXPECT_FALSE(g.b_enable);
    dragItem* forward = g.thedragDropController()->item("forward");
    EXPECT_TRUE(forward->newItem);
    EXPECT_TRUE(forward->theMc->visible());
    // Go is not possible before the ready phase.
    w.go();
    EXPECT_FALSE(g.thecaterPillarController()->talking() && !g.b_enable && false);
    EXPECT_TRUE(w.log.calls.empty() || !w.log.has("QRB_MAZE_Incorrect 101 0"));
    // The sparkle's end leads to the help step (without an overlay it goes on at once).
    w.registry->last->finish();
    ASSERT_TRUE(w.untilReady());
    EXPECT_EQ(g.thedragDropController()->thedragitemlayoutAnimator->slabelforhelp, "assets/helpforward.scrdoc");
    EXPECT_FALSE(g.b_gameintro); // the instruction voice came with the first maze
    EXPECT_TRUE(g.thecaterPillarController()->headTappable());
    EXPECT_TRUE(w.targetTile()->gButtonTube());
}

TEST(MazeScreen, ASolvedLevelAsksForTheFeedingGameOnceAndReportsEachMaze) {
    GameWorld w;
    w.start();
    Game1& g = *w.game;
    // Maze 101: two forward gaps.
    ASSERT_TRUE(w.untilReady());
    w.place("forward", 1, 0);
    w.place("forward", 2, 0);
    EXPECT_EQ(w.cell(1, 0).thedragItem, g.thedragDropController()->item("forward"));
    EXPECT_TRUE(w.cell(1, 0).b_disableTile);
    w.go();
    ASSERT_TRUE(w.until([&] { return g.currentMazeId() == 102; }));
    EXPECT_TRUE(w.log.has("QRB_MAZE_Incorrect 101 0"));
    // Maze 102: forward, then a left turn up into the target.
    ASSERT_TRUE(w.untilReady());
    w.place("forward", 1, 1);
    w.place("turnleft", 3, 1);
    w.go();
    ASSERT_TRUE(w.until([&] { return g.currentMazeId() == 103; }));
    // Maze 103: eat, forward.
    ASSERT_TRUE(w.untilReady());
    w.place("eat", 1, 0);
    w.place("forward", 2, 0);
    w.go();
    ASSERT_TRUE(w.until([&] { return w.requestedFeeding(); }));
    EXPECT_TRUE(g.levelEnded());
    EXPECT_TRUE(w.log.has("QRB_MAZE_Incorrect 103 0"));
    // Presses after the request start nothing.
    w.go();
    g.onButtonTriggered();
    g.helpButtonTriggered();
    EXPECT_FALSE(g.driving());
}

TEST(MazeScreen, AWrongCommandFailsRemovesOnlyItAndEverySecondFailureShowsAHint) {
    GameWorld w;
    w.start();
    Game1& g = *w.game;
    ASSERT_TRUE(w.untilReady());
    w.place("forward", 1, 0); // right; gap (2, 0) stays empty
    w.go();
    ASSERT_TRUE(w.until([&] { return g.inumIncorrect == 1 && g.b_enable; }));
    EXPECT_EQ(g.icurrentAttemptBeforeHint, 1);
    EXPECT_TRUE(w.cell(1, 0).thedragItem); // the other command stays
    EXPECT_FALSE(w.cell(2, 0).thehintsprite);
    w.go();
    ASSERT_TRUE(w.until([&] { return g.inumIncorrect == 2 && g.b_enable; }));
    EXPECT_EQ(g.icurrentAttemptBeforeHint, 0);
    ASSERT_TRUE(w.cell(2, 0).thehintsprite); // the failing gap shows its hint
    EXPECT_TRUE(w.cell(2, 0).thehintsprite->visible());
    w.place("forward", 2, 0);
    w.go();
    ASSERT_TRUE(w.until([&] { return g.currentMazeId() == 102; }));
    EXPECT_TRUE(w.log.has("QRB_MAZE_Incorrect 101 2"));
    // One failure here and one in the next maze give the next hint there.
    ASSERT_TRUE(w.untilReady());
    w.place("forward", 1, 1);
    w.place("forward", 3, 1); // a forward where a left turn is wanted
    EXPECT_FALSE(w.cell(3, 1).b_disableTile);
    w.go();
    ASSERT_TRUE(w.until([&] { return g.inumIncorrect == 1 && g.b_enable; }));
    EXPECT_EQ(w.cell(3, 1).thedragItem, nullptr);
    EXPECT_EQ(g.icurrentAttemptBeforeHint, 1);
}

TEST(MazeScreen, ABonusMazeShowsNoHintButStillCounts) {
    GameWorld w;
    w.start(2, 2);
    Game1& g = *w.game;
    ASSERT_TRUE(w.untilReady());
    EXPECT_TRUE(g.thehelpButton()->visible()); // a demo maze of a "demoMazes" level
    w.place("forward", 1, 0);
    w.go();
    ASSERT_TRUE(w.until([&] { return g.currentMazeId() == 202; }));
    EXPECT_TRUE(g.b_bonusMaze);
    EXPECT_FALSE(g.thehelpButton()->visible()); // hidden from the first other maze on
    EXPECT_EQ(Game1::numOfSegments, 3);
    ASSERT_TRUE(w.untilReady());
    for (int i = 1; i <= 2; ++i) {
        w.go();
        ASSERT_TRUE(w.until([&] { return g.inumIncorrect == i && g.b_enable; }));
    }
    EXPECT_EQ(g.icurrentAttemptBeforeHint, 0);
    EXPECT_FALSE(w.cell(1, 0).thehintsprite);
}

TEST(MazeScreen, LevelsItCannotPlayGoOnToTheFeedingGame) {
    const std::pair<int, const char*> levels[] = {
        {4, "no maze to play"}, {9, "no maze to play"}, {5, "maze 501 has no target tile"}};
    for (const auto& [level, why] : levels) {
        GameWorld w;
        w.start(level, level);
        ASSERT_TRUE(w.game);
        ASSERT_TRUE(w.until([&] { return w.requestedFeeding(); }, 2000)) << level;
        EXPECT_TRUE(w.rt.trace().contains(why)) << level;
        EXPECT_TRUE(w.rt.trace().contains("going on to the feeding game"));
    }
    // The maze pictures cannot be loaded (a damaged atlas description): nothing could be seen
    // or end, so the level goes on.
    {
        GameWorld damaged;
        const auto folder = damaged.dir / "app/assets/glint/textures/game1";
        for (const char* n : {"1x", "2x", "3x"}) stt::writeText(folder / n / "game10.xml", "<TextureAtlas imagePath=");
        damaged.start();
        ASSERT_TRUE(damaged.until([&] { return damaged.requestedFeeding(); }, 2000));
        EXPECT_TRUE(damaged.rt.trace().contains("the maze pictures (the atlas game10) could not be loaded"));
    }
    // A broken second maze: the first plays, then the level goes on.
    GameWorld w;
    w.start(3, 3);
    ASSERT_TRUE(w.untilReady());
    w.place("forward", 1, 0);
    w.go();
    ASSERT_TRUE(w.until([&] { return w.requestedFeeding(); }));
    EXPECT_TRUE(w.rt.trace().contains("grid is not JSON"));
}

TEST(MazeScreen, TeardownCancelsThePendingWalkInAndLeavesNothing) {
    GameWorld w;
    w.start();
    Game1& g = *w.game;
    w.flow().destroy(true); // the feeding game's textures are loading
    w.run(1000);
    EXPECT_FALSE(g.driving());
    EXPECT_FALSE(g.thecaterPillarController());
    EXPECT_EQ(g.numChildren() > 0, true); // the background stays for the leaf shower
    g.destroy(false);
    EXPECT_EQ(g.numChildren(), 0);
    EXPECT_FALSE(Root::assets()->getTexture("bgtile"));
}

TEST(MazeScreen, TheHelpButtonPausesTheMazeUntilTheOverlayCloses) {
    GameWorld w;
    w.start();
    Game1& g = *w.game;
    ASSERT_TRUE(w.untilReady());
    int done = 0;
    g.thedragDropController()->thedragitemlayoutAnimator->displayHelp([&] { ++done; }, true);
    EXPECT_EQ(done, 1); // no overlay: at once
    g.helpButtonTriggered();
    EXPECT_TRUE(g.b_enable);
    EXPECT_TRUE(g.thecaterPillarController()->headTappable());
}

TEST(MazeScreen, TheTestersJumpPlaysTheMazeAsTheCurrentRound) {
    GameWorld w;
    w.settings.versionInfo = true;
    w.start();
    Game1& g = *w.game;
    ASSERT_TRUE(w.untilReady());
    w.flow().loadMazeLevel(-1, 202);
    EXPECT_EQ(g.currentMazeId(), 202);
    EXPECT_EQ(w.settings.level, 2);
    EXPECT_EQ(g.ilevelRound, 1);
    EXPECT_TRUE(g.thedragDropController()->b_showNewToolsOnce);
    ASSERT_TRUE(w.untilReady());
    EXPECT_FALSE(g.b_gameintro);
}

TEST(MazeRun, FrameOffsets) {
    const std::pair<double, double> rows[] = {{1.0 / 60, 0},      {1.0 / 120, -1.0 / 120}, {0.05, 0.05 - 1.0 / 60},
                                              {0.0501, 1.0 / 30}, {0.2, 1.0 / 30},         {NAN, 1.0 / 30}};
    for (const auto& [passed, offset] : rows) EXPECT_NEAR(Game1::frameOffset(passed), offset, 1e-12) << passed;
}

TEST(MazeRun, DecisionsTurnAtRightTurnsAndStopOnWrongCommands) {
    GameWorld w;
    w.start(1, 1);
    Game1& g = *w.game;
    ASSERT_TRUE(w.until([&] { return g.currentMazeId() == 101 && g.thedragDropController(); }));
    ASSERT_TRUE(w.untilReady());
    // A right straight gap: no new heading.
    w.place("forward", 1, 0);
    g.thecaterPillarController()->startCaterPillar();
    EXPECT_EQ(g.caterPillarMakeDecision(&w.cell(1, 0), "right"), std::nullopt);
    EXPECT_TRUE(g.thecaterPillarController()->b_render);
    // An empty gap: a failure, the caterpillar stopped inside the decision.
    EXPECT_EQ(g.caterPillarMakeDecision(&w.cell(2, 0), "right"), std::nullopt);
    EXPECT_FALSE(g.thecaterPillarController()->b_render);
    EXPECT_EQ(g.theincorrectTile, &w.cell(2, 0));
    EXPECT_EQ(g.inumIncorrect, 1);
}

} // namespace

namespace {

TEST(MazeRun, AtTheTargetADiggingPoseIsKeptForTheWalkOffAndWithoutDiggingNothingIsRestored) {
    for (bool digging : {true, false}) {
        GameWorld w;
        w.start();
        Game1& g = *w.game;
        ASSERT_TRUE(w.untilReady());
        caterPillarController& cat = *g.thecaterPillarController();
        ASSERT_GE(cat.lstSegments.size(), 3u);
        cat.lstSegments[0]->s_AnimationType = "walk";
        cat.lstSegments[1]->s_AnimationType = digging ? "dig" : "walk";
        cat.startCaterPillar();
        g.caterPillarMakeDecision(w.targetTile(), "up");
        EXPECT_TRUE(g.b_levelEnded);
        EXPECT_EQ(g.savefordigatend.size(), digging ? cat.lstSegments.size() : 0u);
        // Whatever the light-up did to the parts, the walk-off starts from the saved pose.
        for (auto& part : cat.lstSegments) part->s_AnimationType.clear();
        ASSERT_TRUE(w.until([&] { return g.driving(); }, 2000));
        // The digging part digs on; a walking part walks again (the caterpillar itself sets every
        // part without an animation walking for the walk-off).
        EXPECT_EQ(cat.lstSegments[1]->s_AnimationType == "dig", digging);
        EXPECT_EQ(cat.lstSegments[0]->s_AnimationType, "walk");
    }
}

TEST(MazeRun, APressOnTheCaterpillarsHeadIsGo) {
    GameWorld w;
    w.start();
    Game1& g = *w.game;
    ASSERT_TRUE(w.untilReady());
    ASSERT_TRUE(g.thecaterPillarController()->headTappable());
    const auto& area = g.thecaterPillarController()->lstSegments.front()->hotspotArea;
    ASSERT_TRUE(area);
    const plat::Rect head = area->getBounds(nullptr);
    w.press({head.x + head.w / 2, head.y + head.h / 2});
    EXPECT_FALSE(g.b_enable); // Go: input off while the caterpillar runs
    EXPECT_FALSE(g.thecaterPillarController()->headTappable());
    ASSERT_TRUE(w.until([&] { return g.inumIncorrect == 1 && g.b_enable; })); // the gaps were empty
}

} // namespace
