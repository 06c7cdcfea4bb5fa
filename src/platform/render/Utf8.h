#pragma once
// Counting in UTF-8 text by code points (text input limits, width estimates without fonts).
// Bytes are not checked for well-formedness: every byte that is not a continuation byte
// (10xxxxxx) starts a code point.
#include <cstddef>
#include <string_view>

namespace plat {

inline bool isUtf8Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Code points in `s`.
inline std::size_t codePoints(std::string_view s) {
    std::size_t n = 0;
    for (const char c : s) n += isUtf8Continuation(static_cast<unsigned char>(c)) ? 0 : 1;
    return n;
}

// Bytes of the first `n` code points of `s` (all of it when it has fewer).
inline std::size_t bytesOfCodePoints(std::string_view s, std::size_t n) {
    std::size_t i = 0, seen = 0;
    for (; i < s.size(); ++i) {
        if (isUtf8Continuation(static_cast<unsigned char>(s[i]))) continue;
        if (seen == n) break;
        ++seen;
    }
    return i;
}

// Where the last code point of `s` starts (0 for empty text).
inline std::size_t lastCodePointStart(std::string_view s) {
    if (s.empty()) return 0;
    std::size_t cut = s.size() - 1;
    while (cut > 0 && isUtf8Continuation(static_cast<unsigned char>(s[cut]))) --cut;
    return cut;
}

} // namespace plat
