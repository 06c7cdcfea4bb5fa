#pragma once
// A running instance of a particle project: its emitters and their particles, stepped by the
// seconds that passed. Randomness comes from its own seeded source, so one seed and one sequence
// of steps always give the same particles.
//
// Long steps are cut into sub-steps of at most 1/30 s, so a slow frame does not make particles
// jump through kill zones or skip bursts. Not copyable; one thread.
#include <cstdint>
#include <vector>

#include "platform/particles/Emitter.h"
#include "platform/particles/Project.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"

namespace plat::particles {

class ParticleSystem {
public:
    ParticleSystem(const Project& project, std::uint64_t seed);
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // Steps the simulation by `delta` (ignored when not a positive finite span, except that the
    // very first step may be 0 to make the first particles).
    void step(Duration delta);

    std::size_t livingCount() const;
    std::vector<Emitter>& emitters() { return emitters_; }
    const std::vector<Emitter>& emitters() const { return emitters_; }

    // Sets the particles per step of every steady and impulse clock to 0.
    void stopEmission();
    // True while some clock may still make particles.
    bool canEmit() const;
    // Particles made since the start.
    std::uint64_t emittedCount() const;
    // Seconds simulated so far.
    double time() const { return time_; }

private:
    std::vector<Emitter> emitters_;
    Random random_;
    double time_ = 0;
    bool stepped_ = false;
};

} // namespace plat::particles
