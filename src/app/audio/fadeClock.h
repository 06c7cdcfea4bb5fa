#pragma once
// The old fade-clock adapters, kept while the branches that use them move over; they go soon.
// A player's fades now take the event loop or the GPU stage's juggler directly: both are a
// plat::Scheduler (audioServices::fades).
#include "platform/runtime/EventLoop.h"
#include "platform/stage2d/Juggler.h"

namespace quorbit {

class runtimeFadeClock {
public:
    explicit runtimeFadeClock(plat::EventLoop& loop) : loop_(loop) {}
    operator plat::Scheduler&() { return loop_; }

private:
    plat::EventLoop& loop_;
};

class stageFadeClock {
public:
    explicit stageFadeClock(plat::stage2d::Juggler& juggler) : juggler_(juggler) {}
    operator plat::Scheduler&() { return juggler_; }

private:
    plat::stage2d::Juggler& juggler_;
};

} // namespace quorbit
