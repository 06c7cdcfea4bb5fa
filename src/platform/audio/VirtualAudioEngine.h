#pragma once
// The audio backend without a device: every channel behaves as on the device (position from the
// loop's clock, completion after length x runs, pause, volumes) but nothing is heard. Used by the
// tests and the automation mode on the virtual clock, and as the silent stand-in when no sound
// device can be opened (then on the real clock).
//
// Lengths come from decoding each file (decodeMp3, as the mixer would); a test may give its own
// decoder.
// Tests may have every play recorded for their assertions (PlayHistory::Kept, their default); the
// program's engines keep none (a long run would grow the list without end).
#include <functional>
#include <optional>
#include <vector>

#include "platform/audio/AudioEngine.h"

namespace plat {

class VirtualAudioEngine final : public AudioEngine {
public:
    // Length of a file in ms, or empty when it cannot be read or decoded.
    using Decoder = std::function<std::optional<double>(const std::filesystem::path&)>;

    enum class PlayHistory { Kept, None };

    explicit VirtualAudioEngine(Runtime& runtime, Decoder decoder = {}, PlayHistory history = PlayHistory::Kept);

    const char* backendName() const override { return "virtual"; }

    struct PlayRecord {
        ChannelId channel;
        std::filesystem::path file;
        int loops;
        double volume; // the channel's own volume at the start
        double startMs;
    };
    // Every play so far (none with PlayHistory::None).
    const std::vector<PlayRecord>& plays() const { return plays_; }
    void clearPlays() { plays_.clear(); }

    // The default decoder: decodes the whole file and measures it.
    static std::optional<double> decodeMp3File(const std::filesystem::path& file);

protected:
    SoundPtr decode(const std::filesystem::path& file) override;
    bool deviceStart(ChannelId id, const Sound& sound, int loops, double outputVolume) override;
    void deviceStop(ChannelId) override {}
    void deviceVolume(ChannelId, double) override {}
    void devicePause(ChannelId) override {}
    void deviceResume(ChannelId) override {}

private:
    Decoder decoder_;
    bool keepPlays_;
    std::vector<PlayRecord> plays_;
};

} // namespace plat
