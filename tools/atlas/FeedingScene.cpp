// The feeding game's scene: the meadow, the tree and its vine, the palms and the bush in the
// corners, the mushroom and the beetle. Drawings are written in design units (the 480 x 320
// space of the game); each frame maps its own stretch of that space onto its pixels.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "FeedingArt.h"

namespace atlas {

namespace {

constexpr double kPi = std::numbers::pi;

// The y values are in drawing coordinates, not shares of the filled shape, so a stop lands at the
// same height in whatever shape uses the gradient. The "field" gradient runs from 220 to 360,
// which puts its 0.45 stop at 220 + 0.45 * 140 = 283.
std::string linear(const std::string& id, double y1, double y2,
                   const std::vector<std::pair<double, std::string>>& stops) {
    std::string s = "<linearGradient id='" + id + "' x1='0' y1='" + num(y1) + "' x2='0' y2='" + num(y2) +
                    "' gradientUnits='userSpaceOnUse'>";
    for (auto& [o, c] : stops) s += "<stop offset='" + num(o) + "' stop-color='" + c + "'/>";
    return s + "</linearGradient>";
}

// A fluffy cloud of overlapping circles.
std::string cloud(double x, double y, double s) {
    std::string c;
    // Offsets and radii are multiples of s, so one number scales the whole cloud. Naming
    // std::tuple in the first entry fixes the element type for the bare braces after it; its
    // literals therefore have to be doubles.
    for (auto [dx, dy, r] :
         {std::tuple{-1.6, 0.3, 0.9}, {-0.7, -0.35, 1.15}, {0.45, -0.55, 1.3}, {1.5, 0.05, 0.95}, {0.2, 0.45, 1.0}})
        c += ellipse(x + dx * s, y + dy * s, r * s, r * s * 0.92, "#ffffff");
    c += ellipse(x + 0.1 * s, y + 0.75 * s, 2.4 * s, 0.45 * s, "#e3f4ff");
    return c;
}

// A small flower: daisy (white), buttercup (yellow) or clover (pink).
std::string flower(double x, double y, double r, int kind) {
    std::string s;
    const char* petal = kind == 0 ? "#ffffff" : kind == 1 ? "#ffd54f" : "#f8bbd0";
    const char* heart = kind == 0 ? "#ffd54f" : kind == 1 ? "#ffb300" : "#ec407a";
    // The stem goes down before the petals, which then cover its upper end.
    s += strokePath("M" + pt(x, y + r * 0.8) + " L" + pt(x, y + r * 3), "#4e9a2e", r * 0.5);
    for (int p = 0; p < 5; ++p) {
        // Subtracting a quarter turn points the first petal straight up, since y grows downwards.
        // Neighbouring centres lie about 1.18 r apart and each petal is 1.44 r wide, so the ring
        // closes without gaps.
        const double a = p * 2 * kPi / 5 - kPi / 2;
        s += ellipse(x + r * std::cos(a), y + r * std::sin(a), r * 0.72, r * 0.72, petal);
    }
    s += ellipse(x, y, r * 0.6, r * 0.6, heart);
    return s;
}

// Three curved blades rise from one ground line: (x, y) is the foot of the middle blade and the
// tallest tip is 2.6 s above it. Blade thickness scales with s too, so small distant tufts stay
// fine.
std::string tuft(double x, double y, double s, const std::string& colour) {
    return strokePath("M" + pt(x - s, y) + " Q" + pt(x - s * 0.9, y - s * 1.3) + " " + pt(x - s * 1.5, y - s * 2.1) +
                          " M" + pt(x, y) + " Q" + pt(x + s * 0.1, y - s * 1.6) + " " + pt(x + s * 0.2, y - s * 2.6) +
                          " M" + pt(x + s, y) + " Q" + pt(x + s * 1.1, y - s * 1.2) + " " +
                          pt(x + s * 1.8, y - s * 1.9),
                      colour, s * 0.45);
}

// ---- the meadow: 720 x 360 units from design (-120, -30) ----

std::string meadow(Args& a, int w, int h) {
    // Trees, tufts and flowers all take their numbers from this one sequence, so adding, removing
    // or moving a draw shifts whatever is placed after it.
    Dice dice(a.number("seed", 3));
    // Image units u = x + 120, v = y + 30 (x, y: design units where the game puts the caterpillar).
    std::string s = anchorDots(w);
    // At w = 1440, U is 0.5: a length of one pixel becomes half a unit inside the scaled group.
    const double U = 720.0 / w; // anchor dots are in pixels; the rest in units
    s = "<g transform='scale(" + num(U) + ")'>" + anchorDots(w) + "</g>";
    const std::string defs = linear("sky", 0, 250, {{0, "#8fd3ff"}, {0.7, "#cdeeff"}, {1, "#e9f8ff"}}) +
                             linear("field", 220, 360, {{0, "#8ccc4f"}, {0.45, "#7bc043"}, {1, "#66ab36"}}) +
                             radial("sun", 640, 52, 60, "#fff3b0", {{0, 0.9}, {0.45, 0.55}, {1, 0}});
    // Layers are painted from far to near. The sky and the far hills both stop at y = 260, which
    // stays hidden because the upper edge of the nearer hills lies between 204 and 230 across the
    // full width.
    s += "<rect x='0' y='0' width='720' height='260' fill='url(#sky)'/>";
    s += ellipse(640, 52, 60, 60, "url(#sun)") + ellipse(640, 52, 24, 24, "#ffd54f", outline(1.2));
    s += cloud(70, 78, 14) + cloud(278, 60, 17) + cloud(452, 34, 13) + cloud(600, 122, 11);
    // Far hills with a line of round trees, nearer hills, then the meadow.
    s += fillPath("M0 198 C60 170 120 168 190 186 C260 204 300 170 380 166 C460 162 520 196 600 188 C650 183 690 170 "
                  "720 172 L720 260 L0 260 Z",
                  "#b3e0a6");
    // Trees stand 33 units apart, from 12 to 705, so a jitter of 8 keeps the trunks inside the 720
    // units. A base is at most 190 + 10 + 3 = 203, just above the nearer hills painted next, so
    // the trunks aren't buried.
    for (int i = 0; i < 22; ++i) {
        const double x = 12 + i * 33 + dice.between(-8, 8);
        const double base = 190 + 10 * std::sin(i * 0.9) + dice.between(-3, 3);
        const double r = dice.between(8, 13);
        s += strokePath("M" + pt(x, base) + " L" + pt(x, base - r * 0.8), "#8d6e63", 2.2);
        s += ellipse(x, base - r * 1.2, r, r * 0.95, i % 3 ? "#8fcf7e" : "#7fc46f");
    }
    s += fillPath("M0 226 C90 204 170 214 260 222 C350 230 430 204 520 208 C600 212 660 226 720 218 L720 360 L0 360 Z",
                  "#9ad35e");
    s += fillPath("M0 246 C120 236 220 246 330 250 C440 254 560 240 720 244 L720 360 L0 360 Z", "url(#field)");
    // A little pond on the far left (shown by wide screens).
    s += ellipse(62, 276, 52, 13, "#4fc3f7", outline(1.4));
    s += ellipse(52, 273, 30, 5, "#b3e5fc", " fill-opacity='0.8'");
    for (double x : {18.0, 26.0, 100.0, 108.0})
        s += strokePath("M" + pt(x, 282) + " Q" + pt(x - 2, 266) + " " + pt(x + 1, 252), "#4e8f2e", 2) +
             ellipse(x + 1, 256, 2, 6, "#8d6e63");
    // Shade where the tree stands.
    s += ellipse(520, 336, 110, 22, "#5a9a30", " fill-opacity='0.45'");
    // Flowers and tufts, smaller towards the hills.
    for (int i = 0; i < 150; ++i) {
        // An exponent below 1 crowds the plants towards the viewer. A draw of 0.5 gives 0.62, so v
        // is about 311 rather than 297; k is then about 0.62 and a tuft gets size 3.0. Near v =
        // 238, k is only 0.06, which makes the small far plants.
        const double v = 238 + std::pow(dice.next(), 0.7) * 118;
        const double u = dice.between(4, 716);
        const double k = (v - 230) / 130;
        if (dice.next() < 0.45) s += tuft(u, v, 1.4 + 2.6 * k, dice.next() < 0.5 ? "#5e9e2f" : "#a5d86a");
        else s += flower(u, v, 1.1 + 2.3 * k, int(dice.between(0, 3)));
    }
    return unitSvg(w, h, 720, s, defs);
}

// ---- the tree: 230 x 436 units from design (252.45, -65.8) ----

constexpr double kTreeX = 252.45, kTreeY = -65.8;
// The point where a branch ends, in design units. In tree() the side only decides how far below
// that point the branch leaves the trunk.
struct Stem {
    double x, y;
    int side; // -1 leaf to the left, +1 to the right
};
// These are positions in the game's space, so they must stay in step with the frame's origin: the
// first one lands at (333.7 - 252.45, 291.25 + 65.8) = (81.25, 357.05) in the image.
constexpr Stem kStems[10] = {{333.7, 291.25, -1}, {397.5, 257.75, 1}, {354.85, 211.75, -1}, {398.15, 185.35, 1},
                             {298.5, 157.55, -1}, {423.85, 142.8, 1}, {354.05, 130.7, -1},  {414.95, 79.9, 1},
                             {300.8, 72.15, -1},  {373.5, 68.4, 1}};

// The line bows to the left by up to 6 units: x is 386 at y = -60 and y = 360, and 380 halfway at
// y = 150. Trunk, branches, bark and knot hole take x from here, so changing the bow moves them
// together.
double trunkX(double y) { return 386 - 6 * std::sin((y + 60) / 420 * kPi); } // centre line, design units

std::string tree(Args& a, int w, int h) {
    Dice dice(a.number("seed", 5));
    std::string s = "<g transform='scale(" + num(230.0 / w) + ")'>" + anchorDots(w) + "</g>";
    // From here on coordinates are design units, and this shift brings them into the frame. The
    // anchor dots stay outside it because they belong to the frame, not to the scene.
    s += "<g transform='translate(" + pt(-kTreeX, -kTreeY) + ")'>";
    const std::string bark = "#9c6b43", barkDark = "#7a5230", barkLight = "#b98557";
    // Roots and trunk.
    std::string trunkD = "M" + pt(trunkX(40) - 15, 40);
    // The outline runs down the left side, around the roots and back up the right. Half the width
    // is 15 at the top and grows by 0.028 per unit, to about 22.6 at y = 312. Seventeen steps of
    // 16 lead from 40 to exactly 312, so both sides use the same heights; another step or end
    // value has to keep that.
    for (double y = 40; y <= 312; y += 16) trunkD += " L" + pt(trunkX(y) - 15 - (y - 40) * 0.028, y);
    trunkD += " C" + pt(trunkX(320) - 30, 326) + " " + pt(trunkX(320) - 44, 336) + " " + pt(trunkX(320) - 50, 344);
    trunkD += " L" + pt(trunkX(320) + 52, 344) + " C" + pt(trunkX(320) + 44, 336) + " " + pt(trunkX(320) + 30, 326) +
              " " + pt(trunkX(312) + 24, 312);
    for (double y = 312; y >= 40; y -= 16) trunkD += " L" + pt(trunkX(y) + 15 + (y - 40) * 0.028, y);
    trunkD += " Z";
    // Branches to every stem, drawn before the trunk so the trunk covers their roots.
    for (int i = 0; i < 10; ++i) {
        const Stem& st = kStems[i];
        // The branch leaves the trunk below its end point, 22 units for a left one and 14 for a
        // right one, so it climbs outwards. The control point sits 6 above the higher end and
        // makes it arch.
        const double y0 = st.y + (st.side < 0 ? 22 : 14);
        const double x0 = trunkX(y0);
        const double mx = (x0 + st.x) / 2, my = std::min(y0, st.y) - 6;
        // Longer branches are thicker: the one ending at x = 298.5 reaches about 82 units from the
        // trunk and gets 82 * 0.08 + 3, about 9.5. The dark stroke beneath is 2.2 wider, leaving a
        // rim of 1.1 on each side.
        const double thick = std::max(3.0, std::abs(st.x - x0) * 0.08 + 3);
        s += strokePath("M" + pt(x0, y0) + " Q" + pt(mx, my) + " " + pt(st.x, st.y), barkDark, thick + 2.2,
                        " stroke-opacity='0.7'");
        s += strokePath("M" + pt(x0, y0) + " Q" + pt(mx, my) + " " + pt(st.x, st.y), bark, thick);
        s += ellipse(st.x, st.y, 2.6, 2.6, barkDark);
    }
    s += fillPath(trunkD, bark, outline(1.6));
    for (double y = 70; y < 300; y += 26) {
        const double x = trunkX(y) + dice.between(-7, 7);
        s += strokePath("M" + pt(x, y) + " Q" + pt(x + 3, y + 9) + " " + pt(x - 1, y + 18), barkDark, 1.6,
                        " stroke-opacity='0.55'");
    }
    s += strokePath("M" + pt(trunkX(120) + 10, 60) + " L" + pt(trunkX(300) + 14, 300), barkLight, 3,
                    " stroke-opacity='0.5'");
    // A knot hole.
    s += ellipse(trunkX(238) - 2, 238, 6, 9, "#4e342e", outline(1.2)) +
         ellipse(trunkX(238) - 3, 240, 3.5, 5.5, "#2b1d16");
    // The crown: clusters of foliage, darker below, lighter above.
    const std::vector<std::tuple<double, double, double>> blobs = {
        {300, 10, 46}, {350, -20, 52}, {410, -14, 56}, {444, 10, 34},  {330, 40, 34},  {392, 30, 44},
        {440, 44, 32}, {280, 36, 28},  {372, -50, 44}, {426, -52, 38}, {300, -36, 36}, {450, -30, 26}};
    // Each tone is painted for all clusters before the next tone starts. The lighter layers thus
    // cover most outlines inside the crown and the clusters merge into one mass; finishing them
    // one by one would show separate balls.
    for (auto [x, y, r] : blobs) s += ellipse(x, y + 6, r, r * 0.86, "#2f8a3a", outline(1.6));
    for (auto [x, y, r] : blobs) s += ellipse(x - r * 0.08, y - r * 0.05, r * 0.9, r * 0.78, "#43a047");
    for (auto [x, y, r] : blobs)
        s += ellipse(x - r * 0.25, y - r * 0.3, r * 0.45, r * 0.32, "#66bb6a", " fill-opacity='0.9'");
    for (int i = 0; i < 26; ++i) {
        const double x = dice.between(270, 466), y = dice.between(-58, 50), r = dice.between(3, 6);
        s += ellipse(x, y, r * 1.5, r, "#81c784", " fill-opacity='0.7'", dice.between(-40, 40));
    }
    // A few red apples in the crown, and grass at the foot.
    for (auto [x, y] : {std::pair{318.0, 26.0}, {446.0, 20.0}, {402.0, -2.0}})
        s += ellipse(x, y, 5, 5, "#ef5350", outline(1.1)) + strokePath("M" + pt(x, y - 5) + " l1 -3", "#5d4037", 1.2);
    for (double x = 330; x < 460; x += 9)
        s += tuft(x + dice.between(-3, 3), 346 + dice.between(-3, 3), 2.6, x < 395 ? "#5e9e2f" : "#6fb33c");
    s += "</g>";
    return unitSvg(w, h, 230, s);
}

// ---- the vine: 90 units wide from design x 389, reaching from the ground up the tree ----

constexpr double kVineX = 389, kVineTop = 50, kVineAnchor = 323.45;

struct P2 {
    double x, y;
};
// The main stem as waypoints (design units), from the ground up.
const std::vector<P2>& vineStem() {
    // Built on the first call and then shared, so the returned reference stays valid. Neighbouring
    // points must differ, because vine() divides by the distance between them when it
    // interpolates.
    static const std::vector<P2> v = {{402, 338}, {397, 318}, {404, 292}, {400, 268}, {406, 246},
                                      {398, 222}, {405, 198}, {397, 176}, {404, 154}, {396, 132},
                                      {403, 110}, {395, 90},  {401, 72},  {393, 56}};
    return v;
}
// Side shoots: where on the stem (share of its length) they start, where they curl to, and the
// frame from which they show.
struct Shoot {
    double at;
    P2 to;
    int frame;
};
const std::vector<Shoot>& vineShoots() {
    // A shoot shows only when its frame has come and the stem has grown to its start. The starts
    // 0.34 in frame 4 and 0.95 in frame 12 equal that frame's growth exactly, so lowering those
    // growth values would hold the shoots back.
    static const std::vector<Shoot> v = {{0.2, {420, 262}, 3},  {0.27, {391, 232}, 4}, {0.34, {424, 190}, 4},
                                         {0.38, {391, 166}, 5}, {0.5, {392, 138}, 7},  {0.62, {452, 150}, 10},
                                         {0.7, {392, 84}, 10},  {0.8, {446, 86}, 11},  {0.95, {420, 58}, 12}};
    return v;
}
// Share of the stem's length that has grown in each frame. There must be one entry for each frame
// from 0 to 13, rising to 1.
constexpr double kGrowth[14] = {0.035, 0.08, 0.15, 0.24, 0.34, 0.42, 0.5, 0.58, 0.65, 0.72, 0.8, 0.88, 0.95, 1.0};

std::string vine(Args& a, int w, int h) {
    const double f = a.number("frame", 13);
    // The frame becomes an index into kGrowth, so anything outside the table is refused. The
    // comparison with floor() rejects fractions, and NaN as well, since NaN differs from itself.
    if (f < 0 || f > 13 || f != std::floor(f)) throw Failure{"frame must be a whole number from 0 to 13"};
    const int frame = int(f);
    const double U = 90.0 / w;
    // The anchor height turned from design units into pixels of this image: at w = 180, U is 0.5
    // and the result is 273.45 / 0.5 = 546.9.
    const double anchorPx = (kVineAnchor - kVineTop) / U;
    std::string s =
        "<g transform='scale(" + num(U) + ")'>" + (frame == 0 ? anchorDots(w, anchorPx) : std::string()) + "</g>";
    s += "<g transform='translate(" + pt(-kVineX, -kVineTop) + ")'>";
    // Cumulative lengths of the stem.
    const auto& pts = vineStem();
    // len[i] is the distance along the stem from the ground to waypoint i; the last entry, about
    // 296.4, is the full length.
    std::vector<double> len{0};
    for (std::size_t i = 1; i < pts.size(); ++i)
        len.push_back(len.back() + std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y));
    // Turns a share of the stem's length into a point by finding the segment that contains it and
    // interpolating. A share of 0.1 means 29.6 units: the first segment ends at 20.6, so the point
    // lies about a third of the way along the second, near (399.3, 309.3). If rounding pushes the
    // target past the end, the last waypoint is returned.
    const auto at = [&](double share) {
        const double target = share * len.back();
        for (std::size_t i = 1; i < pts.size(); ++i)
            if (len[i] >= target) {
                const double t = (target - len[i - 1]) / (len[i] - len[i - 1]);
                return P2{pts[i - 1].x + t * (pts[i].x - pts[i - 1].x), pts[i - 1].y + t * (pts[i].y - pts[i - 1].y)};
            }
        return pts.back();
    };
    const double grown = kGrowth[frame];
    std::string d = "M" + pt(pts[0].x, pts[0].y);
    // The number of samples grows with the stem, 2 in frame 0 and 60 in frame 13, so their spacing
    // stays near a sixtieth of the full length and the lower stem hardly changes shape between
    // frames.
    const int steps = std::max(2, int(grown * 60));
    for (int i = 1; i <= steps; ++i) {
        const P2 p = at(grown * i / steps);
        d += " L" + pt(p.x, p.y);
    }
    const std::string stemDark = "#2e7d32", stem = "#7cb342";
    s += strokePath(d, stemDark, 5.2, " stroke-opacity='0.75'") + strokePath(d, stem, 3.4);
    // Little leaves along the grown stem, alternating sides.
    for (int i = 1; i <= 24; ++i) {
        const double share = i / 25.0;
        // Shares only rise, so the first leaf too close to the tip ends the loop. The margin keeps
        // leaves off the bud: at 0.24 grown the limit is 0.22 and five leaves show, while in frame
        // 0 there are none.
        if (share > grown - 0.02) break;
        const P2 p = at(share);
        const double side = i % 2 ? 1 : -1;
        s += ellipse(p.x + side * 4.2, p.y - 1.5, 4.2, 2.2, "#8bc34a", outline(0.7), side * -30);
    }
    // Side shoots, each curling at its end.
    for (const Shoot& sh : vineShoots()) {
        if (frame < sh.frame || sh.at > grown) continue;
        const P2 o = at(sh.at);
        // A shoot starts at 45% of its reach, has 75% one frame later and is complete after two,
        // where the sum of 1.05 is capped.
        const double grownShoot = std::min(1.0, 0.45 + 0.3 * (frame - sh.frame));
        const P2 e{o.x + (sh.to.x - o.x) * grownShoot, o.y + (sh.to.y - o.y) * grownShoot};
        const double dx = e.x - o.x;
        std::string sd = "M" + pt(o.x, o.y) + " Q" + pt(o.x + dx * 0.5, o.y - 10) + " " + pt(e.x, e.y);
        const double curl = dx > 0 ? 1 : -1;
        // Lowercase q is relative to the current point, so the hook keeps its size wherever the
        // shoot has got to. The sign of curl turns it away from the stem.
        sd += " q" + pt(curl * 4, -4) + " " + pt(curl * 1, -7) + " q" + pt(-curl * 3, -2) + " " + pt(-curl * 3, 2);
        s += strokePath(sd, stemDark, 3.2, " stroke-opacity='0.7'") + strokePath(sd, stem, 2);
        s += ellipse((o.x + e.x) / 2, (o.y + e.y) / 2 - 5, 3.6, 1.9, "#9ccc65", outline(0.6), curl * -25);
    }
    // The tip: a bud while growing, blossoms when fully grown.
    const P2 tip = at(grown);
    if (frame < 13) {
        s += ellipse(tip.x, tip.y - 1, 3, 3.8, "#aed581", outline(0.8));
    } else {
        // Four of these points repeat the ends of shoots and two are stem waypoints. They aren't
        // derived from those tables, so moving a shoot or the stem means changing them here and in
        // the matching list for the yellow hearts below.
        for (auto [x, y] :
             {std::pair{401.0, 72.0}, {446.0, 86.0}, {452.0, 150.0}, {420.0, 58.0}, {393.0, 56.0}, {424.0, 190.0}})
            for (int p = 0; p < 5; ++p) {
                const double an = p * 2 * kPi / 5;
                s += ellipse(x + 3 * std::cos(an), y + 3 * std::sin(an), 2.4, 2.4, p % 2 ? "#ffffff" : "#fce4ec",
                             outline(0.5));
            }
        for (auto [x, y] :
             {std::pair{401.0, 72.0}, {446.0, 86.0}, {452.0, 150.0}, {420.0, 58.0}, {393.0, 56.0}, {424.0, 190.0}})
            s += ellipse(x, y, 1.8, 1.8, "#ffd54f");
    }
    s += "</g>";
    return unitSvg(w, h, 90, s);
}

// ---- the palms in the top left corner: 176 units wide from the corner ----

std::string frond(P2 base, P2 tip, double spread, const std::string& colour, const std::string& dark) {
    std::string s;
    const double dx = tip.x - base.x, dy = tip.y - base.y, L = std::hypot(dx, dy);
    // Unit normal to the line from base to tip. The two points must differ, or L is zero and the
    // division fails to give a direction.
    const double nx = -dy / L, ny = dx / L;
    // The control point is pushed sideways by 18% of the length, upwards for a frond pointing
    // right. From (0, 0) to (100, 0) it is (50, -18), and the curve itself passes through (50,
    // -9).
    const P2 ctrl{base.x + dx * 0.5 - nx * L * 0.18, base.y + dy * 0.5 - ny * L * 0.18};
    // A point on the quadratic curve that is also written out as the midrib path below; both must
    // use the same control point or the leaflets come off the rib.
    const auto q = [&](double t) {
        const double u = 1 - t;
        return P2{u * u * base.x + 2 * u * t * ctrl.x + t * t * tip.x,
                  u * u * base.y + 2 * u * t * ctrl.y + t * t * tip.y};
    };
    // Leaflets on both sides of the midrib, longer in the middle, drooping.
    for (int i = 2; i < 20; ++i) {
        const double t = i / 20.0;
        // The direction of the rib is taken from a point slightly further on. The last t is 0.95,
        // so this look ahead ends exactly at the tip.
        const P2 p = q(t), p2 = q(t + 0.05);
        const double tx = (p2.x - p.x), ty = (p2.y - p.y), tl = std::hypot(tx, ty);
        const double ux = tx / tl, uy = ty / tl;
        // With a spread of 15 the length is about 10.7 at t = 0.1, 14.1 at t = 0.4 and 1.4 at t =
        // 0.95, so the frond narrows sharply at its tip.
        const double len = spread * std::sin(kPi * (0.15 + 0.85 * t)) * (1.1 - 0.4 * t);
        for (int side : {-1, 1}) {
            // A leaflet points outwards and forwards, then sinks by 0.35 of its length. On a rib
            // running right, the lower one ends 1.35 len below the rib and the upper one only 0.65
            // len above it.
            const double ex = p.x + (-uy * side + ux * 0.9) * len, ey = p.y + (ux * side + uy * 0.9) * len + len * 0.35;
            s += "<path d='M" + pt(p.x, p.y) + " Q" +
                 pt((p.x + ex) / 2 - uy * side * len * 0.34, (p.y + ey) / 2 + ux * side * len * 0.34 - len * 0.1) +
                 " " + pt(ex, ey) + " Q" + pt((p.x + ex) / 2 + ux * len * 0.25, (p.y + ey) / 2 + uy * len * 0.25) +
                 " " + pt(p.x + ux * 3, p.y + uy * 3) + " Z' fill='" + colour + "'" + outline(0.9) + "/>";
        }
    }
    std::string mid = "M" + pt(base.x, base.y) + " Q" + pt(ctrl.x, ctrl.y) + " " + pt(tip.x, tip.y);
    // Drawn last so the rib covers the roots of the leaflets.
    s += strokePath(mid, dark, 2.4);
    return s;
}

// One name serves two layers: by default five large fronds, and with a nonzero "front" two short
// dark ones with three nuts. The fronds start at negative coordinates, outside the corner, and
// later ones overlap earlier ones.
std::string palms(Args& a, int w, int h) {
    const bool front = a.number("front", 0) != 0;
    const double U = 176.0 / w;
    std::string s = "<g transform='scale(" + num(U) + ")'>" + anchorDots(w) + "</g>";
    if (!front) {
        s += frond({-4, -8}, {162, 6}, 11, "#81c784", "#388e3c");
        s += frond({-4, -6}, {170, 52}, 15, "#66bb6a", "#2e7d32");
        s += frond({-4, -4}, {134, 100}, 16, "#4caf50", "#2e7d32");
        s += frond({-6, -2}, {86, 122}, 15, "#43a047", "#1b5e20");
        s += frond({-6, -2}, {30, 128}, 13, "#388e3c", "#1b5e20");
    } else {
        s += frond({-6, -6}, {70, 56}, 10, "#388e3c", "#1b5e20");
        s += frond({-6, -6}, {30, 80}, 9, "#2e7d32", "#1b5e20");
        for (auto [x, y] : {std::pair{10.0, 12.0}, {22.0, 6.0}, {14.0, 24.0}})
            s += ellipse(x, y, 7.5, 7, "#8d6e63", outline(1.2)) + ellipse(x - 2, y - 2.5, 2.4, 1.8, "#bcaaa4");
    }
    return unitSvg(w, h, 176, s);
}

// ---- the bush in the bottom left corner: 94 units wide; the grass mound behind it ----

std::string bush(Args& a, int w, int h) {
    const bool mound = a.number("mound", 0) != 0;
    // H is the image height in units, and both drawings are measured up from it. They therefore
    // stand on the bottom edge at any height; the bush needs about 62 units above that edge.
    const double U = 94.0 / w, H = h * U;
    std::string s = "<g transform='scale(" + num(U) + ")'>" + anchorDots(w) + "</g>";
    // Fixed seeds, one for each picture, so the mound's draws don't affect the berries.
    Dice dice(mound ? 11 : 7);
    if (mound) {
        s += fillPath("M-2 " + num(H) + " C4 " + num(H - 30) + " 30 " + num(H - 36) + " 56 " + num(H - 30) + " C74 " +
                          num(H - 26) + " 90 " + num(H - 16) + " 96 " + num(H) + " Z",
                      "#5fa832", outline(1.2));
        for (int i = 0; i < 14; ++i)
            s += tuft(dice.between(4, 88), H - dice.between(2, 18), dice.between(2.2, 3.4),
                      i % 2 ? "#4e8f2e" : "#8cc84b");
        return unitSvg(w, h, 94, s);
    }
    const std::vector<std::tuple<double, double, double>> blobs = {
        {16, H - 26, 22}, {40, H - 40, 26}, {64, H - 28, 20}, {30, H - 14, 20}, {56, H - 12, 18}};
    for (auto [x, y, r] : blobs) s += ellipse(x, y + 3, r, r * 0.9, "#3f8f2f", outline(1.4));
    for (auto [x, y, r] : blobs) s += ellipse(x - r * 0.06, y - r * 0.05, r * 0.9, r * 0.8, "#5cae3c");
    for (auto [x, y, r] : blobs)
        s += ellipse(x - r * 0.3, y - r * 0.35, r * 0.4, r * 0.28, "#8bd34a", " fill-opacity='0.85'");
    for (int i = 0; i < 9; ++i) {
        const double x = dice.between(10, 70), y = H - dice.between(10, 52);
        s += ellipse(x, y, 3.2, 3.2, "#ef5350", outline(0.9)) + ellipse(x - 1, y - 1.1, 0.9, 0.9, "#ffcdd2");
    }
    return unitSvg(w, h, 94, s);
}

// ---- the mushroom: 36 units wide, 26 frames (0 rest; 2..24 a bounce with a puff of spores) ----

std::string mushroom(Args& a, int w, int h) {
    const double f = a.number("frame", 0);
    if (f < 0 || f > 25) throw Failure{"frame must lie from 0 to 25"};
    const double U = 36.0 / w, H = h * U;
    std::string s = "<g transform='scale(" + num(U) + ")'>" + (f == 0 ? anchorDots(w) : std::string()) + "</g>";
    // Squash and stretch over frames 2..24, settling at the end.
    double squash = 0, lift = 0;
    // Frames 2 and 3 both use 2, 4 and 5 both use 4, and so on.
    const double step = std::floor(f / 2) * 2; // each pose held for two frames
    if (f >= 2 && f <= 24) {
        // t runs from 0 at frame 2 to 1 at frame 24. The sine makes one and a half waves, up, down
        // and up, while (1 - t) damps them, so both ends match the rest pose.
        const double t = (step - 2) / 22.0;
        // Positive values stretch and negative ones squash. In frame 6 t is 0.18, squash about
        // 0.13 and lift about 2.8, so the stem measures 19.2 instead of 17; in frame 12 squash is
        // about -0.08 and lift is 0.
        squash = std::sin(t * kPi * 3) * (1 - t) * 0.16;
        lift = std::max(0.0, std::sin(t * kPi * 3)) * (1 - t) * 3.5;
    }
    const double base = H - 3, cx = 18;
    const double stemH = 17 * (1 + squash), capY = base - stemH - lift;
    s += ellipse(cx, base, 13, 2.6, "#3f7f26", " fill-opacity='0.5'");
    // The stem is drawn from the ground up to just under the cap's rim, so it follows the cap when
    // lift raises it. The face is also placed from capY and moves along.
    s += fillPath("M" + pt(cx - 6.5, base) + " C" + pt(cx - 7.5, base - stemH * 0.6) + " " + pt(cx - 5, capY + 2) +
                      " " + pt(cx - 4, capY + 1) + " L" + pt(cx + 4, capY + 1) + " C" + pt(cx + 5, capY + 2) + " " +
                      pt(cx + 7.5, base - stemH * 0.6) + " " + pt(cx + 6.5, base) + " Z",
                  "#fff3e0", outline(1));
    // A tiny face on the stem.
    s += ellipse(cx - 2.2, capY + 8, 0.9, 1.2, "#3e2723") + ellipse(cx + 2.2, capY + 8, 0.9, 1.2, "#3e2723");
    s += strokePath("M" + pt(cx - 1.6, capY + 10.6) + " Q" + pt(cx, capY + 12) + " " + pt(cx + 1.6, capY + 10.6),
                    "#3e2723", 0.7);
    // The cap's width changes against its height: stretched, it gets narrower and taller. The
    // spots below scale their offsets by cw / 16 and ch / 11, so they keep their places on it.
    const double cw = 16 * (1 - squash * 0.6), ch = 11 * (1 + squash * 0.4);
    s += fillPath("M" + pt(cx - cw, capY + 2) + " C" + pt(cx - cw, capY - ch) + " " + pt(cx + cw, capY - ch) + " " +
                      pt(cx + cw, capY + 2) + " Q" + pt(cx, capY + 5) + " " + pt(cx - cw, capY + 2) + " Z",
                  "#ef5350", outline(1.1));
    for (auto [dx, dy, r] :
         {std::tuple{-8.0, -3.0, 2.4}, {0.0, -7.0, 2.8}, {7.5, -2.5, 2.2}, {-3.5, -1.0, 1.4}, {4.0, -6.0, 1.2}})
        s += ellipse(cx + dx * cw / 16, capY + dy * ch / 11, r, r * 0.85, "#ffffff");
    // Spores drift up after the second bounce.
    if (f >= 9 && f <= 24) {
        // Step is 8 in frame 9, so t starts at 0; in frame 24 it is 1, when the spores have risen
        // 22 units and faded to an opacity of 0.2.
        const double t = (step - 8) / 16.0;
        for (int i = 0; i < 6; ++i) {
            const double x = cx + (i - 2.5) * 4.5 + std::sin(t * 6 + i) * 2, y = capY - 6 - t * 22 - (i % 3) * 3;
            s += ellipse(x, y, 1.1, 1.1, "#fff59d", " fill-opacity='" + num(1 - t * 0.8) + "'");
        }
    }
    return unitSvg(w, h, 36, s);
}

// ---- the beetle: 130 units wide; frame 0 at home behind the mushroom; three walks ----

struct BeetlePose {
    double x; // design units from the frame's left edge, a multiple of 1.25
    int facing; // +1 right, -1 left
    int legs; // 0..3 walking phase; 4 standing
    int extra; // 1 antennae up (looking), 2 hop
};

// Maps a frame to a pose. Frames outside the three ranges, such as 0 to 4, 111, 112 and 319, fall
// through to standing at home facing right.
BeetlePose beetleAt(int f) {
    const double home = 55;
    // Each walk: out, look, back (frame counts from the table of its range).
    struct Walk {
        int first, last;
        double to;
        int look; // frames standing at the far point
    };
    // Both ends of a range are inclusive. The far points are returned without rounding, so they
    // must themselves be multiples of 1.25, as 112.5, 8.75 and 87.5 are.
    static const Walk walks[3] = {{5, 110, 112.5, 18}, {113, 205, 8.75, 16}, {206, 318, 87.5, 34}};
    for (const Walk& wk : walks) {
        if (f < wk.first || f > wk.last) continue;
        const int n = wk.last - wk.first;
        // Integer division may drop a frame, which the way back takes up. In the first walk n is
        // 105, so the beetle goes out for 43 frames, looks for 18 and has 44 steps to return,
        // reaching home on the last frame.
        const int move = (n - wk.look) / 2;
        const int i = f - wk.first;
        const double dir = wk.to > home ? 1 : -1;
        if (i < move) {
            const double x = home + (wk.to - home) * i / move;
            // Snapping to 1.25 units makes the pixel shift in beetle() whole when the width is a
            // multiple of 104. In frame 15, i is 10 and x = 55 + 57.5 * 10 / 43 = 68.4, which
            // becomes 68.75.
            return {std::round(x / 1.25) * 1.25, int(dir), i % 4, 0};
        }
        if (i < move + wk.look) {
            const int j = i - move;
            const bool dance = wk.look > 20;
            // The beetle faces outwards for the first half of the pause and towards home for the
            // second. Only the third walk pauses long enough to dance, with three frames hopping
            // and three with raised antennae.
            return {wk.to, int(j < wk.look / 2 ? dir : -dir), 4, dance ? (j % 6 < 3 ? 2 : 1) : 1};
        }
        const int k = i - move - wk.look;
        const int back = n - move - wk.look;
        // max() avoids dividing by zero if a pause ever leaves no frames for the return.
        const double x = wk.to + (home - wk.to) * std::min(1.0, double(k) / std::max(1, back));
        return {std::round(x / 1.25) * 1.25, int(-dir), k % 4, 0};
    }
    return {home, 1, 4, 0};
}

Drawing beetle(Args& a, int w, int h) {
    const double f = a.number("frame", 0);
    if (f < 0 || f > 319 || f != std::floor(f)) throw Failure{"frame must be a whole number from 0 to 319"};
    const BeetlePose p = beetleAt(int(f));
    const double U = 130.0 / w, H = h * U;
    std::string s = "<g transform='scale(" + num(U) + ")'>" + (f == 0 ? anchorDots(w) : std::string()) + "</g>";
    const double ground = H - 4;
    const double hop = p.extra == 2 ? 2.5 : 0;
    std::string b;
    // Drawn facing right around x = 0; mirrored for the left.
    b += ellipse(0, ground + 0.6, 9.5, 1.8, "#2b3a2e", " fill-opacity='0.28'");
    const double body = ground - 6 - hop;
    for (int leg = 0; leg < 3; ++leg) {
        const double lx = -4.5 + leg * 4.5;
        // Neighbouring legs swing in opposite directions and swap with each phase. Only odd or
        // even matters, so phases 0 and 2 draw the same legs, as do 1 and 3.
        const double swing = p.legs == 4 ? 0 : ((p.legs + leg) % 2 ? 1.4 : -1.4);
        b += strokePath("M" + pt(lx, body + 2) + " L" + pt(lx + swing, ground), "#263238", 1.1);
    }
    b += ellipse(7.5, body - 0.5, 3.4, 3.0, "#37474f", outline(0.8));
    b += ellipse(9, body - 1.2, 1.0, 1.0, "#ffffff") + ellipse(9.3, body - 1.1, 0.5, 0.5, "#263238");
    const double up = p.extra ? -1.5 : 0;
    b += strokePath("M" + pt(8.5, body - 3) + " Q" + pt(10.5, body - 6 + up) + " " + pt(12.5, body - 6.5 + up),
                    "#263238", 0.7);
    b +=
        strokePath("M" + pt(7, body - 3.2) + " Q" + pt(8, body - 7 + up) + " " + pt(10, body - 8 + up), "#263238", 0.7);
    b += fillPath("M" + pt(-8, body + 2.5) + " C" + pt(-8.5, body - 7) + " " + pt(6, body - 8) + " " +
                      pt(6.5, body + 2.5) + " Z",
                  "#7e57c2", outline(0.9));
    b += strokePath("M" + pt(-1, body - 5.6) + " L" + pt(-0.6, body + 2.2), "#4527a0", 0.7);
    b += ellipse(-3.5, body - 3.5, 2.2, 1.2, "#b39ddb", " fill-opacity='0.8'", -20);
    // Drawn at the home spot and shifted to where it walks: the same step packs once.
    constexpr double home = 55;
    // Transforms apply from right to left: the ground line moves to zero, the beetle is scaled and
    // mirrored there, then it is set at home. Scaling about the ground keeps the feet on it.
    s += "<g transform='translate(" + pt(home, ground) + ") scale(" + num(1.4 * p.facing) + " 1.4) translate(0 " +
         num(-ground) + ")'>" + b + "</g>";
    // The walk is returned as a horizontal offset in pixels instead of being drawn: at w = 208, x
    // = 112.5 gives 57.5 * 208 / 130 = 92.
    return Drawing(unitSvg(w, h, 130, s), int(std::lround((p.x - home) * w / 130.0)), 0);
}

} // namespace

// The keys are the names under which the drawings are found. emplace() leaves an existing entry
// alone, so a name already in the map keeps its earlier drawing.
void addFeedingScene(std::map<std::string, Draw>& out) {
    out.emplace("meadow", meadow);
    out.emplace("feedtree", tree);
    out.emplace("feedvine", vine);
    out.emplace("palms", palms);
    out.emplace("bush", bush);
    out.emplace("mushroom", mushroom);
    out.emplace("beetle", beetle);
}

} // namespace atlas
