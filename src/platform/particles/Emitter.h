#pragma once
// One emitter of a running particle system: its clock, initializers, actions and particles.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/particles/Actions.h"
#include "platform/particles/EmitterClock.h"
#include "platform/particles/Initializers.h"

namespace plat::particles {

class Emitter {
public:
    explicit Emitter(const EmitterDesc& desc);

    const std::string& name() const { return name_; }
    EmitterClock& clock() { return clock_; }
    const EmitterClock& clock() const { return clock_; }
    std::vector<std::unique_ptr<Initializer>>& initializers() { return initializers_; }
    const std::vector<Particle>& particles() const { return particles_; }
    const std::vector<std::string>& imageNames() const { return images_; }
    BlendMode blend() const { return blend_; }
    std::uint64_t emitted() const { return emitted_; }

    // Runs the actions over the living particles by dt seconds, drops the dead, then makes the
    // particles the clock asks for (up to the emitter's maximum).
    void step(double dt, Random& random);

private:
    std::string name_;
    EmitterClock clock_;
    std::vector<std::unique_ptr<Initializer>> initializers_;
    std::vector<std::unique_ptr<Action>> actions_;
    std::vector<std::string> images_;
    std::vector<Particle> particles_;
    std::size_t maxParticles_;
    BlendMode blend_;
    std::uint64_t emitted_ = 0;
};

} // namespace plat::particles
