#pragma once
// How often a remembered look at the file system is taken again: at most once per interval of a
// clock (a second by default), so something looked at many times a second costs one system call
// a second instead of one per look. Without a clock every look is taken anew.
#include <cstdint>

#include "platform/runtime/Clock.h"

namespace plat {

class Recheck {
public:
    static constexpr std::int64_t kDefaultIntervalUs = 1'000'000;

    explicit Recheck(const Clock* clock = nullptr, std::int64_t intervalUs = kDefaultIntervalUs)
        : clock_(clock), intervalUs_(intervalUs) {}

    // The time to remember with a look taken now.
    std::int64_t now() const { return clock_ ? clock_->nowUs() : 0; }
    // True when a look taken at `takenUs` (a time now() gave) is to be taken again.
    bool due(std::int64_t takenUs) const { return !clock_ || clock_->nowUs() - takenUs >= intervalUs_; }

private:
    const Clock* clock_;
    std::int64_t intervalUs_;
};

} // namespace plat
