#pragma once
// The playing length of an MPEG layer III file, read from its frame headers without decoding:
// an ID3v2 tag at the start is skipped, an Info/Xing frame is not counted, and the encoder delay
// and padding of an encoder tag are taken off (as a gapless decoder plays it).
#include <optional>
#include <string_view>

namespace plat {

// Milliseconds, or empty when the bytes hold no run of valid frames (not an mp3, or corrupt).
std::optional<double> mp3LengthMs(std::string_view bytes);

} // namespace plat
