/*
 * Colour operations pile up in one row-major matrix: tint and scaleBrightness build a matrix and
 * hand it to concat, and multiplier reads off the diagonal.
 */
#include "platform/stage2d/ColorMatrixFilter.h"

#include <algorithm>

namespace plat::stage2d {

namespace {
constexpr double kLumaR = 0.299, kLumaG = 0.587, kLumaB = 0.114;
}

void ColorMatrixFilter::reset() {
    m_.fill(0);
    m_[0] = m_[6] = m_[12] = m_[18] = 1;
}

void ColorMatrixFilter::tint(unsigned rgb, double amount) {
    const double r = ((rgb >> 16) & 0xff) / 255.0, g = ((rgb >> 8) & 0xff) / 255.0, b = (rgb & 0xff) / 255.0;
    const double q = 1 - amount, rA = amount * r, gA = amount * g, bA = amount * b;
    // Each row mixes the original channel with the pixel's luma times the target colour; full red
    // at amount 1 turns white into 1, 0, 0, since the weights add up to 1.
    concat({q + rA * kLumaR,
            rA * kLumaG,
            rA * kLumaB,
            0,
            0, //
            gA * kLumaR,
            q + gA * kLumaG,
            gA * kLumaB,
            0,
            0, //
            bA * kLumaR,
            bA * kLumaG,
            q + bA * kLumaB,
            0,
            0, //
            0,
            0,
            0,
            1,
            0});
}

void ColorMatrixFilter::scaleBrightness(double f) {
    concat({f, 0, 0, 0, 0, 0, f, 0, 0, 0, 0, 0, f, 0, 0, 0, 0, 0, 1, 0});
}

void ColorMatrixFilter::concat(const std::array<double, 20>& o) {
    std::array<double, 20> out{};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col) {
            double v = 0;
            for (int k = 0; k < 4; ++k) v += o[row * 5 + k] * m_[k * 5 + col];
            // The offset column acts as if a fifth row 0, 0, 0, 0, 1 existed, so the new offset is
            // added on top of the transformed old one.
            if (col == 4) v += o[row * 5 + 4];
            out[row * 5 + col] = v;
        }
    }
    m_ = out;
}

Color ColorMatrixFilter::multiplier() const {
    // On a fresh filter, clamping makes a brightness factor of 1.5 draw as 1.
    auto c = [](double v) { return float(std::clamp(v, 0.0, 1.0)); };
    return {c(m_[0]), c(m_[6]), c(m_[12]), c(m_[18])};
}

bool ColorMatrixFilter::isIdentity() const {
    ColorMatrixFilter id;
    return m_ == id.m_;
}

} // namespace plat::stage2d
