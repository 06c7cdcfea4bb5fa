/*
 * Drives the runtime's event loop, frame phases and signals on a virtual clock, so that time moves
 * only when a test says so. Callbacks append to a log or raise a counter, rt.advance moves the
 * clock by milliseconds and runs what comes due, and the test then compares the result. Some tests
 * call runDue directly to look at a single turn of the loop with no time passing. The signal tests
 * need no runtime: they emit by hand and check what a listener may do to the signal that is
 * calling it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"

using namespace std::chrono_literals;

using namespace plat;

namespace {
// The runtime is built from the clock, so the clock has to be declared first.
struct VirtualRuntime : ::testing::Test {
    VirtualClock clock;
    Runtime rt{clock, DeviceProfile::defaultProfile()};
};
} // namespace

TEST_F(VirtualRuntime, TimersFireInDueOrderThenCreationOrder) {
    std::vector<std::string> log;
    rt.loop().setTimeout(20ms, [&] { log.push_back("b20"); });
    rt.loop().setTimeout(10ms, [&] { log.push_back("a10"); });
    rt.loop().setTimeout(20ms, [&] { log.push_back("c20"); });
    // One millisecond short of the 20 ms timers, so just a10 has run. The next step reaches both,
    // and b20 goes first because it was set first.
    rt.advance(19);
    EXPECT_EQ(log, (std::vector<std::string>{"a10"}));
    rt.advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a10", "b20", "c20"}));
}

TEST_F(VirtualRuntime, CancelIsHarmlessForFiredAndUnknownIds) {
    int n = 0;
    const TimerId id = rt.loop().setTimeout(5ms, [&] { ++n; });
    rt.advance(10);
    EXPECT_EQ(n, 1);
    rt.loop().cancel(id);
    // An id this test was not given, then the value that stands for no timer: both are ignored.
    rt.loop().cancel(12345);
    rt.loop().cancel(kNoTimer);
    const TimerId id2 = rt.loop().setTimeout(5ms, [&] { ++n; });
    rt.loop().cancel(id2);
    rt.advance(10);
    EXPECT_EQ(n, 1);
    // A timer cancelled by another one due at the same moment does not run.
    TimerId later = kNoTimer;
    // The callback reads later by reference, because the id is assigned only on the next line.
    // Being set first, this timer also fires first and can still cancel the other.
    rt.loop().setTimeout(5ms, [&] { rt.loop().cancel(later); });
    later = rt.loop().setTimeout(5ms, [&] { ++n; });
    rt.advance(10);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(rt.loop().pendingTimers(), 0u);
}

TEST_F(VirtualRuntime, ZeroDelayFromATimerRunsOnALaterTurn) {
    std::vector<int> log;
    rt.loop().setTimeout(1ms, [&] {
        log.push_back(1);
        // Even with a delay below a millisecond the new timer does not run inside the call that
        // makes it, so the log still holds one entry on the next line.
        rt.loop().setTimeout(0.2ms, [&] { log.push_back(2); });
        EXPECT_EQ(log.size(), 1u);
    });
    rt.advance(2);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
}

TEST_F(VirtualRuntime, ATimerMadeByPostedWorkWaitsForTheNextTurn) {
    std::vector<std::string> log;
    rt.loop().post([&] {
        log.push_back("posted");
        rt.loop().setTimeout(0ms, [&] { log.push_back("timer"); });
    });
    // The timer's delay is zero and already due, yet this turn runs just the posted work; the
    // timer needs the second runDue.
    EXPECT_TRUE(rt.loop().runDue());
    EXPECT_EQ(log, std::vector<std::string>{"posted"});
    rt.loop().runDue();
    EXPECT_EQ(log, (std::vector<std::string>{"posted", "timer"}));
}

TEST_F(VirtualRuntime, SubMillisecondDelaysRunOnTheNextTurnWithoutTimePassing) {
    std::vector<std::string> log;
    // Anything below one millisecond, negative values included, counts as due at once: advance(0)
    // runs all four while the clock stays at 0. The 1 ms timer has to wait for real progress.
    for (double delay : {0.0, 0.4, 0.999, -3.0})
        rt.loop().setTimeout(Milliseconds(delay), [&, delay] { log.push_back(std::to_string(delay)); });
    rt.loop().setTimeout(1ms, [&] { log.push_back("1ms"); });
    rt.advance(0);
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(clock.nowUs(), 0);
    rt.advance(1);
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log.back(), "1ms");
}

TEST_F(VirtualRuntime, RepeatingTimerRunsEveryIntervalUntilItCancelsItself) {
    int n = 0;
    TimerId id = kNoTimer;
    // The callback needs its own id to cancel itself, so id is captured by reference and is set
    // before the first tick. The third tick comes at 300 ms, and the remaining 700 ms add nothing.
    id = rt.loop().setInterval(100ms, [&] {
        if (++n == 3) rt.loop().cancel(id);
    });
    rt.advance(1000);
    EXPECT_EQ(n, 3);
    EXPECT_FALSE(rt.loop().isPending(id));
}

TEST_F(VirtualRuntime, FramePhasesRunInOrderAtTheFrameRate) {
    std::vector<std::string> log;
    rt.frames().setFrameRate(10);
    rt.frames().timeline.add(this, [&] { log.push_back("timeline"); });
    rt.frames().enterFrame.add(this, [&] { log.push_back("enter"); });
    rt.frames().stage.add(this, [&] { log.push_back("stage"); });
    rt.frames().exitFrame.add(this, [&] { log.push_back("exit"); });
    rt.frames().render.add(this, [&] { log.push_back("render"); });
    // The second argument asks for the render phase as well. The later advance(1000) goes without
    // it, so ten frames of 100 ms run their other phases and render stays at zero.
    rt.advance(0, true);
    EXPECT_EQ(log, (std::vector<std::string>{"timeline", "enter", "stage", "exit", "render"}));
    log.clear();
    rt.advance(1000);
    EXPECT_EQ(std::count(log.begin(), log.end(), "enter"), 10);
    EXPECT_EQ(std::count(log.begin(), log.end(), "render"), 0);
}

TEST_F(VirtualRuntime, FrameRateChangesTakeEffectFromTheNextFrame) {
    int frames = 0;
    rt.frames().enterFrame.add(this, [&] { ++frames; });
    rt.frames().setFrameRate(12);
    rt.advance(1000);
    const int at12 = frames;
    rt.frames().setFrameRate(60);
    frames = 0;
    rt.advance(1000);
    // A frame at 12 per second lasts 83.33 ms, which is no whole number of milliseconds, so one
    // frame more or less at the edge is accepted.
    EXPECT_NEAR(at12, 12, 1);
    EXPECT_NEAR(frames, 60, 1);
}

// The pacer runs before every step of the virtual clock (the automation mode waits there for a
// real network), so no timer fires before the pacer has had its say about the time before it.
TEST_F(VirtualRuntime, ThePacerRunsBeforeEveryStepOfTheClock) {
    rt.frames().setFrameRate(10); // frames at 100 ms steps
    std::vector<std::string> log;
    rt.setVirtualPacer([&] { log.push_back("pace@" + std::to_string(clock.nowUs() / 1000)); });
    rt.loop().setTimeout(30ms, [&] { log.push_back("timer@" + std::to_string(clock.nowUs() / 1000)); });
    rt.advance(0);
    EXPECT_TRUE(log.empty()) << "no time passes: no step";
    rt.advance(50);
    // The pacer runs at 0 before the step to 30 ms, then the timer fires, then the pacer runs at
    // 30 before the step to 50. No frame falls in between, as frames are 100 ms apart.
    EXPECT_EQ(log, (std::vector<std::string>{"pace@0", "timer@30", "pace@30"}));
    rt.setVirtualPacer(nullptr);
    rt.advance(100);
    EXPECT_EQ(log.size(), 3u);
}

TEST(SignalTest, ChangesDuringDispatchFollowTheDocumentedRule) {
    Signal<> s;
    std::vector<std::string> log;
    // Only the addresses of these variables serve as listener keys; their values are not read.
    int a, b, c, d;
    s.add(&a, [&] {
        log.push_back("a");
        s.remove(&b); // not yet called: skipped
        s.add(&d, [&] { log.push_back("d"); }); // added: first heard next time
        s.add(&a, [&] { log.push_back("a2"); }); // same key: replaced, not doubled
    });
    s.add(&b, [&] { log.push_back("b"); });
    s.add(&c, [&] { log.push_back("c"); });
    s.emit();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
    log.clear();
    s.emit();
    // The replacement a2 keeps the place of a at the front, while d, added during the first emit,
    // comes last.
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "c", "d"}));
}

TEST(SignalTest, AListenerReplacingItsOwnCallbackMayGoOnUsingItsCaptures) {
    Signal<> s;
    std::vector<std::string> log;
    int key;
    const std::string first(40, 'a'); // long enough to live on the heap inside the closure
    s.add(&key, [&s, &log, &key, first] {
        s.add(&key, [&log] { log.push_back("second"); });
        log.push_back(first); // the running closure must still be alive here
    });
    s.emit();
    s.emit();
    EXPECT_EQ(log, (std::vector<std::string>{first, "second"}));
}

TEST(SignalTest, ASignalDestroyedByItsListenerStopsAtOnce) {
    auto s = std::make_unique<Signal<>>();
    int calls = 0, a, b;
    s->add(&a, [&] {
        ++calls;
        s.reset();
    });
    s->add(&b, [&] { ++calls; });
    s->emit();
    EXPECT_EQ(calls, 1);
}

TEST(SignalTest, RemoveOwnerDropsAllItsListeners) {
    Signal<int> s;
    int sum = 0, owner, other;
    // The trailing 1 and 2 tell the owner's two listeners apart, since a second add under the same
    // key would replace the first. Without the removal emit(1) would give 1 + 10 + 100 = 111.
    s.add(
        &owner, [&](int v) { sum += v; }, 1);
    s.add(
        &owner, [&](int v) { sum += 10 * v; }, 2);
    s.add(&other, [&](int v) { sum += 100 * v; });
    s.removeOwner(&owner);
    s.emit(1);
    EXPECT_EQ(sum, 100);
}
