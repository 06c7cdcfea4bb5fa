// The feeding game's caterpillar seen close: its body ("L01_QRBBody", 415 frames) and its head
// ("L02_QRBHead", 412 frames) on one frame map. Every frame is a pose from the table below: the
// still (26, looking at the tree), the head turns to the child and back, eating, the happy
// animations, the rewards, spitting, the idle poses and the six talking (322..327, facing the
// child) and six eating mouths (406..411, facing the tree). Each range ends on a pose that meets
// the still or the front pose, so the next range starts without a jump. Frame 0 of each is a
// layout frame (two faint dots across its top edge) that the game never shows; body frame 414
// is the shadow.
//
// Offsets are whole steps of 6 pixels at 3x (4 at 2x, 3 at 1x): a pose that differs only by
// where it stands packs into the same atlas rectangle.
#include <cmath>
#include <numbers>
#include <tuple>
#include <vector>

#include "FeedingArt.h"

namespace atlas {

namespace {

constexpr double kPi = std::numbers::pi;

enum class Eyes { open, blink, happy, squint, wide };
enum class Mouth { smile, small, wide, o, smileopen, teeth, chew1, chew2, grimace, tongue, pout };

struct HeadPose {
    double yaw = 0; // 0 facing the tree (profile to the right), 1 facing the child
    int dx = 0, dy = 0;
    double tilt = 0;
    Eyes eyes = Eyes::open;
    double lookX = 0.35, lookY = 0;
    Mouth mouth = Mouth::smile;
    bool cheeks = false;
    double antenna = 0;
};
struct BodyPose {
    int lift = 0; // steps up
    double squash = 0; // + flatter, - taller
    double lean = 0; // units, the front leans by this much
    double wave = -1; // phase of a wiggle along the body, -1 none
    double waveAmp = 0;
};
struct Pose {
    BodyPose body;
    HeadPose head;
};

HeadPose still() { return {}; }
HeadPose front() {
    HeadPose h;
    h.yaw = 1;
    h.lookX = 0;
    return h;
}

// The turn from the still to the front (and back), by steps.
constexpr double kTurn[7] = {0, 0.1, 0.25, 0.45, 0.65, 0.85, 1};
// One step of the turn, the same wherever a range turns the head.
HeadPose turnPose(double yaw) {
    HeadPose h;
    h.yaw = yaw;
    h.lookX = 0.35 * (1 - yaw);
    return h;
}

std::vector<Pose> buildTable() {
    std::vector<Pose> t(415, Pose{{}, still()});
    const auto set = [&](int from, int to, auto fn) {
        for (int f = from; f <= to; ++f) t[std::size_t(f)] = fn(f - from, t[std::size_t(f)]);
    };
    const auto frontPose = [](int, Pose) { return Pose{{}, front()}; };
    // Holds between ranges.
    for (auto [a, b] : {std::pair{71, 71},
                        {80, 81},
                        {97, 98},
                        {149, 149},
                        {176, 178},
                        {197, 198},
                        {221, 222},
                        {253, 254},
                        {269, 269},
                        {285, 285},
                        {307, 307},
                        {321, 321}})
        set(a, b, frontPose);
    // Turns: 64..70 to the front, 21..27 back to the still.
    set(64, 70, [](int i, Pose p) {
        p.head = turnPose(kTurn[i]);
        return p;
    });
    set(21, 27, [](int i, Pose p) {
        static const double back[7] = {1, 1, 0.85, 0.65, 0.45, 0, 0};
        p.head = turnPose(back[i]);
        return p;
    });
    // Eat 31..62: lean back, lunge with the mouth wide, chomp, chew, swallow, rest.
    set(31, 62, [](int i, Pose p) {
        HeadPose& h = p.head;
        h.lookX = 0.8;
        if (i < 3) {
            h.dx = -1;
            h.tilt = -4;
            h.mouth = Mouth::small;
        } else if (i < 6) {
            h.dx = 2;
            h.dy = 2;
            h.tilt = 6;
            h.mouth = Mouth::wide;
            p.body.lean = 3;
        } else if (i < 8) {
            h.dx = 1;
            h.dy = 1;
            h.tilt = 3;
            h.mouth = Mouth::chew1;
            h.cheeks = true;
            h.eyes = Eyes::happy;
            p.body.lean = 1.5;
        } else if (i < 28) {
            const int k = (i - 8) / 2;
            h.mouth = k % 2 ? Mouth::chew2 : Mouth::chew1;
            h.cheeks = true;
            h.eyes = (i == 15 || i == 16) ? Eyes::blink : Eyes::happy;
            h.dy = k % 2 ? -1 : 0;
            p.body.squash = k % 2 ? 0.03 : 0;
        } else if (i < 30) {
            h.mouth = Mouth::smile;
            h.dy = -1;
            h.eyes = Eyes::happy;
        } else {
            h = still();
        }
        return p;
    });
    // Happy 82..96 facing the child: two hops with a big smile.
    set(82, 96, [](int i, Pose p) {
        p.head = front();
        p.head.eyes = Eyes::happy;
        p.head.mouth = Mouth::smileopen;
        static const int lift[15] = {0, -1, -1, 2, 4, 3, 1, -1, 2, 4, 2, 1, 0, 0, 0};
        const int l = lift[i];
        p.body.lift = std::max(0, l);
        p.body.squash = l < 0 ? 0.08 : (l > 2 ? -0.04 : 0);
        p.head.dy = -l;
        p.head.antenna = (i % 2 ? 8 : -8) * (i < 12);
        if (i >= 13) p.head = front();
        return p;
    });
    // Reward 99..113 (and the unused one 12..18): a big jump.
    const auto jump = [](int i, int n, Pose p) {
        p.head = front();
        p.head.eyes = Eyes::happy;
        p.head.mouth = Mouth::teeth;
        const double t = double(i) / (n - 1);
        int l = 0;
        if (t < 0.15) l = -1;
        else if (t < 0.75) l = int(std::round(std::sin((t - 0.15) / 0.6 * kPi) * 7));
        else if (t < 0.88) l = -1;
        p.body.lift = std::max(0, l);
        p.body.squash = l < 0 ? 0.1 : (l > 4 ? -0.06 : 0);
        p.head.dy = -l;
        p.head.antenna = l > 3 ? -12 : 0;
        if (t >= 0.88) p.head = front();
        return p;
    };
    set(99, 113, [&](int i, Pose p) { return jump(i, 15, p); });
    set(12, 18, [&](int i, Pose p) { return jump(i, 7, p); });
    // Happy 150..175: a wiggle dance.
    set(150, 175, [](int i, Pose p) {
        p.head = front();
        p.head.eyes = Eyes::happy;
        const int beat = (i / 3) % 4;
        const double side = beat == 0 ? 1 : beat == 2 ? -1 : 0;
        p.body.lean = side * 4;
        p.head.dx = int(side * 1);
        p.head.tilt = side * 8;
        p.head.mouth = beat % 2 ? Mouth::teeth : Mouth::smileopen;
        if (i >= 24) p.head = front(), p.body = {};
        return p;
    });
    // Happy 179..196: nods facing the tree, then turns to the child.
    set(179, 196, [](int i, Pose p) {
        if (i < 7) {
            p.head.eyes = Eyes::happy;
            p.head.mouth = Mouth::smileopen;
            p.head.dy = i % 3 == 1 ? 1 : 0;
            p.head.tilt = i % 3 == 1 ? 4 : 0;
        } else if (i < 13) {
            p.head = turnPose(kTurn[i - 6]);
        } else {
            p.head = front();
            p.head.eyes = i < 16 ? Eyes::happy : Eyes::open;
            p.head.mouth = i < 16 ? Mouth::smileopen : Mouth::smile;
        }
        return p;
    });
    // Reward 255..268: a quick wiggle with the whole body.
    set(255, 268, [](int i, Pose p) {
        p.head = front();
        p.head.eyes = Eyes::happy;
        p.head.mouth = Mouth::smileopen;
        p.body.wave = (i % 4) * kPi / 2;
        p.body.waveAmp = 3;
        p.head.tilt = i % 2 ? 5 : -5;
        p.head.antenna = i % 2 ? 10 : -10;
        if (i >= 12) p.head = front(), p.body = {};
        return p;
    });
    // Turn to the wrong leaf 115..123: the head pulls back, a grimace.
    const auto grimace = [](Pose p) {
        p.head.dx = -2;
        p.head.tilt = -6;
        p.head.eyes = Eyes::squint;
        p.head.mouth = Mouth::grimace;
        p.head.lookX = 0;
        return p;
    };
    set(115, 123, [&](int i, Pose p) {
        if (i == 0) return p;
        if (i < 3) {
            p.head.dx = -1;
            p.head.tilt = -3;
            p.head.mouth = Mouth::grimace;
            return p;
        }
        return grimace(p);
    });
    // The spit: cheeks puff, "pfft" with the tongue out, a head shake, then the turn to the
    // child, ending on the front pose.
    const auto spit = [&](int first, int puffFrom, int spitFrom, int shakeFrom, int turnFrom, int last) {
        set(first, last, [&](int i, Pose p) {
            const int f = first + i;
            if (f < puffFrom) {
                p.head.eyes = Eyes::open;
                p.head.lookY = -0.6;
                p.head.mouth = (f / 2) % 2 ? Mouth::chew2 : Mouth::chew1;
                p.head.cheeks = true;
                return p;
            }
            if (f < spitFrom) {
                p = grimace(p);
                p.head.dx = -1;
                p.head.mouth = Mouth::pout;
                p.head.cheeks = true;
                return p;
            }
            if (f < shakeFrom) {
                p.head.dx = 2;
                p.head.tilt = 5;
                p.head.eyes = Eyes::squint;
                p.head.mouth = Mouth::tongue;
                p.body.lean = 2;
                return p;
            }
            if (f < turnFrom) {
                p.head.eyes = Eyes::squint;
                p.head.mouth = Mouth::grimace;
                p.head.tilt = ((f - shakeFrom) / 2) % 2 ? 8 : -8;
                p.head.lookX = 0;
                return p;
            }
            const int k = f - turnFrom;
            if (k < 6) {
                p.head = turnPose(kTurn[k + 1]);
                return p;
            }
            p.head = front();
            return p;
        });
    };
    spit(124, 124, 128, 132, 142, 148);
    spit(199, 199, 199, 203, 211, 220);
    spit(223, 229, 233, 237, 245, 252);
    // Idle poses facing the child.
    set(72, 79, [](int i, Pose p) {
        p.head = front();
        if (i == 3 || i == 4) p.head.eyes = Eyes::blink;
        if (i >= 1 && i <= 5) p.head.mouth = Mouth::smileopen;
        return p;
    });
    set(270, 284, [](int i, Pose p) {
        p.head = front();
        if (i < 13) {
            const int part = i < 5 ? 0 : i < 10 ? 1 : 2;
            p.head.lookY = -0.9;
            p.head.lookX = part == 0 ? -0.4 : part == 2 ? 0.4 : 0;
            p.head.antenna = part == 1 ? -12 : 12;
            if (part == 1) p.head.mouth = Mouth::o;
        }
        return p;
    });
    set(286, 306, [](int i, Pose p) {
        p.head = front();
        if (i < 18) {
            p.head.mouth = i < 2 ? Mouth::small : i < 4 ? Mouth::o : i < 14 ? Mouth::wide : Mouth::o;
            p.head.eyes = i >= 3 && i < 15 ? Eyes::blink : Eyes::open;
            p.head.dy = i >= 4 && i < 14 ? -1 : 0;
            p.head.tilt = i >= 4 && i < 14 ? -4 : 0;
            p.body.squash = i >= 4 && i < 14 ? -0.06 : 0;
        }
        return p;
    });
    set(308, 320, [](int i, Pose p) {
        p.head = front();
        if (i < 11) {
            p.head.eyes = Eyes::happy;
            p.head.mouth = i % 2 ? Mouth::teeth : Mouth::smileopen;
            p.head.dy = i % 2 ? -1 : 0;
            p.body.lift = 0;
            p.body.squash = i % 2 ? -0.03 : 0.03;
        }
        return p;
    });
    // The talking mouths, facing the child (digits 1..6: rest, small, wide, o, smile, teeth).
    const Mouth talking[6] = {Mouth::smile, Mouth::wide, Mouth::small, Mouth::o, Mouth::smileopen, Mouth::teeth};
    for (int d = 0; d < 6; ++d) {
        Pose p{{}, front()};
        p.head.mouth = talking[d];
        t[std::size_t(322 + d)] = p;
    }
    // Idle poses facing the tree.
    set(331, 338, [](int i, Pose p) {
        if (i == 2 || i == 5) p.head.eyes = Eyes::blink;
        return p;
    });
    set(340, 354, [](int i, Pose p) {
        if (i < 4) p.head.lookX = -0.8;
        else if (i < 8) p.head.lookX = 0, p.head.lookY = -0.9;
        else if (i < 12) p.head.lookX = 0.9, p.head.lookY = 0.2;
        if (i >= 4 && i < 8) p.head.tilt = -4;
        return p;
    });
    set(356, 376, [](int i, Pose p) {
        if (i < 17) {
            p.body.wave = (i % 4) * kPi / 2;
            p.body.waveAmp = 2.2;
            p.head.eyes = Eyes::happy;
            p.head.mouth = Mouth::smileopen;
            p.head.dy = i % 4 == 1 ? -1 : (i % 4 == 3 ? 1 : 0);
        }
        return p;
    });
    set(378, 390, [](int i, Pose p) {
        if (i < 4) p.head.antenna = i % 2 ? 14 : -10;
        else if (i < 9) {
            static const int lift[5] = {-1, 2, 3, 2, -1};
            const int l = lift[i - 4];
            p.body.lift = std::max(0, l);
            p.body.squash = l < 0 ? 0.07 : 0;
            p.head.dy = -l;
            p.head.eyes = Eyes::happy;
        }
        return p;
    });
    // The eating mouths, facing the tree, cheeks full.
    for (int d = 0; d < 6; ++d) {
        Pose p{{}, still()};
        p.head.mouth = talking[d];
        p.head.cheeks = true;
        p.head.lookX = 0.7;
        t[std::size_t(406 + d)] = p;
    }
    return t;
}

const std::vector<Pose>& table() {
    static const std::vector<Pose> t = buildTable();
    return t;
}

// Units per step of 6 pixels at 3x in a frame of w pixels that is `units` wide.
double stepUnits(int w, double units) { return 6.0 * units / w; }

// ---- the head: 78 units wide, its centre at (40, 64) ----

constexpr double kHeadW = 78.0;
const char* const kHead = "#6fbf3a";
const char* const kHeadLight = "#8fd45a";
const char* const kDark = "#2b3a2e";
// The maze caterpillar's palette, so that both are one caterpillar.
const char* const kMouthIn = "#7b2d26";
const char* const kTongue = "#ef5350";
const char* const kCheek = "#ffab91";
const char* const kLeg = "#5aa832";

std::string mouthShape(Mouth m, double x, double y, double k) {
    const auto P = [&](double dx, double dy) { return pt(x + dx * k, y + dy * k); };
    const std::string line = "' fill='none' stroke='" + std::string(kDark) + "' stroke-width='" + num(2.3 * k) +
                             "' stroke-linecap='round' stroke-linejoin='round'/>";
    const std::string rim = outline(1.6 * k);
    switch (m) {
    case Mouth::smile:
        return "<path d='M" + P(-7, -1) + " Q" + P(0, 6) + " " + P(7, -1) + line;
    case Mouth::small:
        return ellipse(x, y + 1 * k, 3.8 * k, 3.2 * k, kMouthIn, rim) +
               ellipse(x, y + 2.6 * k, 2.4 * k, 1.2 * k, kTongue);
    case Mouth::wide:
        return "<path d='M" + P(-8.5, -2.5) + " Q" + P(0, -4) + " " + P(8.5, -2.5) + " Q" + P(7.5, 10) + " " +
               P(0, 10.5) + " Q" + P(-7.5, 10) + " " + P(-8.5, -2.5) + " Z' fill='" + kMouthIn + "'" + rim + "/>" +
               ellipse(x, y + 6.8 * k, 4.6 * k, 2.6 * k, kTongue);
    case Mouth::o:
        return ellipse(x, y + 1.5 * k, 4.2 * k, 5.2 * k, kMouthIn, rim) +
               ellipse(x, y + 4.4 * k, 2.4 * k, 1.3 * k, kTongue);
    case Mouth::smileopen:
        return "<path d='M" + P(-9.5, -2) + " Q" + P(0, 0) + " " + P(9.5, -2) + " Q" + P(6.5, 8.5) + " " + P(0, 8.5) +
               " Q" + P(-6.5, 8.5) + " " + P(-9.5, -2) + " Z' fill='" + kMouthIn + "'" + rim + "/>" +
               ellipse(x, y + 5.6 * k, 4 * k, 2 * k, kTongue);
    case Mouth::teeth:
        return "<path d='M" + P(-9.5, -2.5) + " Q" + P(0, -1) + " " + P(9.5, -2.5) + " Q" + P(7, 9) + " " + P(0, 9) +
               " Q" + P(-7, 9) + " " + P(-9.5, -2.5) + " Z' fill='" + kMouthIn + "'" + rim + "/>" + "<path d='M" +
               P(-7.5, -1.4) + " Q" + P(0, 0) + " " + P(7.5, -1.4) + " L" + P(6.6, 2) + " Q" + P(0, 3.2) + " " +
               P(-6.6, 2) + " Z' fill='#ffffff'/>" + ellipse(x, y + 6.2 * k, 3.6 * k, 1.6 * k, kTongue);
    case Mouth::chew1:
        return "<path d='M" + P(-7, 0) + " Q" + P(-3.5, 3.5) + " " + P(0, 0.5) + " Q" + P(3.5, 3.5) + " " + P(7, 0) +
               line;
    case Mouth::chew2:
        return ellipse(x, y + 1 * k, 4.5 * k, 2.4 * k, kMouthIn, rim);
    case Mouth::grimace:
        return "<path d='M" + P(-8, 1) + " L" + P(-4, -1.5) + " L" + P(0, 1) + " L" + P(4, -1.5) + " L" + P(8, 1) +
               line;
    case Mouth::tongue:
        return ellipse(x, y + 0.5 * k, 4.6 * k, 3.2 * k, kMouthIn, rim) + "<path d='M" + P(-2.8, 1.5) + " Q" +
               P(-3.5, 9) + " " + P(0.5, 9.5) + " Q" + P(4, 9) + " " + P(3, 1.5) + " Z' fill='" + kTongue + "'" +
               outline(1.2 * k) + "/>" + strokePath("M" + P(0.2, 3) + " L" + P(0.4, 7), "#c2185b", 0.9 * k);
    case Mouth::pout:
        return ellipse(x, y + 0.5 * k, 2.6 * k, 2.9 * k, kMouthIn, rim);
    }
    return "";
}

std::string eye(double x, double y, double e, const HeadPose& h, bool near) {
    const double ry = e * 1.22;
    switch (h.eyes) {
    case Eyes::blink:
        return strokePath("M" + pt(x - e, y + 1) + " Q" + pt(x, y + e * 0.7) + " " + pt(x + e, y + 1), kDark, 2.2);
    case Eyes::happy:
        return strokePath("M" + pt(x - e, y + 2) + " Q" + pt(x, y - e * 1.1) + " " + pt(x + e, y + 2), kDark, 2.4);
    case Eyes::squint: {
        const double s = near ? 1 : -1;
        return strokePath("M" + pt(x - s * e, y - e * 0.7) + " L" + pt(x + s * e * 0.7, y) + " L" +
                              pt(x - s * e, y + e * 0.7),
                          kDark, 2.3);
    }
    case Eyes::open:
    case Eyes::wide:
        break;
    }
    std::string s = ellipse(x, y, e, ry, "#ffffff", outline(1.7));
    const double px = x + h.lookX * e * 0.38, py = y + h.lookY * e * 0.38 + e * 0.1;
    s += ellipse(px, py, e * 0.56, e * 0.68, kDark);
    s += ellipse(px + e * 0.2, py - e * 0.28, e * 0.2, e * 0.2, "#ffffff");
    return s;
}

std::string headFrame(const HeadPose& h, int w, int hgt) {
    const double U = kHeadW / w, step = stepUnits(w, kHeadW);
    const double cx = 40 + h.dx * step, cy = 64 + h.dy * step, R = 28.5;
    const double y = h.yaw;
    const auto mix = [y](double profile, double frontV) { return profile + (frontV - profile) * y; };
    std::string s;
    // Antennae (behind the head): the far one first.
    for (int side : {-1, 1}) {
        const double bx = cx + mix(side < 0 ? 2 : 15, side * 10), by = cy - R * 0.82 + (side < 0 ? mix(2, 0) : 0);
        const double lean = side * mix(5, 8) + mix(6, 0) + h.antenna * (side < 0 ? 0.6 : 1) * 0.25;
        const double tx = bx + lean, ty = cy - R - 20 + (side < 0 ? mix(2, 0) : 0);
        s += strokePath("M" + pt(bx, by) + " Q" + pt(bx + lean * 0.2, (by + ty) / 2) + " " + pt(tx, ty), kDark, 2.4);
        s += ellipse(tx, ty, 4.4, 4.4, "#ef5350", outline(1.5)) + ellipse(tx - 1.3, ty - 1.4, 1.3, 1.3, "#ffcdd2");
    }
    // The head.
    s += ellipse(cx, cy, R, R * 0.96, kHead, outline(2.2));
    s += ellipse(cx - mix(4, 6), cy - R * 0.5, R * 0.55, R * 0.3, kHeadLight, " fill-opacity='0.8'");
    // Cheeks.
    const double cr = h.cheeks ? 6.5 : 4.6, co = h.cheeks ? 0.75 : 0.55;
    for (int side : {-1, 1}) {
        const double x = cx + mix(side < 0 ? 0 : 20, side * 16);
        if (side < 0 && y < 0.3) continue; // hidden behind the face
        s += ellipse(x, cy + 6, cr * (side < 0 ? mix(0.7, 1) : 1), cr * 0.7, kCheek, " fill-opacity='" + num(co) + "'");
    }
    // Eyes: the far one smaller while the head faces the tree.
    s += eye(cx + mix(1, -11), cy - 7, mix(6.6, 8.4), h, false);
    s += eye(cx + mix(16, 11), cy - 7, mix(8.4, 8.4), h, true);
    // Mouth.
    s += mouthShape(h.mouth, cx + mix(17, 0), cy + 11, mix(0.85, 1));
    std::string g = "<g transform='rotate(" + num(h.tilt) + " " + pt(cx, cy + R) + ")'>" + s + "</g>";
    return unitSvg(w, hgt, kHeadW, g);
    (void)U;
}

// ---- the body: 130 units wide; the ground at y 105 ----

constexpr double kBodyW = 130.0;
constexpr double kGround = 105;
struct Seg {
    double x, y, r;
};
constexpr Seg kSegs[5] = {{16, 93, 11}, {33, 88, 13.5}, {52, 84, 15.5}, {71, 82, 16.5}, {88, 79, 17}};

std::string bodyFrame(const BodyPose& b, int w, int h) {
    const double step = stepUnits(w, kBodyW);
    const double lift = b.lift * step;
    std::string s;
    // Tail tip.
    const Seg& t0 = kSegs[0];
    s += "<path d='M" + pt(t0.x - 4, t0.y - 2 - lift) + " Q" + pt(t0.x - 14, t0.y - 1 - lift) + " " +
         pt(t0.x - 15, t0.y - 9 - lift) + " Q" + pt(t0.x - 8, t0.y - 9 - lift) + " " + pt(t0.x - 2, t0.y - 7 - lift) +
         " Z' fill='#8bd34a'" + outline(1.8) + "/>";
    for (int i = 0; i < 5; ++i) {
        const Seg& sg = kSegs[i];
        const double wave = b.wave >= 0 ? b.waveAmp * std::sin(b.wave + i * 1.3) : 0;
        const double x = sg.x + b.lean * i / 4.0;
        const double rx = sg.r * (1 + b.squash * 0.5), ry = sg.r * (1 - b.squash);
        const double yc = sg.y + sg.r * b.squash - lift - wave;
        // Feet under each segment.
        for (double f : {-0.45, 0.35}) {
            const double fx = x + f * sg.r, fy = std::min(kGround, yc + ry) + (b.lift > 0 ? -lift * 0.3 : 0);
            s += strokePath("M" + pt(fx, yc + ry * 0.6) + " L" + pt(fx + 0.6, fy - 1.2), kLeg, sg.r * 0.16) +
                 ellipse(fx + 0.8, fy - 1, sg.r * 0.24, sg.r * 0.14, kLeg, outline(1.0));
        }
        s += ellipse(x, yc, rx, ry, "#8bd34a", outline(2));
        s += ellipse(x, yc + ry * 0.48, rx * 0.62, ry * 0.34, "#d8f07a");
        s += ellipse(x - rx * 0.28, yc - ry * 0.45, rx * 0.36, ry * 0.2, "#a9e36c", " fill-opacity='0.9'");
        // The accent spots of the maze caterpillar's five segment designs, tail to neck.
        static const char* const spot[5] = {"#ffd54f", "#ef5350", "#9575cd", "#4fc3f7", "#ffd54f"};
        if (i < 4) {
            s += ellipse(x + rx * 0.15, yc - ry * 0.36, rx * 0.25, ry * 0.23, spot[i], outline(1.2));
        } else {
            s += ellipse(x - rx * 0.15, yc - ry * 0.38, rx * 0.19, ry * 0.18, spot[i], outline(1.1));
            s += ellipse(x + rx * 0.34, yc - ry * 0.24, rx * 0.15, ry * 0.14, "#ef5350", outline(1.1));
        }
    }
    return unitSvg(w, h, kBodyW, s);
}

std::string shadowFrame(int w, int h) {
    std::string s = ellipse(60, kGround + 1, 58, 6.5, "#2b3a2e", " fill-opacity='0.22'");
    s += ellipse(100, kGround + 0.5, 26, 4.5, "#2b3a2e", " fill-opacity='0.12'");
    return unitSvg(w, h, kBodyW, s);
}

int frameArg(Args& a, int last) {
    const double f = a.number("frame", 26);
    if (f < 0 || f > last || f != std::floor(f))
        throw Failure{"frame must be a whole number from 0 to " + std::to_string(last)};
    return int(f);
}

// Poses that only stand elsewhere are drawn in place and shifted by whole 6-pixel steps.
Drawing feedBody(Args& a, int w, int h) {
    const int f = frameArg(a, 414);
    if (f == 0) return svg(w, h, anchorDots(w));
    if (f == 414) return shadowFrame(w, h);
    BodyPose b = table()[std::size_t(f)].body;
    const int lift = b.lift;
    b.lift = 0;
    return Drawing(bodyFrame(b, w, h), 0, -6 * lift);
}

Drawing feedHead(Args& a, int w, int h) {
    const int f = frameArg(a, 411);
    if (f == 0) return svg(w, h, anchorDots(w));
    HeadPose p = table()[std::size_t(f)].head;
    const int dx = p.dx, dy = p.dy;
    p.dx = p.dy = 0;
    return Drawing(headFrame(p, w, h), 6 * dx, 6 * dy);
}

} // namespace

void addFeedingCaterpillar(std::map<std::string, Draw>& out) {
    out.emplace("feedbody", feedBody);
    out.emplace("feedhead", feedHead);
}

} // namespace atlas
