/*
 * Each drawing function here turns a parameter set and a frame size into one SVG document. The
 * functions ask Args for their parameters, place shapes at fractions of the width and height, and
 * join the pieces into a string in painting order, so a later piece covers an earlier one. They
 * are reached through a table keyed by name, which also takes in the entries of feedingGenerators.
 * generateSvg looks up the name, runs the drawing and turns a thrown Failure into an error text.
 * Random shapes draw from a Dice started from the "seed" parameter.
 */
#include "Generators.h"

#include "FeedingArt.h"
#include "Caterpillar.h"
#include "SvgKit.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <numbers>
#include <sstream>

namespace atlas {

namespace {

// The circle and its gradient share one centre and radius, half the shorter side, so in an oblong
// frame the glow stays round and the ends of the longer side stay empty. The gradient's id "g"
// must match the url(#g) in the fill.
std::string glow(Args& a, int w, int h, const std::vector<std::pair<double, double>>& stops) {
    const std::string c = a.colour("colour", "#ffffff");
    const double r = std::min(w, h) / 2.0;
    return svg(w, h, ellipse(w / 2.0, h / 2.0, r, r, "url(#g)"), radial("g", w / 2.0, h / 2.0, r, c, stops));
}

std::string sparkle(Args& a, int w, int h) {
    const std::string c = a.colour("colour", "#ffffff");
    const double cx = w / 2.0, cy = h / 2.0;
    // Four quadratic curves join the middles of the frame's edges, and each has the frame's centre
    // as its control point. That pulls the sides inwards and leaves four thin points.
    const std::string star = "<path d='M" + num(cx) + " 0 Q" + num(cx) + " " + num(cy) + " " + num(w) + " " + num(cy) +
                             " Q" + num(cx) + " " + num(cy) + " " + num(cx) + " " + num(h) + " Q" + num(cx) + " " +
                             num(cy) + " 0 " + num(cy) + " Q" + num(cx) + " " + num(cy) + " " + num(cx) +
                             " 0 Z' fill='" + c + "'/>";
    const double r = std::min(w, h) * 0.3;
    // The soft disc comes first so that the sharp star lies on top of it.
    return svg(w, h, ellipse(cx, cy, r, r, "url(#g)") + star,
               radial("g", cx, cy, r, c, {{0, 0.9}, {0.5, 0.35}, {1, 0}}));
}

std::string star(Args& a, int w, int h) {
    const std::string fill = a.colour("fill", "#ffffff");
    const double points = a.number("points", 5), inner = a.number("inner", 0.45);
    // This check stands before the cast below, so the vertex count stays between 6 and 24.
    if (points < 3 || points > 12) throw Failure{"points must lie from 3 to 12"};
    // A five-pointed star reaches r above its centre but only about 0.81 r below it, so the centre
    // sits 3% of the height lower to balance the picture.
    const double cx = w / 2.0, cy = h / 2.0 + h * 0.03, r = std::min(w, h) * 0.44;
    std::string d;
    const int n = static_cast<int>(points) * 2;
    // Even vertices lie on the outer radius and odd ones on the inner. SVG's y axis points down,
    // so starting at -pi/2 puts the first tip at the top. With 5 points there are 10 vertices, 36
    // degrees apart: vertex 0 at -90 degrees on r, vertex 1 at -54 degrees on r * inner.
    for (int i = 0; i < n; ++i) {
        const double rr = i % 2 ? r * inner : r;
        const double ang = -std::numbers::pi / 2 + i * std::numbers::pi / points;
        d += (i ? " L" : "M") + num(cx + rr * std::cos(ang)) + " " + num(cy + rr * std::sin(ang));
    }
    return svg(w, h, "<path d='" + d + " Z' fill='" + fill + "'" + outline(w * 0.035) + "/>");
}

std::string leaf(Args& a, int w, int h) {
    const std::string fill = a.colour("fill", "#4caf50"), vein = a.colour("vein", "#2e7d32");
    const double cx = w / 2.0;
    // Takes fractions of the frame, so the whole outline is written in a unit square and stretches
    // with the frame.
    auto P = [&](double x, double y) { return num(x * w) + " " + num(y * h); };
    const std::string body = "<path d='M" + P(0.5, 0.84) + " C" + P(0.08, 0.66) + " " + P(0.12, 0.22) + " " +
                             P(0.5, 0.06) + " C" + P(0.88, 0.22) + " " + P(0.92, 0.66) + " " + P(0.5, 0.84) +
                             " Z' fill='" + fill + "'" + outline(w * 0.022) + "/>";
    // The midrib starts at 0.94, below the leaf's lower tip at 0.84, and the part that sticks out
    // forms the stalk.
    std::string veins = "<path d='M" + P(0.5, 0.94) + " L" + P(0.5, 0.16);
    // Each y gives one pair of side veins that rise outwards: 0.34 draws from (0.5, 0.40) to (0.3,
    // 0.30) and to (0.7, 0.30).
    for (double y : {0.34, 0.5, 0.66})
        veins += " M" + P(0.5, y + 0.06) + " L" + P(0.3, y - 0.04) + " M" + P(0.5, y + 0.06) + " L" + P(0.7, y - 0.04);
    veins += "' fill='none' stroke='" + vein + "' stroke-width='" + num(w * 0.025) + "' stroke-linecap='round'/>";
    (void)cx;
    return svg(w, h, body + veins);
}

std::string crumb(Args& a, int w, int h) {
    const std::string fill = a.colour("fill", "#8bd34a");
    Dice dice(a.number("seed", 1));
    std::string d;
    const int n = 6;
    for (int i = 0; i < n; ++i) {
        // The corners are 60 degrees apart and each moves by at most 0.3 radians, about 17
        // degrees. That is under half the step, so neighbours can't swap places and the outline
        // doesn't cross itself; a wider range could break this.
        const double ang = i * 2 * std::numbers::pi / n + dice.between(-0.3, 0.3);
        // The angle is drawn before the radius. Changing the order or number of draws changes the
        // crumb that a given seed produces.
        const double r = dice.between(0.3, 0.45);
        d += (i ? " L" : "M") + num(w / 2.0 + r * w * std::cos(ang)) + " " + num(h / 2.0 + r * h * std::sin(ang));
    }
    return svg(w, h, "<path d='" + d + " Z' fill='" + fill + "'" + outline(w * 0.05) + "/>");
}

std::string butterfly(Args& a, int w, int h) {
    const std::string wing = a.colour("wing", "#4fc3f7"), spot = a.colour("spot", "#ffffff"),
                      body = a.colour("body", "#5d4037");
    std::string s;
    const double o = w * 0.025;
    // One pass per side: dir flips both the offset from the middle and the tilt, which makes the
    // halves mirror images. For the upper wing, dir -1 gives centre 0.28 and tilt -25, and dir 1
    // gives 0.72 and 25.
    for (int side : {-1, 1}) {
        const double dir = side;
        s += ellipse(w * (0.5 + dir * 0.22), h * 0.38, w * 0.22, h * 0.2, wing, outline(o), dir * 25);
        s += ellipse(w * (0.5 + dir * 0.17), h * 0.66, w * 0.15, h * 0.15, wing, outline(o), dir * -20);
        s += ellipse(w * (0.5 + dir * 0.27), h * 0.34, w * 0.07, h * 0.06, spot);
        s += ellipse(w * (0.5 + dir * 0.18), h * 0.68, w * 0.045, h * 0.045, spot);
        s += "<path d='M" + num(w * 0.5) + " " + num(h * 0.26) + " Q" + num(w * (0.5 + dir * 0.05)) + " " +
             num(h * 0.1) + " " + num(w * (0.5 + dir * 0.13)) + " " + num(h * 0.08) + "' fill='none' stroke='" + body +
             "' stroke-width='" + num(w * 0.02) + "' stroke-linecap='round'/>";
    }
    // Painted after both sides so that it covers the inner ends of the wings and the roots of the
    // feelers.
    s += ellipse(w * 0.5, h * 0.52, w * 0.045, h * 0.26, body, outline(o * 0.6));
    return svg(w, h, s);
}

std::string dragonfly(Args& a, int w, int h) {
    const std::string body = a.colour("body", "#26a69a"), wing = a.colour("wing", "#bfe9ff");
    std::string s;
    for (int side : {-1, 1})
        for (double y : {0.34, 0.46}) {
            // The test against 0.4 tells the upper pair (0.34) from the lower (0.46), which tilt
            // opposite ways. Multiplying by side mirrors them: the upper pair gets 8 on the left
            // and -8 on the right.
            const double tilt = side * (y < 0.4 ? -8.0 : 8.0);
            s += ellipse(w * (0.5 + side * 0.24), h * y, w * 0.23, h * 0.05, wing,
                         " fill-opacity='0.75'" + outline(w * 0.012), tilt);
        }
    s += ellipse(w * 0.5, h * 0.6, w * 0.035, h * 0.3, body, outline(w * 0.015));
    s += ellipse(w * 0.5, h * 0.38, w * 0.06, h * 0.07, body, outline(w * 0.015));
    s += ellipse(w * 0.5, h * 0.27, w * 0.07, h * 0.05, body, outline(w * 0.015));
    s += ellipse(w * 0.47, h * 0.26, w * 0.02, h * 0.018, "#ffffff") +
         ellipse(w * 0.53, h * 0.26, w * 0.02, h * 0.018, "#ffffff");
    return svg(w, h, s);
}

std::string ladybird(Args& a, int w, int h) {
    const std::string shell = a.colour("shell", "#ef5350");
    const double o = w * 0.03;
    std::string s = ellipse(w * 0.5, h * 0.24, w * 0.2, h * 0.14, "#2b3a2e");
    s += ellipse(w * 0.43, h * 0.2, w * 0.04, h * 0.035, "#ffffff") +
         ellipse(w * 0.57, h * 0.2, w * 0.04, h * 0.035, "#ffffff");
    s += ellipse(w * 0.5, h * 0.56, w * 0.36, h * 0.36, shell, outline(o));
    s += "<path d='M" + num(w * 0.5) + " " + num(h * 0.22) + " L" + num(w * 0.5) + " " + num(h * 0.92) +
         "' stroke='#2b3a2e' stroke-width='" + num(w * 0.03) + "'/>";
    // Each row holds a centre x, a centre y and a radius as fractions of the frame. Only the first
    // row needs to name std::tuple; it fixes the list's element type, and the braces of the others
    // convert to it. The spots are stretched with the shell when the frame isn't square.
    for (auto [x, y, r] : {std::tuple{0.33, 0.45, 0.07},
                           {0.67, 0.45, 0.07},
                           {0.3, 0.68, 0.06},
                           {0.7, 0.68, 0.06},
                           {0.42, 0.82, 0.045},
                           {0.58, 0.82, 0.045}})
        s += ellipse(w * x, h * y, w * r, h * r, "#2b3a2e");
    return svg(w, h, s);
}

std::string fly(Args& a, int w, int h) {
    const std::string body = a.colour("body", "#455a64");
    // Both wings go down before the body, which hides where they meet.
    std::string s =
        ellipse(w * 0.34, h * 0.5, w * 0.2, h * 0.12, "#e3f2fd", " fill-opacity='0.8'" + outline(w * 0.03), -35);
    s += ellipse(w * 0.66, h * 0.5, w * 0.2, h * 0.12, "#e3f2fd", " fill-opacity='0.8'" + outline(w * 0.03), 35);
    s += ellipse(w * 0.5, h * 0.58, w * 0.14, h * 0.26, body, outline(w * 0.03));
    s += ellipse(w * 0.5, h * 0.3, w * 0.12, h * 0.1, body);
    return svg(w, h, s);
}

std::string roundRect(Args& a, int w, int h) {
    const std::string fill = a.colour("fill", "#ffffff");
    const double r = a.number("radius", 0.25) * std::min(w, h);
    // The inset and the outline width are the same value, so a stroke centred on the edge has room
    // inside the frame. A 100 x 50 frame gives an inset of 4, a rectangle of 92 x 42 and, at the
    // default radius, corners of 12.5.
    const double o = std::min(w, h) * 0.08;
    return svg(w, h,
               "<rect x='" + num(o) + "' y='" + num(o) + "' width='" + num(w - 2 * o) + "' height='" + num(h - 2 * o) +
                   "' rx='" + num(r) + "' fill='" + fill + "'" + outline(o) + "/>");
}

// A seamless grass tile: grass with lighter and darker tufts, patches of earth, pebbles and
// small flowers. Everything is drawn nine times, shifted by the tile size, so shapes crossing an
// edge continue on the opposite edge.
std::string grassTile(Args& a, int w, int h) {
    const std::string grass = a.colour("grass", "#7bc043"), dark = a.colour("dark", "#5fa832"),
                      light = a.colour("light", "#9bd35f");
    const std::string earth = a.colour("earth", "#8d6e63");
    // One Dice serves patches, tufts and flowers in turn. Changing the number of patches therefore
    // moves every tuft and flower for the same seed, while changing the number of flowers leaves
    // the rest in place.
    Dice dice(a.number("seed", 1));
    const int tufts = static_cast<int>(a.number("tufts", 38)), patches = static_cast<int>(a.number("patches", 3));
    const int flowers = static_cast<int>(a.number("flowers", 5));
    std::string c;
    for (int i = 0; i < patches; ++i) {
        // Both radii derive from the width, so a patch keeps its flat shape whatever the tile's
        // proportions.
        const double x = dice.between(0, w), y = dice.between(0, h), rx = dice.between(0.07, 0.11) * w,
                     ry = rx * dice.between(0.45, 0.6);
        c += ellipse(x, y, rx, ry, earth, " fill-opacity='0.85'");
        c += ellipse(x - rx * 0.15, y - ry * 0.2, rx * 0.6, ry * 0.45, "#a1887f", " fill-opacity='0.7'");
        for (int p = 0; p < 3; ++p)
            c += ellipse(x + dice.between(-0.6, 0.6) * rx, y + dice.between(-0.4, 0.4) * ry, w * 0.008, h * 0.006,
                         "#d7ccc8");
    }
    for (int i = 0; i < tufts; ++i) {
        const double x = dice.between(0, w), y = dice.between(0, h), s = dice.between(0.018, 0.03) * w;
        const std::string& col = dice.next() < 0.6 ? dark : light;
        std::string d;
        // Three blades fan out from nearly the same spot, because the sideways factor grows from
        // root (0.5) to tip (1.1). With s = 10 the left blade starts 4 to the left of x and ends
        // 8.8 to the left and 16 up.
        for (double dx : {-0.8, 0.0, 0.8})
            d += " M" + num(x + dx * s * 0.5) + " " + num(y) + " Q" + num(x + dx * s * 0.7) + " " + num(y - s) + " " +
                 num(x + dx * s * 1.1) + " " + num(y - s * 1.6);
        c += "<path d='" + d + "' fill='none' stroke='" + col + "' stroke-width='" + num(w * 0.007) +
             "' stroke-linecap='round'/>";
    }
    for (int i = 0; i < flowers; ++i) {
        const double x = dice.between(0, w), y = dice.between(0, h), r = w * 0.009;
        // Five petals stand 72 degrees apart around the centre; the yellow disc comes last and
        // covers where they meet.
        for (int p = 0; p < 5; ++p) {
            const double ang = p * 2 * std::numbers::pi / 5;
            c += ellipse(x + r * 1.2 * std::cos(ang), y + r * 1.2 * std::sin(ang), r, r, "#ffffff");
        }
        c += ellipse(x, y, r * 0.9, r * 0.9, "#ffd54f");
    }
    // The plain ground is laid once, beneath all nine copies; inside the loop it would paint over
    // shapes from earlier copies.
    std::string body =
        "<rect x='0' y='0' width='" + std::to_string(w) + "' height='" + std::to_string(h) + "' fill='" + grass + "'/>";
    // For a 300 wide tile, a patch from 265 to 325 loses its last 25 pixels at the right edge, and
    // the copy shifted by -300 shows them at 0 to 25. One ring of copies is enough as no shape
    // reaches a whole tile beyond the edge. Both offsets must run in the same steady order, so
    // that shapes overlapping at one edge are stacked the same way at the opposite one.
    for (int dy : {-h, 0, h})
        for (int dx : {-w, 0, w})
            body += "<g transform='translate(" + std::to_string(dx) + " " + std::to_string(dy) + ")'>" + c + "</g>";
    return svg(w, h, body);
}

// The table is built on the first call and then shared, so the returned reference stays valid. The
// functions above return a plain string, which converts to the Drawing that generateSvg expects.
const std::map<std::string, Draw>& generators() {
    static const std::map<std::string, Draw> all = [] {
        std::map<std::string, Draw> m = {
            {"glow",
             [](Args& a, int w, int h) {
                 return glow(a, w, h, {{0, 1}, {0.45, 0.8}, {1, 0}});
             }},
            {"spot",
             [](Args& a, int w, int h) {
                 return glow(a, w, h, {{0, 0.95}, {0.5, 0.75}, {0.8, 0.3}, {1, 0}});
             }},
            {"sparkle", sparkle},
            {"star", star},
            {"leaf", leaf},
            {"crumb", crumb},
            {"butterfly", butterfly},
            {"dragonfly", dragonfly},
            {"ladybird", ladybird},
            {"fly", fly},
            {"roundrect", roundRect},
            {"grasstile", grassTile},
            {"caterpillar", caterpillarFrame},
            {"caterpillarfx", caterpillarEffectFrame},
            {"headlights", headlightsFrame},
        };
        // emplace leaves an existing entry alone, so on a shared name the generator listed above
        // wins.
        for (auto& [name, draw] : feedingGenerators()) m.emplace(name, draw);
        return m;
    }();
    return all;
}

} // namespace

// On success svg is set and error is empty; on an unknown name or a Failure it is the other way
// round. Exceptions of other types pass through to the caller.
SvgResult generateSvg(const std::string& generator, const Params& params, int width, int height) {
    SvgResult r;
    const auto& all = generators();
    const auto it = all.find(generator);
    if (it == all.end()) {
        r.error = "unknown generator '" + generator + "'";
        return r;
    }
    try {
        Args args(params);
        Drawing d = it->second(args, width, height);
        // Must follow the drawing, since a generator asks for its parameters only while it draws.
        args.checkAllUsed();
        r.svg = std::move(d.svg);
        r.keep = d.keep;
        r.shiftX = d.shiftX;
        r.shiftY = d.shiftY;
    } catch (const Failure& f) {
        r.svg.reset();
        r.error = generator + ": " + f.message;
    }
    return r;
}

// The names come out in alphabetical order, because the table is a std::map.
std::vector<std::string> generatorNames() {
    std::vector<std::string> names;
    for (const auto& [k, v] : generators()) names.push_back(k);
    return names;
}

} // namespace atlas
