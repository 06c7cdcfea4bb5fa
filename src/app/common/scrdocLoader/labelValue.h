#pragma once
// The values that travel in label commands: each argument is a number (64-bit floating point),
// null or a text, and is converted to the type of the parameter that receives it.
//
// Number text follows one rule everywhere (label arguments, frame lookups, version lines):
//  - printing gives the shortest decimal text that reads back as the same number, without a plus
//    sign or leading zeros; integers without a decimal point; "NaN", "Infinity", "-Infinity";
//    exponent form ("1e+21", "1.5e-7") only for magnitudes of 1e21 and more or below 1e-6;
//    negative zero prints as "0";
//  - reading ignores white space around the text; "" gives 0; "0x1F" / "0X1f" is hexadecimal;
//    decimal forms with an optional sign, fraction and exponent ("+2", ".5", "1e3"), and
//    "Infinity" with an optional sign, are numbers; anything else ("inf", "nan", "1e", "0x",
//    "1 2", hexadecimal fractions) gives NaN.
//  - a text is the canonical text of a number when printing what it reads as gives the text back.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace quorbit {

// A label argument: null, a number or a text.
using labelValue = std::variant<std::monostate, double, std::string>;

namespace labelvalue {

std::string printNumber(double v);
double readNumber(std::string_view text);
bool isCanonicalNumber(std::string_view text);

// A label's argument part: a canonical number becomes that number, "null" becomes null, anything
// else stays text.
labelValue fromPart(std::string_view part);

bool isNull(const labelValue& v);

// Conversions to a parameter's type.
// Text: a number gives its canonical text; null stays null.
std::optional<std::string> toText(const labelValue& v);
// Number: a text is read (rules above); null gives 0.
double toNumber(const labelValue& v);
// Integer: the number's fraction is cut; NaN and the infinities give 0; values beyond 32 bits
// wrap modulo 2^32 as the runtime's integer conversion does.
std::int32_t toInt(const labelValue& v);
// Flag: a number gives false for 0 and NaN; a text gives false only when empty ("false" is
// true); null gives false.
bool toFlag(const labelValue& v);

// For traces: numbers as printed, texts quoted, null as null.
std::string describe(const labelValue& v);

} // namespace labelvalue
} // namespace quorbit
