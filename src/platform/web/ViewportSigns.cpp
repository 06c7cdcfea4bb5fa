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
// The no-page sign's scene, in the game's colours: sky, grass, a white cloud with a soft dark
// outline, a berry badge.
const Color kSky{0.749, 0.914, 1.0, 1}; // #bfe9ff
const Color kGrass{0.482, 0.753, 0.263, 1}; // #7bc043
const Color kGrassLight{0.545, 0.827, 0.290, 1}; // #8bd34a
const Color kOutline{0.401, 0.502, 0.508, 1}; // #2b3a2e at 60 % over the sky
const Color kInk{0.169, 0.227, 0.180, 1};
const Color kBerry{0.937, 0.325, 0.314, 1}; // #ef5350
const Color kWhite{1, 1, 1, 1};

void fillEllipse(Renderer& r, Point centre, double rx, double ry, Color color) {
    constexpr int kSides = 40;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(kSides + 1);
    vertices.push_back({float(centre.x), float(centre.y), color, 0, 0});
    for (int i = 0; i < kSides; ++i) {
        const double a = 2 * M_PI * i / kSides;
        vertices.push_back({float(centre.x + rx * std::cos(a)), float(centre.y + ry * std::sin(a)), color, 0, 0});
        indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % kSides});
    }
    r.drawTriangles(nullptr, vertices, indices);
}

void fillDisc(Renderer& r, Point centre, double radius, Color color) { fillEllipse(r, centre, radius, radius, color); }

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
    // A little meadow over the whole viewport: the sky, a grass bank along the bottom, and in the
    // middle a sleeping cloud (the connection is asleep) with a berry badge and a white cross on
    // its lower right. Sizes in CSS pixels.
    if (!roomFor(v, ratio)) return;
    const double s = ratio;
    r.fillRect(v, Affine{}, kSky);
    const double bank = v.y + v.h * 0.8;
    fillEllipse(r, {v.x + v.w * 0.3, bank + v.h * 0.05}, v.w * 0.45, v.h * 0.12, kGrassLight);
    fillEllipse(r, {v.x + v.w * 0.8, bank + v.h * 0.07}, v.w * 0.4, v.h * 0.1, kGrassLight);
    r.fillRect({v.x, bank + v.h * 0.06, v.w, v.h * 0.14}, Affine{}, kGrass);
    const Point c{v.x + v.w / 2, v.y + v.h * 0.42};
    auto at = [&](double x, double y) { return Point{c.x + x * s, c.y + y * s}; };
    // The cloud: its puffs drawn first a little larger in the outline colour, then in white.
    struct Puff {
        double x, y, r;
    };
    const Puff puffs[] = {{-30, 6, 18}, {-8, -10, 25}, {20, -2, 21}, {38, 10, 14}};
    const Rect base{-34, 4, 72, 20};
    for (double grow : {2.0, 0.0}) {
        const Color colour = grow > 0 ? kOutline : kWhite;
        for (const Puff& p : puffs) fillDisc(r, at(p.x, p.y), (p.r + grow) * s, colour);
        r.fillRect({c.x + (base.x - grow) * s, c.y + base.y * s, (base.w + 2 * grow) * s, (base.h + grow) * s},
                   Affine{}, colour);
    }
    // Sleeping eyes and a small round mouth.
    for (double x : {-14.0, 6.0})
        r.fillRect({0, 0, 10, 2.6}, Affine::translation(at(x, 4).x, at(x, 4).y) * Affine::scaling(s, s), kInk);
    fillEllipse(r, at(-3, 14), 3 * s, 2.4 * s, kInk);
    // The badge.
    const Point badge = at(34, 22);
    fillDisc(r, badge, 15 * s, kOutline);
    fillDisc(r, badge, 13 * s, kBerry);
    for (double turn : {M_PI / 4, -M_PI / 4})
        r.fillRect({-7.5, -2, 15, 4},
                   Affine::translation(badge.x, badge.y) * Affine::scaling(s, s) * Affine::rotation(turn), kWhite);
}

} // namespace plat::web
