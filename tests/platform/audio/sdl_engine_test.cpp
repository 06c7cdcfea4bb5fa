// The SDL_mixer backend on SDL's dummy sound driver (no sound card), and the silent fallback
// when no sound device can be opened.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/audio/SdlAudioEngine.h"
#include "platform/runtime/Runtime.h"

using namespace plat;

namespace {

const std::filesystem::path kBeep =
    std::filesystem::path(QUORBIT_TEST_APP_DIR) / "assets/glint/audio/game2/audio/beep.mp3";

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_.empty()) unsetenv(name_);
        else setenv(name_, old_.c_str(), 1);
    }

private:
    const char* name_;
    std::string old_;
};

struct Mixer : ::testing::Test {
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    RealClock clock;
    Runtime rt{clock, DeviceProfile::defaultProfile()};
    void SetUp() override { rt.trace().setEchoToStderr(false); }
};

} // namespace

TEST_F(Mixer, DecodesAndPlaysAndAHaltedPlayNeverReports) {
    std::string error;
    auto engine = SdlAudioEngine::open(rt, &error);
    ASSERT_TRUE(engine) << error;
    EXPECT_STREQ(engine->backendName(), "sdl_mixer");
    SoundPtr beep = engine->open(kBeep);
    ASSERT_TRUE(beep);
    EXPECT_NEAR(beep->lengthMs(), 250, 1);
    EXPECT_EQ(engine->open(kBeep), beep); // decoded once, then reused
    EXPECT_GT(engine->decoded().bytes(), 40000u); // 250 ms of the mixer's samples
    int done = 0;
    for (int round = 0; round < 3; ++round) { // the same mixer channel is used again each time
        const ChannelId id = engine->play(beep, 2, 0.5, [&] { ++done; });
        EXPECT_TRUE(engine->isActive(id));
        EXPECT_DOUBLE_EQ(engine->volume(id), 0.5);
        engine->setGlobalVolume(0.25);
        EXPECT_DOUBLE_EQ(engine->volume(id), 0.5); // the channel keeps its own volume
        engine->stop(id);
        EXPECT_FALSE(engine->isActive(id));
    }
    rt.loop().runDue();
    EXPECT_EQ(done, 0);
    EXPECT_EQ(engine->activeChannels(), 0u);
    // A second engine cannot take the device while the first has it.
    EXPECT_FALSE(SdlAudioEngine::open(rt, &error));
    EXPECT_NE(error.find("already open"), std::string::npos);
}

TEST_F(Mixer, TheGlobalVolumeScalesEveryChannelOnTheDevice) {
    auto engine = SdlAudioEngine::open(rt, nullptr);
    ASSERT_TRUE(engine);
    SoundPtr beep = engine->open(kBeep);
    ASSERT_TRUE(beep);
    const double step = 1.0 / 128; // the mixer's volume resolution
    const ChannelId a = engine->play(beep, kLoopForever, 0.5);
    const ChannelId b = engine->play(beep, kLoopForever, 1.0);
    rt.app().setSoundVolume(0.25); // as deactivation does
    EXPECT_NEAR(engine->mixerChannelVolume(a), 0.125, step);
    EXPECT_NEAR(engine->mixerChannelVolume(b), 0.25, step);
    engine->setVolume(a, 0.8); // a fade step while the global volume is down
    EXPECT_NEAR(engine->mixerChannelVolume(a), 0.2, step);
    const ChannelId c = engine->play(beep, kLoopForever, 0.6); // a play started meanwhile
    EXPECT_NEAR(engine->mixerChannelVolume(c), 0.15, step);
    rt.app().setSoundVolume(1);
    EXPECT_NEAR(engine->mixerChannelVolume(a), 0.8, step);
    EXPECT_NEAR(engine->mixerChannelVolume(b), 1.0, step);
    EXPECT_NEAR(engine->mixerChannelVolume(c), 0.6, step);
    EXPECT_DOUBLE_EQ(engine->volume(a), 0.8);
    engine->stopAll();
    EXPECT_EQ(engine->mixerChannelVolume(a), -1);
}

TEST_F(Mixer, ACorruptFileOpensAsNothing) {
    auto engine = SdlAudioEngine::open(rt, nullptr);
    ASSERT_TRUE(engine);
    EXPECT_FALSE(engine->open(std::filesystem::path(QUORBIT_TEST_APP_DIR) / "assets/glint/audio/game2/audio.xml"));
    EXPECT_TRUE(rt.trace().contains("Sound could not be decoded"));
}

TEST(AudioEngineChoice, NoSoundDeviceRunsSilentWithATrace) {
    ScopedEnv driver{"SDL_AUDIODRIVER", "no_such_driver"};
    RealClock clock;
    Runtime rt{clock, DeviceProfile::defaultProfile()};
    rt.trace().setEchoToStderr(false);
    auto engine = openAudioEngine(rt);
    ASSERT_TRUE(engine);
    EXPECT_STREQ(engine->backendName(), "virtual");
    EXPECT_TRUE(rt.trace().contains("Sound device could not be opened"));
    EXPECT_TRUE(rt.trace().contains("the game runs silent"));
    // It still opens sounds at their real length and times them.
    SoundPtr beep = engine->open(kBeep);
    ASSERT_TRUE(beep);
    EXPECT_NEAR(beep->lengthMs(), 250, 1);
}
