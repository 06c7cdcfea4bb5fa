#pragma once
// Every conversion of a number read from outside (a levels file, a document, a particle project,
// a web page, a stored record) to an integer type goes through these: a cast of a double outside
// the target's range is undefined behaviour, and such files do hold 1e10 and NaN.
#include <cmath>
#include <concepts>
#include <limits>
#include <optional>

namespace plat {

// The whole number `v` is, when it is finite, whole and fits `I`; nothing otherwise.
template <std::integral I>
std::optional<I> exactWhole(double v) {
    if (!std::isfinite(v) || v != std::trunc(v)) return std::nullopt;
    // The bounds as doubles: the lowest is exact (a power of two); the highest rounds up to the
    // next power of two, which is itself out of range.
    constexpr double lo = double(std::numeric_limits<I>::lowest());
    constexpr double hiExclusive = double(std::numeric_limits<I>::max()) + 1.0;
    if (v < lo || v >= hiExclusive) return std::nullopt;
    return I(v);
}

// `v` cut toward zero, when the result fits `I`; nothing for NaN, infinities and numbers outside.
template <std::integral I>
std::optional<I> truncatedWhole(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    return exactWhole<I>(std::trunc(v));
}

// `v` cut toward zero and held inside `I` (NaN gives `fallback`).
template <std::integral I>
I clampedWhole(double v, I fallback = 0) {
    if (std::isnan(v)) return fallback;
    constexpr double lo = double(std::numeric_limits<I>::lowest());
    constexpr double hiExclusive = double(std::numeric_limits<I>::max()) + 1.0;
    if (v <= lo) return std::numeric_limits<I>::lowest();
    if (v >= hiExclusive) return std::numeric_limits<I>::max();
    return I(std::trunc(v));
}

// `v` rounded to the nearest whole number and held inside `I` (NaN gives `fallback`).
template <std::integral I>
I roundedWhole(double v, I fallback = 0) {
    return std::isnan(v) ? fallback : clampedWhole<I>(std::round(v), fallback);
}

} // namespace plat
