#include "platform/audio/VirtualAudioEngine.h"

#include "platform/audio/Mp3Decoder.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Folders.h"

namespace plat {

VirtualAudioEngine::VirtualAudioEngine(Runtime& runtime, Decoder decoder)
    : AudioEngine(runtime), decoder_(decoder ? std::move(decoder) : Decoder(&decodeMp3File)) {}

std::optional<double> VirtualAudioEngine::decodeMp3File(const std::filesystem::path& file) {
    auto decoded = decodeMp3(file);
    if (!decoded) return std::nullopt;
    return decoded->lengthMs();
}

SoundPtr VirtualAudioEngine::open(const std::filesystem::path& file) {
    std::error_code sizeError, timeError;
    const auto size = std::filesystem::file_size(file, sizeError);
    const auto modified = std::filesystem::last_write_time(file, timeError);
    const bool stamped = !sizeError && !timeError;
    if (auto it = lengths_.find(file);
        stamped && it != lengths_.end() && it->second.size == size && it->second.modified == modified)
        return std::make_shared<Sound>(file, it->second.lengthMs);
    auto length = decoder_(file);
    if (!length) {
        runtime().trace().write("Sound could not be decoded: " + file.string());
        return nullptr;
    }
    if (stamped) lengths_[file] = Known{size, modified, *length};
    return std::make_shared<Sound>(file, *length);
}

bool VirtualAudioEngine::deviceStart(ChannelId id, const Sound& sound, int loops, double) {
    plays_.push_back(PlayRecord{id, sound.file(), loops, volume(id), runtime().clock().nowMs()});
    return false; // the engine times the end on the loop's clock
}

} // namespace plat
