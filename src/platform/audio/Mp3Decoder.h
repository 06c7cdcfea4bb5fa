#pragma once
// Decodes a whole mp3 file with libmpg123 (gapless: the encoder's delay and padding are taken
// off, as the mixer plays it). Used for the real length of a sound where no device decodes it
// (the virtual backend) and by checks of the packaged sounds.
#include <filesystem>
#include <optional>
#include <vector>

namespace plat {

struct DecodedSound {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples; // interleaved, -1..1
    double lengthMs() const {
        return rate > 0 && channels > 0 ? static_cast<double>(samples.size() / channels) * 1000.0 / rate : 0.0;
    }
};

// Empty when the file cannot be read or holds no decodable audio; the reason goes to *error.
std::optional<DecodedSound> decodeMp3(const std::filesystem::path& file, std::string* error = nullptr);

} // namespace plat
