#pragma once
// A position zone: a point, line, rectangle or disc in its own frame, placed in the canvas by a
// position and a rotation that a player may change at any time (effects move their zones to the
// point they are started at).
#include "platform/particles/Project.h"
#include "platform/runtime/Random.h"

namespace plat::particles {

class Zone {
public:
    explicit Zone(const ZoneDesc& desc);

    Point position() const { return position_; }
    void setPosition(Point p) { position_ = p; }
    double rotation() const { return rotation_; } // radians, clockwise
    void setRotation(double radians) { rotation_ = radians; }
    ZoneDesc::Shape shape() const { return desc_.shape; }

    // A point picked uniformly from the zone, in canvas units.
    Point sample(Random& random) const;

private:
    ZoneDesc desc_;
    Point position_;
    double rotation_;
};

} // namespace plat::particles
