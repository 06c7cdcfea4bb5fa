/*
 * Drives every emitter of a system through the same slices of time, all drawing from one random
 * source. A step first drops unusable spans, then divides the rest into equal sub-steps and hands
 * each to every emitter in turn. Stopping emission only silences the clocks; living particles go
 * on until later steps remove them.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace plat::particles {

namespace {
constexpr double kLongestSubStep = 1.0 / 30.0;
constexpr int kMostSubSteps = 900; // 30 s at the longest sub-step; longer gaps take longer sub-steps
} // namespace

ParticleSystem::ParticleSystem(const Project& project, std::uint64_t seed) : random_(seed) {
    emitters_.reserve(project.emitters.size());
    for (const auto& e : project.emitters) emitters_.emplace_back(e);
}

void ParticleSystem::step(Duration delta) {
    const double seconds = delta.count();
    if (!std::isfinite(seconds) || seconds < 0) return;
    if (seconds == 0) {
        if (stepped_) return;
        for (auto& e : emitters_) e.step(0, random_);
        stepped_ = true;
        return;
    }
    stepped_ = true;
    // 0.05 s gives ceil(1.5) = 2 sub-steps of 0.025 s; 60 s is held to 900 sub-steps of about
    // 0.067 s.
    const int count = std::clamp(static_cast<int>(std::ceil(seconds / kLongestSubStep)), 1, kMostSubSteps);
    const double dt = seconds / count;
    // Time is the outer loop: swapping the loops would change the order of draws from random_, and
    // so the particles a seed gives.
    for (int i = 0; i < count; ++i)
        for (auto& e : emitters_) e.step(dt, random_);
    time_ += seconds;
}

std::size_t ParticleSystem::livingCount() const {
    std::size_t n = 0;
    for (const auto& e : emitters_) n += e.particles().size();
    return n;
}

void ParticleSystem::stopEmission() {
    for (auto& e : emitters_) {
        const ClockKind k = e.clock().kind();
        if (k == ClockKind::Steady || k == ClockKind::Impulse) e.clock().setParticlesPerStep(0);
    }
}

bool ParticleSystem::canEmit() const {
    return std::any_of(emitters_.begin(), emitters_.end(), [](const Emitter& e) { return !e.clock().finished(); });
}

std::uint64_t ParticleSystem::emittedCount() const {
    std::uint64_t n = 0;
    for (const auto& e : emitters_) n += e.emitted();
    return n;
}

} // namespace plat::particles
