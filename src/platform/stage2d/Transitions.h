#pragma once
// Easing curves for tweens: functions from linear progress r in [0, 1] to eased progress
// (0 -> 0, 1 -> 1; elastic and back curves overshoot on the way). The named ones are the curves
// both display trees share (platform/display/Easing.h); any function may serve as a transition.
#include <functional>
#include <string_view>

namespace plat::stage2d {

using Transition = std::function<double(double)>;

namespace transitions {
double linear(double r);
double easeIn(double r); // cubic
double easeOut(double r);
double easeInOut(double r);
double easeOutIn(double r);
double easeInQuint(double r); // quintic
double easeOutQuint(double r);
double easeInOutQuint(double r);
double easeInBack(double r);
double easeOutBack(double r);
double easeInOutBack(double r);
double easeInElastic(double r);
double easeOutElastic(double r);
double easeInOutElastic(double r);
double easeInBounce(double r);
double easeOutBounce(double r);
double easeInOutBounce(double r);

// By name ("linear", "easeIn", "easeOutBounce", ...); linear for an unknown name.
Transition byName(std::string_view name);
} // namespace transitions

} // namespace plat::stage2d
