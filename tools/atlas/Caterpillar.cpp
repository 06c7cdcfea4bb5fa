#include "Caterpillar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace atlas::caterpillar {

using quorbit::segmentKind;

namespace {

constexpr double kPi = std::numbers::pi;

constexpr double kLine = 0.7; // outline width in caterpillar units (about 3 px at 3x)

// The accent spots of the five body designs.
struct Spots {
    const char* colour;
    int count;
};
// Indexed by design - 1. Designs 1 and 5 share a colour and differ by the count; the second spot
// of design 5 gets its berry colour in drawBody.
constexpr std::array<Spots, 5> kDesigns = {
    {{colour::sun, 1}, {colour::berry, 1}, {colour::purple, 1}, {colour::water, 1}, {colour::sun, 2}}};

// open, half and wide are drawn as an eyeball with a pupil; the others are a single stroke.
enum class Eyes { open, half, closed, happy, wide, squeeze };
enum class Mouth { smile, smallOpen, wideOpen, round, smileOpen, teeth, chomp, grin };

// Everything one frame varies. Lengths in caterpillar units; angles in degrees (clockwise).
struct Pose {
    // Negative values lower the part, as in digging and sleeping. The head and the tail cap the
    // upward side when they are drawn.
    double lift = 0; // the body rises above its rest height; the feet stay down
    double sx = 1, sy = 1; // stretch about the feet
    double tilt = 0; // lean about the feet (positive: nose down when facing right)
    double sink = 0; // how far the part has gone into the ground
    bool rim = false; // a ring of loose earth where it goes in
    // While this is above 0, drawPart draws the hump alone and the other fields have no effect. 1
    // to 4 are the moving hump; 5 to 7 are the larger one before the head comes up.
    int mound = 0; // above 0: it is underground, a moving hump of earth (variant)
    bool water = false; // swimming: the water line lies over it
    double waterPhase = 0; // 0..1
    // The default is negative because 0 is itself a step of the walk.
    double legPhase = -1; // 0..1 while walking; below 0 the feet rest
    double glow = 0; // light-up, 0..1
    double red = 0; // red flash, 0..1
    Eyes eyes = Eyes::open;
    Mouth mouth = Mouth::smile;
    double lookX = 0, lookY = 0;
    double droop = 0; // antennae hanging, 0..1
    double blower = 0; // party horn unrolled, 0..1
    int confetti = 0; // party dots on the back (variant, 0: none)
    double cheeks = 0; // puffed cheeks while chewing
    double tailLift = 0; // the tail tip raised (degrees)
};

struct Geometry {
    double x0, y0, w, h; // the frame's viewBox in caterpillar units (origin: the pivot)
};

// The design height sets the scale and the width follows from the pixel aspect, so a unit is
// equally long both ways. The pivot is a fraction of the frame: starting the viewBox at minus that
// share puts the origin on the pivot. The height must not be 0.
Geometry geometryOf(segmentKind kind, int width, int height) {
    const auto info = quorbit::segmentKindOf(kind);
    const double h = info.designHeight / quorbit::kSegmentAssetScale;
    const double w = h * width / height;
    return {-info.pivotX * w, -info.pivotY * h, w, h};
}

// ---- colours ------------------------------------------------------------------------------

int hexDigit(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// Both colours must be written as # and six hex digits, since the digits are read by position.
// Halfway between #000000 and #ffffff each channel is 127.5, which rounds to 128 and gives
// #808080. The clamp of t keeps the channels within 0 to 255, and so the digit lookups inside
// their table.
std::string mix(const std::string& a, const std::string& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    std::string out = "#";
    static const char* hex = "0123456789abcdef";
    for (int i = 0; i < 3; ++i) {
        const int ca = hexDigit(a[1 + 2 * i]) * 16 + hexDigit(a[2 + 2 * i]);
        const int cb = hexDigit(b[1 + 2 * i]) * 16 + hexDigit(b[2 + 2 * i]);
        const int c = int(std::lround(ca + (cb - ca) * t));
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

// Mixes two colours along the colour wheel (hue, saturation and value in turn), so green turns
// red through bright orange rather than through brown.
std::string mixHue(const std::string& a, const std::string& b, double t) {
    auto hsv = [](const std::string& c) {
        const double r = (hexDigit(c[1]) * 16 + hexDigit(c[2])) / 255.0,
                     g = (hexDigit(c[3]) * 16 + hexDigit(c[4])) / 255.0,
                     bl = (hexDigit(c[5]) * 16 + hexDigit(c[6])) / 255.0;
        const double mx = std::max({r, g, bl}), mn = std::min({r, g, bl}), d = mx - mn;
        double h = 0;
        // Adding 6 before the remainder keeps the red sector from going negative: -0.5 becomes
        // 5.5, which is 330 degrees. A grey has d = 0 and keeps hue 0, which avoids the division.
        if (d > 0) h = mx == r ? std::fmod((g - bl) / d + 6, 6) : mx == g ? (bl - r) / d + 2 : (r - g) / d + 4;
        return std::array<double, 3>{h * 60, mx > 0 ? d / mx : 0, mx};
    };
    t = std::clamp(t, 0.0, 1.0);
    const auto x = hsv(a), y = hsv(b);
    double dh = y[0] - x[0];
    // Takes the shorter way round the wheel. From 350 to 10 degrees the difference is -340, which
    // becomes 20, so halfway lies at 0 degrees and not at 180.
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
    const double h = std::fmod(x[0] + dh * t + 360, 360) / 60, sat = x[1] + (y[1] - x[1]) * t,
                 v = x[2] + (y[2] - x[2]) * t;
    // c is the strongest channel and xx the middle one before m lifts all three by the same
    // amount. Hue 90 gives h = 1.5, sector 1 and xx = c / 2, so the row is half red and full
    // green.
    const double c = v * sat, xx = c * (1 - std::abs(std::fmod(h, 2) - 1)), m = v - c;
    double rgb[3] = {0, 0, 0};
    const int sector = int(h) % 6;
    const double table[6][3] = {{c, xx, 0}, {xx, c, 0}, {0, c, xx}, {0, xx, c}, {xx, 0, c}, {c, 0, xx}};
    for (int i = 0; i < 3; ++i) rgb[i] = table[sector][i] + m;
    static const char* hex = "0123456789abcdef";
    std::string out = "#";
    for (double ch : rgb) {
        const int v8 = std::clamp(int(std::lround(ch * 255)), 0, 255);
        out += hex[v8 >> 4];
        out += hex[v8 & 15];
    }
    return out;
}

// A part's fill after the light-up and red-flash tints.
std::string tinted(const std::string& base, const Pose& p) {
    // The glow is mixed in first and the red turn works on its result, though poseFor sets no
    // frame with both. The factor 0.85 leaves some of the part's own colour at full strength.
    std::string c = mix(base, colour::glow, p.glow * 0.85);
    return p.red > 0 ? mixHue(c, "#ff5a5a", p.red * 0.85) : c;
}

// While a part glows, its outline moves from dark to amber and its opacity rises from 0.6 towards
// 0.9. The text starts with a space because callers put it straight behind other attributes.
std::string lineOf(const Pose& p, double width = kLine) {
    if (p.glow > 0) {
        const std::string c = mix(colour::dark, "#f9a825", p.glow);
        return " stroke='" + c + "' stroke-opacity='" + num(0.6 + 0.3 * p.glow) + "' stroke-width='" + num(width) +
               "' stroke-linejoin='round' stroke-linecap='round'";
    }
    return outline(width);
}

// ---- shapes -------------------------------------------------------------------------------

std::string pathOf(const std::string& d, const std::string& fill, const std::string& extra = "") {
    // extra is raw attribute text placed directly behind the fill, so it must bring its own
    // leading space.
    return "<path d='" + d + "' fill='" + fill + "'" + extra + "/>";
}

std::string stroke(const std::string& d, const std::string& colour, double width, double opacity = 1) {
    return "<path d='" + d + "' fill='none' stroke='" + colour + "' stroke-width='" + num(width) + "'" +
           (opacity < 1 ? " stroke-opacity='" + num(opacity) + "'" : std::string()) +
           " stroke-linecap='round' stroke-linejoin='round'/>";
}

// A foot seen from above at the side of a part, pushed forward by `ahead` along the way.
std::string foot(double x, double y, double ahead) {
    return ellipse(x + ahead, y, 1.7, 1.1, colour::leg, outline(0.45));
}

// A four-pointed twinkle.
std::string twinkle(double x, double y, double r, const std::string& colour) {
    // The four curves use the centre as their control point, which pulls the sides inward and
    // leaves sharp points.
    const std::string d = "M" + P(x, y - r) + " Q" + P(x, y) + " " + P(x + r, y) + " Q" + P(x, y) + " " + P(x, y + r) +
                          " Q" + P(x, y) + " " + P(x - r, y) + " Q" + P(x, y) + " " + P(x, y - r) + " Z";
    return pathOf(d, colour);
}

// A soft halo behind a part while it lights up.
std::string halo(const std::string& id, double cx, double cy, double rx, double ry, double amount, std::string& defs) {
    // Without glow nothing is added to defs either. The id has to be unique within one document;
    // the head and the body pass different ones.
    if (amount <= 0) return "";
    const double r = std::max(rx, ry);
    defs += radial(id, cx, cy, r, colour::glow, {{0, 0.85 * amount}, {0.65, 0.55 * amount}, {1, 0}});
    return ellipse(cx, cy, rx, ry, "url(#" + id + ")");
}

// Loose earth seen from the front: a dome standing on the line `ground`, with a few crumbs.
std::string earthHump(double cx, double ground, double rx, double ry, int variant) {
    const double base = ground + 0.6;
    const std::string d = "M" + P(cx - rx, base) + " Q" + P(cx - rx * 0.9, ground - ry * 0.9) + " " +
                          P(cx - rx * 0.35, ground - ry) + " Q" + P(cx, ground - ry * 1.25) + " " +
                          P(cx + rx * 0.35, ground - ry) + " Q" + P(cx + rx * 0.9, ground - ry * 0.9) + " " +
                          P(cx + rx, base) + " Z";
    std::string s = pathOf(d, colour::earth, outline(0.55));
    s += ellipse(cx - rx * 0.3, ground - ry * 0.6, rx * 0.32, ry * 0.25, colour::earthLight);
    Dice dice(variant * 3 + 1);
    for (int i = 0; i < 4; ++i) {
        const double x = cx + dice.between(-0.75, 0.75) * rx;
        const double top = ry * (1 - std::pow((x - cx) / rx, 2));
        s += ellipse(x, ground - top * dice.between(0.25, 0.85), 0.8, 0.65, colour::earthDark);
    }
    return s;
}

// A mound of earth seen from above (a part underground): a round heap with a light crown and
// crumbs, the same at every heading.
std::string earthMound(double cx, double cy, double r, int variant) {
    std::string s = ellipse(cx, cy, r, r * 0.94, colour::earth, outline(0.55));
    s += ellipse(cx - r * 0.22, cy - r * 0.2, r * 0.5, r * 0.42, colour::earthLight);
    Dice dice(variant * 3 + 1);
    for (int i = 0; i < 5; ++i) {
        const double a = dice.between(0, 2 * kPi), d = dice.between(0.3, 0.8) * r;
        s += ellipse(cx + d * std::cos(a), cy + d * std::sin(a), 0.85, 0.7, colour::earthDark);
    }
    return s;
}

// The hole a part seen from above goes into, and the ring of loose earth around its edge.
std::string holeUnder(double cx, double cy, double r) {
    return ellipse(cx, cy, r, r, "#4e342e", outline(0.5)) + ellipse(cx, cy, r * 0.72, r * 0.72, "#3e2723");
}
std::string holeRim(double cx, double cy, double r, int variant) {
    std::string s = "<circle cx='" + num(cx) + "' cy='" + num(cy) + "' r='" + num(r) + "' fill='none' stroke='" +
                    colour::earth + "' stroke-width='2.4'/>";
    Dice dice(variant * 5 + 2);
    for (int i = 0; i < 7; ++i) {
        const double a = 2 * kPi * (i + dice.between(0, 0.6)) / 7;
        s += ellipse(cx + r * std::cos(a), cy + r * std::sin(a), 1.3, 1.0,
                     i % 2 ? colour::earthDark : colour::earthLight, outline(0.3));
    }
    return s;
}

// Water seen from the front over the lower part of the head: a wavy band up from `bottom`.
std::string waterBand(double cx, double halfWidth, double bottom, double phase) {
    const double top = bottom - 3.4, l = cx - halfWidth - 1.5, r = cx + halfWidth + 1.5;
    std::string d = "M" + P(l, bottom) + " Q" + P(l - 1.5, top + 1.2) + " " + P(l + 1, top);
    const int waves = 4;
    for (int i = 0; i < waves; ++i) {
        const double x0 = l + 1 + (r - l - 2) * i / waves, x2 = l + 1 + (r - l - 2) * (i + 1) / waves;
        const double bump = 0.9 + 0.7 * std::sin(2 * kPi * (phase + i * 0.3));
        d += " Q" + P((x0 + x2) / 2, top - bump) + " " + P(x2, top);
    }
    d += " Q" + P(r + 1.5, top + 1.2) + " " + P(r, bottom) + " Z";
    std::string s = pathOf(d, colour::water, " fill-opacity='0.72'" + outline(0.4));
    s += stroke("M" + P(l + 2.5, top + 0.6) + " Q" + P(cx, top - 0.6) + " " + P(r - 2.5, top + 0.6), "#ffffff", 0.55,
                0.85);
    return s;
}

// Water seen from above over a swimming part: a pool round it, and ripples that run outwards.
std::string waterPool(double cx, double cy, double r, double phase) {
    std::string s = ellipse(cx, cy, r + 1.2, r + 1.2, colour::water, " fill-opacity='0.55'" + outline(0.4));
    for (int i = 0; i < 2; ++i) {
        const double k = std::fmod(phase + i * 0.5, 1.0);
        s += "<circle cx='" + num(cx) + "' cy='" + num(cy) + "' r='" + num(r * (0.55 + 0.5 * k)) +
             "' fill='none' stroke='#ffffff' stroke-width='0.6' stroke-opacity='" + num(0.8 * (1 - k)) + "'/>";
    }
    return s;
}

// The group that stretches a part about its feet, leans it about its middle (so it stays inside
// its frame) and lets it sink.
std::string posed(Point middle, double ground, const Pose& p, const std::string& inner) {
    return "<g transform='translate(0 " + num(p.sink) + ") rotate(" + num(p.tilt) + " " + P(middle.x, middle.y) +
           ") translate(" + P(middle.x, ground) + ") scale(" + P(p.sx, p.sy) + ") translate(" + P(-middle.x, -ground) +
           ")'>" + inner + "</g>";
}

// ---- eyes and mouths ----------------------------------------------------------------------

std::string eye(double x, double y, double rx, double ry, const Pose& p) {
    // The stroke-only eyes return from the switch; open, half and wide leave it and share the
    // eyeball below.
    switch (p.eyes) {
    case Eyes::closed:
        return stroke("M" + P(x - rx, y) + " Q" + P(x, y + ry * 0.8) + " " + P(x + rx, y), colour::dark, 0.8);
    case Eyes::happy:
        return stroke("M" + P(x - rx, y + ry * 0.2) + " Q" + P(x, y - ry * 0.9) + " " + P(x + rx, y + ry * 0.2),
                      colour::dark, 0.8);
    case Eyes::squeeze:
        return stroke("M" + P(x - rx, y - ry * 0.5) + " L" + P(x + rx * 0.6, y) + " L" + P(x - rx, y + ry * 0.5),
                      colour::dark, 0.75);
    default:
        break;
    }
    // A wide eye looks startled by two changes at once: the white grows by 1.12 while the pupil
    // shrinks from 2.1 to 1.4.
    const double s = p.eyes == Eyes::wide ? 1.12 : 1.0;
    const double open = p.eyes == Eyes::half ? 0.5 : 1.0;
    std::string out = ellipse(x, y, rx * s, ry * s, "#ffffff", outline(0.55));
    const double pr = p.eyes == Eyes::wide ? 1.4 : 2.1;
    // The pupil rests right of and below the centre because the face points right. The look
    // offsets add to that without a limit, so a pose must keep them small.
    const double px = x + 0.9 + p.lookX, py = y + 0.7 + p.lookY;
    out += ellipse(px, py, pr, pr * 1.1, colour::dark);
    out += ellipse(px - pr * 0.35, py - pr * 0.45, pr * 0.38, pr * 0.38, "#ffffff");
    // The lid has the untinted head colour, which fits because poseFor uses half-closed eyes only
    // in walking and sleeping, where no tint applies.
    if (open < 1) // an eyelid over the top half
        out += pathOf("M" + P(x - rx - 0.2, y + 0.1) + " A" + P(rx + 0.2, ry + 0.2) + " 0 0 1 " +
                          P(x + rx + 0.2, y + 0.1) + " Z",
                      colour::head, outline(0.55));
    return out;
}

std::string mouth(double x, double y, const Pose& p) {
    const double w = 3.6; // half width
    const std::string line = outline(0.6);
    switch (p.mouth) {
    case Mouth::smile:
        // A quadratic curve goes halfway to its control point: with ends at y - 0.6 and the
        // control at y + 3.2, the lowest point is y + 1.3. The other curved mouths work the same
        // way.
        return stroke("M" + P(x - w, y - 0.6) + " Q" + P(x, y + 3.2) + " " + P(x + w, y - 0.6), colour::dark, 0.8);
    case Mouth::grin:
        return stroke("M" + P(x - w - 1, y - 1.2) + " Q" + P(x, y + 4.2) + " " + P(x + w + 1, y - 1.2), colour::dark,
                      0.9);
    case Mouth::chomp:
        return stroke("M" + P(x - w, y) + " Q" + P(x - w / 2, y + 1.2) + " " + P(x, y) + " Q" + P(x + w / 2, y + 1.2) +
                          " " + P(x + w, y),
                      colour::dark, 0.8);
    case Mouth::round:
        return ellipse(x + 0.3, y + 0.9, 1.7, 2.0, colour::mouth, line) +
               ellipse(x + 0.3, y + 1.9, 1.0, 0.7, colour::berry);
    case Mouth::smallOpen:
        return pathOf("M" + P(x - w * 0.7, y) + " Q" + P(x, y + 3.2) + " " + P(x + w * 0.7, y) + " Z", colour::mouth,
                      line) +
               ellipse(x, y + 1.5, 1.2, 0.6, colour::berry);
    case Mouth::smileOpen:
        return pathOf("M" + P(x - w, y - 0.5) + " Q" + P(x, y + 4.6) + " " + P(x + w, y - 0.5) + " Z", colour::mouth,
                      line) +
               ellipse(x + 0.3, y + 2.2, 1.7, 0.9, colour::berry);
    case Mouth::wideOpen:
        return ellipse(x + 0.2, y + 1.4, w * 0.85, 3.0, colour::mouth, line) +
               ellipse(x + 0.4, y + 3.1, 2.0, 1.0, colour::berry);
    case Mouth::teeth:
        return pathOf("M" + P(x - w, y - 0.5) + " Q" + P(x, y + 4.6) + " " + P(x + w, y - 0.5) + " Z", colour::mouth,
                      line) +
               pathOf("M" + P(x - w + 0.6, y - 0.2) + " L" + P(x + w - 0.6, y - 0.2) + " L" + P(x + w - 1.2, y + 1.1) +
                          " L" + P(x - w + 1.2, y + 1.1) + " Z",
                      "#ffffff");
    }
    // Each listed mouth returns above; this gives other values an empty drawing and the function a
    // result on every path.
    return "";
}

// ---- the three parts ----------------------------------------------------------------------
//
// The body parts and the tail are drawn from above, facing right, centred across their way, so
// they read the same at every heading. The head shows its face from the front, upright: the game
// does not turn it with the way, it only mirrors it when the way leads left.

// Rest pose middles (caterpillar units, relative to the pivot): the shared placement table.
Point middleOf(segmentKind kind) {
    const auto info = quorbit::segmentKindOf(kind);
    return {info.middleX, info.middleY};
}
constexpr double kBodyRx = 9.4, kBodyRy = 9.9; // along and across the way
constexpr double kHeadR = 10.6;
constexpr double kTailR = 6.8;
// The tail's hole and water lie a little behind its root: its frame ends just in front of it.
constexpr double kTailPoolBack = 1.4;
// The head's frame ends 8.3 units below its pivot: the lowest the face (and the water over it)
// may reach, with a margin for the smallest folder's pixels; and the line it sinks behind while
// digging.
constexpr double kHeadBottom = 7.4;
constexpr double kHeadGround = 4.6;
// The highest the head may bob, so its middle stays near its way.
constexpr double kHeadLiftMax = 0.6;

// How far a part seen from above shrinks while it sinks into its hole (0..1).
double sunk(const Pose& p, double hide) { return std::clamp(p.sink / hide, 0.0, 1.0); }

std::string drawBody(const Pose& p, int design, double hide, std::string& defs) {
    const Point m = middleOf(segmentKind::body);
    // Leaning sways the part across its way a little; rising brings it nearer (larger).
    const double cx = m.x, cy = m.y + 0.08 * p.tilt;
    const double down = sunk(p, hide);
    const double k = (1 + 0.022 * p.lift) * (1 - 0.6 * down);
    const double rx = kBodyRx * p.sx * k, ry = kBodyRy * p.sy * k;
    std::string s;
    if (p.rim) s += holeUnder(m.x, m.y, kBodyRy + 0.6);
    s += halo("hb", cx, cy, rx + 1.6, ry + 2.0, p.glow, defs);
    // Two feet on each side, stepping in turn.
    const double a1 = p.legPhase < 0 ? 0 : 1.4 * std::sin(2 * kPi * p.legPhase);
    const double a2 = p.legPhase < 0 ? 0 : 1.4 * std::sin(2 * kPi * (p.legPhase + 0.5));
    if (down < 0.6)
        for (int side : {-1, 1}) {
            s += foot(cx - 3.6 * k, cy + side * (ry + 0.2), side < 0 ? a1 : a2);
            s += foot(cx + 3.2 * k, cy + side * (ry + 0.2), side < 0 ? a2 : a1);
        }
    const std::string fill = mix(tinted(colour::body, p), colour::earthDark, 0.55 * down);
    s += ellipse(cx, cy, rx, ry, fill, lineOf(p));
    // The paler stripe along the back and a shine.
    s += ellipse(cx, cy, rx * 0.78, ry * 0.34, mix(tinted(colour::belly, p), colour::earthDark, 0.55 * down),
                 " fill-opacity='0.55'");
    s += ellipse(cx - 3.2 * k, cy - 4.6 * k, 3.4 * k, 1.9 * k, "#ffffff", " fill-opacity='0.35'", -28);
    const Spots spots = kDesigns[std::size_t(std::clamp(design, 1, 5) - 1)];
    if (spots.count == 1) {
        s += ellipse(cx + 1.0 * k, cy, 2.5 * k, 2.3 * k, spots.colour, outline(0.45));
    } else {
        s += ellipse(cx - 2.4 * k, cy - 1.6 * k, 1.9 * k, 1.8 * k, spots.colour, outline(0.4));
        s += ellipse(cx + 2.6 * k, cy + 1.6 * k, 1.6 * k, 1.5 * k, colour::berry, outline(0.4));
    }
    if (p.confetti > 0) {
        static const char* colours[] = {colour::berry, colour::sun, colour::purple, colour::water};
        for (int i = 0; i < 3; ++i) {
            const double a = (p.confetti * 1.7 + i * 2.1);
            s += ellipse(cx + 5.6 * std::cos(a), cy + 5.6 * std::sin(a), 1.0, 1.0, colours[(p.confetti + i) % 4]);
        }
    }
    if (p.rim) s += holeRim(m.x, m.y, kBodyRy + 0.6, design);
    if (p.glow > 0.75)
        s +=
            twinkle(cx + 6.0, cy - 6.5, 2.4 * p.glow, "#ffffff") + twinkle(cx - 6.5, cy + 6.0, 1.6 * p.glow, "#ffffff");
    return s;
}

std::string antenna(double bx, double by, double tx, double ty, const Pose& p) {
    // Drooping, the tips fall outwards and down.
    const double side = tx < bx ? -1 : 1;
    const double ex = tx + side * p.droop * 2.5, ey = ty + p.droop * 5.0;
    const std::string d = "M" + P(bx, by) + " Q" +
                          P((bx + ex) / 2 - side * 1.2, std::min(by, ey) - 1.2 + p.droop * 2.5) + " " + P(ex, ey);
    return stroke(d, colour::dark, 1.5, 0.9) + ellipse(ex, ey, 1.5, 1.5, tinted(colour::berry, Pose{}), outline(0.45));
}

std::string partyHorn(double mx, double my, double amount) {
    if (amount <= 0) return "";
    const double len = 3 + 13 * amount;
    const double ex = mx + len, y = my + 0.6;
    std::string s;
    // Stripes of berry and sun along the horn.
    s += pathOf("M" + P(mx, y - 1.1) + " L" + P(ex, y - 1.5) + " L" + P(ex, y + 1.5) + " L" + P(mx, y + 1.1) + " Z",
                colour::berry, outline(0.45));
    for (double x = mx + 2; x < ex - 1; x += 3)
        s += pathOf("M" + P(x, y - 1.2) + " L" + P(x + 1.4, y - 1.3) + " L" + P(x + 1.4, y + 1.3) + " L" +
                        P(x, y + 1.2) + " Z",
                    colour::sun);
    if (amount < 1) s += ellipse(ex, y - 0.9, 2.0, 2.4, colour::berry, outline(0.45)); // the rolled end
    else
        s += pathOf("M" + P(ex, y - 1.5) + " L" + P(ex + 2.6, y - 2.8) + " L" + P(ex + 2.6, y + 2.8) + " L" +
                        P(ex, y + 1.5) + " Z",
                    colour::sun, outline(0.45));
    s += ellipse(mx - 0.2, y, 1.2, 1.5, "#ffffff", outline(0.4)); // mouthpiece
    return s;
}

// The head's face, upright, seen from the front (it glances ahead, to the right).
std::string drawHead(const Pose& p, std::string& defs) {
    const Point m = middleOf(segmentKind::head);
    const double cx = m.x, cy = m.y - std::clamp(p.lift, 0.0, kHeadLiftMax);
    const double r = kHeadR;
    std::string s = halo("hh", cx, cy - 1.5, r + 3.2, r + 2.0, p.glow, defs);
    s += antenna(cx - 3.6, cy - r + 1.0, cx - 8.0, cy - r - 6.5, p);
    s += antenna(cx + 3.6, cy - r + 1.0, cx + 8.0, cy - r - 6.5, p);
    s += ellipse(cx, cy, r, r * 0.98, tinted(colour::head, p), lineOf(p));
    s += ellipse(cx - 4.6, cy - 6.4, 3.6, 2.0, "#ffffff", " fill-opacity='0.32'", -32);
    // Cheeks, puffed while chewing.
    const double cr = 2.1 + 1.4 * p.cheeks;
    s += ellipse(cx - 7.0, cy + 3.4, cr, cr * 0.62, colour::cheek, " fill-opacity='0.7'");
    s += ellipse(cx + 7.4, cy + 3.4, cr, cr * 0.62, colour::cheek, " fill-opacity='0.7'");
    s += eye(cx - 4.4, cy - 2.4, 3.4, 4.2, p);
    s += eye(cx + 3.8, cy - 2.4, 3.4, 4.2, p);
    const double mx = cx + 0.2, my = cy + 4.1;
    if (p.blower > 0) {
        s += ellipse(mx + 0.3, my + 0.6, 1.6, 1.8, colour::mouth, outline(0.5));
        s += partyHorn(mx + 1.2, my, p.blower);
    } else {
        s += mouth(mx, my, p);
    }
    if (p.glow > 0.75) s += twinkle(cx - 10, cy - 9, 2.4 * p.glow, "#ffffff");
    return s;
}

std::string drawTail(const Pose& p, double hide, std::string& defs) {
    (void)defs; // the tail only changes colour while it lights up
    const Point m = middleOf(segmentKind::tail);
    const double down = sunk(p, hide);
    const double k = (1 + 0.03 * std::min(p.lift, 1.0)) * (1 - 0.6 * down);
    const double rx = m.x, ry = m.y + 0.1 * p.tilt;
    // The pointed end trails behind the round root; tailLift swings it across the way.
    const double a = std::clamp(p.tailLift, -18.0, 18.0) * kPi / 180;
    auto turn = [&](double x, double y) {
        const double dx = (x - rx) * k, dy = (y - ry) * k;
        return P(rx + dx * std::cos(a) - dy * std::sin(a), ry + dx * std::sin(a) + dy * std::cos(a));
    };
    const std::string tip = "M" + turn(rx - 2, ry - 5.4) + " Q" + turn(rx - 9, ry - 4.2) + " " +
                            turn(rx - 14.6, ry - 0.8) + " Q" + turn(rx - 15.6, ry) + " " + turn(rx - 14.6, ry + 0.8) +
                            " Q" + turn(rx - 9, ry + 4.2) + " " + turn(rx - 2, ry + 5.4) + " Z";
    const std::string fill = mix(tinted(colour::body, p), colour::earthDark, 0.55 * down);
    std::string s;
    if (p.rim) s += holeUnder(m.x - kTailPoolBack, m.y, kTailR + 0.2);
    const double step = p.legPhase < 0 ? 0 : 1.2 * std::sin(2 * kPi * p.legPhase);
    if (down < 0.6)
        for (int side : {-1, 1}) s += foot(rx + 0.4, ry + side * (kTailR * k + 0.5), side * step);
    s += pathOf(tip, fill, lineOf(p));
    s += ellipse(rx, ry, kTailR * k, kTailR * k, fill, lineOf(p));
    s += ellipse(rx - 0.6, ry, kTailR * 0.7 * k, kTailR * 0.3 * k,
                 mix(tinted(colour::belly, p), colour::earthDark, 0.55 * down), " fill-opacity='0.55'");
    s += ellipse(rx - 1.8 * k, ry - 3.0 * k, 2.2 * k, 1.2 * k, "#ffffff", " fill-opacity='0.35'", -24);
    if (p.rim) s += holeRim(m.x - kTailPoolBack, m.y, kTailR + 0.2, 6);
    if (p.glow > 0.75) s += twinkle(rx - 9, ry - 0.5, 1.6 * p.glow, "#ffffff");
    return s;
}

double halfWidthOf(segmentKind kind) {
    switch (kind) {
    case segmentKind::head:
        return kHeadR;
    case segmentKind::body:
        return kBodyRy;
    case segmentKind::tail:
        break;
    }
    return kTailR;
}

// How deep a part must go to be out of sight: the head behind its earth, the others in their
// hole.
double hideDepth(segmentKind kind) {
    switch (kind) {
    case segmentKind::head:
        return 32;
    case segmentKind::body:
        return 23.5;
    case segmentKind::tail:
        break;
    }
    return 14.5;
}

// ---- the frame map ------------------------------------------------------------------------

constexpr std::array<Mouth, 25> kTalk = {
    Mouth::smile,     Mouth::smileOpen, Mouth::smallOpen, Mouth::wideOpen,  Mouth::smileOpen,
    Mouth::round,     Mouth::smallOpen, Mouth::smileOpen, Mouth::teeth,     Mouth::wideOpen,
    Mouth::smallOpen, Mouth::round,     Mouth::smileOpen, Mouth::smile,     Mouth::smallOpen,
    Mouth::wideOpen,  Mouth::smileOpen, Mouth::round,     Mouth::smallOpen, Mouth::teeth,
    Mouth::smileOpen, Mouth::wideOpen,  Mouth::smallOpen, Mouth::smileOpen, Mouth::smile};

// Phase offset of a part in whole-body shows, so the body moves as a wave.
double waveOffset(segmentKind kind, int design) {
    // Radians. The body designs are 0.7 apart, from 0.7 to 3.5, and the tail's 4.2 is the next
    // step after design 5, so the wave runs on from head to tail.
    if (kind == segmentKind::head) return 0;
    if (kind == segmentKind::tail) return 4.2;
    return 0.7 * design;
}

void walk(Pose& p, segmentKind kind, int f) {
    // Six frames make one cycle, and the last frame, 26, has k = 0 like the first. hump goes from
    // 0 to 1 at k = 3 and back.
    const int k = (f - 2) % 6;
    const double phi = 2 * kPi * k / 6, hump = (1 - std::cos(phi)) / 2;
    if (kind == segmentKind::head) {
        // drawHead caps this at kHeadLiftMax, so the top of the bob is slightly flattened.
        p.lift = 1.0 * hump;
        p.tilt = -2.5 * std::sin(phi);
        // Needs f from 2 to 26: kTalk has one entry for each of these 25 frames and the index is
        // not checked.
        p.mouth = kTalk[std::size_t(f - 2)];
        if (f == 7 || f == 9) p.eyes = Eyes::half;
        if (f == 8) p.eyes = Eyes::closed;
        if (f >= 10 && f <= 12) p.lookY = -1.2, p.lookX = 0.3;
        if (f >= 17 && f <= 19) p.lookX = -1.1;
    } else if (kind == segmentKind::body) {
        p.lift = 2.2 * hump;
        p.sx = 1 - 0.05 * hump;
        p.sy = 1 + 0.04 * hump;
        p.legPhase = k / 6.0;
    } else {
        p.lift = 0.6 * hump;
        p.tailLift = 7 * std::sin(phi);
        p.legPhase = k / 6.0;
    }
}

void digIn(Pose& p, int i) { // head only, 27 frames
    p.eyes = Eyes::open;
    p.lookY = 1.2;
    p.lookX = 0.8;
    p.mouth = Mouth::teeth;
    // Three stages: six frames of leaning to 14 degrees, three digging strokes of six frames, and
    // three frames of pushing in.
    if (i < 6) {
        p.tilt = 14.0 * (i + 1) / 6;
    } else if (i < 24) {
        // The positive half of the sine is the stroke, with a deeper lean, a lowered head and
        // squeezed eyes; the other half is the rest between strokes.
        const double c = std::sin(2 * kPi * (i - 6) / 6);
        p.tilt = 16 + 10 * std::max(0.0, c);
        p.lift = -1.5 * std::max(0.0, c);
        p.eyes = c > 0.3 ? Eyes::squeeze : Eyes::open;
        p.sink = 7.0 * (i - 6) / 18;
        // The earth appears from i = 8, where the sink is 0.78; before that the head has hardly
        // gone in.
        p.rim = p.sink > 0.5;
    } else {
        p.tilt = 18;
        p.eyes = Eyes::squeeze;
        // Continues from the 6.6 reached by the stage before: 7.8, 8.6 and 9.4. Going down the
        // hole then starts from 9.6, so a change here must be matched there.
        p.sink = 7.0 + (i - 23) * 0.8;
        p.rim = true;
    }
}

Pose poseFor(segmentKind kind, int design, int f) {
    Pose p;
    const bool head = kind == segmentKind::head;
    if (f >= 2 && f <= 26) {
        walk(p, kind, f);
    } else if (f >= 29 && f <= 55) {
        if (head) digIn(p, f - 29);
    } else if (f >= 60 && f <= 66) { // going down the hole
        const double start = head ? 9.6 : 0;
        p.sink = start + (hideDepth(kind) - start) * (f - 59) / 7.5;
        p.rim = true;
        p.tilt = head ? 18 : 6;
        if (head) p.eyes = Eyes::squeeze, p.mouth = Mouth::teeth;
    } else if (f >= 67 && f <= 86) { // underground
        p.mound = 1 + (f - 67) % 4;
    } else if (f >= 87 && f <= 94) {
        if (head) {
            if (f <= 89) {
                p.mound = 5 + (f - 87);
            } else {
                p.sink = 26 - (f - 90) * 2.5;
                p.rim = true;
                p.eyes = Eyes::squeeze;
                p.mouth = Mouth::grin;
            }
        }
    } else if (f >= 95 && f <= 110) { // coming out of the hole
        const int j = f - 95;
        const double start = head ? 14 : kind == segmentKind::body ? 14.5 : 9;
        p.sink = start * std::max(0.0, 1 - j / 9.0);
        p.rim = p.sink > 0;
        if (j >= 10) p.lift = 1.6 * std::sin(kPi * (j - 9) / 7.0);
        if (head) {
            p.eyes = j < 4 ? Eyes::squeeze : Eyes::open;
            p.mouth = j < 9 ? Mouth::grin : Mouth::smileOpen;
        }
    } else if (f >= 113 && f <= 120) { // swimming
        const double phi = 2 * kPi * (f - 113) / 8;
        p.water = true;
        p.waterPhase = (f - 113) / 8.0;
        p.sink = 5.5 + 0.9 * std::sin(phi + waveOffset(kind, design));
        p.tilt = 4 * std::sin(phi + 1);
        if (head) {
            p.sink = 1.6 + 0.6 * std::sin(phi); // the head stays above the water, its smile showing
            p.eyes = (f - 113) % 8 < 4 ? Eyes::happy : Eyes::open;
            p.mouth = (f - 113) % 8 < 4 ? Mouth::smileOpen : Mouth::round;
        }
        if (kind == segmentKind::tail) p.sink = 2.5 + 0.6 * std::sin(phi), p.tailLift = 14 + 9 * std::sin(phi);
    } else if ((f >= 125 && f <= 131) || (f >= 134 && f <= 139)) { // climbing up, climbing down
        const double l = f <= 131 ? (f - 125) / 6.0 : 1 - (f - 134) / 5.0;
        // The body rises on stretched legs; the head, with no room above it, stretches and
        // looks up.
        p.lift = head ? 0 : 2.6 * l;
        p.sy = 1 + (head ? 0.03 : 0.05) * l;
        p.tilt = head ? -3 * l : -3 * l;
        if (head) p.lookY = -1.3 * l, p.mouth = l > 0.5 ? Mouth::smileOpen : Mouth::smile;
    } else if (f >= 143 && f <= 156) { // eat
        if (head) {
            static constexpr Mouth m[7] = {Mouth::wideOpen, Mouth::wideOpen, Mouth::chomp, Mouth::chomp,
                                           Mouth::teeth,    Mouth::chomp,    Mouth::smile};
            static constexpr Eyes e[7] = {Eyes::open,  Eyes::open,  Eyes::happy, Eyes::happy,
                                          Eyes::happy, Eyes::happy, Eyes::open};
            static constexpr double t[7] = {-7, -9, 7, 4, 1, 3, 0};
            static constexpr double ch[7] = {0, 0, 0.6, 1, 0.7, 0.8, 0.2};
            const int k = (f - 143) % 7;
            p.mouth = m[k], p.eyes = e[k], p.tilt = t[k], p.cheeks = ch[k];
        }
    } else if (f >= 159 && f <= 284) { // sleep
        const int i = f - 159;
        if (i < 10) {
            const double s = i / 9.0;
            p.lift = -1.0 * s;
            p.tilt = (head ? 8 : 3) * s;
            p.droop = s;
            p.eyes = i < 4 ? Eyes::half : Eyes::closed;
            p.mouth = i < 3 ? Mouth::smallOpen : i < 8 ? Mouth::wideOpen : Mouth::round;
        } else if (i < 114) {
            const double b = std::sin(2 * kPi * (i - 10) / 12);
            p.sy = 1 + 0.04 * b;
            p.lift = -1 + 0.5 * b;
            p.tilt = head ? 8 : 3;
            p.droop = 1;
            p.eyes = Eyes::closed;
            p.mouth = b > 0.3 ? Mouth::round : Mouth::smile;
        } else {
            const int k = i - 114;
            p.sy = 1 + 0.12 * std::sin(kPi * k / 11);
            p.tilt = k < 6 ? (head ? 8 : 3) * (1 - k / 6.0) : 0;
            p.droop = std::max(0.0, 1 - k / 8.0);
            p.eyes = k < 2 ? Eyes::closed : (k < 4 || k == 8) ? Eyes::half : Eyes::open;
            p.mouth = k < 6 ? Mouth::wideOpen : Mouth::smileOpen;
        }
    } else if (f >= 287 && f <= 430) { // dance
        const int i = f - 287;
        const double fade = std::min(1.0, (143 - i) / 6.0);
        const double phi = 2 * kPi * (i % 16) / 16 + waveOffset(kind, design);
        p.tilt = (head ? 4 : 10) * std::sin(phi) * fade;
        p.lift = 2.4 * std::max(0.0, std::sin(2 * phi)) * fade;
        p.tailLift = 12 * std::sin(phi) * fade;
        p.eyes = Eyes::happy;
        p.mouth = (i / 4) % 2 ? Mouth::smileOpen : Mouth::wideOpen;
        p.droop = 0.3 * std::max(0.0, std::sin(2 * phi)); // the antennae bob down on each hop
        p.legPhase = (i % 8) / 8.0;
        if (fade < 1) p.eyes = Eyes::open, p.mouth = Mouth::smileOpen;
    } else if (f >= 478 && f <= 635) { // party
        const int i = f - 478;
        const double fade = std::min(1.0, (157 - i) / 6.0);
        const double phi = 2 * kPi * (i % 8) / 8 + waveOffset(kind, design);
        p.lift = 3.0 * std::max(0.0, std::sin(phi)) * fade;
        p.sy = 1 - 0.08 * std::max(0.0, -std::sin(phi)) * fade;
        p.sx = 1 + 0.03 * std::max(0.0, -std::sin(phi)) * fade;
        p.tilt = 5 * std::sin(phi / 2) * fade;
        p.tailLift = 10 * std::sin(phi) * fade;
        if (kind == segmentKind::body && fade >= 1) p.confetti = 1 + (i % 8) / 3; // with the bounce, so poses repeat
        if (head) {
            const int k = i % 24;
            p.blower = fade < 1 ? 0 : k < 4 ? (k + 1) / 4.0 : k < 10 ? 1 : k < 14 ? 1 - (k - 9) / 4.0 : 0;
            p.eyes = p.blower > 0 ? Eyes::happy : Eyes::open;
            p.mouth = Mouth::smileOpen;
        }
    } else if (f >= 681 && f <= 694) { // light-up
        static constexpr double g[14] = {0.2, 0.45, 0.7, 0.9, 1, 1, 1, 1, 0.9, 0.75, 0.6, 0.45, 0.3, 0.15};
        p.glow = g[f - 681];
        p.lift = 1.2 * p.glow;
        if (head) p.eyes = Eyes::happy, p.mouth = Mouth::smileOpen;
    } else if (f >= 792 && f <= 811) { // red flash
        static constexpr double r[10] = {0.3, 0.6, 0.9, 1, 1, 0.85, 0.6, 0.35, 0.15, 0};
        p.red = r[(f - 792) % 10];
        p.droop = 0.5;
        p.sy = 1 - 0.04 * p.red;
        if (head) p.eyes = Eyes::wide, p.mouth = Mouth::round;
    }
    return p;
}

} // namespace

// A pair for SVG path data and transforms, separated by a space.
std::string P(double x, double y) { return num(x) + " " + num(y); }

Drawing drawPart(segmentKind kind, int design, int frame, int width, int height) {
    const Geometry g = geometryOf(kind, width, height);
    Pose p = poseFor(kind, design, std::clamp(frame, 0, quorbit::kSegmentFrames - 1));
    const bool head = kind == segmentKind::head;
    // The head's antennae come close to the top of its frame and its chin to the bottom: it
    // stretches less than the other parts, and the tail leans little.
    if (head) p.sy = std::min(p.sy, 1.02);
    if (kind == segmentKind::tail) p.tilt = std::clamp(p.tilt, -1.5, 1.5);
    const Point c = middleOf(kind);
    std::string defs, body;
    std::optional<double> cutBelow; // frame units: nothing below shows (the rasteriser has no clip paths)
    if (p.mound > 0) {
        const double wobble = (p.mound % 2 ? 0.5 : -0.5) + (p.mound > 4 ? (p.mound - 5) * 0.9 - 0.9 : 0);
        const double big = p.mound > 4 ? 1.25 : 1.0;
        // Underground every part, the head too, is a round mound of earth seen from above.
        body = earthMound(c.x + wobble * 0.6, c.y, (halfWidthOf(kind) * 0.8 + 1) * std::min(big, 1.1), p.mound);
    } else if (head) {
        body = posed(c, kHeadBottom, p, drawHead(p, defs));
        if (p.water) {
            body += waterBand(c.x, kHeadR - 0.5, kHeadBottom, p.waterPhase);
            cutBelow = kHeadBottom;
        }
        if (p.rim) {
            body += earthHump(c.x - 0.5, kHeadGround, kHeadR + 2.0, 3.6, 9);
            cutBelow = kHeadGround + 0.6;
        }
    } else {
        const double hide = hideDepth(kind);
        Pose q = p;
        if (q.water) q.sink = 0; // swimming: the water covers it, it does not go into the ground
        body = kind == segmentKind::body ? drawBody(q, design, hide, defs) : drawTail(q, hide, defs);
        const double back = kind == segmentKind::tail ? kTailPoolBack : 0;
        if (p.water) body += waterPool(c.x - back, c.y + 0.08 * p.tilt, halfWidthOf(kind), p.waterPhase);
    }
    const std::string doc = svgDocument(width, height, body, defs, g.x0, g.y0, g.w, g.h);
    if (cutBelow) {
        const double scale = height / g.h;
        return Drawing(doc, PixelRect{0, 0, double(width), (*cutBelow - g.y0) * scale});
    }
    return Drawing(doc);
}

} // namespace atlas::caterpillar

namespace atlas {

using quorbit::segmentKind;

Drawing caterpillarFrame(Args& a, int width, int height) {
    const std::string part = a.word("part", {"head", "body", "tail"});
    const double design = a.number("design", 1), frame = a.number("frame", 0);
    // The comparison with floor refuses values such as 2.5, which the conversion to int below
    // would otherwise cut to 2 without a word.
    if (design < 1 || design > 5 || design != std::floor(design))
        throw Failure{"design must be a whole number from 1 to 5"};
    // drawPart would clamp a frame out of range and draw a neighbouring pose; here it becomes an
    // error instead.
    if (frame < 0 || frame >= quorbit::kSegmentFrames || frame != std::floor(frame))
        throw Failure{"frame must be a whole number from 0 to " + std::to_string(quorbit::kSegmentFrames - 1)};
    const segmentKind kind = part == "head"   ? segmentKind::head
                             : part == "body" ? segmentKind::body
                                              : segmentKind::tail;
    return caterpillar::drawPart(kind, int(design), int(frame), width, height);
}

} // namespace atlas
