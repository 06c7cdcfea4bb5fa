#pragma once
// A colour-matrix filter: a 4x5 matrix (rows r, g, b, a; columns r, g, b, a, offset) that maps a
// pixel's colour. The renderer applies it as a colour multiplier (the matrix diagonal), which is
// exact for the operations used here: identity, tint toward black, brightness scaling and alpha.
// Offsets and channel mixing are kept in the matrix but not drawn.
#include <array>

#include "platform/render/Geometry.h"

namespace plat::stage2d {

class ColorMatrixFilter {
public:
    ColorMatrixFilter() { reset(); }

    void reset();
    // Moves every colour toward `color` by amount (0 keeps, 1 replaces). Toward black
    // (0x000000) this multiplies r, g and b by 1 - amount.
    void tint(unsigned rgb, double amount);
    // Multiplies r, g and b by factor.
    void scaleBrightness(double factor);
    // this = other applied after this.
    void concat(const std::array<double, 20>& other);

    const std::array<double, 20>& matrix() const { return m_; }
    // The multiplier the renderer uses.
    Color multiplier() const;
    bool isIdentity() const;

private:
    std::array<double, 20> m_{};
};

} // namespace plat::stage2d
