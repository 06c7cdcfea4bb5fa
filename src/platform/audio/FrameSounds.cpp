#include "platform/audio/FrameSounds.h"

#include "platform/runtime/Trace.h"
#include "platform/timeline/DisplayEnv.h"

namespace plat {

FrameSounds::FrameSounds(AudioEngine& engine, Trace& trace, Locate locate)
    : engine_(engine), trace_(trace), locate_(std::move(locate)) {}

FrameSounds::~FrameSounds() { destroy(); }

void FrameSounds::attach(timeline::DisplayEnv& env) {
    if (env_ && env_ != &env) env_->frameSound = nullptr;
    env_ = &env;
    env.frameSound = [this](const std::string& name, timeline::Clip&) { play(name); };
}

void FrameSounds::play(const std::string& name) {
    auto file = locate_ ? locate_(name) : std::nullopt;
    if (!file) {
        trace_.write("Frame sound " + name + " has no sound file");
        return;
    }
    SoundPtr sound = engine_.open(*file);
    if (!sound) return; // the engine traced why
    // The id is known only after play() returns; the completion comes on a later turn.
    auto id = std::make_shared<ChannelId>(kNoChannel);
    *id = engine_.play(sound, 0, 1.0, [this, id] { channels_.erase(*id); });
    channels_.insert(*id);
}

void FrameSounds::destroy() {
    if (env_) env_->frameSound = nullptr;
    env_ = nullptr;
    for (ChannelId id : channels_) engine_.stop(id);
    channels_.clear();
}

} // namespace plat
