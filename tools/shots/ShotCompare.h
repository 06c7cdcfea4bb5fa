#pragma once
// Screenshot references: a screenshot is kept as a reduced copy (each side divided by kReduce, a
// block's pixels averaged), which is small to store and absorbs the software renderer's rounding
// of single pixels; a new screenshot is reduced the same way and matches its reference when both
// have one size and no reduced pixel differs by more than the tolerance in any channel.
#include <string>

#include "platform/render/Pixmap.h"

namespace shots {

constexpr int kReduce = 4;
constexpr int kTolerance = 12; // per channel, 0..255, on the reduced pixels

// The image with each side divided by `factor` (rounded up), each pixel the mean of its block.
plat::Pixmap reduce(const plat::Pixmap& image, int factor = kReduce);

struct comparison {
    bool sameSize = false;
    int differing = 0; // reduced pixels beyond the tolerance
    int worst = 0; // the largest channel difference seen
    int firstX = -1, firstY = -1; // the first differing pixel (reduced coordinates)
    bool matches() const { return sameSize && differing == 0; }
    // One line for a report: "matches", "size differs" or where and how much it differs.
    std::string describe() const;
};

// Compares a reduced screenshot with its reference (both already reduced).
comparison compare(const plat::Pixmap& reference, const plat::Pixmap& reducedShot, int tolerance = kTolerance);

} // namespace shots
