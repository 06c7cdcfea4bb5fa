/*
 * Drives the virtual audio engine through whole sound lifetimes by advancing a virtual clock, so
 * ends, pauses and loops are checked to the millisecond without waiting or a sound card. A test
 * opens a sound, plays it for a channel id, then moves time with the runtime's advance, which is
 * where completion callbacks run. A length function handed to the engine stands in for decoding,
 * so a test picks a duration by file name or file size. The last two tests leave the shared
 * fixture: one takes the engine the program itself would choose, the other watches when a file is
 * decoded again.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/VirtualAudioEngine.h"
#include "support/ScratchFolder.h"
#include "platform/runtime/Runtime.h"

using namespace plat;

namespace {

// Sounds named by their length: "1000.mp3" lasts 1000 ms; "bad.mp3" does not decode.
std::optional<double> lengthFromName(const std::filesystem::path& p) {
    const std::string stem = p.stem().string();
    // The digits check comes first because stod throws on a stem such as "bad"; an empty optional
    // is how a failed decode is told to the engine.
    if (stem.empty() || stem.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::stod(stem);
}

// Declaration order matters: the runtime is built on the clock and the engine on the runtime, and
// they are destroyed in reverse.
struct Engine : ::testing::Test {
    VirtualClock clock;
    Runtime rt{clock, DeviceProfile::defaultProfile()};
    VirtualAudioEngine audio{rt, &lengthFromName};
    SoundPtr sound(const char* name) { return audio.open(name); }
};

} // namespace

TEST_F(Engine, ChannelPlaysForItsLengthThenCompletesOnALaterTurn) {
    int done = 0;
    const ChannelId ch = audio.play(sound("1000.mp3"), 0, 0.5, [&] { ++done; });
    ASSERT_NE(ch, kNoChannel);
    EXPECT_EQ(audio.positionMs(ch), 0);
    rt.advance(400);
    EXPECT_DOUBLE_EQ(audio.positionMs(ch), 400);
    EXPECT_EQ(done, 0);
    // 400 + 599 = 999, one millisecond short of the end, so the next advance of 1 lands exactly on
    // it.
    rt.advance(599);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(audio.isActive(ch));
    rt.advance(1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(audio.isActive(ch));
    // An ended channel answers -1, which sets it apart from a fresh one at position 0 or a muted
    // one at volume 0.
    EXPECT_EQ(audio.positionMs(ch), -1);
    EXPECT_EQ(audio.volume(ch), -1);
    rt.advance(5000);
    EXPECT_EQ(done, 1);
}

TEST_F(Engine, StoppedChannelNeverReports) {
    int done = 0;
    const ChannelId ch = audio.play(sound("1000.mp3"), 0, 1, [&] { ++done; });
    rt.advance(500);
    audio.stop(ch);
    audio.stop(ch); // twice is harmless
    rt.advance(5000);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(audio.isActive(ch));
}

TEST_F(Engine, LoopCountsAndPositionWrap) {
    struct Case {
        int loops;
        double endsAt; // -1: never
    };
    // The loop count is the number of extra rounds: 2 gives 3 x 1000 ms. A negative count other
    // than kLoopForever plays once, and INT_MAX must not wrap round into an early end.
    for (const Case c : {Case{0, 1000}, Case{2, 3000}, Case{-7, 1000}, Case{kLoopForever, -1}, Case{INT_MAX, -1}}) {
        SCOPED_TRACE(c.loops);
        const double start = clock.nowMs();
        int done = 0;
        const ChannelId ch = audio.play(sound("1000.mp3"), c.loops, 1, [&] { ++done; });
        rt.advance(1250);
        // Only the case of 2 loops gets here, 250 ms into its second round. The single plays are
        // already over, and the endless ones carry -1.
        if (c.endsAt > 1250) {
            EXPECT_DOUBLE_EQ(audio.positionMs(ch), 250);
        }
        rt.advance(20000);
        if (c.endsAt < 0) {
            EXPECT_EQ(done, 0);
            EXPECT_TRUE(audio.isActive(ch));
            // The callback refers to this pass's counter, so an endless channel must not outlive
            // the pass.
            audio.stop(ch);
        } else {
            EXPECT_EQ(done, 1);
            EXPECT_NEAR(audio.plays().back().startMs, start, 0.001);
        }
    }
}

TEST_F(Engine, PauseFreezesPositionAndDelaysTheEnd) {
    int done = 0;
    const ChannelId ch = audio.play(sound("1000.mp3"), 0, 1, [&] { ++done; });
    rt.advance(300);
    audio.pause(ch);
    EXPECT_TRUE(audio.isPaused(ch));
    rt.advance(2000);
    // The 2000 ms spent paused don't count: 300 + 699 + 1 ms of playing make up the full length.
    EXPECT_DOUBLE_EQ(audio.positionMs(ch), 300);
    EXPECT_EQ(done, 0);
    audio.resume(ch);
    rt.advance(699);
    EXPECT_EQ(done, 0);
    rt.advance(1);
    EXPECT_EQ(done, 1);
}

TEST_F(Engine, GlobalVolumeFollowsTheRuntimeWithoutOverwritingChannelVolumes) {
    const ChannelId ch = audio.play(sound("1000.mp3"), kLoopForever, 0.8);
    rt.app().setSoundVolume(0);
    EXPECT_EQ(audio.globalVolume(), 0);
    EXPECT_DOUBLE_EQ(audio.volume(ch), 0.8);
    rt.app().setSoundVolume(1);
    EXPECT_EQ(audio.globalVolume(), 1);
    EXPECT_DOUBLE_EQ(audio.volume(ch), 0.8);
    audio.setVolume(ch, 1.7);
    EXPECT_EQ(audio.volume(ch), 1);
    audio.setVolume(ch, -0.01);
    EXPECT_EQ(audio.volume(ch), 0);
}

TEST_F(Engine, CompletionMayStartTheNextSoundAtOnce) {
    std::vector<ChannelId> ended;
    ChannelId second = kNoChannel;
    const ChannelId first = audio.play(sound("100.mp3"), 0, 1, [&] {
        ended.push_back(1);
        // Started inside the first sound's callback at 100 ms, the second runs from there and ends
        // at 300 ms.
        second = audio.play(sound("200.mp3"), 0, 1, [&] { ended.push_back(2); });
    });
    rt.advance(100);
    EXPECT_EQ(ended, (std::vector<ChannelId>{1}));
    EXPECT_NE(second, first);
    EXPECT_TRUE(audio.isActive(second));
    rt.advance(200);
    EXPECT_EQ(ended, (std::vector<ChannelId>{1, 2}));
}

TEST_F(Engine, UndecodableFilesOpenAsNothingAndAreTraced) {
    EXPECT_EQ(sound("bad.mp3"), nullptr);
    EXPECT_TRUE(rt.trace().contains("Sound could not be decoded: bad.mp3"));
    EXPECT_EQ(audio.play(nullptr, 0, 1, [] { FAIL(); }), kNoChannel);
}

TEST_F(Engine, ZeroLengthSoundCompletesOnTheNextTurn) {
    int done = 0;
    audio.play(sound("0.mp3"), 0, 1, [&] { ++done; });
    EXPECT_EQ(done, 0);
    // Advancing by zero still runs a turn. The callback must not come from within play, before the
    // caller has the channel id.
    rt.advance(0);
    EXPECT_EQ(done, 1);
}

TEST_F(Engine, DestroyedEngineReportsNothing) {
    int done = 0;
    {
        VirtualAudioEngine other(rt, &lengthFromName);
        other.play(other.open("100.mp3"), 0, 1, [&] { ++done; });
    }
    // Runs well past the 100 ms end that was still pending when the engine was destroyed.
    rt.advance(1000);
    EXPECT_EQ(done, 0);
    rt.app().setSoundVolume(0.3); // the gone engine no longer listens
}

// The program's silent engine plays each sound for its decoded length on the runtime's clock and
// keeps no record of past plays, however long the run.
TEST(AudioEngineChoice, VirtualClockGetsTheVirtualBackendWithoutAPlayHistory) {
    VirtualClock clock;
    Runtime rt{clock, DeviceProfile::defaultProfile()};
    auto engine = openAudioEngine(rt);
    EXPECT_STREQ(engine->backendName(), "virtual");
    SoundPtr beep =
        engine->open(std::filesystem::path(QUORBIT_TEST_APP_DIR) / "assets/glint/audio/game2/audio/beep.mp3");
    ASSERT_TRUE(beep);
    int done = 0;
    for (int i = 0; i < 3; ++i) engine->play(beep, 0, 1, [&] { ++done; });
    // The real file's length need not be whole milliseconds, so the end is bracketed by 10 ms on
    // either side.
    rt.advance(beep->lengthMs() - 10);
    EXPECT_EQ(done, 0);
    rt.advance(20);
    EXPECT_EQ(done, 3);
    EXPECT_TRUE(static_cast<VirtualAudioEngine&>(*engine).plays().empty());
}

TEST(VirtualBackend, DecodesAFileOnceUntilItChanges) {
    testsupport::ScratchFolder dir;
    const auto file = dir / "voice.mp3";
    auto write = [&](const std::string& text) { std::ofstream(file, std::ios::binary) << text; };
    VirtualClock clock;
    Runtime rt{clock, DeviceProfile::defaultProfile()};
    int decodes = 0;
    // The length follows the file size, 3 bytes giving 300 ms and 6 giving 600, so a stale cached
    // sound would show in its length as well as in the decode count.
    VirtualAudioEngine engine{rt, [&](const std::filesystem::path& p) -> std::optional<double> {
                                  ++decodes;
                                  std::error_code ec;
                                  const auto size = std::filesystem::file_size(p, ec);
                                  if (ec) return std::nullopt;
                                  return static_cast<double>(size) * 100;
                              }};
    write("abc");
    EXPECT_EQ(engine.open(file)->lengthMs(), 300);
    EXPECT_EQ(engine.open(file)->lengthMs(), 300);
    EXPECT_EQ(decodes, 1);
    write("abcdef"); // a downloaded replacement, noticed at the next look (files are looked at once a second)
    rt.advance(1000);
    EXPECT_EQ(engine.open(file)->lengthMs(), 600);
    EXPECT_EQ(decodes, 2);
    std::filesystem::remove(file);
    rt.trace().setEchoToStderr(false);
    rt.advance(1000);
    EXPECT_FALSE(engine.open(file)); // gone: asked again, and it fails
    EXPECT_EQ(decodes, 3);
}
