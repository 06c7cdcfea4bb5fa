#pragma once
// The game audio player's fade clock: the GPU stage's frame scheduler (seconds of stage time,
// standing still while the stage is stopped).
#include "app/audio/fadeClock.h"
#include "platform/stage2d/Juggler.h"

namespace quorbit {

class stageFadeClock final : public fadeClock {
public:
    explicit stageFadeClock(plat::stage2d::Juggler& juggler) : juggler_(juggler) {}
    Handle after(double delay, std::function<void()> fn) override {
        return Handle(juggler_.delayedCall(std::move(fn), delay));
    }
    Handle every(double interval, std::function<void()> fn) override {
        return Handle(juggler_.repeatCall(std::move(fn), interval, 0));
    }
    void cancel(Handle h) override {
        if (h > 0) juggler_.removeByID(plat::stage2d::CallId(h));
    }

private:
    plat::stage2d::Juggler& juggler_;
};

} // namespace quorbit
