/*
 * Plays decoded chunks through SDL_mixer and turns the mixer's end reports into posted calls of
 * finished(). open() sets up the device and publishes the one engine through a global, because the
 * end callback is a plain function. The playing_ table links both sides: its index is the mixer
 * channel, its value the play id. The loop thread fills and clears slots while the end callback
 * clears them, so mutex_ guards each access.
 */
#include "platform/audio/SdlAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cmath>

#include "platform/audio/VirtualAudioEngine.h"
#include "platform/runtime/Runtime.h"

namespace plat {

namespace {

constexpr int kMixerChannels = 32;

// Guards gInstance. The end callback holds it for its whole run, so the destructor cannot get past
// clearing the pointer while a report is still using the engine.
std::mutex gInstanceMutex;
SdlAudioEngine* gInstance = nullptr;
std::atomic<bool> gMixerOpen{false};

class SdlSound final : public Sound {
public:
    SdlSound(std::filesystem::path file, double lengthMs, Mix_Chunk* chunk)
        : Sound(std::move(file), lengthMs), chunk_(chunk) {}
    // A sound is shared and can outlive the engine, so the way to free it is chosen at destruction
    // from gMixerOpen, not from a pointer to the engine.
    ~SdlSound() override {
        if (gMixerOpen) {
            Mix_FreeChunk(chunk_);
        } else if (chunk_) { // the mixer is gone: free what it allocated by hand
            if (chunk_->allocated) SDL_free(chunk_->abuf);
            SDL_free(chunk_);
        }
    }
    Mix_Chunk* chunk() const { return chunk_; }
    std::size_t decodedBytes() const override { return chunk_ ? chunk_->alen : 0; }

private:
    Mix_Chunk* chunk_;
};

// Maps 0..1 to the mixer's whole steps of 0..128: 0.5 gives 64, and 0.3 gives 38 (38.4 rounded),
// which reads back as about 0.297.
int mixerVolume(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME)); }

} // namespace

std::unique_ptr<SdlAudioEngine> SdlAudioEngine::open(Runtime& runtime, std::string* error) {
    auto fail = [&](const char* what) -> std::unique_ptr<SdlAudioEngine> {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        return nullptr;
    };
    {
        std::lock_guard<std::mutex> lock(gInstanceMutex);
        if (gInstance) {
            if (error) *error = "the sound device is already open";
            return nullptr;
        }
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("SDL audio");
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail("Mix_OpenAudio");
    }
    // The device may settle on another format than the one requested, and chunks are converted to
    // the actual one, so lengths must be computed from these values.
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    gMixerOpen = true;
    Mix_AllocateChannels(kMixerChannels);
    std::unique_ptr<SdlAudioEngine> engine(
        new SdlAudioEngine(runtime, frequency, channels, SDL_AUDIO_BITSIZE(format) / 8));
    {
        std::lock_guard<std::mutex> lock(gInstanceMutex);
        gInstance = engine.get();
    }
    Mix_ChannelFinished(&SdlAudioEngine::onChannelFinished);
    return engine;
}

SdlAudioEngine::SdlAudioEngine(Runtime& runtime, int frequency, int channels, int bytesPerSample)
    : AudioEngine(runtime), frequency_(frequency), outChannels_(channels), bytesPerSample_(bytesPerSample),
      playing_(kMixerChannels, kNoChannel) {}

SdlAudioEngine::~SdlAudioEngine() {
    // Must run here and not be left to the base destructor, where virtual calls no longer reach
    // this class's device hooks.
    stopAll();
    dropDecoded(); // the chunks go back to the mixer while it is open
    {
        std::lock_guard<std::mutex> lock(gInstanceMutex);
        gInstance = nullptr;
    }
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    // Cleared before the mixer closes, so that a sound released later by another holder does not
    // call into a closed mixer.
    gMixerOpen = false;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioEngine::onChannelFinished(int mixerChannel) {
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    SdlAudioEngine* self = gInstance;
    if (!self) return;
    ChannelId id = kNoChannel;
    {
        std::lock_guard<std::mutex> inner(self->mutex_);
        if (mixerChannel < 0 || mixerChannel >= static_cast<int>(self->playing_.size())) return;
        id = self->playing_[mixerChannel];
        self->playing_[mixerChannel] = kNoChannel;
    }
    if (id == kNoChannel) return; // halted by us: never reported
    // finished() touches loop-thread state, so it is posted and not called from here.
    self->loop().post(self->life_.guard([self, id] { self->finished(id); }));
}

std::optional<double> SdlAudioEngine::decodedLengthMs(const std::filesystem::path& file) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels)) return std::nullopt;
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk) return std::nullopt;
    // The loaded chunk is already in the output format. At 44.1 kHz, 16-bit stereo, 1,764,000
    // bytes / (2 * 2) are 441,000 frames, or 10,000 ms.
    const double frames = static_cast<double>(chunk->alen) / (channels * (SDL_AUDIO_BITSIZE(format) / 8));
    Mix_FreeChunk(chunk);
    return frames * 1000.0 / frequency;
}

SoundPtr SdlAudioEngine::decode(const std::filesystem::path& file) {
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk) {
        runtime().trace().write("Sound could not be decoded: " + file.string() + " (" + Mix_GetError() + ")");
        return nullptr;
    }
    const double frames = static_cast<double>(chunk->alen) / (outChannels_ * bytesPerSample_);
    return std::make_shared<SdlSound>(file, frames * 1000.0 / frequency_, chunk);
}

int SdlAudioEngine::mixerChannelOf(ChannelId id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::size_t i = 0; i < playing_.size(); ++i)
        if (playing_[i] == id) return static_cast<int>(i);
    return -1;
}

// Each false return leaves the play without a mixer channel: it is silent, but the engine times
// its end, so its completion still comes.
bool SdlAudioEngine::deviceStart(ChannelId id, const Sound& sound, int loops, double outputVolume) {
    auto* sdl = dynamic_cast<const SdlSound*>(&sound);
    if (!sdl || !sdl->chunk()) return false;
    int free = -1;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (std::size_t i = 0; i < playing_.size(); ++i) {
            if (playing_[i] == kNoChannel) { // never ask the mixer while holding the lock
                free = static_cast<int>(i);
                // The slot is taken before playback starts, since a very short sound could end on
                // the mixer thread before Mix_PlayChannel returns, and its report needs the id.
                playing_[i] = id;
                break;
            }
        }
    }
    if (free < 0) {
        runtime().trace().write("No free mixer channel: the sound plays silent");
        return false;
    }
    Mix_Volume(free, mixerVolume(outputVolume));
    if (Mix_PlayChannel(free, sdl->chunk(), loops) < 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Gives the slot back; otherwise it would stay taken, as no end report will come to free
        // it.
        playing_[free] = kNoChannel;
        runtime().trace().write(std::string("Sound could not be played: ") + Mix_GetError());
        return false;
    }
    return true;
}

void SdlAudioEngine::deviceStop(ChannelId id) {
    int ch = -1;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (std::size_t i = 0; i < playing_.size(); ++i)
            if (playing_[i] == id) {
                ch = static_cast<int>(i);
                playing_[i] = kNoChannel; // the halt's end report finds no play and is dropped
            }
    }
    // The lock must be released by now: the halt can run onChannelFinished before it returns, and
    // that takes the same non-recursive mutex.
    if (ch >= 0) Mix_HaltChannel(ch);
}

double SdlAudioEngine::mixerChannelVolume(ChannelId id) const {
    const int ch = mixerChannelOf(id);
    return ch < 0 ? -1.0 : static_cast<double>(Mix_Volume(ch, -1)) / MIX_MAX_VOLUME;
}

void SdlAudioEngine::deviceVolume(ChannelId id, double outputVolume) {
    // A play that got no mixer channel, or whose channel has already ended, gives -1 and is left
    // alone.
    const int ch = mixerChannelOf(id);
    if (ch >= 0) Mix_Volume(ch, mixerVolume(outputVolume));
}

void SdlAudioEngine::devicePause(ChannelId id) {
    const int ch = mixerChannelOf(id);
    if (ch >= 0) Mix_Pause(ch);
}

void SdlAudioEngine::deviceResume(ChannelId id) {
    const int ch = mixerChannelOf(id);
    if (ch >= 0) Mix_Resume(ch);
}

std::unique_ptr<AudioEngine> openAudioEngine(Runtime& runtime) {
    constexpr auto kNoHistory = VirtualAudioEngine::PlayHistory::None;
    // A virtual clock never touches the device. The null decoder selects decodeMp3File.
    if (runtime.clock().isVirtual()) return std::make_unique<VirtualAudioEngine>(runtime, nullptr, kNoHistory);
    std::string error;
    if (auto engine = SdlAudioEngine::open(runtime, &error)) return engine;
    runtime.trace().write("Sound device could not be opened (" + error + "); the game runs silent");
    return std::make_unique<VirtualAudioEngine>(runtime, nullptr, kNoHistory);
}

} // namespace plat
