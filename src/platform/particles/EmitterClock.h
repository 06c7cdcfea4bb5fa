#pragma once
// When an emitter makes particles. A steady clock makes `rate` particles per second (the first
// one on the first step, so an effect shows at once); an impulse clock makes bursts of `rate`
// particles: one on the first step, then one every `interval` seconds, `times` bursts in all
// (0: no end of its own). Setting the particles per step to 0 stops either kind for good.
// One advance makes at most kMaxBurstsPerAdvance bursts (an impulse clock) or
// kMaxParticlesPerAdvance particles (a steady one); what a very long step owes beyond that is
// dropped, so the clock neither falls behind for good nor overflows its count.
#include <cstdint>

#include "platform/particles/Project.h"

namespace plat::particles {

class EmitterClock {
public:
    static constexpr int kMaxBurstsPerAdvance = 64;
    static constexpr int kMaxParticlesPerAdvance = 1 << 20;

    explicit EmitterClock(const ClockDesc& desc) : desc_(desc) {}

    ClockKind kind() const { return desc_.kind; }
    // Particles per second (steady) or per burst (impulse).
    double particlesPerStep() const { return desc_.rate; }
    void setParticlesPerStep(double rate);

    // Advances the clock by dt seconds; returns how many particles to make now.
    int advance(double dt);
    // True when this clock will never make another particle.
    bool finished() const;

private:
    ClockDesc desc_;
    double carry_ = 0; // steady: fractional particles owed
    bool started_ = false;
    double elapsed_ = 0; // impulse: seconds since the first step
    std::int64_t bursts_ = 0; // impulse: bursts made (or dropped) so far
};

} // namespace plat::particles
