#pragma once
// The easing curves of both display trees' tweens, in double precision: each maps linear
// progress 0..1 to eased progress (exactly 0 at 0 and 1 at 1; back, elastic and bounce overshoot
// or rebound on the way). The standard set of curve families, each as In, Out, InOut (the In
// curve over the first half, the Out curve over the second) and, where a tween asks for it,
// OutIn (the other way round).
namespace plat {

enum class Ease {
    Linear,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    CubicOutIn,
    QuartIn,
    QuartOut,
    QuartInOut,
    QuintIn,
    QuintOut,
    QuintInOut,
    SineIn,
    SineOut,
    SineInOut,
    ExpoIn,
    ExpoOut,
    ExpoInOut,
    CircIn,
    CircOut,
    CircInOut,
    BackIn,
    BackOut,
    BackInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
};

// Eased progress; t is clamped to 0..1 and the ends are exact.
double ease(Ease curve, double t);

} // namespace plat
