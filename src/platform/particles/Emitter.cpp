/*
 * Steps one emitter: the actions run over the living particles, the dead are dropped, and then the
 * clock says how many to add. Removal comes first, so the dead free room under the maximum in the
 * same step. A new particle meets its first action on the next step.
 */
#include "platform/particles/Emitter.h"

#include <numbers>

namespace plat::particles {

Emitter::Emitter(const EmitterDesc& desc)
    : name_(desc.name), clock_(desc.clock), maxParticles_(static_cast<std::size_t>(desc.maxParticles)),
      blend_(desc.blend) {
    for (const auto& i : desc.initializers) {
        initializers_.push_back(makeInitializer(i));
        // With several image initializers the last list wins, matching the index that the last one
        // leaves in the particle.
        if (i.kind == InitKind::Image) images_ = i.images;
    }
    for (const auto& a : desc.actions) actions_.push_back(makeAction(a));
}

void Emitter::step(double dt, Random& random) {
    if (dt > 0 && !particles_.empty()) {
        for (const auto& a : actions_) a->update(particles_, dt, random);
        std::erase_if(particles_, [](const Particle& p) { return p.dead; });
    }
    // The clock advances even when the emitter is full; particles that find no room are not made
    // up later.
    const int wanted = clock_.advance(dt);
    for (int n = 0; n < wanted && particles_.size() < maxParticles_; ++n) {
        Particle p;
        p.phase = random.next() * 2 * std::numbers::pi;
        for (const auto& i : initializers_) i->apply(p, random);
        particles_.push_back(p);
        ++emitted_;
    }
}

} // namespace plat::particles
