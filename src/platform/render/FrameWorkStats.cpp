/*
 * Gathers frame work times and traces their summary when a frame arrives after the period is over;
 * no timer runs, so a period with no later frame is never written.
 */
#include "platform/render/FrameWorkStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/runtime/Trace.h"

namespace plat {

std::int64_t FrameWorkStats::percentile(std::vector<std::int64_t> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Ranks count from 1 and round up: 118 values at p 90 give 106.2, so rank 107, index 106.
    const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * double(values.size()));
    const std::size_t i = rank < 1 ? 0 : std::min(values.size() - 1, std::size_t(rank) - 1);
    return values[i];
}

std::string FrameWorkStats::line(const std::vector<std::int64_t>& workUs, std::int64_t periodUs) {
    const auto ms = [](std::int64_t us) { return double(us) / 1000.0; };
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "render: %zu frames presented in %.1f s, work per frame p50 %.1f ms, p90 %.1f ms, p99 %.1f ms, "
                  "max %.1f ms",
                  workUs.size(), double(periodUs) / 1e6, ms(percentile(workUs, 50)), ms(percentile(workUs, 90)),
                  ms(percentile(workUs, 99)), ms(percentile(workUs, 100)));
    return buf;
}

void FrameWorkStats::add(std::int64_t workUs, std::int64_t nowUs, Trace& trace) {
    if (start_ < 0) start_ = nowUs;
    // Checked before the push, so the frame that closes a period counts in the next; after a pause
    // the reported time exceeds periodUs_.
    if (nowUs - start_ >= periodUs_) {
        if (!work_.empty()) trace.write(line(work_, nowUs - start_));
        work_.clear();
        start_ = nowUs;
    }
    work_.push_back(workUs);
}

} // namespace plat
