/*
 * Shrinks pictures by averaging square blocks and measures how far two shrunk pictures differ.
 * compare does no shrinking itself, so the caller must first reduce the new screenshot by the
 * factor used for its reference.
 */
#include "ShotCompare.h"

#include <algorithm>
#include <cstdlib>

namespace shots {

plat::Pixmap reduce(const plat::Pixmap& image, int factor) {
    if (!image.valid() || factor < 1) return {};
    // Rounding up keeps the edge pixels: a width of 10 with factor 4 gives 3 columns, the last
    // averaging only 2.
    const int w = (image.width() + factor - 1) / factor, h = (image.height() + factor - 1) / factor;
    plat::Pixmap out(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            int n = 0;
            for (int dy = 0; dy < factor && y * factor + dy < image.height(); ++dy) {
                for (int dx = 0; dx < factor && x * factor + dx < image.width(); ++dx) {
                    const unsigned p = image.pixel(x * factor + dx, y * factor + dy);
                    for (int c = 0; c < 4; ++c) sum[c] += (p >> (24 - 8 * c)) & 0xff;
                    ++n;
                }
            }
            unsigned rgba = 0;
            // Adding half of n rounds to the nearest value: a sum of 30 over 4 pixels gives 8. n
            // is at least 1, since no block starts outside the image.
            for (int c = 0; c < 4; ++c) rgba |= ((sum[c] + unsigned(n) / 2) / unsigned(n)) << (24 - 8 * c);
            out.setPixel(x, y, rgba);
        }
    }
    return out;
}

comparison compare(const plat::Pixmap& reference, const plat::Pixmap& reducedShot, int tolerance) {
    comparison r;
    r.sameSize = reference.valid() && reducedShot.valid() && reference.width() == reducedShot.width() &&
                 reference.height() == reducedShot.height();
    if (!r.sameSize) return r;
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            const unsigned a = reference.pixel(x, y), b = reducedShot.pixel(x, y);
            int d = 0;
            // The largest channel difference counts, not the sum, so 12 in all four channels still
            // passes a tolerance of 12.
            for (int c = 0; c < 4; ++c)
                d = std::max(d, std::abs(int((a >> (8 * c)) & 0xff) - int((b >> (8 * c)) & 0xff)));
            // Updated before the tolerance test, so matching pictures can have a worst above 0.
            r.worst = std::max(r.worst, d);
            if (d <= tolerance) continue;
            if (r.differing++ == 0) r.firstX = x, r.firstY = y;
        }
    }
    return r;
}

std::string comparison::describe() const {
    if (!sameSize) return "size differs";
    if (matches()) return "matches";
    return std::to_string(differing) + " reduced pixels differ (the first at " + std::to_string(firstX) + "," +
           std::to_string(firstY) + ", by up to " + std::to_string(worst) + ")";
}

} // namespace shots
