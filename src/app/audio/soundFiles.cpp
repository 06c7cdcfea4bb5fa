#include "app/audio/soundFiles.h"

#include <system_error>

#include "platform/runtime/Trace.h"
#include "platform/storage/Folders.h"

namespace quorbit {

namespace {
bool isFile(const std::optional<std::filesystem::path>& p) {
    std::error_code ec;
    return p && std::filesystem::is_regular_file(*p, ec);
}
} // namespace

std::optional<std::filesystem::path> findSoundFile(const plat::Folders& folders, plat::Trace& trace,
                                                   const std::string& name) {
    const std::string file = name + ".mp3";
    // Confined to the sound folders themselves, not only to their roots.
    const bool plain = name.find('/') == std::string::npos;
    auto storage = plain ? plat::confine(folders.storageDir() / kStorageSounds, file) : std::nullopt;
    auto packaged = plain ? plat::confine(folders.appDir() / kPackagedSounds, file) : std::nullopt;
    if (!storage || !packaged) {
        trace.write("Refused audio file name \"" + name + "\" (it leaves its folder)");
        return std::nullopt;
    }
    if (isFile(storage)) return storage;
    if (isFile(packaged)) return packaged;
    return std::nullopt;
}

std::function<std::optional<std::filesystem::path>(const std::string& name)> frameSoundLocator(
    const plat::Folders& folders, plat::Trace& trace) {
    return [&folders, &trace](const std::string& name) { return findSoundFile(folders, trace, name); };
}

std::optional<std::filesystem::path> packagedSoundFile(const plat::Folders& folders, const std::string& file) {
    return plat::confine(folders.appDir() / kPackagedSounds, file);
}

} // namespace quorbit
