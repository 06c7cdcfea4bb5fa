#pragma once
// The one event loop of the program. Every event (timers, frames, input, sound and network
// completions, file jobs, extension answers) is handled here in turn, on one thread.
//
// Other threads hand work to the loop with post(); it runs on a later turn. Timers are in
// milliseconds on the loop's Clock. A timer id is never reused; cancelling a timer that has fired
// or that never existed does nothing. A timer made while the loop is running its due timers first
// fires on a later turn, even with a delay of zero (so sub-millisecond delays run "next turn").
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/runtime/Clock.h"

namespace plat {

using TimerId = int;
constexpr TimerId kNoTimer = -1;

class EventLoop {
public:
    explicit EventLoop(const Clock& clock);
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    const Clock& clock() const { return clock_; }
    double nowMs() const { return clock_.nowMs(); }

    // One-shot timer: fn runs once, delayMs from now (negative counts as 0; a delay below 1 ms
    // runs on the next turn, whatever the clock says).
    TimerId setTimeout(double delayMs, std::function<void()> fn);
    // Repeating timer: fn runs every intervalMs until cancelled (intervals below 1 ms count as 1).
    TimerId setInterval(double intervalMs, std::function<void()> fn);
    void cancel(TimerId id);
    bool isPending(TimerId id) const;
    std::size_t pendingTimers() const { return timers_.size(); }

    // Thread-safe: fn runs on the loop thread during a later turn, in the order posted.
    void post(std::function<void()> fn);

    // Runs everything posted so far and every timer due now. Returns true when anything ran.
    bool runDue();

    // When the next timer is due (microseconds on the clock); empty when none is pending.
    // Posted work counts as due now.
    std::optional<std::int64_t> nextDueUs() const;

private:
    struct Timer {
        std::int64_t dueUs;
        std::int64_t intervalUs; // 0 for one-shot
        std::uint64_t generation;
        std::function<void()> fn;
    };
    TimerId add(double delayMs, bool repeat, std::function<void()> fn);
    bool runPosted();

    const Clock& clock_;
    std::map<TimerId, Timer> timers_;
    TimerId nextId_ = 1;
    std::uint64_t generation_ = 0; // bumped at the start of each runDue
    mutable std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
};

} // namespace plat
