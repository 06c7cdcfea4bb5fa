#pragma once
// When vector art and text are rasterised again, the same rule in both display trees: once per
// scale they settle at (the device's scale times their own), never once per frame while their
// scale moves.
//
// A raster made at scale r serves every draw at a scale s with s <= r <= 2 s (drawn at most
// twice smaller). While an object's drawn scale changes from frame to frame (a scale tween, a
// zoom), its raster is drawn scaled whatever its scale; once the drawn scale holds for a frame
// and the raster does not serve it, it is made again at that scale. So a tween costs at most one
// raster at its start and one where it settles.
#include <algorithm>
#include <cmath>

namespace plat {

// Art rasters are made at the drawn scale rounded up to a quarter, between 0.25 and 8.
inline double artRasterScale(double drawnScale) {
    if (!(drawnScale > 0)) return 0.25;
    return std::clamp(std::ceil(drawnScale * 4.0) / 4.0, 0.25, 8.0);
}

inline bool rasterServes(double rasterScale, double drawnScale) {
    constexpr double eps = 1e-9;
    return rasterScale >= drawnScale * (1 - eps) && rasterScale <= 2 * drawnScale * (1 + eps);
}

// The drawn scale of one raster from frame to frame.
class RasterScaleWatch {
public:
    // True when a raster is due for this draw: there is none yet, or the drawn scale held since
    // the last draw and the raster made at `rasterScale` does not serve it.
    bool due(bool haveRaster, double rasterScale, double drawnScale) {
        const bool steady = std::abs(drawnScale - last_) <= 1e-9 * std::max(1.0, std::abs(drawnScale));
        last_ = drawnScale;
        return !haveRaster || (steady && !rasterServes(rasterScale, drawnScale));
    }

private:
    double last_ = -1;
};

} // namespace plat
