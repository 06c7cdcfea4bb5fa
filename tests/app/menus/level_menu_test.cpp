// The level menu on its packaged document with a small audio list of known lengths: the four
// entries, the unlock run, the voice sequence, idles, the drag and the pick, and the rules that
// keep it from waiting for a sound that never ends.
#include <gtest/gtest.h>

#include "app/audio/lipsManager.h"
#include "app/menus/levelMenu.h"
#include "menus_fixture.h"

using namespace quorbit;
using namespace menutest;
using G = globalSettings;

namespace {

constexpr double kUnlock = 700, kSelect = 600, kLine = 1500;

struct LevelMenu : MenuWorld {
    std::unique_ptr<levelMenu> menu;
    std::unique_ptr<audioXML> audio;
    std::vector<int> launched;
    int loadedCalls = 0;
    double unlockMs = kUnlock;
    bool withSelectSound = true;

    void open(bool handPlayer = true) {
        levelMenu::introAudioPlayed = false;
        std::vector<std::tuple<std::string, std::string, double>> events = {
            {"MUS_Celebr_Music", "celebrmusic", 20000},  {"qrb_finished_all_levels", "finished", kLine},
            {"SFX_Fireworks", "fireworks", 300},         {"SFX_Celebr_end", "celebrend", 300},
            {"MUS_App_Background", "bgmusic", 20000},    {"SFX_QRB_Entry", "entry", 400},
            {"sfx_segment_highlight", "highlight", 200}, {"sfx_new_segment_unlock", "unlock", unlockMs},
            {"QRB_Greeting", "greeting", kLine},         {"qrb_new_mazes", "newmazes", kLine},
            {"QRB_Unlock_Congrats", "congrats", kLine},  {"QRB_Choose_Level", "choose", kLine}};
        if (withSelectSound) events.emplace_back("SFX_Level_Select", "select", kSelect);
        for (int n = 1; n <= 13; ++n)
            events.emplace_back("QRB_Level_Select_" + std::to_string(n), "pick" + std::to_string(n), kLine);
        audio = player(events);
        menu = std::make_unique<levelMenu>(
            *menus, loader, [this](int n) { launched.push_back(n); }, [this] { ++loadedCalls; });
        menu->loadScrdoc(levelMenu::kDocument);
        advance(1);
        ASSERT_NE(menu->thismc, nullptr);
        if (handPlayer) menu->setAudioPlayer(audio.get());
    }
    void TearDown() override {
        if (menu) menu->destroy();
        menu.reset();
        if (audio) audio->destroy();
        advance(1);
    }
    std::shared_ptr<Clip> cat() { return clipAt(*menu->thismc, "mcCaterpillar"); }
    std::shared_ptr<plat::timeline::DisplayObject> hot(int n) { return find(*cat(), "segment" + std::to_string(n)); }
    std::shared_ptr<Clip> sparkle(int n) { return clipAt(*cat(), "sparkle" + std::to_string(n)); }
    int count(const std::string& file) const {
        const auto p = played();
        return int(std::count(p.begin(), p.end(), file));
    }
    // Plays frames until the file has started (at most `limit` frames); false when it did not.
    bool until(const std::string& file, int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            if (playedFile(file)) return true;
            frames(1);
        }
        return playedFile(file);
    }
    // A press and release in stage pixels, with a move between.
    void drag(plat::Point from, plat::Point to) {
        pointerAt(plat::PointerPhase::Move, from.x, from.y);
        pointerAt(plat::PointerPhase::Down, from.x, from.y);
        pointerAt(plat::PointerPhase::Move, to.x, to.y);
        advance(1);
        pointerAt(plat::PointerPhase::Up, to.x, to.y);
        advance(1);
    }
    double s() const { return 2.5; } // document units to stage pixels on the tablet
};

} // namespace

TEST(LevelMenuRules, SegmentsIdlesAndDragBounds) {
    for (auto [name, n] : std::vector<std::pair<std::string, int>>{
             {"segment1", 1}, {"segment13", 13}, {"segment", 0}, {"segment1a", 0}, {"sparkle3", 0}, {"", 0}})
        EXPECT_EQ(levelMenu::segmentOf(name), n) << name;
    // ceil(r x 4), never "idle0".
    for (auto [r, k] :
         std::vector<std::pair<double, int>>{{0.0, 1}, {0.01, 1}, {0.25, 1}, {0.26, 2}, {0.75, 3}, {0.99, 4}})
        EXPECT_EQ(levelMenu::idleFor(r), k) << r;
    EXPECT_DOUBLE_EQ(levelMenu::boundsFor(13, 0).min, -560);
    EXPECT_DOUBLE_EQ(levelMenu::boundsFor(5, -200).max, -200);
}

TEST_F(LevelMenu, EntryByState) {
    struct Case {
        const char* what;
        int max;
        bool newLevel, celebrate;
        levelMenu::entry entry;
        std::string label;
        bool armed, watching;
    } cases[] = {
        {"celebration", 13, false, true, levelMenu::entry::celebration, "reward", false, true},
        {"first entry", 1, false, false, levelMenu::entry::firstEntry, "", false, true},
        {"unlock", 5, true, false, levelMenu::entry::unlock, "sparkle1", true, true},
        {"rest", 5, false, false, levelMenu::entry::rest, "level5stop", true, false},
        {"rest after the last level", 13, false, false, levelMenu::entry::rest, "level13stop2", true, false},
    };
    for (const Case& c : cases) {
        G::maxLevel = c.max;
        G::newLevel = c.newLevel;
        G::playRewardCelebration = c.celebrate;
        open();
        EXPECT_EQ(loadedCalls, 1) << c.what;
        EXPECT_EQ(menu->entered(), c.entry) << c.what;
        EXPECT_EQ(cat()->currentLabel(), c.label) << c.what;
        EXPECT_EQ(menu->inputArmed(), c.armed) << c.what;
        EXPECT_EQ(menu->watching(), c.watching) << c.what;
        EXPECT_FALSE(G::playRewardCelebration) << c.what;
        TearDown();
        launched.clear();
        loadedCalls = 0;
    }
}

TEST_F(LevelMenu, FirstEntryTakesInputOnlyAfterTheUnlockSound) {
    G::maxLevel = 1;
    open();
    EXPECT_EQ(played(), std::vector<std::string>{"entry"});
    EXPECT_EQ(engine.plays()[0].loops, 3);
    ASSERT_TRUE(until("unlock"));
    EXPECT_EQ(cat()->currentLabel(), "level1");
    EXPECT_FALSE(menu->inputArmed());
    advance(kUnlock + 100);
    EXPECT_TRUE(menu->inputArmed());
    EXPECT_TRUE(playedFile("greeting"));
    advance(kLine + 200);
    EXPECT_TRUE(playedFile("choose"));
    EXPECT_FALSE(playedFile("congrats"));
    // The run stopped on the rest pose, and dragging never moves one segment.
    frames(30);
    EXPECT_EQ(cat()->currentLabel(), "level1stop");
    const double x = cat()->x();
    const plat::Point p = centreOf(*hot(1));
    drag(p, {p.x - 200, p.y});
    EXPECT_DOUBLE_EQ(cat()->x(), x);
}

TEST_F(LevelMenu, TheUnlockRunHighlightsTheOpenSegmentsThenOpensTheNewOne) {
    G::maxLevel = 5;
    G::newLevel = true;
    open();
    EXPECT_TRUE(menu->inputArmed()); // at once
    EXPECT_TRUE(playedFile("greeting"));
    ASSERT_TRUE(until("unlock"));
    EXPECT_EQ(cat()->currentLabel(), "level5");
    // Highlights at the sparkle labels of segments 2, 3 and 4 (the run starts on segment 1's).
    EXPECT_EQ(count("highlight"), 3);
    advance(kUnlock + 100);
    // The greeting of this run has played: the congratulation, then the prompt.
    EXPECT_TRUE(playedFile("congrats"));
    EXPECT_FALSE(playedFile("choose"));
    advance(kLine + 200);
    EXPECT_TRUE(playedFile("choose"));
    // The prompt comes again every 15000 ms.
    const int prompts = count("choose");
    advance(15000);
    EXPECT_EQ(count("choose"), prompts + 1);
}

TEST_F(LevelMenu, TheCaterpillarSlidesLeftWhileItLightsTheFarSegments) {
    G::maxLevel = 10;
    G::newLevel = true;
    open();
    const double x0 = cat()->x();
    ASSERT_TRUE(until("unlock"));
    // Six units a frame on the frames of "sparkle8" and "sparkle9" (four each).
    EXPECT_DOUBLE_EQ(cat()->x(), x0 - 6 * 8);
}

TEST_F(LevelMenu, AnUnlockSoundCutByTheRestingPoseStillLeadsOn) {
    unlockMs = 5000; // longer than the opening
    G::maxLevel = 2;
    G::newLevel = true;
    levelMenu::introAudioPlayed = true;
    open();
    ASSERT_TRUE(until("unlock"));
    frames(30); // to "level2stop", where the effects channel stops
    EXPECT_EQ(cat()->currentLabel(), "level2stop");
    frames(2);
    EXPECT_TRUE(playedFile("congrats"));
}

TEST_F(LevelMenu, DraggingIsBoundedByTheOpenLevels) {
    G::maxLevel = 13;
    open();
    const double rest = menu->caterpillarx;
    const plat::Point p = centreOf(*hot(3));
    drag(p, {p.x - 3000, p.y});
    EXPECT_DOUBLE_EQ(cat()->x(), -560);
    const plat::Point q = centreOf(*hot(12));
    drag(q, {q.x + 3000, q.y});
    EXPECT_DOUBLE_EQ(cat()->x(), rest);
    EXPECT_TRUE(launched.empty());
    EXPECT_FALSE(menu->goLevel());
}

TEST_F(LevelMenu, WhatPicksALevelAndWhatDoesNot) {
    G::maxLevel = 5;
    open();
    frames(2);
    struct Case {
        const char* what;
        std::function<void(LevelMenu&)> act;
    } misses[] = {
        {"a closed segment", [](LevelMenu& t) { t.tap(t.hot(6).get()); }},
        {"press on 3, release on 4", [](LevelMenu& t) { t.drag(t.centreOf(*t.hot(3)), t.centreOf(*t.hot(4))); }},
        {"21 units of travel",
         [](LevelMenu& t) {
             const plat::Point p = t.centreOf(*t.hot(3));
             t.pointerAt(plat::PointerPhase::Move, p.x, p.y);
             t.pointerAt(plat::PointerPhase::Down, p.x, p.y);
             t.pointerAt(plat::PointerPhase::Move, p.x + 21 * t.s(), p.y);
             t.pointerAt(plat::PointerPhase::Move, p.x, p.y);
             t.pointerAt(plat::PointerPhase::Up, p.x, p.y);
         }},
        {"the head", [](LevelMenu& t) { t.tap(find(*t.cat(), "mcHead").get()); }},
    };
    for (const Case& c : misses) {
        c.act(*this);
        advance(5000);
        EXPECT_FALSE(menu->goLevel()) << c.what;
        EXPECT_TRUE(menu->inputArmed()) << c.what;
        EXPECT_TRUE(launched.empty()) << c.what;
    }
    // A pick: the other sparkles go, the voices stop, input goes, no more idles or prompts.
    tap(hot(3).get());
    EXPECT_TRUE(menu->goLevel());
    EXPECT_FALSE(menu->inputArmed());
    EXPECT_EQ(menu->iLevelSelected, 3u);
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(sparkle(n)->visible(), n == 3) << n;
    EXPECT_EQ(menu->idleInterval, plat::kNoTimer);
    EXPECT_EQ(menu->promptTimeinterval, plat::kNoTimer);
    EXPECT_EQ(menu->idleAmbient, plat::kNoTimer);
    EXPECT_EQ(audio->channelOf(audioXML::voiceOver), plat::kNoChannel);
    frames(1);
    EXPECT_TRUE(playedFile("select"));
    advance(kSelect + 50);
    EXPECT_TRUE(playedFile("pick3"));
    EXPECT_TRUE(launched.empty());
    const int prompts = count("choose");
    advance(kLine + 100);
    EXPECT_EQ(launched, std::vector<int>{3});
    advance(30000);
    EXPECT_EQ(count("choose"), prompts);
}

TEST_F(LevelMenu, APickDuringTheUnlockRunLaunchesWithItsOwnSound) {
    G::maxLevel = 5;
    G::newLevel = true;
    levelMenu::introAudioPlayed = true;
    open();
    frames(3);
    ASSERT_TRUE(menu->watching());
    tap(hot(2).get());
    EXPECT_TRUE(menu->goLevel());
    // The watcher stops the effects channel on the next frame before the pick's sound starts.
    frames(1);
    EXPECT_EQ(cat()->currentLabel(), "level5stop");
    EXPECT_TRUE(playedFile("select"));
    EXPECT_NE(audio->channelOf(audioXML::SFX), plat::kNoChannel);
    advance(kSelect + kLine + 200);
    EXPECT_EQ(launched, std::vector<int>{2});
    EXPECT_FALSE(playedFile("congrats"));
}

TEST_F(LevelMenu, AMissingPickSoundStillLaunches) {
    withSelectSound = false;
    G::maxLevel = 3;
    open();
    tap(hot(1).get());
    frames(3);
    advance(kLine + 200);
    EXPECT_EQ(launched, std::vector<int>{1});
}

// The shell may free its menu player while the level menu still shows (a reload, a tear-down
// out of order): the menu goes quiet instead of using it, and a pick still launches.
TEST_F(LevelMenu, APlayerThatGoesLeavesTheMenuQuietButWorking) {
    G::maxLevel = 3;
    open();
    frames(3);
    ASSERT_TRUE(menu->lipsyncer() && menu->lipsyncer()->b_playing); // the greeting runs
    audio->destroy();
    audio.reset();
    EXPECT_EQ(menu->audioPlayer(), nullptr);
    advance(20000); // the voice chain, idles and prompts run on without it
    ASSERT_TRUE(menu->inputArmed());
    tap(hot(2).get());
    frames(3);
    EXPECT_EQ(launched, std::vector<int>{2});
}

TEST_F(LevelMenu, TheCelebrationThenTheCompletedPose) {
    G::maxLevel = 13;
    G::playRewardCelebration = true;
    open();
    EXPECT_DOUBLE_EQ(cat()->x(), -200);
    EXPECT_DOUBLE_EQ(menu->caterpillarx, -200);
    EXPECT_EQ(menu->thismc->currentFrame(), 2);
    EXPECT_TRUE(playedFile("celebrmusic"));
    advance(990);
    EXPECT_FALSE(playedFile("finished"));
    advance(20);
    EXPECT_TRUE(playedFile("finished"));
    ASSERT_TRUE(until("bgmusic", 80));
    EXPECT_TRUE(playedFile("fireworks"));
    EXPECT_TRUE(playedFile("celebrend"));
    EXPECT_EQ(cat()->currentLabel(), "level13stop2");
    EXPECT_EQ(menu->thismc->currentFrame(), 1);
    EXPECT_TRUE(menu->inputArmed());
    EXPECT_TRUE(playedFile("greeting"));
    advance(kLine + 200);
    EXPECT_TRUE(playedFile("newmazes"));
    advance(kLine + 200);
    EXPECT_TRUE(playedFile("choose"));
    // The right drag bound is the celebration's start.
    const plat::Point p = centreOf(*hot(2));
    drag(p, {p.x + 500, p.y});
    EXPECT_DOUBLE_EQ(cat()->x(), -200);
}

TEST_F(LevelMenu, OnlyTheFirstPlayerCountsAndTheVersionInfoModeOpensAll) {
    G::b_showVersionInfo = true;
    G::maxLevel = 2;
    open(false);
    EXPECT_EQ(G::maxLevel, 13);
    reloadSettings();
    EXPECT_EQ(G::maxLevel, 13);
    G::playRewardCelebration = false; // the record's one-time migration of an old finished game
    menu->setAudioPlayer(audio.get());
    EXPECT_EQ(menu->entered(), levelMenu::entry::rest);
    auto other = player({});
    menu->setAudioPlayer(other.get());
    EXPECT_EQ(menu->audioPlayer(), audio.get());
    other->destroy();
}

TEST_F(LevelMenu, IdlesMoveTheHeadAndTheMeadowAndDestroyLeavesTheMusic) {
    G::maxLevel = 4;
    open();
    audio->playSound("MUS_App_Background", audioXML::BACKGROUNDMUSIC);
    advance(kLine * 2 + 500); // greeting and prompt done: the head is free
    auto head = clipAt(*cat(), "mcHead");
    advance(4000);
    frames(1);
    EXPECT_TRUE(head->isPlaying() || head->currentLabel().rfind("end", 0) == 0) << head->currentLabel();
    frames(30);
    EXPECT_EQ(head->currentLabel().rfind("end", 0), 0u) << head->currentLabel();
    EXPECT_FALSE(head->isPlaying());
    menu->destroy();
    EXPECT_NE(audio->channelOf(audioXML::BACKGROUNDMUSIC), plat::kNoChannel);
    EXPECT_EQ(loader->numChildren(), 0);
}
