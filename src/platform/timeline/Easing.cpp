/*
 * Maps tween progress to eased progress by running one tweeny curve per Ease value between 0.0 and
 * 1.0. ease() clamps its input and answers both ends itself, so only values strictly between 0 and
 * 1 are handed on to run() or returned as linear.
 */
#include "platform/timeline/Easing.h"

#include <tweeny/easing.h>

#include <algorithm>

namespace plat::timeline {

namespace {
// The position goes to the library as a float, while start, end and result stay double.
template <class E>
double run(const E& e, double t) {
    return e.template run<double>(static_cast<float>(t), 0.0, 1.0);
}
} // namespace

double ease(Ease c, double t) {
    t = std::clamp(t, 0.0, 1.0);
    // The ends return before any curve runs, so they are exactly 0 and 1 whatever rounding a
    // formula has: -0.5 gives 0.0 and 1.7 gives 1.0. In between, the back and elastic curves may
    // leave that range, and their results are not clamped.
    if (t <= 0.0) return 0.0;
    if (t >= 1.0) return 1.0;
    using E = tweeny::easing;
    switch (c) {
    case Ease::Linear: return t;
    case Ease::QuadIn: return run(E::quadraticIn, t);
    case Ease::QuadOut: return run(E::quadraticOut, t);
    case Ease::QuadInOut: return run(E::quadraticInOut, t);
    case Ease::CubicIn: return run(E::cubicIn, t);
    case Ease::CubicOut: return run(E::cubicOut, t);
    case Ease::CubicInOut: return run(E::cubicInOut, t);
    case Ease::QuartIn: return run(E::quarticIn, t);
    case Ease::QuartOut: return run(E::quarticOut, t);
    case Ease::QuartInOut: return run(E::quarticInOut, t);
    case Ease::QuintIn: return run(E::quinticIn, t);
    case Ease::QuintOut: return run(E::quinticOut, t);
    case Ease::QuintInOut: return run(E::quinticInOut, t);
    case Ease::SineIn: return run(E::sinusoidalIn, t);
    case Ease::SineOut: return run(E::sinusoidalOut, t);
    case Ease::SineInOut: return run(E::sinusoidalInOut, t);
    case Ease::ExpoIn: return run(E::exponentialIn, t);
    case Ease::ExpoOut: return run(E::exponentialOut, t);
    case Ease::ExpoInOut: return run(E::exponentialInOut, t);
    case Ease::CircIn: return run(E::circularIn, t);
    case Ease::CircOut: return run(E::circularOut, t);
    case Ease::CircInOut: return run(E::circularInOut, t);
    case Ease::BackIn: return run(E::backIn, t);
    case Ease::BackOut: return run(E::backOut, t);
    case Ease::BackInOut: return run(E::backInOut, t);
    case Ease::ElasticIn: return run(E::elasticIn, t);
    case Ease::ElasticOut: return run(E::elasticOut, t);
    case Ease::ElasticInOut: return run(E::elasticInOut, t);
    case Ease::BounceIn: return run(E::bounceIn, t);
    case Ease::BounceOut: return run(E::bounceOut, t);
    case Ease::BounceInOut: return run(E::bounceInOut, t);
    }
    // Reached when c matches no case above; progress then stays linear, so 0.25 gives 0.25.
    return t;
}

} // namespace plat::timeline
