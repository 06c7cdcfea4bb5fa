// The stage's first load and the level flow codes 1 to 4 with their timings, the lost context,
// the tester's jump and the tear-down of overlapping stages.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "fixture.h"

using namespace stt;

namespace {

// Opens a stage and runs until the maze game is up.
struct FlowFixture : StageFixture {
    using StageFixture::StageFixture;
    // Needs a fresh fixture with its settings already made, because opening the stage starts the
    // load that reads them. The 100 ms cover that load and the start of the flow. The ASSERT
    // macros return from the enclosing function, so they need a method that returns void.
    void startMaze() {
        open();
        run(100);
        ASSERT_TRUE(root().flow());
        ASSERT_TRUE(maze);
    }
    // Code 2 up to the feeding game's load being complete.
    void toFeeding() {
        // Call it after startMaze, since it needs a flow. The transition takes 3 s of frame clock,
        // so 3100 ms ends just after the feeding game's load; a shorter run would leave the maze
        // game as the current one.
        flow().playGame(2);
        run(3100);
    }
};

// The packaged levels file, marked as a downloaded copy.
std::string downloadedLevels() {
    // Starts from the real packaged levels, so that the copy passes the check a downloaded file
    // has to pass before it is used.
    std::ifstream in(std::string(QUORBIT_TEST_APP_DIR) + "/assets/glint/textures/game1/mazes.xml");
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    // The 7 is the length of the bare root tag. That tag must be in the file without attributes:
    // if find returned npos, replace would throw std::out_of_range.
    return text.replace(text.find("<mazes>"), 7, "<mazes from=\"storage\">");
}

// Both downloaded files are in place before the stage opens, because the first load decides which
// copy to queue.
TEST(StageLoad, FirstLoadQueuesByRulesAndStartsTheFlowOnlyAtOne) {
    FlowFixture f;
    writeText(f.dir / "storage/assets/glint/textures/game1/mazes.xml", downloadedLevels());
    writeText(f.dir / "storage/assets/audio.xml", "<xml from=\"storage\"/>");
    f.open();
    EXPECT_FALSE(f.root().flow()); // nothing before the load
    f.run(100);
    ASSERT_TRUE(f.root().flow());
    // The log gives each call's position, so these two comparisons fix an order: timer reset,
    // first progress report, then the maze game.
    EXPECT_LT(f.log.at("screenShotResetTimer"), f.log.at("setProgress 1"));
    EXPECT_LT(f.log.at("setProgress 1"), f.log.at("new Game1"));
    AssetStore* store = Root::assets();
    ASSERT_TRUE(store);
    // The from attribute tells the copies apart: the test wrote storage into the downloaded ones,
    // so reading it back shows which file was loaded.
    EXPECT_STREQ(store->getXml("mazes")->document_element().attribute("from").as_string(), "storage");
    EXPECT_STREQ(store->getXml("audio")->document_element().attribute("from").as_string(), "storage");
    EXPECT_TRUE(store->getByteArray("one"));
    EXPECT_FALSE(store->getByteArray("two")); // the feeding game's folder waits for code 2
    EXPECT_TRUE(Root::audioManager());
    EXPECT_EQ(Root::theGameCombined, f.root().flow());
}

TEST(StageLoad, ADownloadedLevelsFileThatFailsTheCheckGivesWayToThePackagedOne) {
    FlowFixture f;
    std::string broken = downloadedLevels();
    // The 13 is the length of the searched text, quotes included. Only the first match changes, so
    // a single bad row number in an otherwise good file is enough to have the whole copy refused.
    broken.replace(broken.find("screenRow='3'"), 13, "screenRow='9'");
    writeText(f.dir / "storage/assets/glint/textures/game1/mazes.xml", broken);
    f.open();
    f.run(100);
    ASSERT_TRUE(f.root().flow());
    // The refused text still carries storage in this attribute, so reading app proves that the
    // other file took its place.
    EXPECT_STREQ(Root::assets()->getXml("mazes")->document_element().attribute("from").as_string(), "app");
    EXPECT_TRUE(f.rt.trace().contains("maze levels file: the downloaded copy is refused"));
}

TEST(StageLoad, PackagedMazesWhenForcedOrFirstVideosVersionAndGame2FolderWhenAsked) {
    // Variant 0 forces the packaged levels and variant 1 sets the videos version to 1. Each gets a
    // fresh fixture with a downloaded file present, which has to be passed over in both cases.
    for (int variant = 0; variant < 2; ++variant) {
        FlowFixture f;
        writeText(f.dir / "storage/assets/glint/textures/game1/mazes.xml", "<mazes from=\"storage\"/>");
        if (variant == 0) f.settings.force = true;
        else f.settings.videos = 1;
        f.open();
        Scaffold_Mobile::b_loadGame2Content = false; // read by the first load, one turn later
        f.run(100);
        EXPECT_STREQ(Root::assets()->getXml("mazes")->document_element().attribute("from").as_string(), "app");
        // With the flag false the second folder comes in with the first load; in the first test of
        // this file it is still absent at this point.
        EXPECT_TRUE(Root::assets()->getByteArray("two"));
    }
}

TEST(StageLoad, CoverAndBarGo150msAfterTheStart) {
    FlowFixture f;
    f.open();
    while (!f.root().flow()) f.run(1);
    // The loop above advances 1 ms at a time, so the clock now stands within a millisecond of the
    // flow's start. From here 140 ms falls short of the 150 ms step and 160 ms lies past it.
    // Clearing the log drops the calls made during the load.
    f.log.calls.clear();
    f.run(140);
    EXPECT_FALSE(f.log.has("endProgress"));
    f.run(20);
    EXPECT_TRUE(f.log.has("showScreenShot 0"));
    EXPECT_TRUE(f.log.has("endProgress"));
}

// One file is missing and another cannot be decoded as a picture. Neither may hold up the load,
// since the flow is built only after the load has ended.
TEST(StageLoad, UnreadableFileStillStartsTheLevel) {
    FlowFixture f;
    std::filesystem::remove(f.dir / "app/assets/glint/audio/game2/audio.xml");
    writeText(f.dir / "app/assets/glint/textures/game1/1x/broken.png", "not a png");
    f.open();
    f.run(200);
    EXPECT_TRUE(f.root().flow());
}

TEST(LevelFlow, CodeOneStartsTheMazeGameWithRegistryAndReport) {
    FlowFixture f;
    // Set before the stage opens; the number comes back in the start report, which shows that the
    // flow takes its level from the settings.
    f.settings.level = 5;
    f.startMaze();
    EXPECT_TRUE(f.log.has("start_Level 5"));
    EXPECT_EQ(f.maze->parent(), &f.root());
    EXPECT_TRUE(GameCombined::theparticleManager);
    EXPECT_TRUE(GameCombined::theQAScreen);
}

TEST(LevelFlow, NoAnalyticsHookSkipsReports) {
    FlowFixture f;
    // The hook is switched off before the stage opens, so the start report made while the flow
    // begins already has to do without it.
    f.shell.analytics = false;
    f.startMaze();
    EXPECT_TRUE(f.maze);
}

TEST(LevelFlow, CodeTwoTransitionLoadAndFirstRoundOnlyWhenLeavesAreGone) {
    FlowFixture f(1920, 1080);
    f.startMaze();
    // Drops what the maze game's start has logged, so that the checks below see calls made after
    // code 2.
    f.log.calls.clear();
    f.flow().playGame(2);
    ASSERT_TRUE(f.registry->last);
    // The registry keeps the scale and height it was last asked for, so these are the values the
    // flow passes for the transition on this screen.
    EXPECT_DOUBLE_EQ(f.registry->scale, 2.0);
    EXPECT_DOUBLE_EQ(f.registry->y, -160.0);
    EXPECT_EQ(f.registry->last->parent(), &f.root());
    f.run(2900);
    EXPECT_FALSE(f.log.has("addProgress")); // 3 s of frame clock
    f.run(200);
    EXPECT_TRUE(f.log.has("addProgress"));

    EXPECT_TRUE(f.log.has("effect.pause 1"));
    // The maze game is taken down with two calls. The one with 1 comes before the feeding game is
    // built; after the one with 0 the flow has let go of its pointer, as checked below.
    EXPECT_TRUE(f.log.has("Game1.destroy 1"));
    ASSERT_TRUE(f.log.has("new Game2"));
    EXPECT_LT(f.log.at("Game1.destroy 1"), f.log.at("new Game2"));
    EXPECT_TRUE(Root::assets()->getByteArray("two"));
    EXPECT_TRUE(f.log.has("stopAnim gameTransition"));
    EXPECT_TRUE(f.log.has("startMusic"));
    EXPECT_TRUE(f.log.has("Game1.destroy 0"));
    EXPECT_FALSE(f.flow().thegame1());
    EXPECT_EQ(f.scaffold->GameNum, 2);
    // The leaves lie above the feeding game.
    EXPECT_EQ(f.root().getChildAt(f.root().numChildren() - 1), f.registry->last);
    EXPECT_FALSE(f.log.has("startGame"));
    // The first round needs two things: the feeding game on show and the leaves gone. Here the
    // game came first, so the end of the effect is what starts the round.
    f.registry->last->finish();
    EXPECT_EQ(f.log.count("startGame"), 1);
}

// The reverse order of the test before: the effect ends first, so the flow has to remember it and
// start the round once the game is there. The count of 1 guards against a start from each side.
TEST(LevelFlow, LeavesGoneBeforeTheFeedingGameExistsStartsItWhenItIsShown) {
    FlowFixture f;
    f.startMaze();
    f.flow().playGame(2);
    f.registry->last->finish(); // all leaves gone at once
    EXPECT_FALSE(f.log.has("startGame"));
    f.run(3100);
    ASSERT_TRUE(f.feeding);
    EXPECT_EQ(f.log.count("startGame"), 1);
    EXPECT_GT(f.log.at("startGame"), f.log.at("new Game2"));
}

TEST(LevelFlow, WithoutEffectsTheFeedingGameStillStarts) {
    FlowFixture f;
    // Without an effect nothing will ever report that the leaves are gone, so the flow must not
    // wait for that report. Set before the stage opens.
    f.withParticles = false;
    f.startMaze();
    f.toFeeding();
    EXPECT_EQ(f.log.count("startGame"), 1);
}

TEST(LevelFlow, FrameClockStepsStandStillWhileTheStageIsStopped) {
    FlowFixture f;
    f.startMaze();
    f.flow().playGame(2);
    f.scaffold->mGlint()->stop();
    // Five seconds pass on the runtime, more than the 3 s the step needs, but the step counts
    // stage frames and none are run. After the restart the whole 3 s are still to go, hence the
    // 3100 ms below.
    f.run(5000);
    EXPECT_FALSE(f.log.has("addProgress"));
    f.scaffold->mGlint()->start();
    f.run(3100);
    EXPECT_TRUE(f.log.has("addProgress"));
}

// One way for a level to end: reported expects the end report, completed expects the finished and
// celebrate flags and a save. In the table a timeout gives neither, and a normal end of level 12
// gives the report without the completion.
struct EndCase {
    int level;
    bool timeout;
    bool reported, completed;
};

class CodeThree : public ::testing::TestWithParam<EndCase> {};

TEST_P(CodeThree, EndsTheLevelBehindAPicture) {
    const EndCase c = GetParam();
    FlowFixture f;
    f.settings.level = c.level;
    f.startMaze();
    f.toFeeding();
    f.log.calls.clear();
    f.flow().playGame(3, c.timeout);
    // The log is compared with the expected flag rather than tested for true, so the same line
    // also proves that no report is made after a timeout.
    EXPECT_EQ(f.log.has("end_Level " + std::to_string(c.level)), c.reported);
    EXPECT_TRUE(f.log.has("showScreenShot 1"));
    EXPECT_GE(f.shell.shots, 1);
    EXPECT_EQ(f.settings.completed, c.completed);
    EXPECT_EQ(f.settings.celebrate, c.completed);
    EXPECT_EQ(f.log.has("saveData"), c.completed);
    // The 500 ms step is a runtime timer: it runs also while the stage is stopped.
    f.scaffold->mGlint()->stop();
    // 450 ms is short of the 500 ms step, and the next 100 ms carry the clock to 550, past it. The
    // feeding game must stay alive until then, behind the picture.
    f.run(450);
    EXPECT_FALSE(f.log.has("Game2.destroy"));
    f.run(100);
    EXPECT_TRUE(f.log.has("Game2.destroy"));
    EXPECT_TRUE(f.log.has(c.timeout ? "gotoLevelMenu timeout" : "gotoLevelMenu done"));
    EXPECT_FALSE(f.flow().thegame2());
}

// Levels 12 and 13 lie on either side of the change in completion, and 14 shows that it holds
// beyond 13. Each is run once with a normal end and once with a timeout.
INSTANTIATE_TEST_SUITE_P(Levels, CodeThree,
                         ::testing::Values(EndCase{12, false, true, false}, EndCase{12, true, false, false},
                                           EndCase{13, false, true, true}, EndCase{13, true, false, false},
                                           EndCase{14, false, true, true}, EndCase{14, true, false, false}));

TEST(LevelFlow, CodeFourLeavesAfterHalfASecondOfFrameClock) {
    FlowFixture f;
    f.startMaze();
    f.log.calls.clear();
    f.flow().playGame(4, false, true);
    // The maze game goes at once, while the return to the menu waits for half a second of frames:
    // not yet at 400 ms, done by 600.
    EXPECT_TRUE(f.log.has("Game1.destroy 0"));
    f.run(400);
    EXPECT_FALSE(f.log.has("goBacktoLevels 01"));
    f.run(200);
    EXPECT_TRUE(f.log.has("goBacktoLevels 01"));
}

TEST(LevelFlow, CodeFourDuringTheTransitionCancelsItsSteps) {
    FlowFixture f;
    f.startMaze();
    f.flow().playGame(2);
    // One second into the transition, with 2 s of it still to come. The 5000 ms below would be
    // ample for the load and the feeding game if the pending steps were not cancelled.
    f.run(1000);
    f.flow().playGame(4, false, true);
    f.run(5000);
    EXPECT_FALSE(f.log.has("addProgress"));
    EXPECT_FALSE(f.feeding);
    EXPECT_EQ(f.log.count("goBacktoLevels 01"), 1);
}

TEST(LevelFlow, RepeatedOrLateCodesAreIgnored) {
    FlowFixture f;
    f.startMaze();
    f.flow().playGame(2);
    // The transition effect is created by the first call alone; a second one would show here as a
    // second createParticles.
    f.flow().playGame(2);
    EXPECT_EQ(f.log.count("createParticles gameTransition"), 1);
    f.run(3100);
    f.flow().playGame(3);
    // The repeat asks for a timeout while the first code 3 waits for its 500 ms step. The two
    // leave different texts in the log, so the checks can tell that the first call decided how the
    // level ended.
    f.flow().playGame(3, true);
    f.run(600);
    EXPECT_EQ(f.log.count("gotoLevelMenu done"), 1);
    EXPECT_FALSE(f.log.has("gotoLevelMenu timeout"));
}

TEST(TesterJump, RoutesToTheShownGameAndDoesNothingInTheGaps) {
    FlowFixture f;
    f.startMaze();
    // The first number is a feeding game level and the second a maze, with -1 for the one not
    // wanted.
    f.scaffold->loadMazeLevel(-1, 17);
    EXPECT_TRUE(f.log.has("loadMaze 17"));
    f.flow().playGame(2);
    // 50 ms past the 3 s step: the jump finds neither game there and has to drop the request, not
    // keep it for the game that follows.
    f.run(3050); // maze torn down, feeding game loading
    f.scaffold->loadMazeLevel(-1, 18);
    EXPECT_FALSE(f.log.has("loadMaze 18"));
    f.run(100);
    f.scaffold->loadMazeLevel(4, -1);
    EXPECT_TRUE(f.log.has("loadlevel 4"));
    f.flow().playGame(3);
    // Longer than the 500 ms step of code 3, so the feeding game is destroyed before the next jump
    // is tried.
    f.run(600);
    f.scaffold->loadMazeLevel(5, -1); // both games gone
    EXPECT_FALSE(f.log.has("loadlevel 5"));
}

TEST(LostContext, DuringPlayLeavesWithCodeFourAndShowsRestored) {
    FlowFixture f;
    f.startMaze();
    f.log.calls.clear();
    f.scaffold->mGlint()->simulateContextLoss();
    f.run(100);
    EXPECT_TRUE(f.log.has("showmessageContext 1"));
    EXPECT_TRUE(f.log.has("showmessageContext 0")); // textures restored
    // With the 100 ms above this makes 600, past the half second of code 4. The textures are back
    // by then, but play is not resumed: the stage still leaves for the level menu.
    f.run(500);
    EXPECT_TRUE(f.log.has("goBacktoLevels 01"));
}

TEST(LostContext, DuringTheFirstLoadBuildsNoFlow) {
    FlowFixture f;
    // The extra files make the load last for several turns, so that the loss below can fall in the
    // middle of it.
    for (int i = 0; i < 5; ++i) writeText(f.dir / ("app/assets/glint/textures/game1/1x/f" + std::to_string(i)), "x");
    f.open();
    // Runs what is due without moving the clock, so the test can stop between two turns of the
    // load; a run of 100 ms would finish it.
    f.rt.loop().runDue(); // load begun
    f.rt.loop().runDue();
    ASSERT_TRUE(Root::assets()->isLoading());
    f.scaffold->mGlint()->simulateContextLoss();
    f.run(1000);
    // No flow, sound or effects may be built from a load that was broken off, even though a full
    // second passes after the loss.
    EXPECT_FALSE(f.root().flow());
    EXPECT_FALSE(f.root().audio());
    EXPECT_FALSE(f.root().particles());
    EXPECT_FALSE(f.log.has("new Game1"));
    EXPECT_EQ(Scaffold_Mobile::timeoutforDestroy, std::chrono::seconds(3));
    EXPECT_TRUE(f.log.has("endProgress"));
    EXPECT_EQ(f.log.count("goBacktoLevels 01"), 1);
    EXPECT_FALSE(f.log.has("showmessageContext 0"));
}

// Each loss before a flow exists returns to the level menu once its return is due: a second
// loss after the first return is not swallowed by the earlier one.
TEST(LostContext, ASecondLossAfterTheFirstReturnReturnsAgain) {
    FlowFixture f;
    for (int i = 0; i < 5; ++i) writeText(f.dir / ("app/assets/glint/textures/game1/1x/f" + std::to_string(i)), "x");
    f.open();
    f.rt.loop().runDue();
    f.rt.loop().runDue();
    ASSERT_TRUE(Root::assets()->isLoading());
    f.scaffold->mGlint()->simulateContextLoss();
    f.scaffold->mGlint()->simulateContextLoss(); // while the first return is pending: one return
    f.run(1000);
    ASSERT_EQ(f.log.count("goBacktoLevels 01"), 1);
    f.scaffold->mGlint()->simulateContextLoss();
    f.run(1000);
    // Three losses make two returns: the first two share one because they came together, and the
    // third gets its own.
    EXPECT_EQ(f.log.count("goBacktoLevels 01"), 2);
    EXPECT_FALSE(f.root().flow());
}

TEST(LostContext, DuringTheFeedingGameLoadPurgesAndLeaves) {
    FlowFixture f;
    // Files in the second folder, so that the load started by code 2 takes more than one step.
    for (int i = 0; i < 5; ++i) writeText(f.dir / ("app/assets/glint/textures/game2/1x/g" + std::to_string(i)), "x");
    f.startMaze();
    f.flow().playGame(2);
    f.shell.onProgress = [&](double r) {
        // Picks a moment inside the feeding game's load: addProgress marks that this load has
        // begun, a ratio below 1 and isLoading that it is not over.
        if (r < 1 && f.log.has("addProgress") && Root::assets()->isLoading()) {
            f.shell.onProgress = nullptr;
            f.scaffold->mGlint()->simulateContextLoss();
        }
    };
    f.run(4000);
    EXPECT_FALSE(f.feeding);
    EXPECT_FALSE(Root::assets()->getXml("mazes")); // every asset freed
    EXPECT_TRUE(f.log.has("goBacktoLevels 01"));
}

TEST(TearDown, SnapshotCoverThenDestroyallAfterTheDelayInOrder) {
    FlowFixture f;
    f.startMaze();
    f.run(200);
    f.log.calls.clear();
    f.scaffold->destroy();
    // The picture has to be the first call of all, so that it covers the stage before anything is
    // taken apart.
    EXPECT_EQ(f.log.calls.front(), "showScreenShot 1");
    EXPECT_GE(f.shell.shots, 1);
    EXPECT_FALSE(f.scaffold->mGlint()->isStarted());
    f.run(450);
    // At 450 ms the flow still exists although the stage is stopped; at 550 the delayed step has
    // run and the shared pointers are cleared. So the delay does not depend on stage frames.
    EXPECT_TRUE(Root::theGameCombined);
    f.run(100);
    EXPECT_FALSE(Root::theGameCombined);
    EXPECT_FALSE(Root::audioManager());
    EXPECT_FALSE(GameCombined::theparticleManager);
    EXPECT_TRUE(f.log.has("registry.destroy"));
    EXPECT_TRUE(f.log.has("showScreenShot 0"));
    EXPECT_TRUE(f.log.has("Game1.destroy 0"));
    EXPECT_TRUE(Root::assets()); // the emptied store stays
    EXPECT_FALSE(Root::assets()->getXml("mazes"));
}

TEST(TearDown, OldStageDelayedTearDownLeavesTheNewStageAlone) {
    FlowFixture f;
    f.startMaze();
    // Takes the old stage out of the fixture but keeps it alive, so that opening the next one does
    // not replace it before its delayed tear-down has run.
    auto old = std::move(f.scaffold);
    FakeRegistry* oldRegistry = f.registry;
    old->destroy();
    f.open(); // the next level before the old stage's timer
    f.run(100);
    ASSERT_TRUE(f.root().flow());
    // These pointers are static and shared by both stages. They are noted while the old tear-down
    // is still pending and compared after it: the old stage may clear a pointer only if it still
    // refers to its own object.
    AssetStore* newStore = Root::assets();
    GameCombined* newFlow = Root::theGameCombined;
    particleRegistry* newRegistry = GameCombined::theparticleManager;
    EXPECT_NE(newRegistry, oldRegistry);
    f.run(1000); // old destroyall runs now
    EXPECT_EQ(f.log.count("registry.destroy"), 1); // the old one only
    EXPECT_EQ(Root::assets(), newStore);
    EXPECT_TRUE(newStore->getXml("mazes"));
    EXPECT_EQ(Root::theGameCombined, newFlow);
    EXPECT_EQ(GameCombined::theparticleManager, newRegistry);
    EXPECT_TRUE(Root::audioManager());
    old.reset();
}

TEST(Activation, StopsAndStartsTheStageExceptOnDesktop) {
    {
        FlowFixture f;
        f.startMaze();
        f.rt.app().deactivate();
        EXPECT_FALSE(f.scaffold->mGlint()->isStarted());
        f.rt.app().activate();
        EXPECT_TRUE(f.scaffold->mGlint()->isStarted());
        // Once the tear-down has begun the stage stays stopped behind its picture.
        f.scaffold->destroy();
        f.rt.app().deactivate();
        f.rt.app().activate();
        EXPECT_FALSE(f.scaffold->mGlint()->isStarted());
    }
    {
        FlowFixture f(1280, 800, true);
        f.startMaze();
        // The desktop stage is 704 units wide: the 480 of the design plus a margin of 112 on both
        // sides.
        EXPECT_EQ(f.scaffold->W, 704);
        f.rt.app().deactivate();
        EXPECT_TRUE(f.scaffold->mGlint()->isStarted());
    }
}

} // namespace

namespace {

TEST(LevelFlow, StandardRegistryCarriesTheFlowToTheFeedingGame) {
    // The stage's own registry; its effects find no project file here and end as empty effects.
    struct Standard : FlowFixture {
        // Takes the fixture's services and swaps the fake effects for the real ones; everything
        // else, the log included, stays the same.
        gameStageServices mine() {
            auto s = services();
            s.games.particles = gameFactories::standardParticles();
            return s;
        }
    };
    Standard g;
    Scaffold_Mobile::b_loadGame2Content = true;
    // Built directly instead of through open(), because the changed services have to be handed to
    // the constructor.
    g.scaffold = std::make_unique<Scaffold_Mobile>(g.mine(), 480, 320, true, false, 1, nullptr);
    g.run(100);
    ASSERT_TRUE(GameCombined::theparticleManager);
    g.flow().playGame(2);
    // 3 s of transition plus time for the feeding game to be shown. The empty effect has to report
    // its end as a real one does, or the round would not start.
    g.run(4000);
    EXPECT_EQ(g.log.count("startGame"), 1);
}

} // namespace
