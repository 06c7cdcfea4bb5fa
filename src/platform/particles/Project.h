#pragma once
// A particle project as read from its file: a list of emitter descriptions. Immutable once read;
// any number of running systems (ParticleSystem) can be made from one project. The text format
// and the meaning of every entry are documented in docs/particles.md.
#include <string>
#include <vector>

#include "platform/render/Geometry.h"
#include "platform/render/Renderer.h"

namespace plat::particles {

// A closed range a number is picked from uniformly; min == max gives a constant.
struct Range {
    double min = 0, max = 0;
};

// The shape of a position zone, in the zone's own frame (origin at the zone's position, turned by
// its rotation).
struct ZoneDesc {
    enum class Shape { Point, Line, Rect, Disc };
    Shape shape = Shape::Point;
    // Line: (p0, p1) = (x1, y1, x2, y2); Rect: (x, y, w, h); Disc: (outer radius, inner radius).
    double p0 = 0, p1 = 0, p2 = 0, p3 = 0;
    Point position; // where the zone's origin sits in the canvas
    double rotationDegrees = 0;
};

enum class ClockKind {
    Steady, // `rate` particles per second, for as long as the system runs
    Impulse, // bursts of `rate` particles: one at once, then one every `interval` s, `times` in all
};

struct ClockDesc {
    ClockKind kind = ClockKind::Steady;
    double rate = 0; // particles per second (steady) or per burst (impulse)
    double interval = 0; // impulse only: seconds between bursts
    int times = 1; // impulse only: number of bursts; 0 = no end of its own
};

enum class InitKind { Life, Position, Velocity, Rotation, Spin, Scale, Alpha, Colour, Image };

struct InitDesc {
    InitKind kind = InitKind::Life;
    Range a; // life s, speed, rotation deg, spin deg/s, scale, alpha
    Range b; // velocity: direction in degrees (0 right, 90 down)
    std::vector<ZoneDesc> zones; // position
    std::vector<Color> colours; // colour: one picked per particle
    std::vector<std::string> images; // image: texture names, one picked per particle
};

enum class ActionKind {
    Move, // position += velocity * dt
    Age, // age grows; a particle dies at the end of its life
    Gravity, // constant acceleration (x, y)
    Drift, // random acceleration within +-x, +-y per second squared
    Damping, // velocity shrinks by factor exp(-k * dt)
    Fade, // alpha multiplier from `from` to `to` over the life (after an optional start, 0..1)
    Grow, // scale multiplier from `from` to `to` over the life (after an optional start, 0..1)
    Tint, // colour multiplier from one colour to another over the life
    Spin, // "rotate": rotation += spin * dt
    Flap, // width multiplier waves between `min` and 1 at `hz` (wings)
    Wobble, // sideways sway of `amount` units at `hz`
    Orient, // the particle faces its direction of travel (plus an optional offset in degrees)
    Kill, // particles outside a rectangle die
};

struct ActionDesc {
    ActionKind kind = ActionKind::Move;
    double v[4] = {0, 0, 0, 0};
    Color from, to;
};

struct EmitterDesc {
    std::string name;
    ClockDesc clock;
    std::vector<InitDesc> initializers; // applied in file order to every new particle
    std::vector<ActionDesc> actions; // applied in file order on every step
    int maxParticles = 2048; // living particles beyond this are not emitted
    BlendMode blend = BlendMode::Normal;
};

struct Project {
    std::vector<EmitterDesc> emitters;

    // Longest life a particle of any emitter can have (seconds): once every clock has stopped,
    // the last particle is gone after at most this long.
    double longestLife() const;
};

} // namespace plat::particles
