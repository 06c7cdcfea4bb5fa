/*
 * Turns the progress of one file into the fill of a bar for the whole plan.
 */
#include "app/online/progressClip.h"

#include <algorithm>

namespace quorbit {

double downloadFraction(const std::vector<std::uint64_t>& sizes, std::size_t n, std::uint64_t loaded,
                        std::uint64_t total) {
    if (sizes.size() < 2) return 1.0;
    const std::size_t files = sizes.size() - 1;
    if (n >= files) return 1.0;
    // Capped at 1, so bytes beyond the announced total do not run into the next file's share.
    const double part = total > 0 ? std::min(1.0, static_cast<double>(loaded) / static_cast<double>(total)) : 0.0;
    const double totalsize = static_cast<double>(sizes.back());
    // Sizes {0, 100, 400} with n = 1 and 150 of 300 bytes give (100 + 0.5 x 300) / 400 = 0.625.
    double f;
    if (totalsize > 0)
        f = (static_cast<double>(sizes[n]) +
             part * (static_cast<double>(sizes[n + 1]) - static_cast<double>(sizes[n]))) /
            totalsize;
    else f = (static_cast<double>(n) + part) / static_cast<double>(files);
    return std::clamp(f, 0.0, 1.0);
}

} // namespace quorbit
