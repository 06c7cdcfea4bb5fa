#pragma once
// Easing curves for tweens (the standard Penner set, computed by the tweeny library): each maps
// progress 0..1 to eased progress (0 at 0, 1 at 1; back, elastic and bounce overshoot between).
namespace plat::timeline {

enum class Ease {
    Linear,
    QuadIn, QuadOut, QuadInOut,
    CubicIn, CubicOut, CubicInOut,
    QuartIn, QuartOut, QuartInOut,
    QuintIn, QuintOut, QuintInOut,
    SineIn, SineOut, SineInOut,
    ExpoIn, ExpoOut, ExpoInOut,
    CircIn, CircOut, CircInOut,
    BackIn, BackOut, BackInOut,
    ElasticIn, ElasticOut, ElasticInOut,
    BounceIn, BounceOut, BounceInOut,
};

// Eased progress; t is clamped to 0..1 and the ends are exact.
double ease(Ease curve, double t);

} // namespace plat::timeline
