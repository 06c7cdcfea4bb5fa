/*
 * Picks random points in a zone. The shape gives a point in the zone's own frame, which is then
 * turned about the zone's origin and moved to its current position.
 */
#include "platform/particles/Zone.h"

#include <cmath>
#include <numbers>

namespace plat::particles {

Zone::Zone(const ZoneDesc& desc)
    : desc_(desc), position_(desc.position), rotation_(desc.rotationDegrees * std::numbers::pi / 180.0) {}

Point Zone::sample(Random& random) const {
    Point local;
    switch (desc_.shape) {
    case ZoneDesc::Shape::Point:
        break;
    case ZoneDesc::Shape::Line: {
        const double t = random.next();
        local = {desc_.p0 + (desc_.p2 - desc_.p0) * t, desc_.p1 + (desc_.p3 - desc_.p1) * t};
        break;
    }
    case ZoneDesc::Shape::Rect:
        local = {desc_.p0 + desc_.p2 * random.next(), desc_.p1 + desc_.p3 * random.next()};
        break;
    case ZoneDesc::Shape::Disc: {
        // Uniform over the ring's area.
        const double outer = desc_.p0, inner = desc_.p1;
        // The square root evens out the area: with radii 10 and 0, a draw of 0.25 gives r = 5, the
        // circle that holds a quarter of the disc.
        const double r = std::sqrt(inner * inner + (outer * outer - inner * inner) * random.next());
        const double a = random.next() * 2 * std::numbers::pi;
        local = {r * std::cos(a), r * std::sin(a)};
        break;
    }
    }
    return (Affine::translation(position_.x, position_.y) * Affine::rotation(rotation_)).apply(local);
}

} // namespace plat::particles
