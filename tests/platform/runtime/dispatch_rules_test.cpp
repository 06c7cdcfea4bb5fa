// The one rule for lists changed while they are walked (plat::DispatchList), the owner-scoped
// guards (plat::Lifetime) and timer handles (plat::Timer), on both schedulers: the event loop and
// the GPU stage's frame scheduler.
#include <gtest/gtest.h>

#include <chrono>
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Clock.h"
#include "platform/runtime/DispatchList.h"
#include "platform/runtime/EventLoop.h"
#include "platform/runtime/Lifetime.h"
#include "platform/runtime/Scheduler.h"
#include "platform/stage2d/Juggler.h"
#include "platform/stage2d/Tween.h"

using namespace std::chrono_literals;

namespace {

struct Item {
    std::string name;
};

using List = plat::DispatchList<Item>;

// Reads the list's contents by walking it, so a test that calls this after a walk that changed the
// list sees what the next walk would visit.
std::vector<std::string> walk(List& l) {
    std::vector<std::string> seen;
    l.forEach([&](Item& i) { seen.push_back(i.name); });
    return seen;
}

// What one walk sees when the entry "b" does something to the list on its turn.
TEST(DispatchList, ChangesDuringAWalkFollowTheRule) {
    // `firstWalk` is what the walk that runs `onB` sees, `secondWalk` what a later, undisturbed
    // walk sees. `onB` is a plain function pointer, so its lambdas capture nothing and reach the
    // list only through the argument.
    struct Case {
        const char* what;
        void (*onB)(List&);
        std::vector<std::string> firstWalk, secondWalk;
    };
    // An added entry waits for the next walk, so "d" shows only in the second. A removed entry is
    // skipped if its turn has not come: dropping "c" on b's turn leaves {"a", "b"}, while dropping
    // "a" changes only the second walk.
    const Case cases[] = {
        {"nothing", [](List&) {}, {"a", "b", "c"}, {"a", "b", "c"}},
        {"adds d", [](List& l) { l.add({"d"}); }, {"a", "b", "c"}, {"a", "b", "c", "d"}},
        {"removes c before its turn",
         [](List& l) { l.removeIf([](const Item& i) { return i.name == "c"; }); },
         {"a", "b"},
         {"a", "b"}},
        {"removes a after its turn",
         [](List& l) { l.removeIf([](const Item& i) { return i.name == "a"; }); },
         {"a", "b", "c"},
         {"b", "c"}},
        {"removes itself",
         [](List& l) { l.removeIf([](const Item& i) { return i.name == "b"; }); },
         {"a", "b", "c"},
         {"a", "c"}},
        {"clears", [](List& l) { l.clear(); }, {"a", "b"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        List l;
        for (const char* n : {"a", "b", "c"}) l.add({n});
        // Keeps `onB` to a single run, even if "b" were visited again.
        bool acted = false;
        std::vector<std::string> seen;
        l.forEach([&](Item& i) {
            seen.push_back(i.name);
            if (i.name == "b" && !acted) {
                acted = true;
                c.onB(l);
            }
        });
        EXPECT_EQ(seen, c.firstWalk);
        EXPECT_EQ(walk(l), c.secondWalk);
        // The size must agree with what a walk visits: after "clears" it is 0, after "adds d" it
        // is 4. A removed entry still being counted would show here.
        EXPECT_EQ(l.size(), c.secondWalk.size());
    }
}

TEST(DispatchList, AnEntryRemovedDuringItsOwnTurnStaysUsableUntilTheWalkEnds) {
    List l;
    l.add({"self"});
    std::string after;
    l.forEach([&](Item& i) {
        // `i` refers into the list, so the read on the next line relies on removal only marking
        // the entry while the walk runs. Erasing it at once would leave `i` dangling.
        l.remove(i);
        after = i.name; // still in memory
    });
    EXPECT_EQ(after, "self");
    EXPECT_TRUE(l.empty());
}

TEST(DispatchList, NestedWalksEraseOnlyWhenTheOutermostEnds) {
    List l;
    for (const char* n : {"a", "b"}) l.add({n});
    std::vector<std::string> inner;
    l.forEach([&](Item& i) {
        if (i.name != "a") return;
        // The inner walk removes "b" on a's turn, before reaching it, so it sees only "a". Its end
        // must not erase anything, because the outer walk still holds its place in the same
        // entries.
        l.forEach([&](Item& j) {
            inner.push_back(j.name);
            l.removeIf([](const Item& x) { return x.name == "b"; });
        });
        // The inner walk is over here, yet the list still counts as walked because the outer one
        // has not returned.
        EXPECT_TRUE(l.walking());
    });
    EXPECT_EQ(inner, (std::vector<std::string>{"a"}));
    EXPECT_EQ(walk(l), std::vector<std::string>{"a"});
}

TEST(DispatchList, AListDestroyedDuringItsWalkStopsAtOnce) {
    auto l = std::make_unique<List>();
    for (const char* n : {"a", "b", "c"}) l->add({n});
    std::vector<std::string> seen;
    const bool finished = l->forEach([&](Item& i) {
        seen.push_back(i.name);
        // Destroys the list while its own `forEach` is on the stack. The name was copied out
        // first, so the callback reads nothing of the entry afterwards, and `forEach` has to
        // return without visiting "c".
        if (i.name == "b") l.reset();
    });
    EXPECT_FALSE(finished);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

// The filter picks late (3), first (1) and second (1), which sort to first, second, late. "added"
// has key 0 and would come first, but it arrives after the picking; "late" is removed before its
// turn.
TEST(DispatchList, SortedWalksPickAtTheStartAndKeepTheOrderAddedForTies) {
    plat::DispatchList<std::pair<int, std::string>> l;
    l.add({3, "late"});
    l.add({1, "first"});
    l.add({1, "second"});
    l.add({9, "not picked"});
    std::vector<std::string> seen;
    l.forEachSorted([](const auto& e) { return e.first < 5; },
                    [](const auto& a, const auto& b) { return a.first < b.first; },
                    [&](auto& e) {
                        seen.push_back(e.second);
                        if (e.second == "first") l.add({0, "added"});
                        if (e.second == "second") l.removeIf([](const auto& x) { return x.second == "late"; });
                    });
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
    // Four were added at the start, one more during the walk and one removed: first, second, not
    // picked and added remain.
    EXPECT_EQ(l.size(), 4u);
}

TEST(Lifetime, GuardedCallbacksAndTokensDieWithTheirOwner) {
    int calls = 0;
    std::function<void(int)> later;
    plat::LifeToken token;
    {
        plat::Lifetime life;
        // `later` and `token` are declared outside the block, so both outlive `life` and can be
        // tried after its destruction. `calls` lives longer still, which keeps the captured
        // reference valid.
        later = life.guard([&](int n) { calls += n; });
        token = life.token();
        later(2);
        EXPECT_TRUE(token);
    }
    later(5); // the owner is gone: nothing
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(token);
    // A token that never belonged to a Lifetime reads as dead, the same as one whose owner is
    // gone.
    EXPECT_FALSE(plat::LifeToken{});

    plat::Lifetime life;
    auto old = life.guard([&] { ++calls; });
    life.renew(); // what was handed out before stays dead; new guards run
    auto fresh = life.guard([&] { calls += 10; });
    old();
    fresh();
    // 2 from the first part plus 10 from `fresh`; had `old` still run, this would be 13.
    EXPECT_EQ(calls, 12);
    life.end();
    // Ending a second time has no further effect.
    life.end();
    EXPECT_TRUE(life.ended());
}

// The timer handle on both schedulers: one pending call at a time, cancelled by its owner, by a
// new start, or when it goes; harmless once its scheduler is gone.
struct LoopWorld {
    // Declared before `loop`, which is built on it, so the clock is also destroyed after the loop.
    plat::VirtualClock clock;
    std::unique_ptr<plat::EventLoop> loop = std::make_unique<plat::EventLoop>(clock);
    plat::Scheduler& scheduler() { return *loop; }
    // Moving the clock runs nothing by itself; `runDue` then makes the calls that have come due.
    // The clock counts microseconds, so 60 ms becomes 60000.
    void pass(std::chrono::milliseconds ms) {
        clock.advanceUs(ms.count() * 1000);
        loop->runDue();
    }
    // Destroys only the scheduler and keeps the world object, so a test can hold a timer that
    // outlives its scheduler.
    void end() { loop.reset(); }
};
// Offers the same members as LoopWorld so that one test body fits both. The Juggler is handed the
// elapsed time directly and needs no clock.
struct StageWorld {
    std::unique_ptr<plat::stage2d::Juggler> juggler = std::make_unique<plat::stage2d::Juggler>();
    plat::Scheduler& scheduler() { return *juggler; }
    void pass(std::chrono::milliseconds ms) { juggler->advanceTime(ms); }
    void end() { juggler.reset(); }
};

template <class W>
class TimerHandle : public ::testing::Test {};
using Worlds = ::testing::Types<LoopWorld, StageWorld>;
// Each TYPED_TEST below runs once per world, with `TypeParam` naming the world.
TYPED_TEST_SUITE(TimerHandle, Worlds);

TYPED_TEST(TimerHandle, HoldsOneCallAndCancelsItWithItsOwner) {
    TypeParam w;
    std::vector<std::string> log;
    {
        plat::Timer t;
        t.start(w.scheduler(), 100ms, [&] { log.push_back("first"); });
        // At 60 ms only "second" has run. The replaced call would have been due at 100 ms, and the
        // test goes on to 180 ms in total, so it would show in the log if it were still alive.
        t.start(w.scheduler(), 50ms, [&] { log.push_back("second"); }); // replaces the first
        EXPECT_TRUE(t.pending());
        w.pass(60ms);
        EXPECT_FALSE(t.pending());
        t.startRepeating(w.scheduler(), 10ms, [&] { log.push_back("tick"); });
        w.pass(10ms);
        w.pass(10ms);
    } // the owner goes: its repeating call with it
    w.pass(100ms);
    EXPECT_EQ(log, (std::vector<std::string>{"second", "tick", "tick"}));
}

TYPED_TEST(TimerHandle, MayRestartItselfFromItsOwnCallAndOutliveItsScheduler) {
    TypeParam w;
    int calls = 0;
    plat::Timer t;
    // A std::function because a lambda cannot name itself. It captures `again` by reference, so it
    // works only while this local exists.
    std::function<void()> again = [&] {
        if (++calls < 3) t.start(w.scheduler(), 5ms, again);
    };
    t.start(w.scheduler(), 5ms, again);
    // Calls come at 5, 10 and 15 ms; the third makes `calls` 3 and does not restart. The two
    // remaining passes show that nothing more is pending.
    for (int i = 0; i < 5; ++i) w.pass(5ms);
    EXPECT_EQ(calls, 3);
    // Leaves a call pending when the scheduler is destroyed, so the handle must notice that by
    // itself instead of asking a scheduler that is gone.
    t.start(w.scheduler(), 5ms, [] {});
    w.end();
    EXPECT_FALSE(t.pending());
    t.cancel(); // nothing left to cancel
}

// A delay always says its unit: a bare number is refused by both schedulers (the loop once read
// it as milliseconds and the stage's scheduler as seconds).
template <class Delay>
concept TimeoutDelay = requires(plat::EventLoop& l, Delay d) {
    // Inside a requires-expression the call is only checked, not run. An argument type that does
    // not fit makes the concept false instead of breaking the build, so a refusal can be asserted.
    l.setTimeout(d, [] {});
};
template <class Delay>
concept IntervalDelay = requires(plat::EventLoop& l, Delay d) {
    l.setInterval(d, [] {});
};
template <class Delay>
concept CallDelay = requires(plat::stage2d::Juggler& j, Delay d) {
    j.delayedCall([] {}, d);
};
template <class Delay>
concept RepeatDelay = requires(plat::stage2d::Juggler& j, Delay d) {
    j.repeatCall([] {}, d, 1);
};
template <class Delay>
constexpr bool everyScheduler = TimeoutDelay<Delay>&& IntervalDelay<Delay>&& CallDelay<Delay>&& RepeatDelay<Delay>;
// Not the negation of `everyScheduler`: a type that only one of the four calls accepts makes both
// false, so the asserts below catch a single function that takes a bare number.
template <class Delay>
constexpr bool noScheduler = !TimeoutDelay<Delay> && !IntervalDelay<Delay> && !CallDelay<Delay> && !RepeatDelay<Delay>;
static_assert(everyScheduler<std::chrono::milliseconds> && everyScheduler<plat::Duration>);
static_assert(noScheduler<int> && noScheduler<double>);
// A tween's length and delay are durations too: a bare number of seconds does not compile.
template <class Length>
concept TweenLength = requires(plat::stage2d::Juggler& j, Length d) {
    // The null target is never used, since the expression is not evaluated; only the type of `d`
    // matters.
    j.tween(nullptr, d);
};
template <class Delay>
concept TweenDelay = requires(plat::stage2d::Tween& t, Delay d) {
    t.setDelay(d);
};
static_assert(TweenLength<std::chrono::milliseconds> && TweenLength<plat::Duration> &&
              TweenDelay<std::chrono::milliseconds> && TweenDelay<plat::Duration>);
static_assert(!TweenLength<int> && !TweenLength<double> && !TweenDelay<int> && !TweenDelay<double>);
// A step of stage time is a duration for the scheduler and everything it drives, and so is a
// delayed call's delay.
template <class Step>
concept JugglerStep = requires(plat::stage2d::Juggler& j, Step d) {
    j.advanceTime(d);
};
template <class Step>
concept AnimatableStep = requires(plat::stage2d::Animatable& a, Step d) {
    a.advanceTime(d);
};
// Direct construction is what gets checked, so an explicit constructor counts as well.
template <class Delay>
concept DelayedCallDelay = std::constructible_from<plat::stage2d::DelayedCall, std::function<void()>, Delay>;
template <class T>
constexpr bool everyStep = JugglerStep<T>&& AnimatableStep<T>&& DelayedCallDelay<T>;
template <class T>
constexpr bool noStep = !JugglerStep<T> && !AnimatableStep<T> && !DelayedCallDelay<T>;
static_assert(everyStep<std::chrono::milliseconds> && everyStep<plat::Duration>);
static_assert(noStep<int> && noStep<double> && noStep<float>);

// Both schedulers take the one time type, in whatever unit the caller writes it.
TEST(Schedulers, TakeDurationsOfAnyUnit) {
    plat::VirtualClock clock;
    plat::EventLoop loop(clock);
    std::vector<std::string> log;
    loop.setTimeout(1.5s, [&] { log.push_back("1.5 s"); });
    loop.setTimeout(1500ms, [&] { log.push_back("1500 ms"); });
    // One millisecond short of 1.5 s, so neither call may have run; the next 1000 microseconds
    // bring both due together, and they run in the order they were set.
    clock.advanceUs(1'499'000);
    loop.runDue();
    EXPECT_TRUE(log.empty());
    clock.advanceUs(1'000);
    loop.runDue();
    EXPECT_EQ(log, (std::vector<std::string>{"1.5 s", "1500 ms"}));

    plat::stage2d::Juggler j;
    int calls = 0;
    const plat::TimerId a = j.delayedCall([&] { ++calls; }, 250ms);
    const plat::TimerId b = j.delayedCall([&] { ++calls; }, 0.25s);
    // Two calls with the same delay still get ids of their own, and a real id differs from
    // `kNoTimer`.
    EXPECT_NE(a, b);
    EXPECT_NE(a, plat::kNoTimer);
    // A plain number given to `Duration` counts seconds: 0.2 stops short of the 0.25 both calls
    // wait for, and 0.05 more reaches it.
    j.advanceTime(plat::Duration(0.2));
    EXPECT_EQ(calls, 0);
    j.advanceTime(plat::Duration(0.05));
    EXPECT_EQ(calls, 2);
}

} // namespace
