#pragma once
// Where an audio player's fade steps are scheduled. The menu player uses the runtime's timers
// (milliseconds, running whenever the app runs); the game player uses the GPU stage's frame
// scheduler (seconds of stage time, standing still while the stage is stopped), through an
// adapter that the stage provides. Delays are in the clock's own unit.
#include <cstdint>
#include <functional>

#include "platform/runtime/EventLoop.h"
#include "platform/stage2d/Juggler.h"

namespace quorbit {

class fadeClock {
public:
    using Handle = std::int64_t;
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
    void cancel(Handle h) override {
        if (h != none) loop_.cancel(static_cast<plat::TimerId>(h));
    }

private:
    plat::EventLoop& loop_;
};

// The GPU stage's frame scheduler, delays in seconds of stage time (standing still while the
// stage is stopped). The scheduler must outlive the player that steps on it.
class stageFadeClock final : public fadeClock {
public:
    explicit stageFadeClock(plat::stage2d::Juggler& juggler) : juggler_(juggler) {}
    Handle after(double delay, std::function<void()> fn) override {
        return static_cast<Handle>(juggler_.delayedCall(std::move(fn), delay));
    }
    Handle every(double interval, std::function<void()> fn) override {
        return static_cast<Handle>(juggler_.repeatCall(std::move(fn), interval, 0));
    }
    void cancel(Handle h) override {
        if (h > 0) juggler_.removeByID(static_cast<plat::stage2d::CallId>(h));
    }

private:
    plat::stage2d::Juggler& juggler_;
};

} // namespace quorbit
