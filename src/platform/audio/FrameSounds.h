#pragma once
// The sounds that screen-document frames start (a clip's playhead arriving at a frame with a
// sound, such as the shell's effects clip at its "button" label). Each plays once, at full
// volume, on a channel of its own, so it never cuts or ends the audio players' kinds; several may
// overlap. A name is a sound file's base name; `locate` finds its file (the app gives the
// storage-first lookup of its sounds). An unknown or undecodable sound is skipped with a trace.
//
// attach() installs the display environment's frame-sound hooks: a frame's sound plays, and a
// document being unloaded stops the sounds its clips started (stopSoundsOf). destroy() removes
// them and stops what still plays. Must not outlive the engine.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/AudioEngine.h"

namespace plat {

class Trace;
namespace timeline {
class Clip;
class DisplayEnv;
class DisplayObject;
} // namespace timeline

class FrameSounds {
public:
    using Locate = std::function<std::optional<std::filesystem::path>(const std::string& name)>;

    FrameSounds(AudioEngine& engine, Trace& trace, Locate locate);
    ~FrameSounds();
    FrameSounds(const FrameSounds&) = delete;
    FrameSounds& operator=(const FrameSounds&) = delete;

    void attach(timeline::DisplayEnv& env);
    // `from` is the clip whose frame holds the sound (none when played by name from code).
    void play(const std::string& name, timeline::Clip* from = nullptr);
    // Stops the sounds started by `root` or a clip inside it.
    void stopSoundsOf(const timeline::DisplayObject& root);
    std::size_t playing() const { return channels_.size(); }
    void destroy();

private:
    AudioEngine& engine_;
    Trace& trace_;
    Locate locate_;
    timeline::DisplayEnv* env_ = nullptr;
    std::map<ChannelId, std::weak_ptr<timeline::DisplayObject>> channels_; // channel -> the clip that started it
};

} // namespace plat
