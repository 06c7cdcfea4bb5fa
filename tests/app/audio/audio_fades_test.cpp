// Music fades of both players: the game player steps on the stage's frame scheduler (seconds of
// stage time, standing still while the stage is stopped), the menu player on the runtime's timers
// (milliseconds).
#include "audio_fixture.h"

using namespace quorbit;
using audiotest::AudioWorld;

namespace {

const char* kEvents = R"(<event eventname="Mus_Maze_Background" volume="80"><audio file="music"/></event>)"
                      R"(<event eventname="MUS_App_Background" volume="80"><audio file="music"/></event>)"
                      R"(<event eventname="MUS_Dance" volume="100"><audio file="show"/><audio file="other"/></event>)";

struct Fades : AudioWorld {
    void SetUp() override {
        AudioWorld::SetUp();
        packaged("music", 60000);
        packaged("show", 3000);
        packaged("other", 1000);
    }
    double volumeOf(const audioXML& p, const char* kind) { return engine.volume(p.channelOf(kind)); }
    double trackVolume(const audioXML& p) { return engine.volume(p.crossFadeChannel()); }
};

} // namespace

TEST_F(Fades, GameFadeOutReachesExactlyZeroOnStageTimeAndKeepsTheMusicPlaying) {
    auto p = player(audioVariant::game, list(kEvents));
    p->fadeoutMusic(); // without music: nothing happens
    EXPECT_EQ(stage.pending(), 0u);
    p->playSound("Mus_Maze_Background", "bgmusic");
    ASSERT_DOUBLE_EQ(volumeOf(*p, "bgmusic"), 0.8);
    p->fadeoutMusic();
    stage.advance(0.8);
    EXPECT_NEAR(volumeOf(*p, "bgmusic"), 0.4, 0.011); // 0.01 every 0.02 s
    // The stage stops: the fade stands still however long the app runs.
    stage.running = false;
    stage.advance(5);
    rt.advance(5000);
    EXPECT_NEAR(volumeOf(*p, "bgmusic"), 0.4, 0.011);
    stage.running = true;
    stage.advance(0.9);
    EXPECT_EQ(volumeOf(*p, "bgmusic"), 0.0);
    EXPECT_EQ(stage.pending(), 0u); // the chain ended by itself
    EXPECT_TRUE(engine.isActive(p->channelOf("bgmusic")));
}

TEST_F(Fades, ClearingTheMusicCancelsTheGameFadeButNotTheMenuFade) {
    struct Case {
        audioVariant variant;
        bool cancelled;
    };
    for (const Case c : {Case{audioVariant::game, true}, Case{audioVariant::menu, false}}) {
        SCOPED_TRACE(c.cancelled);
        auto p = player(c.variant, list(kEvents));
        p->playSound("MUS_App_Background", "bgmusic");
        p->fadeoutMusic();
        ASSERT_TRUE(p->fadePending());
        p->clearaudio("bgmusic");
        EXPECT_EQ(p->fadePending(), !c.cancelled);
        // A pending step finds no music and ends; nothing plays.
        stage.advance(1);
        rt.advance(10);
        EXPECT_FALSE(p->fadePending());
        EXPECT_EQ(engine.activeChannels(), 0u);
    }
}

TEST_F(Fades, NewGameMusicEndsAFadeOutThatStillSteps) {
    auto p = player(audioVariant::game, list(kEvents));
    p->playSound("Mus_Maze_Background", "bgmusic");
    p->fadeoutMusic();
    stage.advance(0.2);
    p->playSound("MUS_App_Background", "bgmusic");
    EXPECT_FALSE(p->fadePending());
    stage.advance(2);
    EXPECT_DOUBLE_EQ(volumeOf(*p, "bgmusic"), 0.8);
}

TEST_F(Fades, MenuFadeOutStepsInMilliseconds) {
    auto p = player(audioVariant::menu, list(kEvents));
    p->playSound("MUS_App_Background", "bgmusic");
    p->fadeoutMusic();
    EXPECT_NEAR(volumeOf(*p, "bgmusic"), 0.7, 1e-9); // the first step at once: 0.1 every 0.1 ms
    rt.advance(2);
    EXPECT_EQ(volumeOf(*p, "bgmusic"), 0.0);
    EXPECT_FALSE(p->fadePending());
    EXPECT_TRUE(engine.isActive(p->channelOf("bgmusic")));
}

TEST_F(Fades, GameCrossFadeInThenBackAfterTheShowTrack) {
    auto p = player(audioVariant::game, list(kEvents));
    p->playSound("Mus_Maze_Background", "bgmusic");
    musicOn = false; // the show track is not refused
    p->fadeinMusic("MUS_Dance");
    EXPECT_EQ(p->orginalMusicLevel, 80);
    ASSERT_NE(p->crossFadeChannel(), plat::kNoChannel);
    EXPECT_EQ(lastFile(), "show.mp3"); // the first recording, never a random one
    EXPECT_EQ(engine.plays().back().loops, 0);
    EXPECT_EQ(trackVolume(*p), 0.0);
    stage.advance(0.4); // 20 steps of 0.02 every 0.02 s
    EXPECT_NEAR(trackVolume(*p), 0.4, 0.021);
    EXPECT_NEAR(volumeOf(*p, "bgmusic"), 0.4, 0.021);
    stage.advance(0.5);
    EXPECT_DOUBLE_EQ(trackVolume(*p), 0.8); // exactly the music's level
    EXPECT_EQ(volumeOf(*p, "bgmusic"), 0.0);
    EXPECT_FALSE(p->fadePending());
    // The track ends (its own length on the sound clock): the music comes back in steps of 0.05 s.
    rt.advance(3000);
    EXPECT_EQ(p->crossFadeChannel(), plat::kNoChannel);
    EXPECT_LT(p->fadeinValue, 0);
    stage.advance(1.0);
    EXPECT_NEAR(volumeOf(*p, "bgmusic"), 0.4, 0.021);
    stage.advance(1.1);
    EXPECT_DOUBLE_EQ(volumeOf(*p, "bgmusic"), 0.8);
    EXPECT_FALSE(p->fadePending());
}

TEST_F(Fades, ClearingEverythingStopsTheShowTrackButClearingTheMusicDoesNot) {
    auto p = player(audioVariant::game, list(kEvents));
    p->playSound("Mus_Maze_Background", "bgmusic");
    p->fadeinMusic("MUS_Dance");
    p->clearaudio("bgmusic");
    EXPECT_TRUE(engine.isActive(p->crossFadeChannel()));
    p->clearaudio("*");
    EXPECT_EQ(engine.activeChannels(), 0u);
    EXPECT_FALSE(p->fadePending());
}

TEST_F(Fades, MenuCrossFadeRunsOnTheRuntimeTimers) {
    auto p = player(audioVariant::menu, list(kEvents));
    p->playSound("MUS_App_Background", "bgmusic");
    p->fadeinMusic("MUS_Dance");
    stage.advance(10); // the stage clock plays no part
    EXPECT_EQ(trackVolume(*p), 0.0);
    rt.advance(100); // intervals below a millisecond step once per millisecond
    EXPECT_DOUBLE_EQ(trackVolume(*p), 0.8);
    EXPECT_EQ(volumeOf(*p, "bgmusic"), 0.0);
    rt.advance(3000);
    EXPECT_DOUBLE_EQ(volumeOf(*p, "bgmusic"), 0.8);
    EXPECT_FALSE(p->fadePending());
}

TEST_F(Fades, TheFadeBackWithoutMusicEndsAtOnce) {
    auto p = player(audioVariant::game, list(kEvents));
    p->fadeinMusic("MUS_Dance");
    stage.advance(1);
    rt.advance(3000);
    stage.advance(0.06); // one step of the fade back
    EXPECT_FALSE(p->fadePending()); // no endless stepping until the level clears everything
    EXPECT_EQ(engine.activeChannels(), 0u);
}

TEST_F(Fades, DestroyCancelsEveryFadeAndStopsEverything) {
    for (audioVariant v : {audioVariant::game, audioVariant::menu}) {
        auto p = player(v, list(kEvents));
        p->playSound("MUS_App_Background", "bgmusic");
        p->fadeoutMusic();
        p->fadeinMusic("MUS_Dance");
        p->destroy();
        EXPECT_FALSE(p->fadePending());
        EXPECT_EQ(engine.activeChannels(), 0u);
        EXPECT_FALSE(p->playSound("MUS_App_Background", "bgmusic"));
        stage.advance(5);
        rt.advance(5000);
        EXPECT_EQ(engine.activeChannels(), 0u);
    }
}
