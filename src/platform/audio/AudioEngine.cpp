/*
 * Keeps the books for playing sounds: each channel's volume, loops, pauses and start time,
 * measured on the runtime's clock. play() stores a channel and starts it on the device, whose
 * answer decides how it ends: by the device's own report, or by a timer the engine arms from the
 * sound's length. finished() runs the completion callback, while stop() drops it. Positions are
 * computed from the clock and not asked of the device.
 */
#include "platform/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Runtime.h"

namespace plat {

namespace {
// NaN and both infinities become 0, so a broken volume is silent and not loud; 1.7 becomes 1.
double clamp01(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }
// How often a sound with this many loops plays in all (in double: INT_MAX loops must not overflow).
double plays(int loops) { return static_cast<double>(loops) + 1.0; }
} // namespace

AudioEngine::AudioEngine(Runtime& runtime) : runtime_(runtime), cache_(kDecodedBudgetBytes, &runtime.clock()) {
    globalVolume_ = clamp01(runtime.app().soundVolume());
    runtime.app().volumeChanged.add(this, [this](double v) { setGlobalVolume(v); });
}

// Sounds still playing end here without their completion callbacks.
AudioEngine::~AudioEngine() {
    runtime_.app().volumeChanged.removeOwner(this);
    for (auto& [id, c] : channels_) loop().cancel(c.endTimer);
}

EventLoop& AudioEngine::loop() { return runtime_.loop(); }

SoundPtr AudioEngine::open(const std::filesystem::path& file) {
    // A failed decode is not cached, so the next open() of that file tries again.
    if (SoundPtr known = cache_.find(file)) return known;
    SoundPtr sound = decode(file);
    if (sound) cache_.put(file, sound);
    return sound;
}

// A null sound gives kNoChannel and its onComplete is not called. loops counts repeats after the
// first play: 0 plays once, 2 plays three times, and a negative count other than kLoopForever is
// taken as 0.
ChannelId AudioEngine::play(const SoundPtr& sound, int loops, double volume, std::function<void()> onComplete) {
    if (!sound) return kNoChannel;
    const ChannelId id = nextId_++;
    Channel c;
    c.sound = sound;
    c.loops = loops == kLoopForever ? kLoopForever : std::max(0, loops);
    c.volume = clamp01(volume);
    c.onComplete = std::move(onComplete);
    c.startUs = runtime_.clock().nowUs();
    auto& stored = channels_.emplace(id, std::move(c)).first->second;
    stored.deviceReportsEnd = deviceStart(id, *sound, stored.loops, output(stored.volume));
    // deviceStart may not run anything of ours, but look the channel up again all the same.
    auto it = channels_.find(id);
    if (it != channels_.end() && !it->second.deviceReportsEnd) armEndTimer(id, it->second);
    return id;
}

// Sets the timer for what is left of all plays, so it serves both a fresh start and a resume. A
// 2000 ms sound with loops 2 lasts 6000 ms; at 4500 ms elapsed the timer gets 1500 ms. An endless
// channel gets no timer.
void AudioEngine::armEndTimer(ChannelId id, Channel& c) {
    loop().cancel(c.endTimer);
    c.endTimer = kNoTimer;
    if (c.loops == kLoopForever) return;
    const double totalMs = c.sound->lengthMs() * plays(c.loops);
    const double remainingMs = std::max(0.0, totalMs - static_cast<double>(elapsedUs(c)) / 1000.0);
    c.endTimer = loop().setTimeout(Milliseconds(remainingMs), life_.guard([this, id] { finished(id); }));
}

// Unlike finished(), this discards onComplete uncalled. An unknown or already ended id is ignored.
void AudioEngine::stop(ChannelId id) {
    auto it = channels_.find(id);
    if (it == channels_.end()) return;
    loop().cancel(it->second.endTimer);
    const bool device = it->second.deviceReportsEnd;
    const SoundPtr keep = it->second.sound; // alive until the device has let go of it
    channels_.erase(it);
    // Erased first: a device that reports the halt synchronously finds a stale id.
    if (device) deviceStop(id);
}

void AudioEngine::stopAll() {
    // The ids are copied first because stop() erases from channels_, which would break a loop
    // running over it.
    std::vector<ChannelId> ids;
    for (auto& [id, c] : channels_) ids.push_back(id);
    for (ChannelId id : ids) stop(id);
}

void AudioEngine::finished(ChannelId id) {
    auto it = channels_.find(id);
    if (it == channels_.end()) return;
    loop().cancel(it->second.endTimer);
    // The callback is moved out and the channel erased before it runs, so it may start or stop
    // sounds freely and already sees this id as inactive.
    auto done = std::move(it->second.onComplete);
    channels_.erase(it);
    if (done) done();
}

bool AudioEngine::isActive(ChannelId id) const { return channels_.count(id) != 0; }

// Gives the channel's own volume, without the global one; -1 means no such channel.
double AudioEngine::volume(ChannelId id) const {
    auto it = channels_.find(id);
    return it == channels_.end() ? -1.0 : it->second.volume;
}

void AudioEngine::setVolume(ChannelId id, double v) {
    auto it = channels_.find(id);
    if (it == channels_.end()) return;
    it->second.volume = clamp01(v);
    if (it->second.deviceReportsEnd) deviceVolume(id, output(it->second.volume));
}

std::int64_t AudioEngine::elapsedUs(const Channel& c) const {
    // While paused, time stands still at the pause; finished pauses are subtracted. Started at
    // 1000 ms, paused from 3000 to 3500, asked at 5000: 3500 ms elapsed.
    const std::int64_t now = c.pausedAtUs >= 0 ? c.pausedAtUs : runtime_.clock().nowUs();
    return std::max<std::int64_t>(0, now - c.startUs - c.pausedTotalUs);
}

double AudioEngine::positionMs(ChannelId id) const {
    auto it = channels_.find(id);
    if (it == channels_.end()) return -1.0;
    const Channel& c = it->second;
    const double length = c.sound->lengthMs();
    if (length <= 0) return 0.0;
    const double elapsed = static_cast<double>(elapsedUs(c)) / 1000.0;
    // A finite channel past its end reports the full length, where fmod would wrap it to 0. A 2000
    // ms sound with loops 1 gives 500 at 2500 ms and 2000 from 4000 ms on.
    if (c.loops != kLoopForever && elapsed >= length * plays(c.loops)) return length;
    return std::fmod(elapsed, length);
}

SoundPtr AudioEngine::sound(ChannelId id) const {
    auto it = channels_.find(id);
    return it == channels_.end() ? nullptr : it->second.sound;
}

void AudioEngine::pause(ChannelId id) {
    auto it = channels_.find(id);
    // A second pause is ignored; it would move the pause start and count the silence before it as
    // playing time.
    if (it == channels_.end() || it->second.pausedAtUs >= 0) return;
    Channel& c = it->second;
    c.pausedAtUs = runtime_.clock().nowUs();
    loop().cancel(c.endTimer);
    c.endTimer = kNoTimer;
    if (c.deviceReportsEnd) devicePause(id);
}

void AudioEngine::resume(ChannelId id) {
    auto it = channels_.find(id);
    if (it == channels_.end() || it->second.pausedAtUs < 0) return;
    Channel& c = it->second;
    c.pausedTotalUs += runtime_.clock().nowUs() - c.pausedAtUs;
    // Cleared before the timer is armed, because elapsedUs() would otherwise still measure up to
    // the old pause and leave too long a remainder.
    c.pausedAtUs = -1;
    if (c.deviceReportsEnd) deviceResume(id);
    else armEndTimer(id, c);
}

bool AudioEngine::isPaused(ChannelId id) const {
    auto it = channels_.find(id);
    return it != channels_.end() && it->second.pausedAtUs >= 0;
}

// Channels keep their own volumes, so raising the global volume again restores their balance.
void AudioEngine::setGlobalVolume(double v) {
    globalVolume_ = clamp01(v);
    for (auto& [id, c] : channels_)
        if (c.deviceReportsEnd) deviceVolume(id, output(c.volume));
}

} // namespace plat
