/*
 * Stands in for a device by measuring each file's length and leaving all timing to the base
 * engine. decode() keeps only the length, not the samples.
 */
#include "platform/audio/VirtualAudioEngine.h"

#include "platform/audio/Mp3Decoder.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Folders.h"

namespace plat {

VirtualAudioEngine::VirtualAudioEngine(Runtime& runtime, Decoder decoder, PlayHistory history)
    : AudioEngine(runtime), decoder_(decoder ? std::move(decoder) : Decoder(&decodeMp3File)),
      keepPlays_(history == PlayHistory::Kept) {}

std::optional<double> VirtualAudioEngine::decodeMp3File(const std::filesystem::path& file) {
    auto decoded = decodeMp3(file);
    if (!decoded) return std::nullopt;
    return decoded->lengthMs();
}

SoundPtr VirtualAudioEngine::decode(const std::filesystem::path& file) {
    auto length = decoder_(file);
    if (!length) {
        runtime().trace().write("Sound could not be decoded: " + file.string());
        return nullptr;
    }
    return std::make_shared<Sound>(file, *length);
}

// Returning false here is what makes completions follow the runtime's clock. The record takes
// volume(id), without the global volume, so the channel must already be registered when this is
// called.
bool VirtualAudioEngine::deviceStart(ChannelId id, const Sound& sound, int loops, double) {
    if (keepPlays_) plays_.push_back(PlayRecord{id, sound.file(), loops, volume(id), runtime().clock().nowMs()});
    return false; // the engine times the end on the loop's clock
}

} // namespace plat
