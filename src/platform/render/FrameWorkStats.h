#pragma once
// What the frames a window presented cost the program's loop: the work of each loop turn that
// presented a frame, gathered over a period and written to the trace as one line per period
// ("render: 118 frames presented in 10.0 s, work per frame p50 2.1 ms, p90 3.0 ms, p99 4.6 ms,
// max 6.2 ms"), so a measurement of a window session can read the frame times of each part of
// it. Periods without a presented frame write nothing.
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

class Trace;

class FrameWorkStats {
public:
    explicit FrameWorkStats(std::int64_t periodUs = 10'000'000) : periodUs_(periodUs) {}

    // One presented frame's work, at `nowUs`; writes the line of a period that has ended.
    void add(std::int64_t workUs, std::int64_t nowUs, Trace& trace);

    // The nearest-rank percentile (0 < p <= 100) of a set of durations (0 for none).
    static std::int64_t percentile(std::vector<std::int64_t> values, double p);
    // The line of a period of `periodUs` with these durations.
    static std::string line(const std::vector<std::int64_t>& workUs, std::int64_t periodUs);

private:
    std::int64_t periodUs_;
    std::int64_t start_ = -1;
    std::vector<std::int64_t> work_;
};

} // namespace plat
