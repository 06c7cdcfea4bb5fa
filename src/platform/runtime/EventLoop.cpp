#include "platform/runtime/EventLoop.h"

#include <algorithm>

namespace plat {

EventLoop::EventLoop(const Clock& clock) : clock_(clock) {}

EventLoop::~EventLoop() { endScheduler(); }

TimerId EventLoop::add(Duration delay, bool repeat, std::function<void()> fn) {
    std::int64_t delayUs = toMicroseconds(delay);
    if (delayUs < 1000) delayUs = 0; // below the timers' resolution (also negative, NaN): next turn
    const TimerId id = nextId_++;
    std::int64_t interval = 0;
    if (repeat) interval = std::max<std::int64_t>(delayUs, 1000);
    timers_.add(Entry{id, clock_.nowUs() + (repeat ? interval : delayUs), interval, std::move(fn)});
    return id;
}

TimerId EventLoop::setTimeout(Duration delay, std::function<void()> fn) { return add(delay, false, std::move(fn)); }

TimerId EventLoop::setInterval(Duration interval, std::function<void()> fn) {
    return add(interval, true, std::move(fn));
}

void EventLoop::cancel(TimerId id) {
    if (id == kNoTimer) return;
    timers_.removeIf([id](const Entry& t) { return t.id == id; });
}

bool EventLoop::isPending(TimerId id) const {
    return id != kNoTimer && timers_.findIf([id](const Entry& t) { return t.id == id; }) != nullptr;
}

void EventLoop::post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(postMutex_);
    posted_.push_back(std::move(fn));
}

bool EventLoop::runPosted() {
    std::vector<std::function<void()>> batch;
    batch.swap(batch_); // storage kept from turn to turn (a nested turn makes its own)
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        batch.swap(posted_);
    }
    for (auto& fn : batch) fn();
    const bool ran = !batch.empty();
    batch.clear();
    if (batch.capacity() > batch_.capacity()) batch_.swap(batch);
    return ran;
}

bool EventLoop::runDue() {
    // Timers made from here on (by posted work or by timers) wait for a later turn: ids grow
    // with creation.
    const TimerId firstOfThisTurn = nextId_;
    bool ran = runPosted();
    const std::int64_t now = clock_.nowUs();
    // The timers due now, in order of due time, then of creation.
    timers_.forEachSorted([&](const Entry& t) { return t.id < firstOfThisTurn && t.dueUs <= now; },
                          [](const Entry& a, const Entry& b) { return a.dueUs < b.dueUs; },
                          [&](Entry& t) {
                              ran = true;
                              if (t.intervalUs == 0) {
                                  auto fn = std::move(t.fn);
                                  timers_.remove(t);
                                  fn();
                                  return;
                              }
                              // Repeating: at most one firing per turn; missed intervals are skipped.
                              t.dueUs += t.intervalUs;
                              if (t.dueUs <= now) t.dueUs = now + t.intervalUs;
                              auto fn = t.fn; // the callback may cancel its own timer
                              fn();
                          });
    return ran;
}

std::optional<std::int64_t> EventLoop::nextDueUs() const {
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        if (!posted_.empty()) return clock_.nowUs();
    }
    std::optional<std::int64_t> next;
    timers_.forEachLive([&](const Entry& t) {
        if (!next || t.dueUs < *next) next = t.dueUs;
    });
    return next;
}

} // namespace plat
