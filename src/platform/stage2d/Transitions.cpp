#include "platform/stage2d/Transitions.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace plat::stage2d::transitions {

namespace {
double combine(double (*in)(double), double (*out)(double), double r) {
    return r < 0.5 ? 0.5 * in(r * 2.0) : 0.5 * out((r - 0.5) * 2.0) + 0.5;
}
} // namespace

double linear(double r) { return r; }
double easeIn(double r) { return r * r * r; }
double easeOut(double r) {
    const double i = r - 1.0;
    return i * i * i + 1.0;
}
double easeInOut(double r) { return combine(easeIn, easeOut, r); }
double easeOutIn(double r) { return combine(easeOut, easeIn, r); }
double easeInQuint(double r) { return r * r * r * r * r; }
double easeOutQuint(double r) {
    const double i = r - 1.0;
    return i * i * i * i * i + 1.0;
}
double easeInOutQuint(double r) { return combine(easeInQuint, easeOutQuint, r); }

double easeInBack(double r) {
    const double s = 1.70158;
    return r * r * ((s + 1.0) * r - s);
}
double easeOutBack(double r) {
    const double i = r - 1.0, s = 1.70158;
    return i * i * ((s + 1.0) * i + s) + 1.0;
}
double easeInOutBack(double r) { return combine(easeInBack, easeOutBack, r); }

double easeInElastic(double r) {
    if (r == 0 || r == 1) return r;
    const double p = 0.3, s = p / 4.0, i = r - 1.0;
    return -1.0 * std::pow(2.0, 10.0 * i) * std::sin((i - s) * (2.0 * std::numbers::pi) / p);
}
double easeOutElastic(double r) {
    if (r == 0 || r == 1) return r;
    const double p = 0.3, s = p / 4.0;
    return std::pow(2.0, -10.0 * r) * std::sin((r - s) * (2.0 * std::numbers::pi) / p) + 1.0;
}
double easeInOutElastic(double r) { return combine(easeInElastic, easeOutElastic, r); }

double easeOutBounce(double r) {
    const double s = 7.5625, p = 2.75;
    if (r < 1.0 / p) return s * r * r;
    if (r < 2.0 / p) {
        r -= 1.5 / p;
        return s * r * r + 0.75;
    }
    if (r < 2.5 / p) {
        r -= 2.25 / p;
        return s * r * r + 0.9375;
    }
    r -= 2.625 / p;
    return s * r * r + 0.984375;
}
double easeInBounce(double r) { return 1.0 - easeOutBounce(1.0 - r); }
double easeInOutBounce(double r) { return combine(easeInBounce, easeOutBounce, r); }

Transition byName(std::string_view name) {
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
    return linear;
}

} // namespace plat::stage2d::transitions
