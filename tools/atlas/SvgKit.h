#pragma once
// Small helpers shared by the generators: reading a frame's parameters, a seeded dice, and the
// SVG pieces every drawing is made of (numbers, outlines, ellipses, gradients, the document).
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Manifest.h"

namespace atlas {

// The house outline: soft dark green at 60 %.
constexpr const char* kOutline = "#2b3a2e";
constexpr double kOutlineOpacity = 0.6;

// A generator's complaint about its parameters; generateSvg turns it into an error.
struct Failure {
    std::string message;
};

// A rectangle in the frame's 3x pixels.
struct PixelRect {
    double x = 0, y = 0, width = 0, height = 0;
};

// What a generator draws: the SVG and, optionally, the part of the frame that is kept (pixels
// outside it are cleared after rasterising; the rasteriser has no clip paths), or a shift of the
// drawn picture in 3x pixels for a pose that only stands elsewhere (whole multiples of 6 stay
// whole pixels at every scale, so the builder draws the picture once and the packer stores it
// once).
struct Drawing {
    Drawing(std::string s) : svg(std::move(s)) {} // NOLINT: generators return plain SVG text
    Drawing(std::string s, std::optional<PixelRect> k) : svg(std::move(s)), keep(k) {}
    Drawing(std::string s, int x, int y) : svg(std::move(s)), shiftX(x), shiftY(y) {}
    std::string svg;
    std::optional<PixelRect> keep;
    int shiftX = 0, shiftY = 0;
};

class Args;
// A generator: draws one frame of w x h pixels (3x) from its parameters.
using Draw = std::function<Drawing(Args&, int, int)>;

// Reads the parameters of one frame; every parameter must be used or it is an error.
class Args {
public:
    explicit Args(const Params& p) : params_(p) {}
    std::string colour(const std::string& key, const std::string& fallback) {
        const std::string v = raw(key, fallback);
        const bool ok =
            v.size() == 7 && v[0] == '#' && v.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) throw Failure{"parameter " + key + "='" + v + "' is not a colour #rrggbb"};
        return v;
    }
    double number(const std::string& key, double fallback) {
        const std::string v = raw(key, "");
        if (v.empty()) return fallback;
        try {
            std::size_t used = 0;
            const double d = std::stod(v, &used);
            if (used == v.size() && std::isfinite(d)) return d;
        } catch (...) {}
        throw Failure{"parameter " + key + "='" + v + "' is not a number"};
    }
    // One of the given words.
    std::string word(const std::string& key, const std::vector<std::string>& allowed) {
        const std::string v = raw(key, allowed.empty() ? "" : allowed.front());
        for (const auto& a : allowed)
            if (a == v) return v;
        throw Failure{"parameter " + key + "='" + v + "' is not one of the allowed words"};
    }
    void checkAllUsed() const {
        for (const auto& [k, v] : params_)
            if (!used_.count(k)) throw Failure{"unknown parameter '" + k + "'"};
    }

private:
    std::string raw(const std::string& key, const std::string& fallback) {
        used_[key] = true;
        auto it = params_.find(key);
        return it == params_.end() ? fallback : it->second;
    }
    const Params& params_;
    std::map<std::string, bool> used_;
};

// A small deterministic random source for drawings (the same seed draws the same picture).
class Dice {
public:
    explicit Dice(double seed) : s_(static_cast<std::uint64_t>(seed * 7919) * 2654435761u + 0x9e3779b97f4a7c15ull) {}
    double next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 7;
        s_ ^= s_ << 17;
        return double(s_ >> 11) / double(1ull << 53);
    }
    double between(double a, double b) { return a + (b - a) * next(); }

private:
    std::uint64_t s_;
};

inline std::string num(double v) {
    std::ostringstream s;
    s.precision(4);
    s << std::fixed << v;
    std::string t = s.str();
    while (t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
    return t == "-0" ? "0" : t;
}

inline std::string outline(double width) {
    return " stroke='" + std::string(kOutline) + "' stroke-opacity='" + num(kOutlineOpacity) + "' stroke-width='" +
           num(width) + "' stroke-linejoin='round' stroke-linecap='round'";
}

// The document: w x h pixels showing the viewBox (x, y, vw, vh); by default the pixels themselves.
inline std::string svgDocument(int w, int h, const std::string& body, const std::string& defs, double vx, double vy,
                               double vw, double vh) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" + std::to_string(h) +
           "' viewBox='" + num(vx) + " " + num(vy) + " " + num(vw) + " " + num(vh) + "'>" +
           (defs.empty() ? "" : "<defs>" + defs + "</defs>") + body + "</svg>";
}

inline std::string svg(int w, int h, const std::string& body, const std::string& defs = "") {
    return svgDocument(w, h, body, defs, 0, 0, w, h);
}

// A radial gradient of one colour in user space (the rasteriser ignores fractional bounding-box units).
inline std::string radial(const std::string& id, double cx, double cy, double r, const std::string& colour,
                          const std::vector<std::pair<double, double>>& stops) {
    std::string s = "<radialGradient id='" + id + "' cx='" + num(cx) + "' cy='" + num(cy) + "' r='" + num(r) +
                    "' gradientUnits='userSpaceOnUse'>";
    for (auto [offset, opacity] : stops)
        s += "<stop offset='" + num(offset) + "' stop-color='" + colour + "' stop-opacity='" + num(opacity) + "'/>";
    return s + "</radialGradient>";
}

inline std::string ellipse(double cx, double cy, double rx, double ry, const std::string& fill,
                           const std::string& extra = "", double rotate = 0) {
    std::string s = "<ellipse cx='" + num(cx) + "' cy='" + num(cy) + "' rx='" + num(rx) + "' ry='" + num(ry) +
                    "' fill='" + fill + "'" + extra;
    if (rotate != 0) s += " transform='rotate(" + num(rotate) + " " + num(cx) + " " + num(cy) + ")'";
    return s + "/>";
}

} // namespace atlas
