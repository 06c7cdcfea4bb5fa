/*
 * Measures real time in whole microseconds since construction, using a steady clock that
 * wall-clock changes do not affect.
 */
#include "platform/runtime/Clock.h"

#include <chrono>

namespace plat {

namespace {
std::int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

RealClock::RealClock() : startNs_(steadyNs()) {}

std::int64_t RealClock::nowUs() const { return (steadyNs() - startNs_) / 1000; }

} // namespace plat
