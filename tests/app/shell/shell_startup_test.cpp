// The shell on the real main timeline, driven on the virtual clock with the scripted transport
// and scripted native extensions: construction order, first start, the language reset, the
// update result paths, the key rule by state, activation, the version-info mode and the intro
// logo's fallbacks.

#include <algorithm>

#include "ShellFixture.h"
#include "app/online/crossCell/updatingCrossSells.h"

using namespace quorbit;
using namespace shelltest;
namespace fs = std::filesystem;

// What construction leaves in place: the services on main's statics, the app's listeners, and
// the settings read (and migrated) before anything that depends on them.
TEST_F(Shell, ConstructionSetsUpItsServicesAndListeners) {
    // The checks run right after start, with no time passed in the test, so they hold for what
    // construction itself leaves and not for what the first frames add.
    start();
    EXPECT_NE(main::thedisplayPreloadImage, nullptr) << "screen cover";
    EXPECT_NE(main::thesaveRetrieveDetails, nullptr) << "settings record";
    EXPECT_NE(main::myAlert, nullptr) << "alert manager";
    EXPECT_NE(main::theshowversionInfo, nullptr) << "version-info mode";
    plat::Application& app = rt->app();
    // Listeners are looked up by their owner, the shell. Losing one would go unnoticed until its
    // event came, so the five are checked one by one.
    for (const bool listened : {app.activated.has(&shell()), app.deactivated.has(&shell()), app.keyDown.has(&shell()),
                                app.invoked.has(&shell()), app.exiting.has(&shell())})
        EXPECT_TRUE(listened) << "activation, key, invoke and exiting listeners";
    EXPECT_EQ(globalSettings::b_resetSettingsVersion, 4) << "settings loaded, then migrated";
    EXPECT_FALSE(main::b_lowSpecDevice);
    EXPECT_EQ(main::theupdatingCrossSells, nullptr) << "cross-sells are off: no ads updater";
    EXPECT_TRUE(updatingCrossSells::b_loaded) << "the start-up wait does not wait for ads";
    EXPECT_NE(main::sndEffects, nullptr);
    EXPECT_NE(main::theidleTimeouts, nullptr);
    EXPECT_FALSE(main::theidleTimeouts->isRunning) << "the idle timer is made, not started";
}

TEST_F(Shell, WithCrossSellsOnThePackagedAdsAreReadyWhenTheMainMenuOpens) {
    // The ads and their pictures have to be in place before start, since the updater is made
    // during construction.
    copy("assets/webupdates/quorbit_android.xml");
    for (const char* id : {"init_pondle", "init_drumlet", "init_starling"})
        for (const char* kind : {"_thumb2.png", "_large2.png"}) copy(std::string("assets/webupdates/") + id + kind);
    options.crossSells = true;
    unreachable();
    start();
    ASSERT_NE(main::theupdatingCrossSells, nullptr) << "the ads updater is made at construction";
    ASSERT_TRUE(runUntil("update", 10000));
    // The unreachable server raises an alert that holds start-up on the update state. The pause
    // gives it time to show before it is answered.
    settle(500);
    answerAlert();
    ASSERT_TRUE(runUntil("mommyMenu1", 5000));
    std::vector<std::string> ids;
    for (const auto& ad : main::theupdatingCrossSells->getAdsLoaded()) ids.push_back(ad->id);
    // The order matters as well as the set: the comparison is of whole vectors, so an ad that is
    // missing, doubled or out of place fails it.
    EXPECT_EQ(ids, (std::vector<std::string>{"init_pondle", "init_drumlet", "init_starling"}))
        << "the tablet takes the pictures of density 2, all packaged";
    EXPECT_FALSE(main::theupdatingCrossSells->problemDownloadingXML);
    EXPECT_NE(updatingCrossSells::adXmlText.find("init_pondle"), std::string::npos);
    EXPECT_EQ(globalSettings::adUpdated, 1);
}

TEST_F(Shell, FirstStartRunsTheMigrationsAndTheLanguageResetAndReachesTheMainMenu) {
    unreachable();
    start();
    // Everything up to the first runUntil is already true when start returns: the migrations and
    // the language reset belong to construction, ahead of the first state of the timeline.
    EXPECT_EQ(globalSettings::b_resetSettingsVersion, 4);
    EXPECT_EQ(globalSettings::b_resetSettingsVersionNewVariable, 2);
    EXPECT_EQ(globalSettings::AcceptLicence, 0);
    EXPECT_EQ(globalSettings::Language, "us");
    EXPECT_EQ(globalSettings::LanguageDownloaded, "ppp");
    EXPECT_EQ(globalSettings::launchNum, 0);
    EXPECT_TRUE(main::b_languageChanged);
    EXPECT_TRUE(shell().b_SendLanguage);
    EXPECT_EQ(shell().ilangid, 1);

    ASSERT_TRUE(runUntil("update", 10000));
    // The label changes before the check has ended, so the alert needs this pause to appear.
    settle(500);
    EXPECT_TRUE(shownAlert("Internet Unreachable"));
    // Five seconds without an answer must not move the timeline on. Only the button does, and the
    // failed update is then carried into the main menu as updateSuccess being false.
    settle(5000);
    EXPECT_EQ(label(), "update") << "start-up waits for the alert's button";
    answerAlert();
    ASSERT_TRUE(runUntil("mommyMenu1", 5000));
    EXPECT_FALSE(shell().updateSuccess);
}

TEST_F(Shell, ALanguageResetMovesTheOldDownloadsAwayBeforeAnythingReadsThem) {
    // Both files lie in the storage folder before the shell exists, like downloads left by an
    // earlier run in another language.
    writeStorage("assets/pw_logolandscape.scrdoc", "<not a document>");
    writeStorage("assets/audio.xml", "<old/>");
    languages = {"es-MX"};
    start(); // the fresh record counts as a change: "" -> "laam"
    EXPECT_EQ(globalSettings::Language, "laam");
    EXPECT_EQ(shell().ilangid, 4);
    // Nothing has been settled since start, so the logo must have gone during construction. The
    // audio list may go later, which is why it is checked only at the end.
    EXPECT_FALSE(fs::exists(storage.path() / "assets/pw_logolandscape.scrdoc"))
        << "gone at once, before the intro or the update can read it";
    EXPECT_EQ(globalSettings::videosVersion, 1);
    ASSERT_TRUE(runUntil("update", 10000));
    settle(200);
    // The rest of the removal is file work that moving the virtual clock may not finish. The test
    // waits until files is idle, then settles once more so that the shell can take in the result
    // and clear its pending flag.
    files->waitUntilIdle();
    settle(200);
    EXPECT_FALSE(shell().assetsRemovalPending());
    EXPECT_FALSE(fs::exists(storage.path() / "assets/audio.xml"));
}

TEST_F(Shell, UpdateResultsWithoutAlertOrSkippedGoStraightOn) {
    // The manifest request fails (result 10): no alert.
    start();
    ASSERT_TRUE(runUntil("update", 10000));
    ASSERT_TRUE(runUntil("mommyMenu1", 5000));
    // Checked last, so it covers the whole way to the main menu: an alert raised and answered in
    // between would have left a call here.
    EXPECT_TRUE(alerts->calls().empty());
}

TEST_F(Shell, TheSkipButtonEndsTheCheckAtOnce) {
    // A reply that never comes keeps the check running for as long as the test needs. Were the
    // request to fail, the check could end by itself and the button would prove nothing. The
    // script has to be set before start.
    scriptHttp = [this] {
        http->route(std::string(kProductionUpdateBase) + "quorbit/us/content/assets.xml", plat::FakeReply::silent());
    };
    start();
    ASSERT_TRUE(runUntil("update", 10000));
    settle(100);
    EXPECT_TRUE(shell().updateRunning());
    auto check = shell().timeline().childByNameAs<plat::timeline::Clip>("mcCheck");
    ASSERT_NE(check, nullptr);
    auto cancel = check->childByName("mcCancel");
    ASSERT_NE(cancel, nullptr);
    // The event is built by hand and delivered straight to the button, so the test depends neither
    // on where the button stands nor on what lies over it.
    plat::timeline::DisplayEvent release;
    release.type = plat::timeline::PointerType::Release;
    release.target = cancel.get();
    cancel->deliver(release);
    // Checked without letting time pass: the press itself ends the check, not a later frame.
    EXPECT_FALSE(shell().updateRunning());
    ASSERT_TRUE(runUntil("mommyMenu1", 3000));
    EXPECT_FALSE(shell().updateSuccess);
}

// The first display object of that name at or under `root`.
static std::shared_ptr<plat::timeline::DisplayObject>
findNamed(const std::shared_ptr<plat::timeline::DisplayObject>& root, const std::string& name) {
    // A null root gives null, so a caller may pass on the result of a failed lookup.
    if (!root) return nullptr;
    if (root->name() == name) return root;
    // The search goes depth first and compares a node before its children. With two objects of one
    // name, the one in the earlier child's subtree wins, even if the other lies nearer the root.
    if (auto c = std::dynamic_pointer_cast<plat::timeline::Container>(root))
        for (const auto& child : c->children())
            if (auto found = findNamed(child, name)) return found;
    return nullptr;
}

// The check's banner stands on the grass at the foot of the screen on every device: inside the
// stage and clear of the intro's title, tagline and caterpillar.
TEST_F(Shell, TheUpdateCheckLeavesTheTitleTaglineAndCaterpillarInSight) {
    // The unanswered manifest request keeps the banner on the screen while it is measured.
    scriptHttp = [this] {
        http->route(std::string(kProductionUpdateBase) + "quorbit/us/content/assets.xml", plat::FakeReply::silent());
    };
    for (const char* device : {"tablet", "phone", "tallphone", "ipad"}) {
        SCOPED_TRACE(device);
        // The old session is ended before the device name changes, so each device gets a timeline
        // laid out for its own screen.
        if (session) session->destroy();
        session.reset();
        deviceName = device;
        start();
        ASSERT_TRUE(runUntil("update", 10000));
        settle(100);
        auto check = shell().timeline().childByName("mcCheck");
        ASSERT_NE(check, nullptr);
        const plat::Rect box = check->stageBounds();
        const auto profile = plat::DeviceProfile::byName(device).value();
        // The bounds are in stage coordinates and are compared with the profile's screen size, so
        // all four edges must lie within the screen. An edge exactly on the border passes.
        EXPECT_GE(box.x, 0);
        EXPECT_GE(box.y, 0);
        EXPECT_LE(box.x + box.w, profile.screenWidth);
        EXPECT_LE(box.y + box.h, profile.screenHeight);
        for (const char* name : {"logoTitle", "logoTagline", "logoCaterpillar"}) {
            auto other = findNamed(shell().timeline().shared_from_this(), name);
            ASSERT_NE(other, nullptr) << name;
            const plat::Rect r = other->stageBounds();
            // Two boxes are apart when, on either axis, one ends where the other begins or
            // earlier. A title from y 100 with height 200 and a banner from y 300 only touch,
            // which counts as apart; a banner from y 299 would overlap if they also shared some
            // width.
            const bool apart = box.y >= r.y + r.h || r.y >= box.y + box.h || box.x >= r.x + r.w || r.x >= box.x + box.w;
            EXPECT_TRUE(apart) << name << " is under the check";
        }
    }
}

TEST_F(Shell, BackKeyExitsOnEveryStateUpToTheMainMenu) {
    struct Case {
        const char* label;
        bool exits;
    };
    const Case cases[] = {{"", true}, {"startappiphone", true}, {"update", true}, {"mommyMenu1", true}};
    for (const auto& c : cases) {
        // Each row needs a new session, as an exit request left by the row before would make this
        // one pass without its key press.
        if (session) session->destroy();
        session.reset();
        start();
        // A row with an empty label skips the wait, and the key is pressed straight after start.
        if (*c.label) {
            ASSERT_TRUE(runUntil(c.label, 20000)) << c.label;
        }
        rt->app().pressKey(plat::DeviceKey::Back);
        settle(50);
        EXPECT_EQ(rt->app().exitRequested(), c.exits) << c.label;
    }
}

TEST_F(Shell, BackKeyIsDroppedWhileTheScreenIsPinned) {
    start();
    // The pinning extension is scripted to report a pinned screen. The key press returns false at
    // once, and the pause after it leaves room for an exit asked for later, which must not come
    // either.
    pinning->answerCallsWith("isPinned", "CHECK_PINNED", "true");
    EXPECT_FALSE(rt->app().pressKey(plat::DeviceKey::Back)) << "the default exit is cancelled";
    settle(50);
    EXPECT_FALSE(rt->app().exitRequested());
}

TEST_F(Shell, DeactivationOnTheFirstFrameHaltsStartUpUntilActivation) {
    start();
    rt->app().deactivate();
    EXPECT_EQ(rt->app().soundVolume(), 0);
    // Two seconds are far more than the first frame needs, so a playhead still on frame 1 shows
    // that start-up is held and not merely slow.
    settle(2000);
    EXPECT_EQ(shell().timeline().currentFrame(), 1);
    EXPECT_EQ(main::TallyhubTracker, nullptr);
    // Activation has to undo all three effects: it brings back the volume and the analytics hook,
    // and it lets the timeline leave its first frame.
    rt->app().activate();
    EXPECT_EQ(rt->app().soundVolume(), 1);
    EXPECT_NE(main::TallyhubTracker, nullptr);
    ASSERT_TRUE(runUntil("startappiphone", 1000));
}

TEST_F(Shell, MuteSwitchKeepsTheVolumeThroughDeactivation) {
    start();
    globalSettings::b_MuteAudio = true;
    // 0.25 differs from both values the shell would set, 0 on deactivation and 1 on activation, so
    // either write would show.
    rt->app().setSoundVolume(0.25);
    rt->app().deactivate();
    rt->app().activate();
    EXPECT_EQ(rt->app().soundVolume(), 0.25);
    // The flag is a static that outlives the fixture, so it is put back for the tests that follow.
    globalSettings::b_MuteAudio = false;
}

TEST_F(Shell, SiblingAppLinkSkipsTheLogo) {
    start();
    // Two invokes arrive before the flag is looked at, so what the first one set has to survive
    // the second.
    rt->app().invoke({"pennowick://drumlet"});
    rt->app().invoke({""});
    EXPECT_TRUE(globalSettings::b_LaunchedFromDrumlet);
    ASSERT_TRUE(runUntil("update", 1500)) << "straight on once the logo is ready";
}

TEST_F(Shell, VersionInfoSequenceSwitchesTheTestServerAndBackToLevelOne) {
    start();
    auto container = std::make_shared<plat::timeline::Container>();
    std::vector<std::shared_ptr<plat::timeline::Container>> items;
    for (const char* n : {"item1", "item2", "item3"}) {
        auto item = std::make_shared<plat::timeline::Container>();
        item->setName(n);
        container->addChild(item);
        items.push_back(item);
    }
    showversionInfoFromScroller& mode = *main::theshowversionInfo;
    mode.init(nullptr, container);
    // Only item1 can be pressed at first. The later hotspots stay hidden until the sequence is
    // under way.
    EXPECT_TRUE(items[0]->visible());
    EXPECT_FALSE(items[1]->visible());
    // The listener sits on the container and the event's target names the item that was hit, so
    // the mode must read the target to know which step was pressed.
    auto press = [&](int i) {
        plat::timeline::DisplayEvent e;
        e.target = items[i].get();
        mode.checkClickOn(container.get(), e);
    };
    // All three presses come at the same virtual moment, well inside the window.
    press(0), press(1), press(2);
    EXPECT_TRUE(globalSettings::b_showVersionInfo);
    EXPECT_EQ(globalSettings::theURL, globalSettings::testURL);
    auto line = shell().timeline().childByName("infoBox");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(showversionInfoFromScroller::versionLine(), "V5.0:RC 2 CrossCell:1 PlayTips:1 Content:1 Language:us");

    // Levels other than 1 are set first, so that the reset to 1 on leaving the mode can be seen.
    // The same three presses switch the mode off again.
    globalSettings::maxLevel = 9;
    globalSettings::gameLevel = 4;
    press(0), press(1), press(2);
    EXPECT_FALSE(globalSettings::b_showVersionInfo);
    EXPECT_EQ(globalSettings::theURL, globalSettings::orginaltheURL);
    EXPECT_EQ(globalSettings::maxLevel, 1);
    EXPECT_EQ(globalSettings::gameLevel, 1);
    EXPECT_EQ(shell().timeline().childByName("infoBox"), nullptr);
    // The mode lives on a static of main and was given this test's container, so it is reset
    // before the container goes.
    mode.reset();
}

TEST_F(Shell, ABrokenDownloadedLogoFallsBackToThePackagedOne) {
    restartWithDownloadedLogo("<scrdoc version=\"1\"><broken/></scrdoc>");
    ASSERT_TRUE(runUntil("update", 10000));
    // Read together, the three trace checks tell the fallback from its neighbours: the storage
    // copy was chosen, reading it was reported as a problem, and no message says that the intro
    // had to do without a logo.
    EXPECT_TRUE(rt->trace().contains("intro logo from the storage folder"));
    EXPECT_TRUE(rt->trace().contains("scrdoc: assets/pw_logolandscape.scrdoc"));
    EXPECT_FALSE(rt->trace().contains("intro logo cannot be loaded")) << "the packaged logo played";
}

TEST_F(Shell, NoLogoAtAllStillEndsTheIntro) {
    // With no copy in storage and the packaged one removed, the intro has nothing to play. It must
    // still hand over to the update state, and within 3 seconds, so no long time-out may be
    // involved.
    fs::remove(app.path() / "assets/pwintros/us/pw_logolandscape.scrdoc");
    start();
    ASSERT_TRUE(runUntil("update", 3000));
}

TEST_F(Shell, StartUpWaitsForTheInformationPagesAndTheirAcceptedText) {
    start();
    ASSERT_NE(main::theplaytipsloader, nullptr);
    ASSERT_TRUE(runUntil("mommyMenu1", 20000));
    // The loader being done is not enough: its accepted text must be there too. The missing trace
    // line shows that the wait ended because its conditions were met, not because time ran out.
    EXPECT_TRUE(playtipsloader::b_loaded);
    EXPECT_FALSE(main::theplaytipsloader->s_previousXML.empty());
    EXPECT_FALSE(rt->trace().contains("content loaders not ready in time"));
}

TEST_F(Shell, UnreadableInformationPagesEndTheWaitAtItsDeadline) {
    fs::remove(app.path() / "assets/webupdates/info_google.xml");
    start();
    ASSERT_TRUE(runUntil("update", 10000));
    // Elsewhere the start-up would have moved on by about now. Staying on update for 2 seconds
    // shows that the wait is really holding it, and the 12 seconds below leave room for the
    // deadline to end it.
    settle(2000);
    EXPECT_EQ(label(), "update") << "still waiting for the information pages";
    ASSERT_TRUE(runUntil("mommyMenu1", 12000));
    EXPECT_TRUE(rt->trace().contains("content loaders not ready in time (information pages not read"));
}

TEST_F(Shell, ALanguageReloadRenewsTheLoadersAndComesBackToTheMainMenu) {
    start();
    ASSERT_TRUE(runUntil("mommyMenu1", 20000));
    // Renewed objects are told apart by a mark on the old ones, not by their addresses: a new
    // object may well take the freed one's address (the optimised build does).
    ASSERT_NE(main::theplaytipsloader, nullptr);
    ASSERT_NE(main::myAlert, nullptr);
    // These fields serve only as marks. A renewed loader or alert manager starts with its own
    // values, so a mark that is still there means the old object was kept.
    main::theplaytipsloader->s_previousXML = "the old loader";
    main::myAlert->adURL = "the old alerts";
    shell().reloadForLanguage();
    // No time has passed since the call, so the statics must already point to the new objects when
    // reloadForLanguage returns. Code that runs on the next frame may use them without a null
    // check in between.
    ASSERT_NE(main::theplaytipsloader, nullptr);
    ASSERT_NE(main::myAlert, nullptr);
    EXPECT_NE(main::theplaytipsloader->s_previousXML, "the old loader");
    EXPECT_NE(main::myAlert->adURL, "the old alerts");
    settle(50);
    ASSERT_TRUE(runUntil("mommyMenu1", 5000));
}

namespace {
// Presses released on a display object, as a tap would.
void release(plat::timeline::DisplayObject& target) {
    // Only the type and the target are filled in. The target is a plain pointer, so the object
    // must be kept alive by the caller until deliver returns.
    plat::timeline::DisplayEvent e;
    e.type = plat::timeline::PointerType::Release;
    e.target = &target;
    target.deliver(e);
}
} // namespace

TEST_F(Shell, LevelMenuBackKeyShowsTheExitDialogAndASecondPressGoesToTheMainMenu) {
    start();
    ASSERT_TRUE(runUntil("mommyMenu1", 20000));
    // Jumping straight to the label skips the level choice and its preload; entering the state is
    // enough to make the home button and to start loading the exit dialog.
    shell().timeline().gotoAndStop("levelMenu");
    EXPECT_TRUE(exitAnimationForAndroid::b_exitAnimationForAndroid);
    ASSERT_NE(shell().theHomeButton(), nullptr);
    // The dialog takes time to load. Until it is ready the key must be swallowed: with nothing to
    // show, falling through to the default would close the app from the level menu.
    rt->app().pressKey(plat::DeviceKey::Back);
    settle(50);
    EXPECT_FALSE(rt->app().exitRequested()) << "before the dialog has loaded the key does nothing";
    // Waits at most 20 times 50 ms, one second, for a dialog that both exists and is ready. If it
    // never is, the checks after the loop fail instead of the loop running on.
    for (int i = 0;
         i < 20 && !(shell().theBabyexitAnimationForAndroid() && shell().theBabyexitAnimationForAndroid()->ready());
         ++i)
        settle(50);
    exitAnimationForAndroid* dialog = shell().theBabyexitAnimationForAndroid();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->ready());
    EXPECT_FALSE(dialog->thismc->visible()) << "hidden until a key";

    // A press shows it; after it has played out it hides and the next press shows it again.
    rt->app().pressKey(plat::DeviceKey::Back);
    settle(50);
    EXPECT_TRUE(dialog->thismc->visible());
    // Long enough for the dialog to play out unanswered. It then hides and the level menu stays,
    // so a late second press counts as a first one again.
    settle(5000);
    EXPECT_FALSE(dialog->thismc->visible()) << "played out";
    EXPECT_EQ(label(), "levelMenu");
    rt->app().pressKey(plat::DeviceKey::Back);
    // Short enough that the dialog is still playing at the next press, which is what makes that
    // press the confirming one.
    settle(300);
    EXPECT_TRUE(dialog->thismc->visible());

    // A press while it plays goes back to the main menu through the menu preload.
    globalSettings::newLevel = true;
    // newLevel was set just before so that its clearing on the way out can be seen. The dialog,
    // the home button and the exit flag must go as well, or the back key on the main menu would
    // still be treated as the level menu's.
    rt->app().pressKey(plat::DeviceKey::Back);
    settle(50);
    EXPECT_FALSE(exitAnimationForAndroid::b_exitAnimationForAndroid);
    EXPECT_FALSE(globalSettings::newLevel);
    EXPECT_EQ(shell().theHomeButton(), nullptr);
    EXPECT_EQ(shell().theBabyexitAnimationForAndroid(), nullptr);
    ASSERT_TRUE(runUntil("mommyMenu1", 3000));
    EXPECT_FALSE(rt->app().exitRequested());
}

TEST_F(Shell, CornerButtonsActOnTheSecondTapOnly) {
    start();
    ASSERT_TRUE(runUntil("mommyMenu1", 20000));
    shell().timeline().gotoAndStop("game");
    ASSERT_NE(shell().theBackButton(), nullptr);
    settle(50);
    auto but = shell().theBackButton()->thisbut();
    ASSERT_NE(but, nullptr);
    EXPECT_GT(but->width(), 0);
    settle(600); // touches are enabled 500 ms after placing
    // The first tap only opens the button. The next one comes 200 ms later, within the time before
    // an opened button closes by itself, so it counts as the second.
    release(*but);
    settle(200);
    EXPECT_EQ(label(), "game") << "the first tap only opens the button";
    EXPECT_NE(but->currentFrame(), 1);
    release(*but);
    settle(300);
    EXPECT_EQ(label(), "levelMenu") << "the second tap leaves the game for the level menu";
    EXPECT_EQ(shell().theBackButton(), nullptr);
    ASSERT_NE(shell().theHomeButton(), nullptr);

    // The home button of the level menu returns to the main menu the same way.
    settle(700);
    auto home = shell().theHomeButton()->thisbut();
    ASSERT_NE(home, nullptr);
    release(*home);
    // After 3.5 seconds the button has closed and is back on frame 1. The first tap is forgotten
    // by then, so two more are needed: one to open, one to act.
    settle(3500);
    EXPECT_EQ(home->currentFrame(), 1) << "an opened button closes by itself";
    release(*home);
    settle(200);
    release(*home);
    ASSERT_TRUE(runUntil("mommyMenu1", 3000));
}

TEST_F(Shell, WithoutTheHomeButtonTheExitDialogStillComes) {
    start();
    ASSERT_TRUE(runUntil("mommyMenu1", 20000));
    // Set before the level menu is entered, where the button is made. The button object is still
    // created and only its clip is hidden, so code that reaches for theHomeButton finds it either
    // way, and the exit dialog does not depend on it being seen.
    globalSettings::b_showHomeButton = false;
    shell().timeline().gotoAndStop("levelMenu");
    for (int i = 0; i < 20 && !shell().theBabyexitAnimationForAndroid(); ++i) settle(50);
    ASSERT_NE(shell().theHomeButton(), nullptr);
    EXPECT_FALSE(shell().theHomeButton()->thisbut()->visible());
    ASSERT_NE(shell().theBabyexitAnimationForAndroid(), nullptr);
    // Another static that is put back for the later tests.
    globalSettings::b_showHomeButton = true;
}

TEST_F(Shell, DeactivationAndActivationOnEveryStartUpState) {
    // Start-up halts only on the first frame; elsewhere the volume and the analytics hook follow
    // the app, the state stays and start-up goes on after activation.
    const char* labels[] = {"startappiphone", "update", "mommyMenu1"};
    for (const char* wanted : labels) {
        // Each state is reached from a fresh start, so the effects of one deactivation cannot hide
        // those of the next.
        start();
        ASSERT_TRUE(runUntil(wanted, 20000)) << wanted;
        rt->app().deactivate();
        EXPECT_EQ(rt->app().soundVolume(), 0) << wanted;
        EXPECT_EQ(main::TallyhubTracker, nullptr) << wanted;
        rt->app().activate();
        EXPECT_EQ(rt->app().soundVolume(), 1) << wanted;
        EXPECT_NE(main::TallyhubTracker, nullptr) << wanted;
        // For the first two labels this shows that start-up goes on by itself. For the last one
        // the menu is already showing, and the check only says that it has stayed.
        EXPECT_TRUE(runUntil("mommyMenu1", 20000)) << "start-up goes on after " << wanted;
    }
}

TEST_F(Shell, MenuSoundEffectsPlayByLabel) {
    start();
    ASSERT_NE(main::sndEffects, nullptr);
    // A missing label and an empty one are both accepted and leave the clip on its first frame, so
    // callers need not check for them. The label that follows shows that the effects do respond.
    main::playSfx(std::nullopt);
    main::playSfx("");
    EXPECT_EQ(main::sndEffects->currentFrame(), 1) << "no label plays nothing";
    main::playSfx("button");
    EXPECT_EQ(main::sndEffects->currentLabel(), "button");
}

TEST_F(Shell, TheBackButtonCaptionFollowsTheContentLanguage) {
    struct Case {
        const char* language;
        const char* label;
        int frame;
    };
    // A frame of 0 means that the row is checked by label. The language xx has no caption of its
    // own, so the clip stays on frame 1, and that row is checked by frame number.
    const Case cases[] = {{"fr", "fr", 0}, {"laam", "laam", 0}, {"xx", "", 1}};
    for (const auto& c : cases) {
        start();
        ASSERT_TRUE(runUntil("mommyMenu1", 20000));
        // The language is changed after the main menu has come up and before the game state is
        // entered, because the button is made on entering and picks its caption then.
        globalSettings::Language = c.language;
        shell().timeline().gotoAndStop("game");
        ASSERT_NE(shell().theBackButton(), nullptr);
        settle(200);
        auto but = shell().theBackButton()->thisbut();
        ASSERT_NE(but, nullptr);
        auto caption = but->childByNameAs<plat::timeline::Clip>("mcBackText");
        ASSERT_NE(caption, nullptr);
        if (c.frame) EXPECT_EQ(caption->currentFrame(), c.frame) << c.language;
        else EXPECT_EQ(caption->currentLabel(), c.label) << c.language;
    }
}

TEST_F(Shell, ALogoThatStopsBeforeItsEndStillEndsTheIntro) {
    // The logo halts on frame 3 and would never report its last frame. At 12 frames a second all
    // 20 would take under 2 seconds, so the 5 seconds allowed are ample if the stop itself is
    // noticed.
    restartWithDownloadedLogo(R"(<scrdoc version="1" width="480" height="320" fps="12">
  <root frames="20"><action frame="3" do="stop"/></root>
</scrdoc>)");
    ASSERT_TRUE(runUntil("update", 5000));
    EXPECT_TRUE(rt->trace().contains("intro logo stopped on frame 3 of 20"));
}

// A downloaded logo whose frame actions keep its playhead from the last frame is cut off after a
// bound from its own length, and from the next start on the packaged logo plays instead; a logo
// installed anew is tried again.
TEST_F(Shell, ALogoThatNeverReachesItsEndIsCutOffAndNotPlayedAgain) {
    // From frame 15 the playhead jumps back to 2, so it keeps moving for ever and never reaches
    // frame 20. Watching for a stopped clip would not catch this; it takes a limit on the frames
    // played.
    const std::string bouncing = R"(<scrdoc version="1" width="480" height="320" fps="12">
  <root frames="20"><action frame="15" do="gotoAndPlay" to-frame="2"/></root>
</scrdoc>)";
    restartWithDownloadedLogo(bouncing);
    ASSERT_TRUE(runUntil("update", 20000));
    EXPECT_TRUE(rt->trace().contains("intro logo still short of its last frame after 64 frames"));
    // The cut-off is remembered by a file beside the logo, so it outlasts the session. That is
    // what lets the next start pass over the storage copy.
    EXPECT_TRUE(fs::exists(storage.path() / "assets/pw_logolandscape.scrdoc.cutoff"));
    // The storage folder is left as it is, with the logo and its marker both in place.
    start();
    ASSERT_TRUE(runUntil("update", 20000));
    EXPECT_TRUE(rt->trace().contains("the storage copy was cut off before; it is not played again"));
    EXPECT_TRUE(rt->trace().contains("intro logo from the application folder"));
    // This start must not run into the limit at all: the packaged logo plays to its end.
    EXPECT_FALSE(rt->trace().contains("still short of its last frame"));
    // A new logo in its place (another size) plays again.
    session->destroy();
    session.reset();
    // The added line break makes the file one byte longer and leaves the document the same. The
    // old marker no longer fits, so the copy is tried again even though it would loop just as
    // before.
    writeStorage("assets/pw_logolandscape.scrdoc", bouncing + "\n");
    start();
    ASSERT_TRUE(runUntil("update", 20000));
    EXPECT_TRUE(rt->trace().contains("intro logo from the storage folder"));
}

TEST_F(Shell, ALowSpecDeviceDrawsTheGameAtMediumQuality) {
    struct Case {
        const char* os;
        const char* inGame;
    };
    const Case cases[] = {{"", "high"}, {"iPhone OS iPad1,1", "medium"}};
    for (const auto& c : cases) {
        // Set before start, so that the shell finds the device name while it is being built.
        osName = c.os;
        start();
        ASSERT_TRUE(runUntil("mommyMenu1", 20000));
        // Quality is checked before, during and after the game. Only the game state lowers it, and
        // only for the low-spec device; leaving for the level menu has to bring it back to high.
        EXPECT_EQ(shell().timeline().stage()->quality(), "high") << c.os;
        shell().timeline().gotoAndStop("game");
        EXPECT_EQ(shell().timeline().stage()->quality(), c.inGame) << c.os;
        shell().timeline().gotoAndStop("levelMenu");
        EXPECT_EQ(shell().timeline().stage()->quality(), "high") << c.os;
    }
    osName.clear();
}

TEST_F(Shell, TheDeveloperScreenCanSwitchDownloadsOffAndStartsOnItsButton) {
    start();
    // Set after start but before any time passes, so the timeline finds it when it leaves the
    // first frame and stops on the developer screen on frame 2.
    globalSettings::b_showSettings = true;
    settle(500);
    ASSERT_EQ(shell().timeline().currentFrame(), 2);
    auto screen = shell().timeline().childByNameAs<plat::timeline::Clip>("settingsScreen");
    ASSERT_NE(screen, nullptr);
    auto sw = screen->childByNameAs<plat::timeline::Clip>("showDownloadable");
    ASSERT_NE(sw, nullptr);
    // The switch shows its state by its frame, 2 for on and 1 for off. The release must change
    // both the frame and the global flag, or the screen would show something other than what
    // start-up goes by.
    EXPECT_EQ(sw->currentFrame(), 2) << "downloads on";
    release(*sw);
    EXPECT_FALSE(globalSettings::g_VideoDownloadFeatureOn);
    EXPECT_EQ(sw->currentFrame(), 1);
    // Start-up does not run on by itself from here, so there is time to set the switches before
    // the button is pressed.
    settle(2000);
    EXPECT_EQ(shell().timeline().currentFrame(), 2) << "the screen waits for its start button";
    release(*screen->childByName("butStart"));
    // Without downloads the intro goes straight to the menu preload: no update check.
    ASSERT_TRUE(runUntil("mommyMenu1", 20000));
    // The trace line is written when an update check ends, so its absence shows that the check was
    // left out and not just quick.
    EXPECT_FALSE(rt->trace().contains("content update finished"));
    // Both flags are statics and are put back, or later tests would stop on the developer screen
    // or start without downloads.
    globalSettings::b_showSettings = false;
    globalSettings::g_VideoDownloadFeatureOn = true;
}

TEST_F(Shell, WithoutTheAlertExtensionAnAlertIsAnsweredAtOnceAndStartUpGoesOn) {
    unreachable();
    start();
    // The entry is replaced after start and before the first alert is due, so the shell meets the
    // missing context only when it tries to show one.
    registry.add("kelvane.AirAlert", nullptr); // the platform cannot make the alert context
    ASSERT_TRUE(runUntil("update", 10000));
    // No answerAlert here, unlike the other unreachable starts: an alert that cannot show must
    // count as answered, or start-up would stay on update for good.
    ASSERT_TRUE(runUntil("mommyMenu1", 5000)) << "no press of an alert that cannot show is awaited";
    EXPECT_TRUE(rt->trace().contains("shell: no system alerts (extension context is missing)"));
    // A flag left on would make the shell believe that an alert is still open. The empty call list
    // shows that the scripted extension was really out of the way.
    EXPECT_FALSE(main::myAlert->b_isAlertOn);
    EXPECT_TRUE(alerts->calls().empty());
}
