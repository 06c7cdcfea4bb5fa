#pragma once
// The one event loop of the program. Every event (timers, frames, input, sound and network
// completions, file jobs, extension answers) is handled here in turn, on one thread.
//
// Other threads hand work to the loop with post(); it runs on a later turn. Timers run on the
// loop's Clock (plat::Scheduler; hold them in a plat::Timer to tie them to their owner). A timer id
// is never reused; cancelling a timer that has fired or that never existed does nothing. A timer
// made while the loop is running its due timers first fires on a later turn, even with a delay of
// zero (so sub-millisecond delays run "next turn"): the timers follow plat::DispatchList's rule.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/runtime/Clock.h"
#include "platform/runtime/DispatchList.h"
#include "platform/runtime/Scheduler.h"

namespace plat {

class EventLoop final : public Scheduler {
public:
    explicit EventLoop(const Clock& clock);
    ~EventLoop() override;
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    const Clock& clock() const { return clock_; }
    double nowMs() const { return clock_.nowMs(); }

    // One-shot timer: fn runs once, `delay` from now (negative counts as 0; a delay below 1 ms
    // runs on the next turn, whatever the clock says).
    TimerId setTimeout(Duration delay, std::function<void()> fn);
    // Repeating timer: fn runs every `interval` until cancelled (intervals below 1 ms count as 1).
    TimerId setInterval(Duration interval, std::function<void()> fn);
    void cancel(TimerId id) override;
    bool isPending(TimerId id) const override;
    std::size_t pendingTimers() const { return timers_.size(); }

    // Scheduler
    TimerId after(Duration delay, std::function<void()> fn) override { return setTimeout(delay, std::move(fn)); }
    TimerId every(Duration interval, std::function<void()> fn) override { return setInterval(interval, std::move(fn)); }

    // Thread-safe: fn runs on the loop thread during a later turn, in the order posted.
    void post(std::function<void()> fn);

    // Runs everything posted so far and every timer due now. Returns true when anything ran.
    bool runDue();

    // When the next timer is due (microseconds on the clock); empty when none is pending.
    // Posted work counts as due now.
    std::optional<std::int64_t> nextDueUs() const;

private:
    struct Entry {
        TimerId id;
        std::int64_t dueUs;
        std::int64_t intervalUs; // 0 for one-shot
        std::function<void()> fn;
    };
    TimerId add(Duration delay, bool repeat, std::function<void()> fn);
    bool runPosted();

    const Clock& clock_;
    DispatchList<Entry> timers_;
    TimerId nextId_ = 1;
    mutable std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> batch_; // runPosted's, storage reused
};

} // namespace plat
