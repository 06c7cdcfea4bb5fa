/*
 * Gives a new particle its starting values, one property per initializer. makeInitializer chooses
 * the class by kind, and kinds without a class of their own share RangeInitializer. The
 * initializers draw from the random source they are handed, so their order and the number of draws
 * decide what a seed produces.
 */
#include "platform/particles/Initializers.h"

#include <cmath>
#include <numbers>

namespace plat::particles {

// An empty or reversed range gives min and draws no random number, so widening a fixed range also
// shifts the values picked after it.
double pick(const Range& r, Random& random) { return r.max > r.min ? r.min + (r.max - r.min) * random.next() : r.min; }

namespace {

constexpr double kRadians = std::numbers::pi / 180.0;

// Initializers that set one number picked from a range.
class RangeInitializer final : public Initializer {
public:
    RangeInitializer(InitKind kind, Range range) : Initializer(kind), range_(range) {}
    void apply(Particle& p, Random& random) const override {
        const double v = pick(range_, random);
        switch (kind()) {
        case InitKind::Life:
            p.life = v;
            break;
        case InitKind::Rotation:
            // Descriptions give angles in degrees; particles hold radians.
            p.rotation = v * kRadians;
            break;
        case InitKind::Spin:
            p.spin = v * kRadians;
            break;
        case InitKind::Scale:
            // Both values are set: actions compute from the base one, and a new particle can be
            // drawn before any action has run on it.
            p.baseScale = p.scale = v;
            break;
        case InitKind::Alpha:
            p.baseAlpha = p.alpha = v;
            break;
        default:
            break;
        }
    }

private:
    Range range_;
};

// Picks a speed and a direction in degrees and turns them into components. Speed 100 at 90 degrees
// gives vx about 0 and vy = 100, which is down the screen.
class VelocityInitializer final : public Initializer {
public:
    VelocityInitializer(Range speed, Range direction)
        : Initializer(InitKind::Velocity), speed_(speed), direction_(direction) {}
    void apply(Particle& p, Random& random) const override {
        const double s = pick(speed_, random);
        const double a = pick(direction_, random) * kRadians;
        p.vx = s * std::cos(a);
        p.vy = s * std::sin(a);
    }

private:
    Range speed_, direction_;
};

class ColourInitializer final : public Initializer {
public:
    explicit ColourInitializer(std::vector<Color> colours)
        : Initializer(InitKind::Colour), colours_(std::move(colours)) {}
    void apply(Particle& p, Random& random) const override {
        // The list must hold at least one colour, since the index is used unchecked.
        p.baseColour = p.colour = colours_[static_cast<std::size_t>(random.nextInt(int(colours_.size())))];
    }

private:
    std::vector<Color> colours_;
};

// Stores only an index. The names stay with the emitter, whose list must keep the order of the
// description for the index to fit.
class ImageInitializer final : public Initializer {
public:
    explicit ImageInitializer(int count) : Initializer(InitKind::Image), count_(count) {}
    void apply(Particle& p, Random& random) const override { p.image = random.nextInt(count_); }

private:
    int count_;
};

} // namespace

PositionInitializer::PositionInitializer(const std::vector<ZoneDesc>& zones) : Initializer(InitKind::Position) {
    for (const auto& z : zones) zones_.emplace_back(z);
}

void PositionInitializer::apply(Particle& p, Random& random) const {
    // Without zones the particle keeps the position it already has, and no random number is used.
    if (zones_.empty()) return;
    // A single zone is taken without a draw, so adding a second one changes the random sequence.
    const Zone& z =
        zones_.size() == 1 ? zones_.front() : zones_[static_cast<std::size_t>(random.nextInt(int(zones_.size())))];
    const Point at = z.sample(random);
    p.x = at.x;
    p.y = at.y;
}

std::unique_ptr<Initializer> makeInitializer(const InitDesc& d) {
    switch (d.kind) {
    case InitKind::Position:
        return std::make_unique<PositionInitializer>(d.zones);
    case InitKind::Velocity:
        return std::make_unique<VelocityInitializer>(d.a, d.b);
    case InitKind::Colour:
        return std::make_unique<ColourInitializer>(d.colours);
    case InitKind::Image:
        return std::make_unique<ImageInitializer>(int(d.images.size()));
    default:
        return std::make_unique<RangeInitializer>(d.kind, d.a);
    }
}

} // namespace plat::particles
