/*
 * Maps linear progress to eased progress with stateless functions. Each family is written once, as
 * an In curve or, for bounce, as an Out curve, and the mirroring helpers derive the other forms
 * from it. ease() settles both ends and NaN before it picks a curve, so rounding in a formula
 * cannot shift where a tween starts or lands.
 */
#include "platform/display/Easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plat {

namespace {

using Curve = double (*)(double);

double quadIn(double t) { return t * t; }
double cubicIn(double t) { return t * t * t; }
double quartIn(double t) { return t * t * t * t; }
double quintIn(double t) { return t * t * t * t * t; }
double sineIn(double t) { return 1.0 - std::cos(t * std::numbers::pi / 2.0); }
// The power alone gives 2^-10, about 0.001, at 0, so zero is answered apart.
double expoIn(double t) { return t <= 0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0)); }
double circIn(double t) { return 1.0 - std::sqrt(std::max(0.0, 1.0 - t * t)); }
// Dips below 0 until t passes s / (s + 1), about 0.63: at 0.5 it gives 0.25 * (1.35079 - 1.70158),
// about -0.088.
double backIn(double t) {
    constexpr double s = 1.70158;
    return t * t * ((s + 1.0) * t - s);
}
double elasticIn(double t) {
    if (t <= 0 || t >= 1) return t;
    // The shift s is a quarter of the period p, which puts the sine at its peak when t is 1, so
    // the curve ends at 1.
    constexpr double p = 0.3, s = p / 4.0;
    const double i = t - 1.0;
    return -std::pow(2.0, 10.0 * i) * std::sin((i - s) * (2.0 * std::numbers::pi) / p);
}
// Four parabolas of equal steepness that meet at 1. Each later one is centred by shifting t and
// raised by its lowest value: at t = 0.5 the second gives 7.5625 * 0.04545^2 + 0.75, about 0.766.
double bounceOut(double t) {
    constexpr double s = 7.5625, p = 2.75;
    if (t < 1.0 / p) return s * t * t;
    if (t < 2.0 / p) {
        t -= 1.5 / p;
        return s * t * t + 0.75;
    }
    if (t < 2.5 / p) {
        t -= 2.25 / p;
        return s * t * t + 0.9375;
    }
    t -= 2.625 / p;
    return s * t * t + 0.984375;
}
double bounceIn(double t) { return 1.0 - bounceOut(1.0 - t); }

// Out is In played backwards; InOut is In over the first half and Out over the second.
double out(Curve in, double t) { return 1.0 - in(1.0 - t); }
// With quadIn, 0.25 gives 0.5 * 0.5^2 = 0.125 and 0.75 gives 1 - 0.125 = 0.875.
double inOut(Curve in, double t) { return t < 0.5 ? 0.5 * in(2.0 * t) : 1.0 - 0.5 * in(2.0 - 2.0 * t); }
double outIn(Curve in, double t) { return t < 0.5 ? 0.5 * out(in, 2.0 * t) : 0.5 + 0.5 * in(2.0 * t - 1.0); }

} // namespace

double ease(Ease c, double t) {
    if (!(t > 0.0)) return 0.0; // also NaN
    if (t >= 1.0) return 1.0;
    switch (c) {
    case Ease::Linear:
        return t;
    case Ease::QuadIn:
        return quadIn(t);
    case Ease::QuadOut:
        return out(quadIn, t);
    case Ease::QuadInOut:
        return inOut(quadIn, t);
    case Ease::CubicIn:
        return cubicIn(t);
    case Ease::CubicOut:
        return out(cubicIn, t);
    case Ease::CubicInOut:
        return inOut(cubicIn, t);
    case Ease::CubicOutIn:
        return outIn(cubicIn, t);
    case Ease::QuartIn:
        return quartIn(t);
    case Ease::QuartOut:
        return out(quartIn, t);
    case Ease::QuartInOut:
        return inOut(quartIn, t);
    case Ease::QuintIn:
        return quintIn(t);
    case Ease::QuintOut:
        return out(quintIn, t);
    case Ease::QuintInOut:
        return inOut(quintIn, t);
    case Ease::SineIn:
        return sineIn(t);
    case Ease::SineOut:
        return out(sineIn, t);
    case Ease::SineInOut:
        return inOut(sineIn, t);
    case Ease::ExpoIn:
        return expoIn(t);
    case Ease::ExpoOut:
        return out(expoIn, t);
    case Ease::ExpoInOut:
        return inOut(expoIn, t);
    case Ease::CircIn:
        return circIn(t);
    case Ease::CircOut:
        return out(circIn, t);
    case Ease::CircInOut:
        return inOut(circIn, t);
    case Ease::BackIn:
        return backIn(t);
    case Ease::BackOut:
        return out(backIn, t);
    case Ease::BackInOut:
        return inOut(backIn, t);
    case Ease::ElasticIn:
        return elasticIn(t);
    case Ease::ElasticOut:
        return out(elasticIn, t);
    case Ease::ElasticInOut:
        return inOut(elasticIn, t);
    case Ease::BounceIn:
        return bounceIn(t);
    case Ease::BounceOut:
        return bounceOut(t);
    case Ease::BounceInOut:
        return inOut(bounceIn, t);
    }
    // Reached only by a value that is none of the enumerators, which then moves linearly.
    return t;
}

} // namespace plat
