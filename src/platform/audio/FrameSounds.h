#pragma once
// The sounds that screen-document frames start (a clip's playhead arriving at a frame with a
// sound, such as the shell's effects clip at its "button" label). Each plays once, at full
// volume, on a channel of its own, so it never cuts or ends the audio players' kinds; several may
// overlap. A name is a sound file's base name; `locate` finds its file (the app gives the
// storage-first lookup of its sounds). An unknown or undecodable sound is skipped with a trace.
//
// The sound layer knows nothing of display lists: a sound may name the object that started it
// (held weakly), and stopSoundsOf() stops the sounds whose starter a test picks (the app routes
// the timeline's frame-sound hooks here: app/audio/frameSoundHooks.h). destroy() stops what still
// plays. Must not outlive the engine.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/AudioEngine.h"

namespace plat {

class Trace;

class FrameSounds {
public:
    using Locate = std::function<std::optional<std::filesystem::path>(const std::string& name)>;
    // True for a starter whose sounds are to stop (never called for sounds without a live starter).
    using StarterTest = std::function<bool(const void* starter)>;

    FrameSounds(AudioEngine& engine, Trace& trace, Locate locate);
    ~FrameSounds();
    FrameSounds(const FrameSounds&) = delete;
    FrameSounds& operator=(const FrameSounds&) = delete;

    // `starter` is what started the sound (empty when played by name from code).
    void play(const std::string& name, std::weak_ptr<const void> starter = {});
    // Stops the sounds whose starter is still alive and passes the test.
    void stopSoundsOf(const StarterTest& test);
    std::size_t playing() const { return channels_.size(); }
    void destroy();

private:
    AudioEngine& engine_;
    Trace& trace_;
    Locate locate_;
    std::map<ChannelId, std::weak_ptr<const void>> channels_; // channel -> what started it
};

} // namespace plat
