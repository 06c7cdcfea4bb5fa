#pragma once
// What a new particle starts with. Each initializer sets one property; an emitter applies its
// initializers in file order. Position initializers hold zones a player may move and turn.
#include <memory>
#include <string>
#include <vector>

#include "platform/particles/Particle.h"
#include "platform/particles/Project.h"
#include "platform/particles/Zone.h"
#include "platform/runtime/Random.h"

namespace plat::particles {

class Initializer {
public:
    explicit Initializer(InitKind kind) : kind_(kind) {}
    virtual ~Initializer() = default;
    InitKind kind() const { return kind_; }
    virtual void apply(Particle& p, Random& random) const = 0;

private:
    InitKind kind_;
};

// The animated-position initializer: a new particle starts at a point of one of its zones
// (picked at random).
class PositionInitializer final : public Initializer {
public:
    explicit PositionInitializer(const std::vector<ZoneDesc>& zones);
    std::vector<Zone>& zones() { return zones_; }
    const std::vector<Zone>& zones() const { return zones_; }
    void apply(Particle& p, Random& random) const override;

private:
    std::vector<Zone> zones_;
};

std::unique_ptr<Initializer> makeInitializer(const InitDesc& desc);

// A number from a range (uniform).
double pick(const Range& r, Random& random);

} // namespace plat::particles
