#pragma once
// Sound playback: decoded sounds played on channels, one sound per channel.
//
// A channel has its own volume (0..1), a position and a loop count; it can be paused and resumed
// and stopped. When it has played to its end (after all its loops) its completion runs on the
// event loop, in a later turn; a channel that was stopped never reports, and neither does one
// whose engine is gone. Channel ids are never reused, so an id held after its channel ended is
// simply unknown (every query answers "none").
//
// The global volume (the runtime's sound volume, followed from Application::volumeChanged)
// multiplies every channel's own volume on output without changing it: volume() reads back what
// was set.
//
// Backends: SdlAudioEngine (SDL_mixer: a sound device) and VirtualAudioEngine (no device; the
// same behaviour on the loop's clock, for tests, the automation mode and a device that could not
// be opened). openAudioEngine() chooses.
//
// Everything here runs on the loop thread; only the backend's device callbacks come from
// elsewhere, and they only post to the loop.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/audio/Sound.h"
#include "platform/audio/SoundCache.h"
#include "platform/runtime/EventLoop.h"

namespace plat {

class Runtime;

using ChannelId = std::int64_t;
constexpr ChannelId kNoChannel = 0;
// Loop argument: the number of times a sound starts over after its first run; this one repeats
// until the channel is stopped.
constexpr int kLoopForever = -1;

class AudioEngine {
public:
    // Decoded sounds kept for reuse: about three minutes of 44.1 kHz stereo.
    static constexpr std::size_t kDecodedBudgetBytes = 32u << 20;

    // Follows the runtime's global sound volume from now on.
    explicit AudioEngine(Runtime& runtime);
    virtual ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    virtual const char* backendName() const = 0;

    // Opens and decodes a whole file. Null when it is missing or cannot be decoded (the reason
    // goes to the trace); callers treat both as a missing file. A file opened before and not
    // changed since gives the sound decoded then (see SoundCache; a file is looked at at most once
    // a second of the runtime's clock).
    SoundPtr open(const std::filesystem::path& file);
    const SoundCache& decoded() const { return cache_; }

    // Starts `sound` from its beginning on a new channel. loops: times it starts over after the
    // first run (0 plays once, kLoopForever repeats for good; other negatives count as 0).
    // volume is clamped to 0..1. onComplete runs on the loop after the last run has ended, once,
    // and never after stop(). Returns kNoChannel only for a null sound.
    ChannelId play(const SoundPtr& sound, int loops, double volume, std::function<void()> onComplete = {});

    // Ends a channel without its completion. Unknown ids are ignored.
    void stop(ChannelId id);
    void stopAll();

    // True from play() until the channel is stopped or its completion has been delivered.
    bool isActive(ChannelId id) const;
    std::size_t activeChannels() const { return channels_.size(); }

    // The channel's own volume (0..1); -1 for an unknown channel.
    double volume(ChannelId id) const;
    void setVolume(ChannelId id, double volume);

    // Playback position within the current run, in ms (0..length); -1 for an unknown channel.
    double positionMs(ChannelId id) const;
    // The sound a channel plays; null for an unknown channel.
    SoundPtr sound(ChannelId id) const;

    void pause(ChannelId id);
    void resume(ChannelId id);
    bool isPaused(ChannelId id) const;

    double globalVolume() const { return globalVolume_; }
    void setGlobalVolume(double v);

protected:
    // Decodes a whole file (the backend's part of open()); null with a trace when it cannot.
    virtual SoundPtr decode(const std::filesystem::path& file) = 0;
    // Drops the decoded sounds (a backend does so before its device closes).
    void dropDecoded() { cache_.clear(); }

    // Device hooks. deviceStart returns true when the device will report the channel's end
    // through finished(); false makes the engine time the end itself on the loop's clock.
    virtual bool deviceStart(ChannelId id, const Sound& sound, int loops, double outputVolume) = 0;
    virtual void deviceStop(ChannelId id) = 0;
    virtual void deviceVolume(ChannelId id, double outputVolume) = 0;
    virtual void devicePause(ChannelId id) = 0;
    virtual void deviceResume(ChannelId id) = 0;

    // A backend's report that a device channel has ended (on the loop thread). Stale ids (a
    // channel stopped meanwhile) are ignored.
    void finished(ChannelId id);

    Runtime& runtime() { return runtime_; }
    EventLoop& loop();

private:
    struct Channel {
        SoundPtr sound;
        int loops = 0;
        double volume = 1;
        std::function<void()> onComplete;
        std::int64_t startUs = 0;
        std::int64_t pausedAtUs = -1; // -1 while playing
        std::int64_t pausedTotalUs = 0;
        bool deviceReportsEnd = false;
        TimerId endTimer = kNoTimer;
    };
    double output(double v) const { return v * globalVolume_; }
    std::int64_t elapsedUs(const Channel& c) const;
    void armEndTimer(ChannelId id, Channel& c);

    Runtime& runtime_;
    SoundCache cache_;
    std::map<ChannelId, Channel> channels_;
    ChannelId nextId_ = 1;
    double globalVolume_ = 1;
    Lifetime life_; // guards the end timers
};

// The backend for a program run: the virtual backend on a virtual clock (tests, automation),
// else SDL_mixer on the sound device; when the device cannot be opened, a trace line and the
// virtual backend (the game runs silent with the same timing).
std::unique_ptr<AudioEngine> openAudioEngine(Runtime& runtime);

} // namespace plat
