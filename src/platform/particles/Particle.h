#pragma once
// One particle: plain data, owned by its emitter. Units are canvas units and seconds; angles are
// radians, positive clockwise on screen.
#include <cstdint>

#include "platform/render/Geometry.h"

namespace plat::particles {

struct Particle {
    double x = 0, y = 0;
    double vx = 0, vy = 0;
    double rotation = 0, spin = 0;
    double baseScale = 1, scale = 1; // scale = baseScale * the grow action's factor
    double widthFactor = 1; // flap action
    double baseAlpha = 1, alpha = 1; // alpha = baseAlpha * the fade action's factor
    Color baseColour, colour; // colour = baseColour * the tint action's colour
    double age = 0, life = 1;
    double phase = 0; // random phase for waves (flap, wobble)
    int image = 0; // index into the emitter's image list
    bool dead = false;

    // 0 at birth, 1 at the end of life.
    double progress() const { return life > 0 ? (age < life ? age / life : 1.0) : 1.0; }
};

// Where a particle's picture goes: its own units (centred on the particle) to canvas units.
inline Affine placement(const Particle& p) {
    return Affine::translation(p.x, p.y) * Affine::rotation(p.rotation) *
           Affine::scaling(p.scale * p.widthFactor, p.scale);
}

} // namespace plat::particles
