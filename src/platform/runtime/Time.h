#pragma once
// The one type for spans of time handed between parts of the program: seconds as a double, so
// every std::chrono duration converts to it without a cast (`250ms`, `2s`, `1.5s`,
// `std::chrono::milliseconds(n)`). Clocks keep whole microseconds inside.
#include <chrono>
#include <cstdint>

namespace plat {

using Duration = std::chrono::duration<double>;
// A number of milliseconds kept as a number (a sound's length, a value read from a file) turned
// into a duration where it is handed on: `Milliseconds(lengthMs)`.
using Milliseconds = std::chrono::duration<double, std::milli>;

// Whole microseconds, rounded to the nearest (NaN counts as 0).
inline std::int64_t toMicroseconds(Duration d) {
    const double us = d.count() * 1e6;
    if (!(us == us)) return 0;
    return static_cast<std::int64_t>(us < 0 ? us - 0.5 : us + 0.5);
}

} // namespace plat
