#pragma once
// The building blocks every generator draws with: parameter reading, a seeded dice, number
// formatting and a few SVG elements in the house style (flat shapes, soft dark outlines).
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Manifest.h"

namespace atlas {

inline constexpr const char* kOutline = "#2b3a2e";
constexpr double kOutlineOpacity = 0.6;

struct Failure {
    std::string message;
};

// Reads the parameters of one frame; every parameter must be used or it is an error.
class Args {
public:
    explicit Args(const Params& p) : params_(p) {}
    std::string colour(const std::string& key, const std::string& fallback) {
        const std::string v = raw(key, fallback);
        const bool ok = v.size() == 7 && v[0] == '#' && v.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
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
        } catch (...) {
        }
        throw Failure{"parameter " + key + "='" + v + "' is not a number"};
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
    return " stroke='" + std::string(kOutline) + "' stroke-opacity='" + num(kOutlineOpacity) + "' stroke-width='" + num(width) +
           "' stroke-linejoin='round' stroke-linecap='round'";
}

inline std::string svg(int w, int h, const std::string& body, const std::string& defs = "") {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" + std::to_string(h) +
           "' viewBox='0 0 " + std::to_string(w) + " " + std::to_string(h) + "'>" + (defs.empty() ? "" : "<defs>" + defs + "</defs>") +
           body + "</svg>";
}

// A radial gradient in user space (the rasteriser ignores fractional bounding-box units).
inline std::string radial(const std::string& id, double cx, double cy, double r, const std::string& colour,
                   const std::vector<std::pair<double, double>>& stops) {
    std::string s = "<radialGradient id='" + id + "' cx='" + num(cx) + "' cy='" + num(cy) + "' r='" + num(r) + "' gradientUnits='userSpaceOnUse'>";
    for (auto [offset, opacity] : stops)
        s += "<stop offset='" + num(offset) + "' stop-color='" + colour + "' stop-opacity='" + num(opacity) + "'/>";
    return s + "</radialGradient>";
}

inline std::string ellipse(double cx, double cy, double rx, double ry, const std::string& fill, const std::string& extra = "",
                    double rotate = 0) {
    std::string s = "<ellipse cx='" + num(cx) + "' cy='" + num(cy) + "' rx='" + num(rx) + "' ry='" + num(ry) + "' fill='" + fill + "'" + extra;
    if (rotate != 0) s += " transform='rotate(" + num(rotate) + " " + num(cx) + " " + num(cy) + ")'";
    return s + "/>";
}

// What a generator returns: the SVG of its frame and, for a pose that only stands elsewhere, a
// shift of the drawn picture in 3x pixels (whole multiples of 6 stay whole pixels at every
// scale, so the builder draws the picture once and the packer stores it once).
struct Drawing {
    Drawing(std::string s) : svg(std::move(s)) {} // NOLINT: generators return plain SVG text
    Drawing(std::string s, int x, int y) : svg(std::move(s)), shiftX(x), shiftY(y) {}
    std::string svg;
    int shiftX = 0, shiftY = 0;
};
using Draw = std::function<Drawing(Args&, int, int)>;

} // namespace atlas
