/*
 * Turns an action description into an object that updates the particles of an emitter by one step.
 * makeAction copies the numbers and colours it needs, so the built action does not depend on the
 * description afterwards. Move, gravity, drift, damping, spin and wobble add to what the last step
 * left, while fade, grow, tint and flap compute their result afresh from base values, age or
 * progress. Order therefore matters: gravity placed before move already affects this step's
 * position. Age and kill only set the dead flag, and the emitter does the removal.
 */
#include "platform/particles/Actions.h"

#include <cmath>
#include <numbers>

namespace plat::particles {

namespace {

constexpr double kTau = 2 * std::numbers::pi;

double lerp(double a, double b, double t) { return a + (b - a) * t; }

// Progress through the life rescaled so that it is 0 until `start` and 1 at the end.
double after(double progress, double start) { return progress <= start ? 0.0 : (progress - start) / (1.0 - start); }

// An action given by one function of (particle, dt): most actions are this simple.
template <class Fn>
class EachAction final : public Action {
public:
    EachAction(ActionKind kind, Fn fn) : Action(kind), fn_(std::move(fn)) {}
    void update(std::vector<Particle>& particles, double dt, Random&) const override {
        for (auto& p : particles) fn_(p, dt);
    }

private:
    Fn fn_;
};

// Deduces the lambda's type, so an action costs one virtual call per step and not one per
// particle.
template <class Fn>
std::unique_ptr<Action> each(ActionKind kind, Fn fn) {
    return std::make_unique<EachAction<Fn>>(kind, std::move(fn));
}

// Has a class of its own because the function held by EachAction is not given the random source.
class DriftAction final : public Action {
public:
    DriftAction(double x, double y) : Action(ActionKind::Drift), x_(x), y_(y) {}
    void update(std::vector<Particle>& particles, double dt, Random& random) const override {
        for (auto& p : particles) {
            // The draw is stretched from 0..1 to -1..1, so x_ is the largest sideways
            // acceleration: with x_ = 60 and dt = 1/30 the velocity changes by at most 2. Drawing
            // x before y, particle by particle, is part of what makes a seed repeatable.
            p.vx += (random.next() * 2 - 1) * x_ * dt;
            p.vy += (random.next() * 2 - 1) * y_ * dt;
        }
    }

private:
    double x_, y_;
};

} // namespace

std::unique_ptr<Action> makeAction(const ActionDesc& d) {
    // The same four numbers mean something different for each kind; the cases below give them
    // their sense.
    const double a = d.v[0], b = d.v[1], c = d.v[2], e = d.v[3];
    switch (d.kind) {
    case ActionKind::Move:
        return each(d.kind, [](Particle& p, double dt) {
            p.x += p.vx * dt;
            p.y += p.vy * dt;
        });
    case ActionKind::Age:
        return each(d.kind, [](Particle& p, double dt) {
            p.age += dt;
            if (p.age >= p.life) p.dead = true;
        });
    case ActionKind::Gravity:
        return each(d.kind, [a, b](Particle& p, double dt) {
            p.vx += a * dt;
            p.vy += b * dt;
        });
    case ActionKind::Drift:
        return std::make_unique<DriftAction>(a, b);
    case ActionKind::Damping:
        return each(d.kind, [a](Particle& p, double dt) {
            // The exponential makes the slowdown independent of how time is cut up: two steps of
            // dt/2 multiply to the same factor as one of dt.
            const double k = std::exp(-a * dt);
            p.vx *= k;
            p.vy *= k;
        });
    case ActionKind::Fade:
        // Holds factor a until progress c, then runs to b at the end of life. With a = 1, b = 0, c
        // = 0.5, a particle at progress 0.75 has half its base alpha.
        return each(d.kind,
                    [a, b, c](Particle& p, double) { p.alpha = p.baseAlpha * lerp(a, b, after(p.progress(), c)); });
    case ActionKind::Grow:
        return each(d.kind,
                    [a, b, c](Particle& p, double) { p.scale = p.baseScale * lerp(a, b, after(p.progress(), c)); });
    case ActionKind::Tint: {
        const Color from = d.from, to = d.to;
        return each(d.kind, [from, to](Particle& p, double) {
            const float t = static_cast<float>(p.progress());
            const Color mix{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                            from.a + (to.a - from.a) * t};
            // Starts from baseColour, so the tint does not compound from step to step.
            p.colour = p.baseColour * mix;
        });
    }
    case ActionKind::Spin:
        return each(d.kind, [](Particle& p, double dt) { p.rotation += p.spin * dt; });
    case ActionKind::Flap:
        return each(d.kind, [a, b](Particle& p, double) {
            // The width swings between b and 1, and the absolute value gives two flaps per cycle:
            // a = 1 flaps twice a second.
            p.widthFactor = b + (1 - b) * std::abs(std::cos(kTau * a * p.age + p.phase));
        });
    case ActionKind::Wobble:
        return each(d.kind, [a, b](Particle& p, double dt) {
            // Sideways to the direction of travel (or horizontal when standing still).
            const double speed = std::hypot(p.vx, p.vy);
            // The velocity turned by a quarter and scaled to length 1; the threshold avoids
            // dividing by zero.
            const double nx = speed > 1e-9 ? -p.vy / speed : 1, ny = speed > 1e-9 ? p.vx / speed : 0;
            // This is the derivative of b * sin(kTau * a * age + phase) times dt, so the steps add
            // up to a swing of about b either way without storing an offset.
            const double sway = b * kTau * a * std::cos(kTau * a * p.age + p.phase) * dt;
            p.x += nx * sway;
            p.y += ny * sway;
        });
    case ActionKind::Orient:
        return each(d.kind, [offset = a * std::numbers::pi / 180.0](Particle& p, double) {
            // Replaces the rotation, so an earlier spin shows only while the particle stands
            // still. The offset is given in degrees.
            if (p.vx != 0 || p.vy != 0) p.rotation = std::atan2(p.vy, p.vx) + offset;
        });
    case ActionKind::Kill:
        return each(d.kind, [a, b, c, e](Particle& p, double) {
            // a and b are the top left corner, c and e the size. A particle exactly on the edge
            // survives.
            if (p.x < a || p.y < b || p.x > a + c || p.y > b + e) p.dead = true;
        });
    }
    // Reached only by a kind without a case. The emitter calls its actions without a null test, so
    // a new kind needs a case above.
    return nullptr;
}

} // namespace plat::particles
