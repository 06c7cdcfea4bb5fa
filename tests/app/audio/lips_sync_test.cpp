// The menu lip sync on the virtual sound backend: the mouth follows the voice's position through
// the recording's digit string, and the finished callback runs once per line (or never for a cut
// line).
#include "audio_fixture.h"

#include "app/audio/lipsManager.h"
#include "platform/timeline/fixture.h"

using namespace quorbit;
using audiotest::AudioWorld;

namespace {

struct RecordingMouth final : lipsMouth {
    std::vector<std::string> labels;
    void gotoAndStop(const std::string& label) override { labels.push_back(label); }
    std::string last() const { return labels.empty() ? "" : labels.back(); }
};

const char* kEvents = R"(<event eventname="QRB_Line" volume="100"><audio file="line" lips="135"/></event>)"
                      R"(<event eventname="QRB_Other" volume="100"><audio file="other" lips="2222"/></event>)"
                      R"(<event eventname="QRB_Odd" volume="100"><audio file="line" lips="7 0x"/></event>)";

struct Lips : AudioWorld {
    RecordingMouth mouth;
    std::unique_ptr<audioXML> p;
    void SetUp() override {
        AudioWorld::SetUp();
        packaged("line", 3000);
        packaged("other", 2000);
        p = player(audioVariant::menu, list(kEvents));
    }
};

} // namespace

TEST(LipsMouthDigit, IndexTable) {
    struct Case {
        const char* lips;
        double position, length;
        int digit;
    };
    const Case cases[] = {
        {"135", 0, 3000, 1},    {"135", 1000, 3000, 3}, {"135", 1499, 3000, 3}, {"135", 1500, 3000, 5},
        {"135", 2499, 3000, 5}, {"135", 2500, 3000, 1}, {"135", 3000, 3000, 1}, // position 3 is past the end
        {"35", 0, 0, 3}, // 0 / 0: not finite, index 0
        {"35", 100, 0, 3}, // x / 0: infinite, index 0
        {"35", -1, 3000, 3}, // rounds to 0
        {"35", -1000, 3000, 1}, // below 0: past the end
        {" ", 0, 1000, 1},      {"0", 0, 1000, 1},      {"x", 0, 1000, 1},      {"7", 0, 1000, 1},
        {"9", 0, 1000, 1},      {"6", 0, 1000, 6},      {"", 0, 1000, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lips) + " @" + std::to_string(c.position) + "/" + std::to_string(c.length));
        EXPECT_EQ(lipsMouthDigit(c.lips, c.position, c.length), c.digit);
    }
}

TEST_F(Lips, TheMouthFollowsTheVoiceFrameByFrame) {
    lipsManager m(p.get(), &mouth);
    int finished = 0;
    ASSERT_TRUE(m.playLipsAnimation(
        "QRB_Line", [&] { ++finished; }, false, true));
    EXPECT_TRUE(m.b_playing);
    EXPECT_EQ(p->getTotalTime("voiceover"), 3000);
    struct Step {
        double atMs;
        const char* label;
    };
    double now = 0;
    for (const Step s : {Step{0, "fr_1"}, Step{1000, "fr_3"}, Step{1500, "fr_5"}, Step{2500, "fr_1"}}) {
        rt.advance(s.atMs - now);
        now = s.atMs;
        m.controller()->EnterFrameFunc();
        EXPECT_EQ(mouth.last(), s.label) << s.atMs;
    }
    // The display frames drive it too (12 per second): the mouth moved on its own.
    EXPECT_GT(mouth.labels.size(), 20u);
    rt.advance(600);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(m.b_playing);
    EXPECT_EQ(m.controller(), nullptr);
    EXPECT_TRUE(rt.trace().contains("Lips Animation Completed"));
    // Nothing moves the mouth once the line has ended.
    const std::size_t moves = mouth.labels.size();
    rt.advance(1000);
    EXPECT_EQ(mouth.labels.size(), moves);
}

TEST_F(Lips, DigitsWithoutAMouthShowMouthOne) {
    lipsManager m(p.get(), &mouth);
    m.playLipsAnimation("QRB_Odd");
    rt.advance(2900);
    for (const std::string& l : mouth.labels) EXPECT_EQ(l, "fr_1");
    EXPECT_FALSE(mouth.labels.empty());
}

TEST_F(Lips, AMissingEventFinishesAtOnceAndStillCountsAsStarted) {
    lipsManager m(p.get(), &mouth);
    int finished = 0;
    EXPECT_TRUE(m.playLipsAnimation("QRB_Nowhere", [&] { ++finished; }));
    EXPECT_EQ(finished, 1); // before playLipsAnimation returned
    EXPECT_FALSE(m.b_playing);
    EXPECT_TRUE(rt.trace().contains("Could not find Event sound QRB_Nowhere"));
    EXPECT_TRUE(rt.trace().contains("Lips Animation Completed"));
    rt.advance(1000); // the player's next-frame report was cleared with the line
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(mouth.labels.empty());
}

TEST_F(Lips, AfterAnInterruptTheVoicePlaysOnButNothingIsCalled) {
    lipsManager m(p.get(), &mouth);
    int finished = 0;
    m.playLipsAnimation("QRB_Line", [&] { ++finished; });
    rt.advance(500);
    m.interrupt();
    EXPECT_FALSE(m.b_playing);
    const std::size_t moves = mouth.labels.size();
    const plat::ChannelId voice = p->channelOf("voiceover");
    EXPECT_TRUE(engine.isActive(voice));
    rt.advance(1000);
    EXPECT_EQ(mouth.labels.size(), moves); // the mouth stays still
    rt.advance(2000);
    EXPECT_FALSE(engine.isActive(voice)); // ran to its end
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(m.controller(), nullptr);
}

TEST_F(Lips, ASecondLineCutsTheFirstWhoseCallbackNeverRuns) {
    lipsManager m(p.get(), &mouth);
    std::vector<std::string> log;
    m.playLipsAnimation("QRB_Line", [&] { log.push_back("first"); });
    const plat::ChannelId first = p->channelOf("voiceover");
    rt.advance(500);
    m.playLipsAnimation("QRB_Other", [&] { log.push_back("second"); });
    EXPECT_FALSE(engine.isActive(first));
    EXPECT_EQ(lastFile(), "other.mp3");
    rt.advance(5000);
    EXPECT_EQ(log, (std::vector<std::string>{"second"}));
}

TEST_F(Lips, ACallbackMayStartTheNextLine) {
    lipsManager m(p.get(), &mouth);
    std::vector<std::string> log;
    m.playLipsAnimation("QRB_Other", [&] {
        log.push_back("first");
        m.playLipsAnimation("QRB_Line", [&] { log.push_back("second"); });
    });
    rt.advance(2100);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(m.b_playing);
    ASSERT_NE(m.controller(), nullptr);
    rt.advance(3100);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

// The menu player may be deleted while a line runs (the shell drops it when a level's stage
// loads): the mouth stops on the next frame without touching the freed player (it read it every
// frame), and a later line cannot start, so it reports at once.
TEST_F(Lips, ThePlayerMayGoFirst) {
    lipsManager m(p.get(), &mouth);
    int finished = 0;
    m.playLipsAnimation("QRB_Line", [&] { ++finished; });
    rt.advance(500);
    const std::size_t moves = mouth.labels.size();
    ASSERT_GT(moves, 0u);
    p->destroy();
    p.reset();
    rt.advance(2000);
    EXPECT_EQ(mouth.labels.size(), moves) << "the mouth stopped";
    EXPECT_TRUE(m.playLipsAnimation("QRB_Other", [&] { ++finished; }));
    EXPECT_EQ(finished, 1) << "the new line could not start";
    rt.advance(1000);
}

TEST_F(Lips, DestroyStopsTheVoiceAndCallsNothing) {
    auto m = std::make_unique<lipsManager>(p.get(), &mouth);
    int finished = 0;
    m->playLipsAnimation("QRB_Line", [&] { ++finished; });
    m->destroy();
    EXPECT_EQ(p->channelOf("voiceover"), plat::kNoChannel);
    rt.advance(5000);
    EXPECT_EQ(finished, 0);
    // It can start a new line afterwards.
    EXPECT_TRUE(m->playLipsAnimation("QRB_Other", [&] { ++finished; }));
    m.reset(); // deleting it while a line runs is as safe
    rt.advance(5000);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(engine.activeChannels(), 0u);
}

TEST_F(Lips, ChannelTwoSpeaksOnVoiceOverTwo) {
    lipsManager m(p.get(), &mouth);
    int finished = 0;
    m.playLipsAnimation(
        "QRB_Other", [&] { ++finished; }, false, false, {}, false, 2);
    EXPECT_NE(p->channelOf("voiceover2"), plat::kNoChannel);
    EXPECT_EQ(p->channelOf("voiceover"), plat::kNoChannel);
    rt.advance(2100);
    EXPECT_EQ(finished, 1);
}

TEST_F(Lips, AHeadTurnStartsNothingInTheMenus) {
    lipsManager m(p.get(), &mouth);
    int finished = 0;
    EXPECT_FALSE(m.playLipsAnimation(
        "QRB_Line", [&] { ++finished; }, true));
    EXPECT_TRUE(m.b_playing);
    EXPECT_TRUE(engine.plays().empty());
    rt.advance(5000);
    EXPECT_EQ(finished, 0);
}

TEST_F(Lips, ClearAudioStopsOnlyTheVoice) {
    lipsManager m(p.get(), &mouth);
    int finished = 0;
    m.playLipsAnimation("QRB_Line", [&] { ++finished; });
    m.clearAudio();
    EXPECT_EQ(p->channelOf("voiceover"), plat::kNoChannel);
    EXPECT_TRUE(m.b_playing);
    rt.advance(5000);
    EXPECT_EQ(finished, 0);
}

TEST_F(Lips, AHeadClipShowsTheMouthLabels) {
    tlt::StageFixture stage;
    stage.env.library().add(tlt::clipSymbol(
        "mcHead",
        tlt::framesWithLabels(6, {{1, "fr_1"}, {2, "fr_2"}, {3, "fr_3"}, {4, "fr_4"}, {5, "fr_5"}, {6, "fr_6"}})));
    auto head = stage.add("mcHead");
    clipMouth mouthClip(head);
    lipsManager m(p.get(), &mouthClip);
    m.playLipsAnimation("QRB_Line");
    rt.advance(1000);
    m.controller()->EnterFrameFunc();
    EXPECT_EQ(head->currentFrame(), 3);
    EXPECT_FALSE(head->isPlaying());
    rt.advance(500);
    m.controller()->EnterFrameFunc();
    EXPECT_EQ(head->currentFrame(), 5);
    // The clip goes away while the line runs: the mouth does nothing.
    stage.stage.removeChild(head.get());
    head.reset();
    rt.advance(2000);
    EXPECT_EQ(m.controller(), nullptr);
}
