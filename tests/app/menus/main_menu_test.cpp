// The main menu on its packaged document: the layout, the ambient animations, the two screens,
// the back key, screen 1's buttons and age step, the terms agreement's hold on play, and the
// parents' settings page with its toggles.
#include <gtest/gtest.h>

#include "app/menus/babygate.h"
#include "app/menus/ipadInfo.h"
#include "app/menus/settingsMenuFrame1.h"
#include "app/menus/settingsMenuFrame2.h"
#include "app/menus/settingsMenus.h"
#include "menus_fixture.h"

using namespace quorbit;
using namespace menutest;
using G = globalSettings;

namespace {

struct MainMenu : MenuWorld {
    std::unique_ptr<settingsMenus> menu;
    int plays = 0, loads = 0, music = 0;
    std::vector<std::shared_ptr<Clip>> partner;

    void open() {
        menu = std::make_unique<settingsMenus>(
            *menus, loader, [this] { ++plays; }, nullptr, [this] { ++loads; }, [this] { ++music; },
            [this](std::shared_ptr<Clip> root) { partner.push_back(root); });
        menu->scrdocLoad(settingsMenus::kDocument);
        advance(1);
        ASSERT_NE(menu->thismc, nullptr);
    }
    void TearDown() override {
        if (menu) menu->destroy();
        menu.reset();
        advance(1);
    }
    Clip& root() { return *menu->thismc; }
    settingsMenuFrame1* first() { return menu->theFirstMenuScreen(); }
    settingsMenuFrame2* second() { return menu->theSecondMenuScreen(); }
    std::shared_ptr<Clip> clip(const std::string& path) { return clipAt(root(), path); }
    int ambientBusy() {
        int n = 0;
        for (const std::string& c : settingsMenus::ambientClips())
            if (clip(c)->currentFrame() > 1) ++n;
        return n;
    }
    void restAll() {
        for (const std::string& c : settingsMenus::ambientClips()) clip(c)->gotoAndStop(1);
    }
};

} // namespace

TEST_F(MainMenu, LoadLaysTheSceneOutAndShowsScreenOne) {
    G::AcceptLicence = 1;
    open();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(root().parent(), loader.get());
    EXPECT_EQ(root().currentLabel(), "firstScreen");
    ASSERT_NE(first(), nullptr);
    EXPECT_EQ(second(), nullptr);
    const double H = stage.stageHeight();
    for (const char* n : {"leaves3", "leaves4"}) EXPECT_NEAR(clip(n)->y(), H - clip(n)->height(), 1e-6) << n;
    auto sign = clip("thesettingsButton");
    EXPECT_NEAR(sign->y(), H - sign->childByName("mcSign")->height() * sign->scaleY(), 1e-6);
    // "background" holds only the replacement, scaled 2 at (-659.25, -413.3) in its coordinates.
    auto bg = clip("background");
    ASSERT_EQ(bg->numChildren(), 1);
    EXPECT_EQ(bg->childAt(0), menu->replacebg());
    EXPECT_DOUBLE_EQ(menu->replacebg()->x(), -659.25);
    EXPECT_DOUBLE_EQ(menu->replacebg()->y(), -413.3);
    EXPECT_DOUBLE_EQ(menu->replacebg()->scaleX(), 2);
    // Every fitted clip takes the uniform factor of a 1280 x 800 stage.
    for (const char* n : {"foreground", "pwlogo", "info", "pwicon", "playGame1", "thebabygate"})
        EXPECT_DOUBLE_EQ(clip(n)->scaleX(), 2.5) << n;
    // The web view's frame was fitted once for this document: its bar spans the stage.
    EXPECT_FALSE(settingsMenus::b_resizeWebScreen);
    auto bar = find(root(), "thewebComponent/webController/webBorder");
    ASSERT_NE(bar, nullptr);
    EXPECT_GE(bar->bounds(nullptr).w, stage.stageWidth());
    EXPECT_LE(bar->bounds(nullptr).w, stage.stageWidth() + 8) << "the stage and its outline";
}

TEST_F(MainMenu, OneAmbientAnimationAtATime) {
    G::AcceptLicence = 1;
    open();
    // Load ran one step: one of the seven clips plays, a creature is shown.
    EXPECT_EQ(ambientBusy(), 1);
    for (const char* c : {"mcDragonfly", "mcBug1", "mcButterfly"})
        EXPECT_EQ(clip(c)->visible(), clip(c)->currentFrame() > 1) << c;
    EXPECT_TRUE(menu->ambientWatching());
    // While it plays, a step starts nothing more.
    menu->ambientStep();
    EXPECT_EQ(ambientBusy(), 1);
    // It runs to its last frame and rests again (a creature hides).
    frames(80);
    EXPECT_EQ(ambientBusy(), 0);
    EXPECT_FALSE(menu->ambientWatching());
    for (const char* c : {"mcDragonfly", "mcBug1", "mcButterfly"}) EXPECT_FALSE(clip(c)->visible()) << c;
    // The interval tries again every 7000 ms (80 frames are 6667 ms).
    advance(300);
    EXPECT_EQ(ambientBusy(), 0);
    advance(100);
    EXPECT_EQ(ambientBusy(), 1);
    // gotoGame stops the interval.
    frames(80);
    menu->gotoGame();
    EXPECT_EQ(plays, 1);
    advance(14000);
    EXPECT_EQ(ambientBusy(), 0);
}

TEST_F(MainMenu, TheBackKeyByScreen) {
    G::AcceptLicence = 1;
    // Before the document has loaded: not taken (the shell's exit path runs).
    menu = std::make_unique<settingsMenus>(*menus, loader);
    EXPECT_FALSE(menu->goBackForAndroid());
    menu->destroy();
    open();
    advance(600);
    // Screen 1 at rest: not taken.
    EXPECT_FALSE(menu->goBackForAndroid());
    // The information pages open: closed by the key.
    tap(clip("info").get());
    ASSERT_TRUE(first()->themsgGestureDiag()->isOpen);
    EXPECT_TRUE(menu->goBackForAndroid());
    EXPECT_FALSE(first()->themsgGestureDiag()->isOpen);
    // The gate shows: closed with 0.
    tap(clip("pwicon").get());
    ASSERT_TRUE(menu->thebabygate()->b_show);
    EXPECT_TRUE(menu->goBackForAndroid());
    EXPECT_FALSE(menu->thebabygate()->b_show);
    EXPECT_FALSE(menu->thebabygate()->thisMC->visible());
    EXPECT_TRUE(urls.opened.empty());
    // The settings page: back to screen 1.
    menu->showMenuScreen(2);
    ASSERT_NE(second(), nullptr);
    EXPECT_TRUE(menu->goBackForAndroid());
    EXPECT_NE(first(), nullptr);
    EXPECT_EQ(second(), nullptr);
    EXPECT_EQ(root().currentLabel(), "firstScreen");
}

TEST_F(MainMenu, TheAgreementHoldsPlayAndInfoUntilAccepted) {
    G::AcceptLicence = 0;
    open();
    advance(600);
    ipadInfo* pages = first()->themsgGestureDiag();
    ASSERT_TRUE(pages->b_showLicenceAgreement);
    EXPECT_EQ(clip("theTabs")->currentFrame(), 6);
    EXPECT_FALSE(first()->theplayGame1()->handlersAttached());
    EXPECT_FALSE(first()->theinfo()->handlersAttached());
    // Its page cannot be left by the key, nor by a press where play stands.
    EXPECT_FALSE(menu->goBackForAndroid());
    tap(clip("playGame1").get());
    EXPECT_EQ(plays, 0);
    EXPECT_TRUE(partner.empty());
    // The close button leads to its second page; accepting ends it.
    tap(clip("theTabs/theCloseButton").get());
    EXPECT_EQ(clip("theTabs")->currentFrame(), 7);
    tap(clip("theTabs/mcAccept").get());
    EXPECT_FALSE(pages->b_showLicenceAgreement);
    EXPECT_EQ(clip("theTabs")->currentFrame(), 1);
    EXPECT_TRUE(first()->theplayGame1()->handlersAttached());
    advance(600);
    EXPECT_TRUE(first()->theinfo()->handlersAttached());
    // The partner promotion is offered once in the run.
    ASSERT_EQ(partner.size(), 1u);
    EXPECT_EQ(partner[0], menu->thismc);
    menu->showMenuScreen(1);
    EXPECT_EQ(partner.size(), 1u);
    // Accepted and saved.
    reloadSettings();
    EXPECT_EQ(G::AcceptLicence, 1);
}

TEST_F(MainMenu, ScreenOneButtons) {
    G::AcceptLicence = 1;
    withAlerts();
    open();
    advance(600);
    // The return button hides unless the sibling app launched this one.
    EXPECT_FALSE(clip("but_retShelf")->visible());
    EXPECT_EQ(first()->thebut_retShelf(), nullptr);
    // The settings sign: the parents' page, no gate.
    tap(clip("thesettingsButton").get());
    EXPECT_EQ(root().currentLabel(), "secondScreen");
    ASSERT_NE(second(), nullptr);
    EXPECT_FALSE(menu->thebabygate()->b_show);
    tap(clip("settingsbg/backBut").get());
    ASSERT_NE(first(), nullptr);
    advance(600);
    // The maker icon: the maker's apps page behind the gate.
    tap(clip("pwicon").get());
    babygate* gate = menu->thebabygate();
    ASSERT_TRUE(gate->b_show);
    for (char d : gate->code) tap(gate->thisMC->childByName(std::string("btn") + d).get());
    advance(600);
    EXPECT_FALSE(gate->b_show);
    EXPECT_FALSE(gate->thisMC->visible());
    // The page shows in the full-screen web view, nothing is handed to the system.
    stageWebViewObj* web = first()->thecrossSell()->webController();
    ASSERT_TRUE(web->b_show);
    frames(2);
    EXPECT_NE(main::myAlert->adURL, "");
    EXPECT_EQ(webViews.last()->loads, std::vector<std::string>{main::myAlert->adURL});
    EXPECT_TRUE(urls.opened.empty());
    web->goBack();
    EXPECT_FALSE(web->isOpen());
    advance(600);
    // Play: the screen goes, the controller's play callback runs.
    tap(clip("playGame1").get());
    EXPECT_EQ(plays, 1);
    EXPECT_TRUE(first()->destroyedScreen());
}

TEST_F(MainMenu, TheReturnButtonShowsAfterALaunchFromTheSiblingApp) {
    G::AcceptLicence = 1;
    open();
    G::b_LaunchedFromDrumlet = true;
    menu->pause(true);
    menu->pause(false);
    advance(499);
    EXPECT_FALSE(clip("but_retShelf")->visible());
    advance(2);
    EXPECT_TRUE(clip("but_retShelf")->visible());
    ASSERT_NE(first()->thebut_retShelf(), nullptr);
    EXPECT_FALSE(first()->thebut_retShelf()->handlersAttached());
    advance(1000);
    EXPECT_TRUE(first()->thebut_retShelf()->handlersAttached());
    tap(clip("but_retShelf").get());
    EXPECT_EQ(urls.opened, std::vector<std::string>{"pennowickdrumlet://"});
    EXPECT_FALSE(rt.app().exitRequested());
    advance(501);
    EXPECT_TRUE(rt.app().exitRequested());
}

TEST_F(MainMenu, DestroyEndsEverything) {
    G::AcceptLicence = 1;
    open();
    menu->showMenuScreen(2);
    menu->destroy();
    EXPECT_FALSE(settingsMenus::b_resizeWebScreen);
    EXPECT_EQ(loader->numChildren(), 0);
    EXPECT_EQ(menu->idleAmbient, plat::kNoTimer);
    advance(20000);
    // A new controller sets the flag again.
    settingsMenus again(*menus, loader);
    EXPECT_TRUE(settingsMenus::b_resizeWebScreen);
    again.destroy();
}

TEST_F(MainMenu, ShowingAScreenRebuildsItAndReloadWaits30Ms) {
    G::AcceptLicence = 1;
    open();
    menu->showMenuScreen(2);
    settingsMenuFrame2* page = second();
    menu->showMenuScreen(2);
    EXPECT_NE(second(), nullptr);
    EXPECT_NE(second(), page);
    menu->reloadForLanguage();
    advance(29);
    EXPECT_EQ(reloads, 0);
    advance(2);
    EXPECT_EQ(reloads, 1);
}

// ---------------------------------------------------------------- age step

TEST(AgeStep, MonthsTheStampAndTheAge) {
    struct Case {
        std::string age, stamp;
        calendarMonth now;
        bool programme;
        bool changes;
        std::string newAge, newStamp;
    } cases[] = {
        {"8", "10_2025", {1, 2026}, true, true, "11", "1_2026"}, // November to February: 3 months
        {"17", "8_2025", {1, 2026}, true, true, "18", "1_2026"}, // 5 months, held at 18
        {"6", "1_2026", {1, 2026}, true, false, "6", "1_2026"}, // this month already
        {"6", "", {1, 2026}, true, false, "6", ""}, // no stamp yet
        {"8", "10_2025", {1, 2026}, false, false, "8", "10_2025"}, // programme not chosen
        {"9", "5_2026", {1, 2026}, true, true, "9", "1_2026"}, // a stamp in the future
        {"9", "spring", {1, 2026}, true, true, "9", "1_2026"}, // a stamp that does not parse
        {"x", "0_2026", {1, 2026}, true, true, "7", "1_2026"}, // an age that does not parse counts as 6
    };
    for (const Case& c : cases) {
        globalSettings::restoreDefaults();
        G::Age = c.age;
        G::theDate = c.stamp;
        G::b_varnelSelected = c.programme;
        EXPECT_EQ(ageStep::run(c.now), c.changes) << c.age << " " << c.stamp;
        EXPECT_EQ(G::Age, c.newAge) << c.age << " " << c.stamp;
        EXPECT_EQ(G::theDate, c.newStamp) << c.age << " " << c.stamp;
    }
    G::autoPlay_levels = "manual";
    G::theDate = "10_2025";
    G::b_varnelSelected = true;
    EXPECT_FALSE(ageStep::run({1, 2026}));
    globalSettings::restoreDefaults();
    EXPECT_EQ(ageStep::stamp({2, 2026}), "2_2026");
}

TEST_F(MainMenu, TheAgeStepRunsAtEveryScreenOneAndSaves) {
    G::AcceptLicence = 1;
    G::Age = "8";
    G::theDate = "10_2025";
    G::b_varnelSelected = true;
    main::saveData();
    open();
    reloadSettings();
    EXPECT_EQ(G::Age, "11");
    EXPECT_EQ(G::theDate, "1_2026");
}

// ---------------------------------------------------------------- settings page

namespace {
struct SettingsPage : MainMenu {
    void SetUp() override {
        G::AcceptLicence = 1;
        open();
        stage.setFrameRate(12);
        menu->showMenuScreen(2);
        frames(1); // the music toggle shows its state on the next frame
    }
    std::string look(const char* name) {
        auto c = clip(name);
        return c ? c->currentLabel() : "";
    }
    void flip(const char* name) { tap(find(root(), std::string(name) + "/switch").get()); }
};
} // namespace

TEST_F(SettingsPage, EachToggleWritesItsSettingReportsAndSaves) {
    EXPECT_EQ(look("backroundMusic_obj"), "on");
    EXPECT_EQ(look("theMuteButton"), "on");
    EXPECT_EQ(look("theHomeButton"), "on");
    struct Case {
        const char* toggle;
        const char* event;
        std::function<bool()> setting;
    } cases[] = {
        {"backroundMusic_obj", "Background_music", [] { return G::BG_Ground_Music_ON; }},
        {"theHomeButton", "Home_button_OnOff", [] { return G::b_showHomeButton; }},
    };
    for (const Case& c : cases) {
        flip(c.toggle);
        EXPECT_EQ(look(c.toggle), "off") << c.toggle;
        EXPECT_FALSE(c.setting()) << c.toggle;
        EXPECT_EQ(tracker.count(c.event, 0), 1) << c.toggle;
        flip(c.toggle);
        EXPECT_EQ(look(c.toggle), "on") << c.toggle;
        EXPECT_EQ(tracker.count(c.event, 1), 1) << c.toggle;
        flip(c.toggle);
        reloadSettings(); // saved at every flip
        EXPECT_FALSE(c.setting()) << c.toggle;
        G::AcceptLicence = 1;
        G::BG_Ground_Music_ON = G::b_showHomeButton = false;
    }
    EXPECT_EQ(music, 3); // the music toggle tells the shell every time
}

TEST_F(SettingsPage, SoundOffSilencesAndDisablesTheMusicToggle) {
    flip("theMuteButton");
    EXPECT_EQ(look("theMuteButton"), "off");
    EXPECT_TRUE(G::b_MuteAudio);
    EXPECT_DOUBLE_EQ(rt.app().soundVolume(), 0);
    EXPECT_EQ(tracker.count("Sound", 0), 1);
    EXPECT_EQ(look("backroundMusic_obj"), "disable");
    EXPECT_FALSE(second()->backroundMusic()->armed());
    // The music toggle takes no touches while all sound is off.
    flip("backroundMusic_obj");
    EXPECT_TRUE(G::BG_Ground_Music_ON);
    flip("theMuteButton");
    EXPECT_DOUBLE_EQ(rt.app().soundVolume(), 1);
    EXPECT_EQ(look("backroundMusic_obj"), "on");
    EXPECT_TRUE(second()->backroundMusic()->armed());
    // The mute switch is not part of the record: a new start has sound on.
    flip("theMuteButton");
    reloadSettings();
    EXPECT_FALSE(G::b_MuteAudio);
}

TEST_F(SettingsPage, TheMusicToggleShowsTheStoredSettingFromTheNextFrame) {
    menu->showMenuScreen(1);
    G::BG_Ground_Music_ON = false;
    menu->showMenuScreen(2);
    EXPECT_FALSE(second()->backroundMusic()->started());
    frames(1);
    EXPECT_EQ(look("backroundMusic_obj"), "off");
    // Muted when the page opens: "disable" from the first frame on.
    menu->showMenuScreen(1);
    G::b_MuteAudio = true;
    menu->showMenuScreen(2);
    frames(1);
    EXPECT_EQ(look("backroundMusic_obj"), "disable");
    EXPECT_EQ(look("theMuteButton"), "off");
}

TEST_F(SettingsPage, TheFrameRateComesBackAtTheTearDown) {
    menu->showMenuScreen(1);
    stage.setFrameRate(24);
    menu->showMenuScreen(2); // notes 24
    stage.setFrameRate(60);
    menu->showMenuScreen(1);
    EXPECT_DOUBLE_EQ(stage.frameRate(), 24);
}
