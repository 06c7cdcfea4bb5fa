#pragma once
// What schedules calls in time: the event loop's timers (time on the runtime clock, running
// whenever the program runs) and the GPU stage's frame scheduler (stage time, standing still while
// its stage is stopped) are both Schedulers, with one time type (plat::Duration) and one id type.
//
// Ids are never 0 (kNoTimer) and never reused by a scheduler, so cancelling a call that has run,
// or an id that never existed, does nothing.
//
// plat::Timer is the owner-scoped handle: a member that holds one pending call and cancels it when
// it starts another, is cancelled, or goes with its owner, so nothing it started runs after the
// owner. It may outlive its scheduler (then it has nothing left to cancel).
#include <cstdint>
#include <functional>

#include "platform/runtime/Lifetime.h"
#include "platform/runtime/Time.h"

namespace plat {

using TimerId = std::uint64_t;
constexpr TimerId kNoTimer = 0;

class Scheduler {
public:
    virtual ~Scheduler() = default;
    // fn runs once, `delay` from now.
    virtual TimerId after(Duration delay, std::function<void()> fn) = 0;
    // fn runs every `interval` until cancelled.
    virtual TimerId every(Duration interval, std::function<void()> fn) = 0;
    virtual void cancel(TimerId id) = 0;
    virtual bool isPending(TimerId id) const = 0;

    // Alive while the scheduler exists (the handles below check it before cancelling).
    LifeToken schedulerToken() const { return life_.token(); }

protected:
    // Derived schedulers call this first in their destructor.
    void endScheduler() { life_.end(); }

private:
    Lifetime life_;
};

class Timer {
public:
    Timer() = default;
    ~Timer() { cancel(); }
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // A one-shot call `delay` from now on `s`, in place of the one this handle held.
    void start(Scheduler& s, Duration delay, std::function<void()> fn) {
        cancel();
        bind(s, s.after(delay, std::move(fn)));
    }
    // A call every `interval` on `s`, in place of the one this handle held.
    void startRepeating(Scheduler& s, Duration interval, std::function<void()> fn) {
        cancel();
        bind(s, s.every(interval, std::move(fn)));
    }
    void cancel() {
        if (id_ != kNoTimer && schedulerAlive_) scheduler_->cancel(id_);
        id_ = kNoTimer;
    }
    // True while the call is still to come (a one-shot that ran is no longer pending).
    bool pending() const { return id_ != kNoTimer && schedulerAlive_ && scheduler_->isPending(id_); }
    TimerId id() const { return id_; }

private:
    void bind(Scheduler& s, TimerId id) {
        scheduler_ = &s;
        schedulerAlive_ = s.schedulerToken();
        id_ = id;
    }
    Scheduler* scheduler_ = nullptr;
    LifeToken schedulerAlive_;
    TimerId id_ = kNoTimer;
};

} // namespace plat
