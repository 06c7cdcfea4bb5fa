/*
 * Converts between label text and values that are a number, a text or null. fromPart decides the
 * kind by a round trip: text is read by readNumber, printed by printNumber, and counts as a number
 * only when the result is identical. The to... functions then coerce a stored value to the type an
 * operation asks for, with toInt building on toNumber, and both reading texts through readNumber.
 * Reading and printing must therefore stay in step, or labels would change the type of their
 * arguments.
 */
#include "app/common/scrdocLoader/labelValue.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace quorbit::labelvalue {

namespace {

// Length of the white-space character starting at s[i] (ASCII and the Unicode spaces the
// runtime's number reading skips, in UTF-8), 0 when there is none.
std::size_t spaceAt(std::string_view s, std::size_t i) {
    // Positions past the end read as 0, so a multi-byte space cut off by the end of the text
    // matches nothing.
    const auto b = [&](std::size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u; };
    const unsigned c = b(0);
    if (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') return 1;
    if (c == 0xC2 && b(1) == 0xA0) return 2; // no-break space
    if (c == 0xEF && b(1) == 0xBB && b(2) == 0xBF) return 3; // byte-order mark
    if (c == 0xE1 && b(1) == 0x9A && b(2) == 0x80) return 3; // ogham space
    if (c == 0xE2 && b(1) == 0x80 && ((b(2) >= 0x80 && b(2) <= 0x8A) || b(2) == 0xA8 || b(2) == 0xA9 || b(2) == 0xAF))
        return 3; // en quad .. hair space, separators
    if (c == 0xE2 && b(1) == 0x81 && b(2) == 0x9F) return 3; // medium mathematical space
    if (c == 0xE3 && b(1) == 0x80 && b(2) == 0x80) return 3; // ideographic space
    return 0;
}

std::string_view trim(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t n = spaceAt(s, i);
        if (n == 0) break;
        i += n;
    }
    s.remove_prefix(i);
    // Trailing: scan forward over the remaining text and remember where the last non-space ends.
    std::size_t end = 0;
    // Spaces of several bytes are recognised from their first byte, hence the forward scan. Inner
    // spaces survive because a later non-space moves end past them: "5 6 " gives "5 6".
    for (std::size_t j = 0; j < s.size();) {
        const std::size_t n = spaceAt(s, j);
        if (n == 0) {
            ++j;
            end = j;
        } else {
            j += n;
        }
    }
    return s.substr(0, end);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A decimal literal: [+-] (digits [. digits] | . digits) [(e|E) [+-] digits]. NaN otherwise.
double readDecimal(std::string_view s) {
    bool negative = false;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const std::string_view body = s.substr(i);
    // Only this exact spelling is accepted, with or without a sign.
    if (body == "Infinity") return negative ? -kInf : kInf;

    std::size_t j = 0, intDigits = 0, fracDigits = 0;
    while (j < body.size() && isDigit(body[j])) ++j, ++intDigits;
    if (j < body.size() && body[j] == '.') {
        ++j;
        while (j < body.size() && isDigit(body[j])) ++j, ++fracDigits;
    }
    // At least one digit is needed on either side of the point: "5." and ".5" pass, "." and "e5"
    // do not.
    if (intDigits + fracDigits == 0) return kNaN;
    long long exponent = 0;
    if (j < body.size() && (body[j] == 'e' || body[j] == 'E')) {
        ++j;
        bool expNegative = false;
        if (j < body.size() && (body[j] == '+' || body[j] == '-')) expNegative = body[j++] == '-';
        std::size_t expDigits = 0;
        while (j < body.size() && isDigit(body[j])) {
            // Stops adding digits once the exponent reaches 100000, so a very long one cannot
            // overflow; the remaining digits are still consumed as part of the number.
            if (exponent < 100000) exponent = exponent * 10 + (body[j] - '0');
            ++j, ++expDigits;
        }
        if (expDigits == 0) return kNaN;
        if (expNegative) exponent = -exponent;
    }
    // Anything left over spoils the whole text: "12px" is not a number.
    if (j != body.size()) return kNaN;

    double value = 0;
    // Reads the body without its sign, because from_chars does not accept a leading "+"; the sign
    // is put back at the end.
    const auto res = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: decide by the position of the first significant
        // digit relative to the decimal point.
        long long firstSignificant = 0; // power of ten of the first non-zero digit, plus one
        bool found = false;
        // Walks the digits from the highest power down. "1e400" has its first non-zero digit at 1,
        // and 1 + 400 is positive, so it is infinite. "0.001e-400" has it at -2, and -2 - 400 is
        // negative, so it becomes 0.
        long long pos = static_cast<long long>(intDigits);
        for (std::size_t k = 0; k < body.size() && !found; ++k) {
            const char c = body[k];
            if (c == '.') continue;
            if (c == 'e' || c == 'E') break;
            if (c != '0') {
                firstSignificant = pos;
                found = true;
            }
            --pos;
        }
        value = (found && firstSignificant + exponent > 0) ? kInf : 0.0;
    } else if (res.ec != std::errc() || res.ptr != body.data() + body.size()) {
        return kNaN;
    }
    return negative ? -value : value;
}

} // namespace

// Takes the shortest digits that read back as the same double, then places the decimal point
// itself. This fixed layout is what isCanonicalNumber compares against.
std::string printNumber(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    if (v == 0) return "0"; // negative zero too

    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    // sci: [-]d[.ddd]e(+|-)xx
    std::string out;
    std::size_t i = 0;
    if (sci[0] == '-') {
        out += '-';
        i = 1;
    }
    const std::size_t ePos = sci.find('e');
    std::string digits;
    for (std::size_t k = i; k < ePos; ++k)
        if (sci[k] != '.') digits += sci[k];
    int e = 0;
    // from_chars refuses a "+", so that sign is skipped, while a "-" is left for it to read.
    std::from_chars(sci.data() + ePos + (sci[ePos + 1] == '+' ? 2 : 1), sci.data() + sci.size(), e);
    const int k = static_cast<int>(digits.size());
    const int n = e + 1; // position of the decimal point relative to the digits

    // Whole numbers, padded with zeros: 1500 has digits "15" and n = 4, so two zeros follow.
    if (k <= n && n <= 21) {
        out += digits;
        out.append(static_cast<std::size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        out += digits.substr(0, static_cast<std::size_t>(n));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(n));
    } else if (-6 < n && n <= 0) {
        // Small fractions: 0.05 has digit "5" and n = -1, so one zero goes between the point and
        // the digit.
        out += "0.";
        out.append(static_cast<std::size_t>(-n), '0');
        out += digits;
    } else {
        // Very large or very small values use an exponent: 1e21 has n = 22 and prints as "1e+21",
        // and 1.5e-7 has n = -6 and prints as "1.5e-7".
        out += digits[0];
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        out += (n - 1) < 0 ? '-' : '+';
        out += std::to_string(std::abs(n - 1));
    }
    return out;
}

double readNumber(std::string_view text) {
    const std::string_view s = trim(text);
    // Empty or all-space text reads as 0, not as NaN.
    if (s.empty()) return 0;
    // Hexadecimal takes no sign: "0x1F" is 31, but "-0x10" falls through to readDecimal and gives
    // NaN, as does a bare "0x".
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        double value = 0;
        for (std::size_t i = 2; i < s.size(); ++i) {
            const int h = hexValue(s[i]);
            if (h < 0) return kNaN;
            // Summed in a double, so a long value loses precision instead of wrapping round.
            value = value * 16 + h;
        }
        return value;
    }
    return readDecimal(s);
}

// "5" passes; "05", "5.0", "+5", " 5" and "-0" do not, as each prints differently. "NaN" and
// "Infinity" do pass, so as label arguments they become numbers.
bool isCanonicalNumber(std::string_view text) { return printNumber(readNumber(text)) == text; }

labelValue fromPart(std::string_view part) {
    if (isCanonicalNumber(part)) return readNumber(part);
    // Compared with the part as written, so " null" with a space stays a text.
    if (part == "null") return std::monostate{};
    return std::string(part);
}

bool isNull(const labelValue& v) { return std::holds_alternative<std::monostate>(v); }

std::optional<std::string> toText(const labelValue& v) {
    if (const double* d = std::get_if<double>(&v)) return printNumber(*d);
    if (const std::string* s = std::get_if<std::string>(&v)) return *s;
    return std::nullopt;
}

double toNumber(const labelValue& v) {
    if (const double* d = std::get_if<double>(&v)) return *d;
    if (const std::string* s = std::get_if<std::string>(&v)) return readNumber(*s);
    // Null counts as 0, whereas a text that is no number gives NaN.
    return 0;
}

std::int32_t toInt(const labelValue& v) {
    const double d = toNumber(v);
    if (!std::isfinite(d)) return 0;
    // Wraps into 32 bits before the casts, since converting an out-of-range double to an integer
    // is undefined. 4294967295 becomes -1 and 2147483648 becomes -2147483648, while -1.9 is first
    // cut to -1.
    double t = std::fmod(std::trunc(d), 4294967296.0);
    if (t < 0) t += 4294967296.0;
    const auto u = static_cast<std::uint32_t>(t);
    return static_cast<std::int32_t>(u);
}

bool toFlag(const labelValue& v) {
    if (const double* d = std::get_if<double>(&v)) return !(*d == 0 || std::isnan(*d));
    // Any non-empty text is true, even "false" or a text "0". An unquoted or quoted 0 in a label
    // is false all the same, because fromPart has already made it a number.
    if (const std::string* s = std::get_if<std::string>(&v)) return !s->empty();
    return false;
}

std::string describe(const labelValue& v) {
    if (const double* d = std::get_if<double>(&v)) return printNumber(*d);
    // The quotes tell the text "5" from the number 5.
    if (const std::string* s = std::get_if<std::string>(&v)) return "\"" + *s + "\"";
    return "null";
}

} // namespace quorbit::labelvalue
