// The window's frame-cost lines: nearest-rank percentiles, and one line per period that had
// presented frames, written when the period has ended.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/FrameWorkStats.h"
#include "platform/runtime/Trace.h"

namespace {

using plat::FrameWorkStats;

TEST(FrameWorkStats, PercentilesAreNearestRank) {
    struct Case {
        std::vector<std::int64_t> values;
        double p;
        std::int64_t want;
    };
    const Case cases[] = {
        {{}, 99, 0},
        {{7}, 50, 7},
        {{5, 1, 4, 2, 3}, 50, 3},
        {{5, 1, 4, 2, 3}, 100, 5},
        {{5, 1, 4, 2, 3}, 1, 1},
        // 100 frames, one slow: p99 is the 99th value, not the slow one; 3 slow ones show.
        {[] {
             std::vector<std::int64_t> v(99, 10);
             v.push_back(40);
             return v;
         }(),
         99, 10},
        {[] {
             std::vector<std::int64_t> v(97, 10);
             v.insert(v.end(), {40, 40, 40});
             return v;
         }(),
         99, 40},
    };
    for (const Case& c : cases) EXPECT_EQ(FrameWorkStats::percentile(c.values, c.p), c.want) << c.p;
}

TEST(FrameWorkStats, APeriodsLineIsWrittenWhenItEnds) {
    plat::Trace trace;
    trace.setEchoToStderr(false);
    FrameWorkStats stats(1'000'000);
    for (std::int64_t t = 0; t < 1'000'000; t += 100'000) stats.add(2'000, t, trace);
    EXPECT_FALSE(trace.contains("frames presented")) << "the period has not ended";
    stats.add(9'000, 1'000'000, trace); // the first frame of the next period
    EXPECT_TRUE(trace.contains("render: 10 frames presented in 1.0 s, work per frame p50 2.0 ms, p90 2.0 ms, "
                               "p99 2.0 ms, max 2.0 ms"));
    trace.clearRecent();
    stats.add(1'000, 5'000'000, trace); // a long pause: one line for the frame before it
    EXPECT_TRUE(trace.contains("render: 1 frames presented in 4.0 s, work per frame p50 9.0 ms"));
}

} // namespace
