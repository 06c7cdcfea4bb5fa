#include "platform/web/ViewportSigns.h"

#include <cmath>
#include <vector>

#include "platform/render/Renderer.h"

namespace plat::web {
namespace {

constexpr double kDotCss = 10; // a loading dot's diameter in CSS pixels
constexpr double kStepMs = 300; // how long each dot stays lit
const Color kDotDim{0.80, 0.80, 0.80, 1};
const Color kDotLit{0.45, 0.45, 0.45, 1};
const Color kSheetEdge{0.74, 0.74, 0.74, 1};
const Color kSheet{0.97, 0.97, 0.97, 1};
const Color kLine{0.84, 0.84, 0.84, 1};
const Color kBadge{0.55, 0.55, 0.55, 1};
const Color kWhite{1, 1, 1, 1};

void fillDisc(Renderer& r, Point centre, double radius, Color color) {
    constexpr int kSides = 32;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(kSides + 1);
    vertices.push_back({float(centre.x), float(centre.y), color, 0, 0});
    for (int i = 0; i < kSides; ++i) {
        const double a = 2 * M_PI * i / kSides;
        vertices.push_back(
            {float(centre.x + radius * std::cos(a)), float(centre.y + radius * std::sin(a)), color, 0, 0});
        indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % kSides});
    }
    r.drawTriangles(nullptr, vertices, indices);
}

// A viewport too small for the signs (a view loading in a thin strip) shows none.
bool roomFor(const Rect& v, double ratio) { return v.w >= 100 * ratio && v.h >= 100 * ratio; }

} // namespace

void drawLoadingDots(Renderer& r, const Rect& v, double ratio, double nowMs) {
    if (!roomFor(v, ratio)) return;
    const double d = kDotCss * ratio;
    const int lit = int(std::fmod(std::max(0.0, nowMs) / kStepMs, 3.0));
    for (int i = 0; i < 3; ++i)
        fillDisc(r, {v.x + v.w / 2 + (i - 1) * 2.2 * d, v.y + v.h / 2}, d / 2, i == lit ? kDotLit : kDotDim);
}

void drawNoPageSign(Renderer& r, const Rect& v, double ratio) {
    // A sheet of 56 x 72 CSS pixels with three lines of "text", and a round badge with a cross
    // on its lower right corner.
    if (!roomFor(v, ratio)) return;
    const double s = ratio;
    const double x = v.x + v.w / 2 - 28 * s, y = v.y + v.h / 2 - 40 * s;
    const Affine at = Affine::translation(x, y) * Affine::scaling(s, s);
    r.fillRect({0, 0, 56, 72}, at, kSheetEdge);
    r.fillRect({3, 3, 50, 66}, at, kSheet);
    for (int i = 0; i < 3; ++i) r.fillRect({11, 14 + i * 11.0, i == 2 ? 22.0 : 34.0, 5}, at, kLine);
    const Point badge = at.apply(50, 62);
    fillDisc(r, badge, 19 * s, kWhite);
    fillDisc(r, badge, 16 * s, kBadge);
    for (double turn : {M_PI / 4, -M_PI / 4})
        r.fillRect({-9, -2, 18, 4},
                   Affine::translation(badge.x, badge.y) * Affine::scaling(s, s) * Affine::rotation(turn), kWhite);
}

} // namespace plat::web
