#pragma once
// Small reading rules shared by the online-content file readers.
#include <cstdint>
#include <string>
#include <string_view>

namespace quorbit {

// The text without leading and trailing white space.
std::string trimmed(std::string_view s);

// A decimal number as the files write it. "" (a missing value) reads as 0; text that is not a
// number reads as NaN, so that every comparison with it is false.
double numberOf(std::string_view s);

// An unsigned 32-bit size: missing or not a whole number counts as 0.
std::uint32_t sizeOf(std::string_view s);

} // namespace quorbit
