/*
 * Trims text and reads numbers from it. Both readers use from_chars, which ignores the locale, and
 * accept a value only when the whole trimmed text was used.
 */
#include "app/online/xmlText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace quorbit {

namespace {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
} // namespace

std::string trimmed(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && isSpace(s[b])) ++b;
    while (e > b && isSpace(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

double numberOf(std::string_view s) {
    const std::string t = trimmed(s);
    if (t.empty()) return 0;
    double v = 0;
    const char* first = t.data();
    // from_chars does not accept a leading plus sign, so it is skipped here: "+5" reads as 5.
    if (*first == '+') ++first;
    auto [p, ec] = std::from_chars(first, t.data() + t.size(), v);
    // Left-over text spoils the number: "12px" gives NaN, not 12.
    if (ec != std::errc() || p != t.data() + t.size()) return std::numeric_limits<double>::quiet_NaN();
    return v;
}

std::uint32_t sizeOf(std::string_view s) {
    const std::string t = trimmed(s);
    std::uint32_t v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // "-1", "1.5" and the too large "4294967296" all end here as 0.
    if (ec != std::errc() || p != t.data() + t.size()) return 0;
    return v;
}

} // namespace quorbit
