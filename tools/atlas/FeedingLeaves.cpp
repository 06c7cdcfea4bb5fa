// The leaves of the feeding game (six colours, each with its own vein pattern so that a child
// who cannot tell the colours apart can still tell the leaves apart), the numerals and number
// words in a rounded stroke lettering, and the board.
#include <array>
#include <cmath>
#include <numbers>

#include "FeedingArt.h"

namespace atlas {

std::string anchorDots(int w, double y) {
    const std::string dot = "' width='2' height='2' fill='#2b3a2e' fill-opacity='0.02'/>";
    return "<rect x='0' y='" + num(y) + dot + "<rect x='" + std::to_string(w - 2) + "' y='" + num(y) + dot;
}

std::string unitSvg(int w, int h, double unitsW, const std::string& body, const std::string& defs) {
    const double unitsH = unitsW * h / w;
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" + std::to_string(h) +
           "' viewBox='0 0 " + num(unitsW) + " " + num(unitsH) + "'>" +
           (defs.empty() ? "" : "<defs>" + defs + "</defs>") + body + "</svg>";
}

namespace {

constexpr double kPi = std::numbers::pi;

struct LeafLook {
    const char* fill;
    const char* vein;
    const char* pattern; // how the colour shows without colour
};
// Frame order of the leaf sequence: blank, yellow, red, blue, pink, green, purple.
const std::array<LeafLook, 7> kLeaves{{
    {"#f3efe0", "#c9c2a8", "blank"},
    {"#ffd54f", "#e09a00", "stripes"},
    {"#ef5350", "#a31515", "spots"},
    {"#42a5f5", "#0d47a1", "waves"},
    {"#f48fb1", "#ad1457", "hearts"},
    {"#66bb6a", "#1b5e20", "veins"},
    {"#9575cd", "#311b92", "zigzag"},
}};

// The leaf blade along its axis: x from 0 (where the blade leaves its stalk) to 1 (the tip);
// half-width as a share of the leaf's length.
double halfWidth(double t) {
    if (t <= 0 || t >= 1) return 0;
    return 0.25 * std::pow(std::sin(kPi * std::pow(t, 0.85)), 0.9);
}

// Leaf art in a frame of w x h: the stem point at (96.16 %, 79.18 %), the tip toward the top left.
std::string leafFrame(int index, int w, int h) {
    const LeafLook& look = kLeaves[std::size_t(index)];
    const double sx = 0.9616 * w, sy = 0.7918 * h;
    const double tipX = 0.07 * w, tipY = 0.1 * h;
    const double angle = std::atan2(tipY - sy, tipX - sx) * 180 / kPi;
    const double length = std::hypot(tipX - sx, tipY - sy);
    const double stalk = 0.08 * length, blade = length - stalk;
    // Everything below is drawn in the leaf's own space: x along the axis from the stem point.
    const auto B = [&](double t, double side) { return pt(stalk + t * blade, side * halfWidth(t) * blade); };
    std::string d = "M" + B(0, 1);
    const int n = 28;
    for (int i = 1; i <= n; ++i) d += " L" + B(double(i) / n, -1);
    for (int i = n - 1; i >= 0; --i) d += " L" + B(double(i) / n, 1);
    d += " Z";
    const double ow = 0.022 * length;
    const std::string veinStroke = "' fill='none' stroke='" + std::string(look.vein) +
                                   "' stroke-linecap='round' stroke-linejoin='round' stroke-width='";
    std::string body;
    // Stalk, blade, a lighter sheen along the upper half.
    body += "<path d='M" + pt(-0.01 * length, 0) + " L" + pt(stalk + 0.02 * blade, 0) + veinStroke +
            num(0.035 * length) + "'/>";
    body += "<path d='" + d + "' fill='" + look.fill + "'" + outline(ow) + "/>";
    std::string sheen = "M" + B(0.1, 0.15);
    for (int i = 1; i <= 12; ++i) sheen += " L" + B(0.1 + 0.8 * i / 12, -0.55);
    for (int i = 12; i >= 0; --i) sheen += " L" + B(0.1 + 0.8 * i / 12, -0.15);
    body += "<path d='" + sheen + " Z' fill='#ffffff' fill-opacity='0.18'/>";
    const std::string p = look.pattern;
    const double vw = 0.02 * length;
    const auto midrib = [&](double to) {
        return "<path d='M" + B(0, 0) + " L" + B(to, 0) + veinStroke + num(vw * 1.2) + "'/>";
    };
    if (p == "blank") {
        body += "<path d='M" + B(0, 0) + " L" + B(0.88, 0) + veinStroke + num(vw) + "' stroke-dasharray='" +
                num(0.05 * length) + "'/>";
    } else if (p == "veins") {
        body += midrib(0.9);
        for (double t : {0.16, 0.32, 0.48, 0.64, 0.78})
            for (int side : {-1, 1})
                body += "<path d='M" + B(t, 0) + " Q" + B(t + 0.08, side * 0.45) + " " + B(t + 0.16, side * 0.78) +
                        veinStroke + num(vw) + "'/>";
    } else if (p == "stripes") {
        body += midrib(0.9);
        for (double s : {-0.55, 0.55}) {
            std::string line = "M" + B(0.08, s);
            for (int i = 1; i <= 16; ++i) line += " L" + B(0.08 + 0.78 * i / 16, s);
            body += "<path d='" + line + veinStroke + num(vw) + "'/>";
        }
    } else if (p == "spots") {
        body += midrib(0.88);
        for (auto [t, side] :
             {std::pair{0.2, -0.5}, {0.28, 0.5}, {0.44, -0.55}, {0.52, 0.5}, {0.68, -0.45}, {0.74, 0.42}}) {
            const double x = stalk + t * blade, y = side * halfWidth(t) * blade, r = 0.055 * length;
            body += ellipse(x, y, r, r, look.vein, " fill-opacity='0.85'");
        }
    } else if (p == "waves") {
        std::string wave = "M" + B(0, 0);
        for (int i = 1; i <= 40; ++i) {
            const double t = 0.9 * i / 40;
            wave += " L" + B(t, 0.5 * std::sin(t * 5 * 2 * kPi));
        }
        body += "<path d='" + wave + veinStroke + num(vw * 1.3) + "'/>";
    } else if (p == "hearts") {
        body += midrib(0.88);
        for (auto [t, side] : {std::pair{0.28, 0.5}, {0.46, -0.5}, {0.66, 0.45}}) {
            const double x = stalk + t * blade, y = side * halfWidth(t) * blade, r = 0.06 * length;
            // A heart pointing to the tip, upright in the leaf's space.
            const std::string heart = "M" + pt(x + r, y) + " C" + pt(x + 0.2 * r, y - 1.4 * r) + " " +
                                      pt(x - 1.3 * r, y - 0.9 * r) + " " + pt(x - 0.8 * r, y) + " C" +
                                      pt(x - 1.3 * r, y + 0.9 * r) + " " + pt(x + 0.2 * r, y + 1.4 * r) + " " +
                                      pt(x + r, y) + " Z";
            body += "<path d='" + heart + "' fill='" + look.vein + "' fill-opacity='0.85'/>";
        }
    } else if (p == "zigzag") {
        std::string zig = "M" + B(0, 0);
        for (int i = 1; i <= 9; ++i) zig += " L" + B(0.1 * i, (i % 2 ? 0.55 : -0.55));
        body += "<path d='" + zig + veinStroke + num(vw * 1.3) + "'/>";
    }
    const std::string placed =
        "<g transform='translate(" + pt(sx, sy) + ") rotate(" + num(angle) + ")'>" + body + "</g>";
    return svg(w, h, anchorDots(w) + placed);
}

// ---- lettering ----

// Rounded stroke glyphs on a grid: baseline 0, x-height 50, caps and ascenders 82. Each glyph
// is a path (strokes only) and its advance.
struct Glyph {
    const char* d;
    double advance;
    bool dot = false; // the dot of the i
};

const std::map<char, Glyph>& glyphs() {
    static const std::map<char, Glyph> g = {
        {'0', {"M30 -82 C8 -82 4 -56 4 -41 C4 -26 8 0 30 0 C52 0 56 -26 56 -41 C56 -56 52 -82 30 -82 Z", 60}},
        {'1', {"M10 -62 L32 -82 L32 0", 46}},
        {'2', {"M8 -62 C10 -80 26 -84 34 -82 C50 -80 56 -66 52 -54 C48 -40 28 -24 6 0 L56 0", 62}},
        {'3', {"M8 -72 C16 -84 48 -86 50 -64 C52 -48 38 -44 28 -43 C44 -43 56 -34 54 -20 C52 0 18 6 6 -12", 60}},
        {'4', {"M42 0 L42 -82 L4 -24 L58 -24", 62}},
        {'5', {"M52 -82 L16 -82 L12 -46 C22 -54 52 -56 54 -30 C56 -2 22 6 6 -12", 60}},
        {'6',
         {"M48 -80 C22 -82 6 -60 6 -34 C6 -10 18 0 31 0 C46 0 56 -12 56 -26 C56 -40 46 -50 32 -50 C18 -50 8 -40 6 -32",
          62}},
        {'7', {"M4 -82 L56 -82 L22 0", 60}},
        {'8',
         {"M30 -44 C14 -44 8 -56 10 -66 C12 -80 48 -80 50 -66 C52 -56 46 -44 30 -44 C12 -44 4 -32 6 -20 C8 2 52 2 54 "
          "-20 C56 -32 48 -44 30 -44 Z",
          60}},
        {'9',
         {"M54 -52 C52 -40 44 -32 30 -32 C16 -32 6 -42 6 -56 C6 -72 16 -82 30 -82 C46 -82 54 -70 54 -52 C54 -26 44 -2 "
          "14 0",
          60}},
        {'o', {"M27 -52 C10 -52 4 -40 4 -26 C4 -12 10 2 27 2 C44 2 50 -12 50 -26 C50 -40 44 -52 27 -52 Z", 56}},
        {'n', {"M7 -52 L7 0 M7 -30 C9 -46 20 -53 30 -53 C42 -53 47 -44 47 -32 L47 0", 56}},
        {'e', {"M6 -26 L48 -26 C48 -42 40 -53 27 -53 C12 -53 4 -40 4 -25 C4 -9 14 2 29 2 C38 2 44 -2 48 -9", 54}},
        {'t', {"M17 -74 L17 -14 C17 -2 26 2 36 -2 M4 -50 L34 -50", 40}},
        {'w', {"M3 -51 L16 0 L30 -36 L44 0 L57 -51", 62}},
        {'h', {"M7 -84 L7 0 M7 -30 C9 -46 20 -53 30 -53 C42 -53 47 -44 47 -32 L47 0", 56}},
        {'r', {"M7 -52 L7 0 M7 -28 C10 -46 22 -53 38 -50", 42}},
        {'f', {"M40 -80 C30 -86 18 -82 18 -66 L18 0 M4 -50 L36 -50", 42}},
        {'u', {"M7 -52 L7 -20 C7 -6 14 2 25 2 C38 2 47 -8 47 -24 M47 -52 L47 0", 56}},
        {'i', {"M9 -50 L9 0", 22, true}},
        {'v', {"M3 -51 L25 0 L47 -51", 50}},
        {'s', {"M43 -45 C37 -53 10 -56 8 -39 C6 -26 43 -29 43 -13 C43 4 12 4 4 -7", 48}},
        {'x', {"M4 -51 L44 0 M44 -51 L4 0", 48}},
        {'g',
         {"M27 -52 C12 -52 5 -40 5 -27 C5 -14 12 -4 27 -4 C40 -4 47 -14 47 -27 C47 -40 40 -52 27 -52 Z M47 -52 L47 8 "
          "C47 24 36 30 24 30 C16 30 10 27 7 22",
          56}},
    };
    return g;
}

// A text in the lettering: white strokes with a dark rim, fitted into a frame of w x h px with
// the baseline at `base` (share of the height) and the letters `size` (share of the height) high.
std::string lettering(const std::string& text, int w, int h, double size, double base) {
    double width = 0;
    for (char c : text) width += glyphs().at(c).advance + 8;
    width -= 8;
    const double k = size * h / 82.0; // grid units -> pixels
    const double x0 = (w - width * k) / 2, y0 = base * h;
    const double core = 14, rim = 26;
    std::string rimPaths, corePaths, dots;
    double x = 0;
    for (char c : text) {
        const Glyph& g = glyphs().at(c);
        const std::string at = "translate(" + num(x) + " 0)";
        rimPaths += "<path transform='" + at + "' d='" + g.d + "'/>";
        corePaths += "<path transform='" + at + "' d='" + g.d + "'/>";
        if (g.dot) dots += ellipse(x + 9, -73, 9, 9, "#ffffff", " stroke='#2b3a2e' stroke-width='6'");
        x += g.advance + 8;
    }
    const std::string group = "<g transform='translate(" + num(x0) + " " + num(y0) + ") scale(" + num(k) + ")'>";
    return svg(w, h,
               group + "<g fill='none' stroke='#2b3a2e' stroke-width='" + num(rim) +
                   "' stroke-linecap='round' stroke-linejoin='round'>" + rimPaths +
                   "</g><g fill='none' stroke='#ffffff' stroke-width='" + num(core) +
                   "' stroke-linecap='round' stroke-linejoin='round'>" + corePaths + "</g>" + dots + "</g>");
}

const char* const kWords[11] = {"", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"};

std::string numeral(Args& a, int w, int h) {
    const double n = a.number("n", 1);
    if (n < 1 || n > 10 || n != std::floor(n)) throw Failure{"n must be a whole number from 1 to 10"};
    return lettering(std::to_string(int(n)), w, h, 0.72, 0.86);
}

std::string numberWord(Args& a, int w, int h) {
    const double n = a.number("n", 1);
    if (n < 1 || n > 10 || n != std::floor(n)) throw Failure{"n must be a whole number from 1 to 10"};
    return lettering(kWords[int(n)], w, h, 0.62, 0.72);
}

std::string leaf7(Args& a, int w, int h) {
    const double i = a.number("colour", 5);
    if (i < 0 || i > 6 || i != std::floor(i)) throw Failure{"colour must be a frame from 0 to 6"};
    return leafFrame(int(i), w, h);
}

// The board: a wooden sign with a cream panel hanging on two ropes; wide (frame 1) for rows.
std::string board(Args& a, int w, int h) {
    const bool wide = a.number("wide", 0) != 0;
    const double m = h * 0.05; // margin for the outline
    const double top = h * 0.16, r = h * 0.16; // ropes above the sign
    std::string s = anchorDots(w);
    for (double x : {w * (wide ? 0.08 : 0.2), w * (wide ? 0.92 : 0.8)})
        s += "<path d='M" + num(x) + " 0 L" + num(x) + " " + num(top + m) + "' stroke='#8d6e63' stroke-width='" +
             num(h * 0.035) + "' stroke-linecap='round'/>";
    const double bx = m, by = top, bw = w - 2 * m, bh = h - top - m;
    s += "<rect x='" + num(bx) + "' y='" + num(by) + "' width='" + num(bw) + "' height='" + num(bh) + "' rx='" +
         num(r) + "' fill='#b07a47'" + outline(h * 0.03) + "/>";
    // Wood grain.
    for (double f : {0.3, 0.72})
        s += "<path d='M" + num(bx + r * 0.6) + " " + num(by + bh * f) + " Q" + num(bx + bw * 0.5) + " " +
             num(by + bh * (f - 0.06)) + " " + num(bx + bw - r * 0.6) + " " + num(by + bh * f) +
             "' fill='none' stroke='#8d5a2b' stroke-opacity='0.45' stroke-width='" + num(h * 0.018) +
             "' stroke-linecap='round'/>";
    const double p = h * 0.09;
    s += "<rect x='" + num(bx + p) + "' y='" + num(by + p) + "' width='" + num(bw - 2 * p) + "' height='" +
         num(bh - 2 * p) + "' rx='" + num(r * 0.7) + "' fill='#fff8e1'" + outline(h * 0.018) + "/>";
    for (double x : {w * (wide ? 0.08 : 0.2), w * (wide ? 0.92 : 0.8)})
        s += ellipse(x, top + m * 0.9, h * 0.03, h * 0.03, "#6d4c41");
    // A sprig of leaves on the top left corner.
    for (auto [dx, rot, col] : {std::tuple{0.0, -35.0, "#66bb6a"}, {0.9, 20.0, "#8bd34a"}})
        s += ellipse(bx + r * (0.9 + dx), by + r * 0.25, h * 0.085, h * 0.04, col, outline(h * 0.012), rot);
    return svg(w, h, s);
}

} // namespace

void addFeedingLeaves(std::map<std::string, Draw>& out) {
    out.emplace("feedleaf", leaf7);
    out.emplace("numeral", numeral);
    out.emplace("numberword", numberWord);
    out.emplace("board", board);
}

std::map<std::string, Draw> feedingGenerators() {
    std::map<std::string, Draw> all;
    addFeedingLeaves(all);
    addFeedingScene(all);
    addFeedingCaterpillar(all);
    return all;
}

} // namespace atlas
