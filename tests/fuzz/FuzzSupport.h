#pragma once
// What the fuzz targets share: the input as text, and a check whose failure is a finding (the
// program ends at once, as a crash would, so libFuzzer keeps the input and the replay test fails).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzzsupport {

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

[[noreturn]] inline void fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
    std::abort();
}

} // namespace fuzzsupport

// A property that must hold for every input.
#define FUZZ_CHECK(cond) ((cond) ? (void)0 : ::fuzzsupport::fail(#cond, __FILE__, __LINE__))
