/*
 * Wraps the shared easing curves as plain functions of one ratio and finds them by name. Each
 * wrapper only fixes the curve, so the shapes themselves are changed in the shared easing code.
 */
#include "platform/stage2d/Transitions.h"

#include <utility>

#include "platform/display/Easing.h"

namespace plat::stage2d::transitions {

// Returns the ratio unclamped, so a value outside 0 to 1 passes through.
double linear(double r) { return r; }
// The names without a curve in them, from here to easeOutIn, are the cubic ones.
double easeIn(double r) { return ease(Ease::CubicIn, r); }
double easeOut(double r) { return ease(Ease::CubicOut, r); }
double easeInOut(double r) { return ease(Ease::CubicInOut, r); }
double easeOutIn(double r) { return ease(Ease::CubicOutIn, r); }
double easeInQuint(double r) { return ease(Ease::QuintIn, r); }
double easeOutQuint(double r) { return ease(Ease::QuintOut, r); }
double easeInOutQuint(double r) { return ease(Ease::QuintInOut, r); }
double easeInBack(double r) { return ease(Ease::BackIn, r); }
double easeOutBack(double r) { return ease(Ease::BackOut, r); }
double easeInOutBack(double r) { return ease(Ease::BackInOut, r); }
double easeInElastic(double r) { return ease(Ease::ElasticIn, r); }
double easeOutElastic(double r) { return ease(Ease::ElasticOut, r); }
double easeInOutElastic(double r) { return ease(Ease::ElasticInOut, r); }
double easeInBounce(double r) { return ease(Ease::BounceIn, r); }
double easeOutBounce(double r) { return ease(Ease::BounceOut, r); }
double easeInOutBounce(double r) { return ease(Ease::BounceInOut, r); }

// The match is exact and case-sensitive: "easeIn" finds its curve, "EaseIn" gets linear.
Transition byName(std::string_view name) {
    // Built once and searched from the top. The keys view string literals, which last as long as
    // the program. A new curve needs a row here as well as its function, or its name quietly
    // yields linear.
    static const std::pair<std::string_view, double (*)(double)> table[] = {
        {"linear", linear},
        {"easeIn", easeIn},
        {"easeOut", easeOut},
        {"easeInOut", easeInOut},
        {"easeOutIn", easeOutIn},
        {"easeInQuint", easeInQuint},
        {"easeOutQuint", easeOutQuint},
        {"easeInOutQuint", easeInOutQuint},
        {"easeInBack", easeInBack},
        {"easeOutBack", easeOutBack},
        {"easeInOutBack", easeInOutBack},
        {"easeInElastic", easeInElastic},
        {"easeOutElastic", easeOutElastic},
        {"easeInOutElastic", easeInOutElastic},
        {"easeInBounce", easeInBounce},
        {"easeOutBounce", easeOutBounce},
        {"easeInOutBounce", easeInOutBounce},
    };
    for (auto& [n, f] : table)
        if (n == name) return f;
    // An unknown or empty name ends here, so a caller cannot tell a misspelling from a request for
    // "linear".
    return linear;
}

} // namespace plat::stage2d::transitions
