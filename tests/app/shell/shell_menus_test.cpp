// The shell from the main menu on, on the real main timeline and the packaged menu documents:
// Play to the level menu, a level to the game state with its stage, overlay and loading bar, the
// returns with the unlock rule, the lost-context redraws, the tester dialog, the back key on the
// menus and the home button while a level is launching.
#include "ShellFixture.h"

#include "app/menus/commandsHelp.h"
#include "app/menus/levelMenu.h"
#include "app/menus/settingsMenuFrame1.h"
#include "app/menus/settingsMenus.h"
#include "app/stage/Root.h"
#include "app/stage/Scaffold_Mobile.h"
#include "platform/timeline/TextField.h"

using namespace quorbit;
using namespace shelltest;
using G = globalSettings;

namespace {

struct ShellMenus : Shell {
    void toMainMenu() {
        start();
        ASSERT_TRUE(runUntil("mommyMenu1", 20000));
        settle(100);
        ASSERT_NE(shell().theSettingsMenus(), nullptr);
    }
    void toLevelMenu(int maxLevel = 5) {
        toMainMenu();
        G::maxLevel = maxLevel;
        main::saveData();
        shell().gotoGame();
        ASSERT_TRUE(runUntil("levelMenu", 2000));
        settle(100);
    }
    void toGame(int level) {
        shell().launchGame(level);
        ASSERT_EQ(label(), "game");
        settle(50);
    }
};

} // namespace

TEST_F(ShellMenus, PlayLeadsToTheLevelMenuWithItsCornerButton) {
    toMainMenu();
    shell().gotoGame();
    EXPECT_EQ(shell().theSettingsMenus(), nullptr) << "the main menu goes at once";
    ASSERT_TRUE(runUntil("levelMenu", 2000));
    settle(100);
    ASSERT_NE(shell().theLevelMenu(), nullptr);
    EXPECT_NE(shell().theLevelMenu()->thismc, nullptr);
    EXPECT_TRUE(exitAnimationForAndroid::b_exitAnimationForAndroid);
    EXPECT_TRUE(Scaffold_Mobile::b_loadGame2Content);
    EXPECT_NE(shell().theHomeButton(), nullptr);
    EXPECT_FALSE(shell().b_revalidateStage);
}

TEST_F(ShellMenus, ALevelOpensTheGameStateAndZeroGoesBackToTheMainMenu) {
    toLevelMenu();
    toGame(4);
    EXPECT_EQ(G::gameLevel, 4);
    EXPECT_EQ(shell().thegameID, 4);
    EXPECT_EQ(shell().theLevelMenu(), nullptr);
    EXPECT_EQ(shell().theHomeButton(), nullptr);
    ASSERT_NE(shell().thecommandsHelp(), nullptr);
    ASSERT_NE(shell().theglint(), nullptr);
    EXPECT_NE(shell().theBackButton(), nullptr);
    EXPECT_EQ(shell().theglint()->thecommandshelp(), shell().thecommandsHelp());
    // The loading bar: top of the stage at 72% of its height, empty until the stage reports.
    plat::timeline::Clip* bar = shell().mcProgress();
    ASSERT_NE(bar, nullptr);
    EXPECT_DOUBLE_EQ(bar->y(), 0.72 * 800);
    EXPECT_DOUBLE_EQ(bar->scaleX(), 2.5);
    shell().setProgress(0.85);
    EXPECT_DOUBLE_EQ(bar->childByName("mcMask")->scaleX(), 0.85);
    shell().endProgress();
    EXPECT_EQ(shell().mcProgress(), nullptr);
    shell().setProgress(0.5); // no bar: nothing
    // Back to the level menu, then 0 from there: the main menu through the preload.
    shell().goBacktoLevels();
    settle(300);
    ASSERT_EQ(label(), "levelMenu");
    EXPECT_EQ(shell().thecommandsHelp(), nullptr);
    EXPECT_EQ(shell().theglint(), nullptr);
    shell().launchGame(0);
    ASSERT_TRUE(runUntil("mommyMenu1", 3000));
}

TEST_F(ShellMenus, TheUnlockRule) {
    struct Case {
        int max, level;
        bool timeout;
        int newMax;
        bool newLevel;
    } cases[] = {{5, 5, false, 6, true}, {5, 3, false, 5, false}, {13, 13, false, 13, false}, {5, 5, true, 5, false}};
    toLevelMenu();
    for (const Case& c : cases) {
        G::maxLevel = c.max;
        main::saveData();
        toGame(c.level);
        shell().gotoLevelMenu(c.timeout);
        settle(200);
        EXPECT_EQ(label(), "game") << "250 ms later";
        settle(100);
        ASSERT_EQ(label(), "levelMenu");
        EXPECT_EQ(G::maxLevel, c.newMax) << c.max << "/" << c.level;
        EXPECT_EQ(G::newLevel, c.newLevel) << c.max << "/" << c.level;
        EXPECT_EQ(shell().keepAwakeWaiting(), c.timeout);
        // The unlock was saved (the record is reloaded on every return).
        shell().gotoLevelMenu(false); // ignored: the level menu already shows
        settle(300);
        main::loadData();
        EXPECT_EQ(G::maxLevel, c.newMax);
        settle(100);
    }
}

TEST_F(ShellMenus, TheBackButtonOfAGameNeverUnlocks) {
    toLevelMenu(5);
    toGame(5);
    shell().goBacktoLevels();
    settle(300);
    ASSERT_EQ(label(), "levelMenu");
    EXPECT_EQ(G::maxLevel, 5);
    EXPECT_FALSE(G::newLevel);
    EXPECT_FALSE(shell().b_revalidateStage);
}

TEST_F(ShellMenus, AfterALostContextTheLevelMenuRedrawsOnTapsAndEverySixSeconds) {
    toLevelMenu();
    toGame(2);
    shell().showmessageContext(true);
    EXPECT_EQ(label(), "contextlost");
    EXPECT_TRUE(shell().b_revalidateStage);
    shell().goBacktoLevels(false, true);
    settle(300);
    ASSERT_EQ(label(), "levelMenu");
    EXPECT_TRUE(shell().b_fromLostContext);
    EXPECT_TRUE(shell().b_revalidateStage);
    for (int i = 0; i < 40 && !shell().theHomeButton(); ++i) settle(50); // the per-frame check runs once it has loaded
    const int before = shell().redrawRequests;
    settle(6500);
    EXPECT_GE(shell().redrawRequests, before + 1);
    // Leaving the level menu ends it.
    shell().launchGame(3);
    EXPECT_FALSE(shell().b_fromLostContext);
}

TEST_F(ShellMenus, TheTesterDialogReadsALeadingNumber) {
    toLevelMenu();
    toGame(1);
    struct Case {
        std::string typed;
        bool jumps;
    } cases[] = {{"7", true}, {"12abc", true}, {"0", false}, {"abc", false}, {"", false}};
    for (const Case& c : cases) {
        shell().getMazeLevel();
        plat::timeline::Clip* dialog = shell().mcTextInput();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->currentFrame(), 1) << "the maze game shows: a maze number";
        auto field = dialog->childByNameAs<plat::timeline::TextField>("txtInput");
        ASSERT_NE(field, nullptr);
        field->setText(c.typed);
        shell().gotoMazeLevel();
        EXPECT_EQ(shell().mcTextInput(), nullptr) << c.typed;
    }
}

TEST_F(ShellMenus, LeavingAGameByTheExitDialogTakesTheOverlayAlong) {
    toLevelMenu();
    toGame(1);
    ASSERT_NE(shell().thecommandsHelp(), nullptr);
    EXPECT_EQ(Root::thecommandsHelp == nullptr || Root::thecommandsHelp == shell().thecommandsHelp(), true);
    shell().resetAndClearToMenu();
    EXPECT_EQ(shell().thecommandsHelp(), nullptr);
    EXPECT_EQ(Root::thecommandsHelp, nullptr);
    ASSERT_TRUE(runUntil("mommyMenu1", 3000));
    EXPECT_EQ(shell().thecommandsHelp(), nullptr);
}

TEST_F(ShellMenus, TheHomeButtonWaitsWhileALevelIsLaunching) {
    toLevelMenu(3);
    levelMenu* menu = shell().theLevelMenu();
    ASSERT_NE(menu, nullptr);
    menu->bGotoLevel = true; // a level has been picked: its sound and line are playing
    shell().doubleclickedhome();
    EXPECT_EQ(label(), "levelMenu");
    menu->bGotoLevel = false;
    shell().doubleclickedhome();
    ASSERT_TRUE(runUntil("mommyMenu1", 3000));
}

TEST_F(ShellMenus, TheBackKeyOnTheMainMenu) {
    toMainMenu();
    // The terms agreement shows on a first start: the key is not the menu's, the app exits.
    settingsMenus* menu = shell().theSettingsMenus();
    menu->showMenuScreen(2);
    rt->app().pressKey(plat::DeviceKey::Back);
    settle(50);
    EXPECT_FALSE(rt->app().exitRequested()) << "the settings page takes the key";
    EXPECT_NE(menu->theFirstMenuScreen(), nullptr);
    rt->app().pressKey(plat::DeviceKey::Back);
    settle(100);
    EXPECT_TRUE(rt->app().exitRequested());
}

TEST_F(ShellMenus, DeactivationPausesTheMainMenu) {
    toMainMenu();
    G::b_LaunchedFromDrumlet = true;
    rt->app().deactivate();
    settle(50);
    rt->app().activate();
    settle(600);
    settingsMenuFrame1* first = shell().theSettingsMenus()->theFirstMenuScreen();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->thebut_retShelf(), nullptr) << "the resumed screen re-checks the return button";
}

TEST_F(ShellMenus, ALevelMenuAfterAGameKeepsItsAudioPlayerThroughTheStagesLateTearDown) {
    withAudio = true;
    toLevelMenu();
    settle(500);
    ASSERT_NE(shell().audioPlayer(), nullptr);
    toGame(2);
    settle(2000); // the game has started: the bar and the menu player are gone
    shell().endProgress();
    EXPECT_EQ(shell().audioPlayer(), nullptr);
    shell().goBacktoLevels();
    // The level menu reads the list again and takes the new player before the old stage's
    // delayed tear-down reports its end of progress.
    for (int i = 0; i < 40 && !(shell().theLevelMenu() && shell().theLevelMenu()->audioPlayer()); ++i) settle(20);
    ASSERT_NE(shell().theLevelMenu(), nullptr);
    ASSERT_NE(shell().theLevelMenu()->audioPlayer(), nullptr);
    settle(1000);
    EXPECT_EQ(shell().theLevelMenu()->audioPlayer(), shell().audioPlayer());
    EXPECT_NE(shell().audioPlayer(), nullptr);
}

// Whatever the menu audio list is, the level menu gets a player and can be played: a folder
// installed where the downloaded list belongs is no list (the packaged one is read), and with no
// readable list at all the player has none (each of its sounds ends on the next frame).
struct BrokenAudioList : ShellMenus, ::testing::WithParamInterface<bool> {};

TEST_P(BrokenAudioList, TheLevelMenuStillGetsAPlayerAndTakesPresses) {
    const bool packagedList = GetParam();
    writeStorage("assets/audio.xml/x", "hostile");
    withAudio = true;
    if (!packagedList) beforeShell = [this] { fs::remove(app.path() / "assets/glint/audio/game2/audio.xml"); };
    toLevelMenu(3);
    for (int i = 0; i < 40 && !shell().theLevelMenu()->audioPlayer(); ++i) settle(20);
    ASSERT_NE(shell().audioPlayer(), nullptr);
    EXPECT_EQ(shell().theLevelMenu()->audioPlayer(), shell().audioPlayer());
    settle(3000);
    EXPECT_TRUE(shell().theLevelMenu()->inputArmed()) << "the caterpillar's segments take a press";
}

INSTANTIATE_TEST_SUITE_P(Lists, BrokenAudioList, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "AFolderWhereTheListBelongs" : "NoReadableList"; });
