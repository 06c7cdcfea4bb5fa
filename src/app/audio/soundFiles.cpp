/*
 * Finds a sound's mp3 by bare name, first in the storage folder, then in the packaged one, so a
 * stored file takes the place of a packaged one. The finder remembers its looks: storage results,
 * misses included, until recheck_ calls them due, packaged ones only when found and then for its
 * whole life.
 */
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

namespace {
// Resolves what exists of the path, so a folder not created yet still gets a full form; on an
// error the path is only tidied as text.
std::filesystem::path resolved(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(folder, ec), ec);
    return ec ? folder.lexically_normal() : p;
}

// The file in `folder` when it is a regular file there: a plain file at once, a symbolic link
// only when where it leads stays inside the folder.
std::optional<std::filesystem::path> fileIn(const std::filesystem::path& folder, const std::string& file) {
    std::filesystem::path p = folder / file;
    std::error_code ec;
    // symlink_status does not follow links, so a link is recognised as one and goes through
    // confine below.
    const std::filesystem::file_status st = std::filesystem::symlink_status(p, ec);
    if (ec) return std::nullopt;
    if (std::filesystem::is_regular_file(st)) return p;
    if (!std::filesystem::is_symlink(st)) return std::nullopt;
    return isFile(plat::confine(folder, file)) ? std::optional(std::move(p)) : std::nullopt;
}
} // namespace

soundFileFinder::soundFileFinder(const plat::Folders& folders, const plat::Clock* clock)
    : storage_(resolved(folders.storageDir() / kStorageSounds)),
      packaged_(resolved(folders.appDir() / kPackagedSounds)), recheck_(clock) {}

std::optional<std::filesystem::path> soundFileFinder::find(plat::Trace& trace, const std::string& name) const {
    // A plain file name only: nothing that names a folder or a root (so no step out of one).
    const bool plain = name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
    if (!plain) {
        trace.write("Refused audio file name \"" + name + "\" (it leaves its folder)");
        return std::nullopt;
    }
    auto seen = storageSeen_.find(name);
    if (seen == storageSeen_.end() || recheck_.due(seen->second.takenUs)) {
        if (seen == storageSeen_.end()) seen = storageSeen_.emplace(name, storageLook{}).first;
        seen->second = storageLook{fileIn(storage_, name + ".mp3"), recheck_.now()};
    }
    if (seen->second.file) return seen->second.file;
    // Reached on a storage miss. A known packaged path needs no second look at the disk, while a
    // miss is not stored and is tried again.
    if (auto known = packagedFound_.find(name); known != packagedFound_.end()) return known->second;
    auto p = fileIn(packaged_, name + ".mp3");
    if (p) packagedFound_.emplace(name, *p);
    return p;
}

std::optional<std::filesystem::path> findSoundFile(const plat::Folders& folders, plat::Trace& trace,
                                                   const std::string& name) {
    // The finder lasts for this call only, so nothing is remembered between calls.
    return soundFileFinder(folders).find(trace, name);
}

std::function<std::optional<std::filesystem::path>(const std::string& name)>
frameSoundLocator(const plat::Folders& folders, plat::Trace& trace, const plat::Clock* clock) {
    // The lambda owns its finder, so looks carry over between calls; trace is held by reference
    // and must outlive the function.
    return [finder = soundFileFinder(folders, clock), &trace](const std::string& name) {
        return finder.find(trace, name);
    };
}

std::optional<std::filesystem::path> packagedSoundFile(const plat::Folders& folders, const std::string& file) {
    // Takes the name with its extension and skips the storage folder.
    return plat::confine(folders.appDir() / kPackagedSounds, file);
}

} // namespace quorbit
