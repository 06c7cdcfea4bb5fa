/*
 * Drives the idle timer on a virtual clock, so minutes pass through advance() and the limit can be
 * checked to the millisecond. The tests start the timer, move time and read the static timedOut
 * flag, with the sleep counter showing whether the callback ran.
 */
#include <gtest/gtest.h>

#include "app/shell/titleTimeout.h"
#include "platform/runtime/Runtime.h"

using namespace quorbit;

namespace {
struct IdleTimer : ::testing::Test {
    plat::VirtualClock clock;
    plat::Runtime rt{clock, plat::DeviceProfile::defaultProfile()};
    double minutes = 5;
    int sleeps = 0, wakes = 0;
    titleTimeout timer{rt.loop(), [this] { return minutes; }, [this] { ++wakes; }, [this] { ++sleeps; }};
    // The flag is static and outlives the fixture; without this a time-out in one test would block
    // startTimer() in the next.
    void SetUp() override { titleTimeout::timedOut = false; }
    void TearDown() override { titleTimeout::timedOut = false; }
};
} // namespace

TEST_F(IdleTimer, RunsOutAfterTheSettingsMinutesSinceTheLastRestart) {
    timer.startTimer();
    rt.advance(4 * 60000);
    timer.resetAndStartTimer(); // a button press
    // Nine minutes less 1 ms after the first start, but only five less 1 ms since the restart.
    rt.advance(5 * 60000 - 1);
    EXPECT_FALSE(titleTimeout::timedOut);
    rt.advance(1);
    EXPECT_TRUE(titleTimeout::timedOut);
    EXPECT_FALSE(timer.isRunning);
    EXPECT_EQ(timer.intervalTime, plat::kNoTimer);
    EXPECT_EQ(sleeps, 1);
}

TEST_F(IdleTimer, StartAfterATimeOutDoesNothingUntilAReset) {
    timer.startTimer();
    rt.advance(5 * 60000);
    ASSERT_TRUE(titleTimeout::timedOut);
    timer.startTimer();
    EXPECT_FALSE(timer.isRunning);
    timer.resetAndStartTimer();
    EXPECT_TRUE(timer.isRunning);
    EXPECT_FALSE(titleTimeout::timedOut);
}

TEST_F(IdleTimer, APauseStopsItForGoodAndResumeDoesNotRestartIt) {
    timer.startTimer();
    timer.pause(true);
    EXPECT_FALSE(timer.isRunning);
    timer.pause(false);
    EXPECT_FALSE(timer.isRunning);
    rt.advance(20 * 60000);
    EXPECT_FALSE(titleTimeout::timedOut);
}

TEST_F(IdleTimer, DestroyCancelsThePendingInterval) {
    timer.startTimer();
    timer.destroy();
    rt.advance(10 * 60000);
    EXPECT_FALSE(titleTimeout::timedOut);
    EXPECT_EQ(sleeps, 0);
}
