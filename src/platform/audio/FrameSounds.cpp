/*
 * Plays named one-shot sounds on engine channels and remembers what started each. An entry leaves
 * the map through the engine's completion or through a stop, which erases it itself because
 * stopped channels never complete. Destruction stops every channel, since the completions hold a
 * bare this.
 */
#include "platform/audio/FrameSounds.h"

#include "platform/runtime/Trace.h"

namespace plat {

FrameSounds::FrameSounds(AudioEngine& engine, Trace& trace, Locate locate)
    : engine_(engine), trace_(trace), locate_(std::move(locate)) {}

FrameSounds::~FrameSounds() { destroy(); }

void FrameSounds::play(const std::string& name, std::weak_ptr<const void> starter) {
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
    channels_.emplace(*id, std::move(starter));
}

void FrameSounds::stopSoundsOf(const StarterTest& test) {
    for (auto it = channels_.begin(); it != channels_.end();) {
        const std::shared_ptr<const void> starter = it->second.lock();
        if (!starter || !test(starter.get())) {
            ++it;
            continue;
        }
        // Copy the key first: erase() frees the node that holds it.
        const ChannelId id = it->first;
        it = channels_.erase(it);
        engine_.stop(id);
    }
}

void FrameSounds::destroy() {
    const auto channels = std::move(channels_);
    // A moved-from map has unspecified contents, so it is emptied explicitly.
    channels_.clear();
    for (const auto& [id, starter] : channels) engine_.stop(id);
}

} // namespace plat
