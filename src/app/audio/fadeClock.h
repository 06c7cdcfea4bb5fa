#pragma once
// Where an audio player's fade steps are scheduled. The menu player uses the runtime's timers
// (milliseconds, running whenever the app runs); the game player uses the GPU stage's frame
// scheduler (seconds of stage time, standing still while the stage is stopped), through an
// adapter that the stage provides. Delays are in the clock's own unit.
#include <functional>

#include "platform/runtime/EventLoop.h"

namespace quorbit {

class fadeClock {
public:
    using Handle = int;
    static constexpr Handle none = -1;
    virtual ~fadeClock() = default;
    // fn runs once, `delay` from now.
    virtual Handle after(double delay, std::function<void()> fn) = 0;
    // fn runs every `interval` until cancelled.
    virtual Handle every(double interval, std::function<void()> fn) = 0;
    // Unknown, fired or `none` handles are ignored.
    virtual void cancel(Handle h) = 0;
};

// The runtime's timers, delays in milliseconds (sub-millisecond delays fire on the next turn).
class runtimeFadeClock final : public fadeClock {
public:
    explicit runtimeFadeClock(plat::EventLoop& loop) : loop_(loop) {}
    Handle after(double delay, std::function<void()> fn) override { return loop_.setTimeout(delay, std::move(fn)); }
    Handle every(double interval, std::function<void()> fn) override {
        return loop_.setInterval(interval, std::move(fn));
    }
    void cancel(Handle h) override { loop_.cancel(h); }

private:
    plat::EventLoop& loop_;
};

} // namespace quorbit
