#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>

namespace plat {

// One decoded sound. Its length is known as soon as it is open.
class Sound {
public:
    Sound(std::filesystem::path file, double lengthMs) : file_(std::move(file)), lengthMs_(lengthMs) {}
    virtual ~Sound() = default;
    const std::filesystem::path& file() const { return file_; }
    double lengthMs() const { return lengthMs_; }
    // Memory held by the decoded samples (0 when the backend keeps none).
    virtual std::size_t decodedBytes() const { return 0; }

private:
    std::filesystem::path file_;
    double lengthMs_;
};
using SoundPtr = std::shared_ptr<const Sound>;

} // namespace plat
