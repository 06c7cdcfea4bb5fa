#pragma once
// The SDL_mixer backend: every sound is decoded whole into a chunk and played on a mixer channel
// of its own (all kinds, music included, so that two tracks can cross-fade).
//
// The mixer reports a channel's end on its own thread, also for channels we halt; the report is
// posted to the loop and matched against the channel's play id, so a halted play never completes.
// Only one SdlAudioEngine may exist at a time (the mixer's end callback has no user data).
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/runtime/Lifetime.h"

namespace plat {

class SdlAudioEngine final : public AudioEngine {
public:
    // Opens the sound device; null (with the reason in *error) when it cannot be opened.
    static std::unique_ptr<SdlAudioEngine> open(Runtime& runtime, std::string* error);
    ~SdlAudioEngine() override;

    const char* backendName() const override { return "sdl_mixer"; }
    using AudioEngine::open;

    // Decodes a file with the mixer and gives its length in ms (the mixer must be open).
    static std::optional<double> decodedLengthMs(const std::filesystem::path& file);

    // The volume the mixer applies to a play's channel (its own volume times the global volume),
    // 0..1; -1 when the play holds no mixer channel.
    double mixerChannelVolume(ChannelId id) const;

protected:
    SoundPtr decode(const std::filesystem::path& file) override;
    bool deviceStart(ChannelId id, const Sound& sound, int loops, double outputVolume) override;
    void deviceStop(ChannelId id) override;
    void deviceVolume(ChannelId id, double outputVolume) override;
    void devicePause(ChannelId id) override;
    void deviceResume(ChannelId id) override;

private:
    explicit SdlAudioEngine(Runtime& runtime, int frequency, int channels, int bytesPerSample);
    int mixerChannelOf(ChannelId id) const;
    static void onChannelFinished(int mixerChannel);

    int frequency_;
    int outChannels_;
    int bytesPerSample_;
    // Play id per mixer channel (kNoChannel when free); read by the mixer thread.
    mutable std::mutex mutex_;
    std::vector<ChannelId> playing_;
    Lifetime life_; // ends with the engine: a report posted by the mixer thread then does nothing
};

} // namespace plat
