#pragma once
// What happens to living particles on every step. An emitter runs its actions in file order over
// all its particles; a particle marked dead is removed after the last action.
#include <memory>
#include <vector>

#include "platform/particles/Particle.h"
#include "platform/particles/Project.h"
#include "platform/runtime/Random.h"

namespace plat::particles {

class Action {
public:
    explicit Action(ActionKind kind) : kind_(kind) {}
    virtual ~Action() = default;
    ActionKind kind() const { return kind_; }
    // dt in seconds (> 0).
    virtual void update(std::vector<Particle>& particles, double dt, Random& random) const = 0;

private:
    ActionKind kind_;
};

std::unique_ptr<Action> makeAction(const ActionDesc& desc);

} // namespace plat::particles
