/*
 * Converts elapsed time into a number of particles to make. A steady clock carries the fraction of
 * a particle over to the next call, while an impulse clock compares a burst count with the time
 * since its first call.
 */
#include "platform/particles/EmitterClock.h"

#include <algorithm>
#include <cmath>

namespace plat::particles {

void EmitterClock::setParticlesPerStep(double rate) {
    // Negative, infinite and NaN rates all become 0, which advance and finished treat as stopped.
    desc_.rate = std::isfinite(rate) && rate > 0 ? rate : 0;
    if (desc_.rate == 0) carry_ = 0;
}

int EmitterClock::advance(double dt) {
    if (desc_.rate <= 0) return 0;
    if (desc_.kind == ClockKind::Steady) {
        if (!started_) carry_ += 1; // the first particle comes at once
        started_ = true;
        carry_ += desc_.rate * dt;
        // At rate 45 and dt 1/30 the first call has 1 + 1.5 = 2.5, makes 2 and keeps 0.5; the next
        // has 2.0 and makes 2.
        const double whole = std::floor(carry_);
        carry_ -= whole;
        return static_cast<int>(std::min(whole, static_cast<double>(kMaxParticlesPerAdvance)));
    }
    // The first call leaves elapsed_ at 0, whatever its dt, so later bursts are timed from it.
    if (started_) elapsed_ += dt;
    started_ = true;
    const auto due = [&] {
        // Burst n, counted from 0, is due at n * interval: at 1.0 s with interval 0.5, bursts 0, 1
        // and 2 are due.
        return (desc_.times == 0 || bursts_ < desc_.times) && bursts_ * desc_.interval <= elapsed_;
    };
    int made = 0;
    while (made < kMaxBurstsPerAdvance && due()) {
        ++made;
        ++bursts_;
        if (desc_.interval <= 0) break; // a single burst
    }
    if (made == kMaxBurstsPerAdvance && desc_.interval > 0 && due()) {
        // A step far longer than the interval: the bursts it still owes are dropped.
        std::int64_t owed = static_cast<std::int64_t>(std::min(std::floor(elapsed_ / desc_.interval) + 1, 9e15));
        if (desc_.times > 0) owed = std::min<std::int64_t>(owed, desc_.times);
        // The count only moves forward, so no burst is made twice.
        bursts_ = std::max(bursts_, owed);
    }
    return static_cast<int>(std::min(std::floor(made * desc_.rate), static_cast<double>(kMaxParticlesPerAdvance)));
}

bool EmitterClock::finished() const {
    if (desc_.rate <= 0) return true;
    return desc_.kind == ClockKind::Impulse && desc_.times > 0 && bursts_ >= desc_.times;
}

} // namespace plat::particles
