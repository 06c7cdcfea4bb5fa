#include "platform/particles/EmitterClock.h"

#include <cmath>

namespace plat::particles {

void EmitterClock::setParticlesPerStep(double rate) {
    desc_.rate = std::isfinite(rate) && rate > 0 ? rate : 0;
    if (desc_.rate == 0) carry_ = 0;
}

int EmitterClock::advance(double dt) {
    if (desc_.rate <= 0) return 0;
    if (desc_.kind == ClockKind::Steady) {
        if (!started_) carry_ += 1; // the first particle comes at once
        started_ = true;
        carry_ += desc_.rate * dt;
        const double whole = std::floor(carry_);
        carry_ -= whole;
        return static_cast<int>(whole);
    }
    if (started_) elapsed_ += dt;
    started_ = true;
    double made = 0;
    while ((desc_.times == 0 || bursts_ < desc_.times) && bursts_ * desc_.interval <= elapsed_) {
        made += desc_.rate;
        ++bursts_;
        if (desc_.interval <= 0) break; // a single burst
    }
    return static_cast<int>(std::floor(made));
}

bool EmitterClock::finished() const {
    if (desc_.rate <= 0) return true;
    return desc_.kind == ClockKind::Impulse && desc_.times > 0 && bursts_ >= desc_.times;
}

} // namespace plat::particles
