#include "platform/audio/FrameSounds.h"

#include "platform/runtime/Trace.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/DisplayEnv.h"

namespace plat {

FrameSounds::FrameSounds(AudioEngine& engine, Trace& trace, Locate locate)
    : engine_(engine), trace_(trace), locate_(std::move(locate)) {}

FrameSounds::~FrameSounds() { destroy(); }

void FrameSounds::attach(timeline::DisplayEnv& env) {
    if (env_ && env_ != &env) {
        env_->frameSound = nullptr;
        env_->stopFrameSounds = nullptr;
    }
    env_ = &env;
    env.frameSound = [this](const std::string& name, timeline::Clip& clip) { play(name, &clip); };
    env.stopFrameSounds = [this](timeline::Clip& root) { stopSoundsOf(root); };
}

void FrameSounds::play(const std::string& name, timeline::Clip* from) {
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
    std::weak_ptr<timeline::DisplayObject> owner;
    if (from) owner = from->weak_from_this();
    channels_.emplace(*id, std::move(owner));
}

void FrameSounds::stopSoundsOf(const timeline::DisplayObject& root) {
    for (auto it = channels_.begin(); it != channels_.end();) {
        const std::shared_ptr<timeline::DisplayObject> clip = it->second.lock();
        const bool inside = clip && (clip.get() == &root ||
                                     (root.isContainer() && static_cast<const timeline::Container&>(root).contains(clip.get())));
        if (!inside) {
            ++it;
            continue;
        }
        const ChannelId id = it->first;
        it = channels_.erase(it);
        engine_.stop(id);
    }
}

void FrameSounds::destroy() {
    if (env_) {
        env_->frameSound = nullptr;
        env_->stopFrameSounds = nullptr;
    }
    env_ = nullptr;
    const auto channels = std::move(channels_);
    channels_.clear();
    for (const auto& [id, clip] : channels) engine_.stop(id);
}

} // namespace plat
