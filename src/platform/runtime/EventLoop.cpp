#include "platform/runtime/EventLoop.h"

#include <algorithm>
#include <cmath>

namespace plat {

EventLoop::EventLoop(const Clock& clock) : clock_(clock) {}

TimerId EventLoop::add(double delayMs, bool repeat, std::function<void()> fn) {
    if (!(delayMs >= 0)) delayMs = 0; // also catches NaN
    auto delayUs = static_cast<std::int64_t>(std::llround(delayMs * 1000.0));
    if (delayUs < 1000) delayUs = 0; // below the timers' resolution: due on the next turn
    const TimerId id = nextId_++;
    std::int64_t interval = 0;
    if (repeat) interval = std::max<std::int64_t>(delayUs, 1000);
    timers_.emplace(id, Timer{clock_.nowUs() + (repeat ? interval : delayUs), interval,
                              generation_, std::move(fn)});
    return id;
}

TimerId EventLoop::setTimeout(double delayMs, std::function<void()> fn) {
    return add(delayMs, false, std::move(fn));
}

TimerId EventLoop::setInterval(double intervalMs, std::function<void()> fn) {
    return add(intervalMs, true, std::move(fn));
}

void EventLoop::cancel(TimerId id) { timers_.erase(id); }

bool EventLoop::isPending(TimerId id) const { return timers_.count(id) != 0; }

void EventLoop::post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(postMutex_);
    posted_.push_back(std::move(fn));
}

bool EventLoop::runPosted() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        batch.swap(posted_);
    }
    for (auto& fn : batch) fn();
    return !batch.empty();
}

bool EventLoop::runDue() {
    // Timers made from here on (by posted work or by timers) carry this turn's generation and
    // wait for a later turn.
    const std::uint64_t turn = ++generation_;
    bool ran = runPosted();
    const std::int64_t now = clock_.nowUs();
    // Fire due timers in order of due time, then of creation.
    for (;;) {
        auto best = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            const Timer& t = it->second;
            if (t.generation >= turn || t.dueUs > now) continue;
            if (best == timers_.end() || t.dueUs < best->second.dueUs) best = it;
        }
        if (best == timers_.end()) break;
        Timer& t = best->second;
        ran = true;
        if (t.intervalUs == 0) {
            auto fn = std::move(t.fn);
            timers_.erase(best);
            fn();
        } else {
            // Repeating: at most one firing per turn; missed intervals are skipped.
            t.dueUs += t.intervalUs;
            if (t.dueUs <= now) t.dueUs = now + t.intervalUs;
            t.generation = turn;
            auto fn = t.fn; // the callback may cancel its own timer
            fn();
        }
    }
    return ran;
}

std::optional<std::int64_t> EventLoop::nextDueUs() const {
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        if (!posted_.empty()) return clock_.nowUs();
    }
    std::optional<std::int64_t> next;
    for (auto& [id, t] : timers_) {
        (void)id;
        if (!next || t.dueUs < *next) next = t.dueUs;
    }
    return next;
}

} // namespace plat
