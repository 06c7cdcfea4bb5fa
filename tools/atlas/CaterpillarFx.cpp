// The caterpillar's action overlays and its headlights picture. Overlays are drawn in
// caterpillar units around their centre, facing right like the caterpillar: an overlay on a
// tile spans the tile (40 units), one that follows a part spans its size factor in half tiles.
// The caterpillar walks along the middle of the path, its body parts seen from above and its
// head upright (the head is never turned), so the body's splashes are round and the head's lie
// level under its chin; earth and crumbs lie on the path's middle line.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Caterpillar.h"

namespace atlas {

namespace {

constexpr double kPi = std::numbers::pi;
using caterpillar::P;
namespace colour = caterpillar::colour;

std::string ring(double cx, double cy, double rx, double ry, const std::string& colour, double width, double opacity) {
    return "<ellipse cx='" + num(cx) + "' cy='" + num(cy) + "' rx='" + num(rx) + "' ry='" + num(ry) +
           "' fill='none' stroke='" + colour + "' stroke-width='" + num(width) + "' stroke-opacity='" + num(opacity) +
           "'/>";
}

std::string drop(double x, double y, double r, double angle, const std::string& colour, double opacity = 1) {
    // A tear-shaped droplet pointing along its flight.
    const std::string d = "M" + P(0, -r) + " Q" + P(r * 1.2, -r * 0.2) + " " + P(0, r * 1.8) + " Q" +
                          P(-r * 1.2, -r * 0.2) + " " + P(0, -r) + " Z";
    return "<path d='" + d + "' fill='" + colour + "' fill-opacity='" + num(opacity) + "'" + outline(0.35) +
           " transform='translate(" + P(x, y) + ") rotate(" + num(angle) + ")'/>";
}

std::string clod(double x, double y, double r, double angle, const std::string& colour) {
    const std::string d = "M" + P(-r, -r * 0.4) + " L" + P(-r * 0.2, -r) + " L" + P(r, -r * 0.5) + " L" +
                          P(r * 0.8, r * 0.6) + " L" + P(-r * 0.5, r * 0.9) + " Z";
    return "<path d='" + d + "' fill='" + colour + "'" + outline(0.35) + " transform='translate(" + P(x, y) +
           ") rotate(" + num(angle) + ")'/>";
}

std::string mound(double cx, double cy, double rx, double ry, int seed) {
    std::string s = ellipse(cx, cy, rx, ry, colour::earth, outline(0.5));
    s += ellipse(cx - rx * 0.2, cy - ry * 0.35, rx * 0.5, ry * 0.35, colour::earthLight);
    Dice dice(seed);
    for (int i = 0; i < 4; ++i)
        s += ellipse(cx + dice.between(-0.75, 0.75) * rx, cy + dice.between(-0.6, 0.4) * ry, 0.8, 0.65,
                     colour::earthDark);
    return s;
}

double ease(double t) { return 1 - (1 - t) * (1 - t); }

// The hole's place on a dig tile: where the parts go into the ground, on the path's middle.
constexpr double kHoleX = -8, kHoleY = 0;

std::string dirtPiles(double t) {
    // Earth thrown up on both sides of the hole, growing to its full size.
    const double g = ease(t);
    std::string s = ellipse(kHoleX, kHoleY + 0.5, 9 * g + 1, 3.2 * g + 0.5, "#5d4037", " fill-opacity='0.9'");
    s += mound(kHoleX - 2, kHoleY - 12, 5.5 * g + 0.5, 4.2 * g + 0.4, 3);
    s += mound(kHoleX + 1, kHoleY + 12, 5.0 * g + 0.5, 3.8 * g + 0.4, 5);
    s += mound(kHoleX + 12, kHoleY, 4.0 * g + 0.5, 5.0 * g + 0.3, 7);
    return s;
}

std::string dirtFly(double t) {
    std::string s;
    Dice dice(11);
    for (int i = 0; i < 9; ++i) {
        const double a = -kPi / 2 + dice.between(-1.2, 1.2);
        const double v = dice.between(10, 17);
        const double x = kHoleX + std::cos(a) * v * t, y = kHoleY + std::sin(a) * v * t + 14 * t * t;
        const double r = dice.between(0.9, 1.7) * (1 - 0.4 * t);
        s += clod(x, y, r, 40 * i + 300 * t, i % 3 ? colour::earth : colour::earthDark);
    }
    return s;
}

std::string dirtFallIn(double t) {
    // The piles slide back into the hole and the ground closes.
    const double g = 1 - ease(t);
    std::string s;
    if (g > 0.05) {
        s += ellipse(kHoleX, kHoleY + 0.5, 9 * g + 0.5, 3.2 * g + 0.3, "#5d4037", " fill-opacity='0.9'");
        s += mound(kHoleX - 2, kHoleY - 12 + 8 * t, 5.5 * g + 0.4, 4.2 * g + 0.3, 3);
        s += mound(kHoleX + 1, kHoleY + 12 - 8 * t, 5.0 * g + 0.4, 3.8 * g + 0.3, 5);
    }
    // A patch of loose earth is left, fading out.
    s += ellipse(kHoleX, kHoleY, 8, 6, colour::earth, " fill-opacity='" + num(0.8 * (1 - t * 0.8)) + "'");
    Dice dice(13);
    for (int i = 0; i < 5; ++i) {
        const double x = kHoleX + dice.between(-8, 8), y = kHoleY + dice.between(-6, 6) * (1 - 0.5 * t);
        s += clod(x, y, 0.9, 60 * i, colour::earthDark);
    }
    return s;
}

std::string eatMess(double t) {
    // Leaf bits and crumbs burst from the caterpillar's mouth (it eats creeping in from the
    // tile's entry edge, its head on the path's middle).
    const double mx = -14, my = 0;
    std::string s;
    Dice dice(17);
    for (int i = 0; i < 10; ++i) {
        const double a = dice.between(-kPi, 0.3);
        const double v = dice.between(6, 12);
        const double x = mx + std::cos(a) * v * ease(t), y = my + std::sin(a) * v * ease(t) + 9 * t * t;
        const double r = dice.between(0.8, 1.6) * (1 - 0.5 * t);
        const std::string colour = i % 3 == 0 ? colour::leaf : i % 3 == 1 ? colour::body : "#d8f07a";
        if (i % 2) s += ellipse(x, y, r * 1.5, r * 0.8, colour, outline(0.3), 70 * i + 200 * t);
        else s += clod(x, y, r, 50 * i + 250 * t, colour);
    }
    return s;
}

// Expanding rings on the water around (cx, cy).
std::string ripples(double cx, double cy, double rx, double ry, double t, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        const double k = std::fmod(t + double(i) / count, 1.0);
        s += ring(cx, cy, rx * (0.35 + 0.65 * k), ry * (0.35 + 0.65 * k), "#ffffff", 0.9, 0.85 * (1 - k));
        s +=
            ring(cx, cy, rx * (0.35 + 0.65 * k) + 0.6, ry * (0.35 + 0.65 * k) + 0.3, colour::water, 0.7, 0.7 * (1 - k));
    }
    return s;
}

std::string splashEnter(double t) {
    // A crown of water thrown up around the head as it goes in (over the head, then falling).
    const double cx = 0, cy = 6;
    std::string s = ripples(cx, cy, 22, 6, t * 0.6, 2);
    Dice dice(19);
    for (int i = 0; i < 12; ++i) {
        const double a = -kPi / 2 + dice.between(-1.35, 1.35);
        const double v = dice.between(14, 26);
        const double x = cx + std::cos(a) * v * t * 1.1, y = cy + std::sin(a) * v * t + 30 * t * t;
        const double angle = std::atan2(std::sin(a) * v + 60 * t, std::cos(a) * v) * 180 / kPi + 90;
        s += drop(x, y, dice.between(1.2, 2.2) * (1 - 0.3 * t), angle, i % 2 ? colour::water : "#bfe9ff", 0.95);
    }
    return s;
}

std::string splashLoop(double cx, double cy, double rx, double ry, double t, bool kick) {
    std::string s = ripples(cx, cy, rx, ry, t, 3);
    if (kick) {
        const double k = std::sin(kPi * t);
        s += drop(cx - rx * 0.8, cy - 3 - 4 * k, 1.1, -30, colour::water, 0.9);
        s += drop(cx - rx * 0.5, cy - 2 - 6 * k, 0.9, 10, "#bfe9ff", 0.9);
    }
    return s;
}

} // namespace

Drawing caterpillarEffectFrame(Args& a, int width, int height) {
    const std::string effect = a.word("effect", {"eatmess", "splashenter", "headsplash", "segmentsplash", "tailsplash",
                                                 "dirtpiles", "dirtfly", "dirtfallin"});
    const double frame = a.number("frame", 0), count = a.number("count", 1);
    if (count < 1 || frame < 0 || frame >= count) throw Failure{"frame must lie from 0 to count - 1"};
    // The last frame reaches the end of the movement (t = 1) for one-shot overlays; loops wrap.
    const bool loops = effect == "headsplash" || effect == "segmentsplash" || effect == "tailsplash";
    const double t = loops ? frame / count : (count > 1 ? frame / (count - 1) : 1);
    double span = 40; // units across the frame
    std::string body;
    if (effect == "eatmess") body = eatMess(t);
    else if (effect == "dirtpiles") body = dirtPiles(t);
    else if (effect == "dirtfly") body = dirtFly(t);
    else if (effect == "dirtfallin") body = dirtFallIn(t);
    else if (effect == "splashenter") span = 60, body = splashEnter(t);
    else if (effect == "headsplash") span = 60, body = splashLoop(0, 6, 18, 5, t, false);
    else if (effect == "segmentsplash") span = 34, body = splashLoop(0, 0, 13, 13, t, false);
    else span = 34, body = splashLoop(-2, 0, 9.5, 9.5, t, true);
    const double vh = span * height / width;
    return svgDocument(width, height, body, "", -span / 2, -vh / 2, span, vh);
}

Drawing headlightsFrame(Args& a, int width, int height) {
    (void)a;
    // In caterpillar units: the picture's left edge lies on the head's path point, half its
    // height above and below. The light is an oval pool over the path ahead of the head, clear in
    // its middle and darkening towards its rim, where it reaches the 60 % of the darkness around
    // it; outside the pool the picture is that darkness, so it meets the darkness beyond its
    // edges without a seam.
    const double len = 96, half = len * height / width / 2;
    const double cx = 45, cy = 0, rx = 43, ry = 31; // the pool, on the path ahead
    const double k = rx / ry; // drawn as a circle of radius ry stretched by k
    auto toCircle = [&](double x, double y) { return P((x - cx) / k, y - cy); };
    const std::string frameRect = "M" + toCircle(-1, -half - 1) + " L" + toCircle(len + 1, -half - 1) + " L" +
                                  toCircle(len + 1, half + 1) + " L" + toCircle(-1, half + 1) + " Z";
    const std::string circle =
        "M" + P(-ry, 0) + " A" + P(ry, ry) + " 0 1 0 " + P(ry, 0) + " A" + P(ry, ry) + " 0 1 0 " + P(-ry, 0) + " Z";
    std::string defs = "<radialGradient id='pool' cx='0' cy='0' r='" + num(ry) +
                       "' gradientUnits='userSpaceOnUse'>"
                       "<stop offset='0' stop-color='#000000' stop-opacity='0'/>"
                       "<stop offset='0.45' stop-color='#000000' stop-opacity='0.02'/>"
                       "<stop offset='0.75' stop-color='#000000' stop-opacity='0.18'/>"
                       "<stop offset='0.9' stop-color='#000000' stop-opacity='0.4'/>"
                       "<stop offset='1' stop-color='#000000' stop-opacity='0.6'/></radialGradient>";
    defs += radial("warm", 0, 0, ry, "#fff59d", {{0, 0.18}, {0.7, 0.08}, {1, 0}});
    std::string s = "<g transform='translate(" + P(cx, cy) + ") scale(" + P(k, 1) + ")'>";
    s += "<path d='" + frameRect + " " + circle + "' fill='#000000' fill-opacity='0.6' fill-rule='evenodd'/>";
    s += "<path d='" + circle + "' fill='url(#pool)'/>";
    s += "<path d='" + circle + "' fill='url(#warm)'/>";
    s += "</g>";
    return svgDocument(width, height, s, defs, 0, -half, len, 2 * half);
}

} // namespace atlas
