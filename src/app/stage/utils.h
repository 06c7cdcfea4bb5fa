#pragma once
// Shared game helpers. The shuffles take index round-half-up(r * (n - 1)) from what is left;
// this is not a uniform shuffle (the first and last remaining items are half as likely as the
// inner ones), and the games' feel depends on it, so it is kept as it is.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "platform/runtime/Random.h"

namespace quorbit {

class utils {
public:
    // r in [0, 1) per pick.
    using randomSource = std::function<double()>;

    template <class T>
    static std::vector<T> randomiseObjects(const std::vector<T>& list, const randomSource& random) {
        std::vector<T> copy = list, out;
        out.reserve(list.size());
        while (!copy.empty()) {
            const std::size_t i = pickIndex(random(), copy.size());
            out.push_back(std::move(copy[i]));
            copy.erase(copy.begin() + std::ptrdiff_t(i));
        }
        return out;
    }
    static std::vector<pugi::xml_node> randomiseXMlListObjects(const std::vector<pugi::xml_node>& list,
                                                               const randomSource& random) {
        return randomiseObjects(list, random);
    }
    static randomSource from(plat::Random& random) {
        return [&random] { return random.next(); };
    }
    // Pads with "0" on the left up to width characters; never cuts.
    static std::string addZeros(const std::string& text, std::size_t width = 2) {
        return text.size() >= width ? text : std::string(width - text.size(), '0') + text;
    }
    // round-half-up(r * (n - 1)), held inside [0, n - 1].
    static std::size_t pickIndex(double r, std::size_t n) {
        if (n <= 1) return 0;
        const double v = std::floor(r * double(n - 1) + 0.5);
        if (!(v > 0)) return 0;
        return v >= double(n - 1) ? n - 1 : std::size_t(v);
    }
};

} // namespace quorbit
