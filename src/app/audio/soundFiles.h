#pragma once
// Where the sound files of the game are: a downloaded copy in the storage folder's
// "assets/audio/" first, then the packaged one in the application folder's
// "assets/glint/audio/game2/audio/". Used for the audio events' recordings and for the screen
// documents' frame sounds, which name the same files.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/runtime/Recheck.h"

namespace plat {
class Folders;
class Trace;
} // namespace plat

namespace quorbit {

inline constexpr const char* kStorageSounds = "assets/audio";
inline constexpr const char* kPackagedSounds = "assets/glint/audio/game2/audio";

// Finds the file "<name>.mp3" in the two sound folders. The folders are resolved once (when the
// finder is made). The storage copy is looked for first: with a clock, what was found for a name
// (or that nothing was) is remembered for a second of it, so a sound played many times a second
// makes no system call and a downloaded copy that arrives later is found within a second; without
// one, it is looked for on every call. A name from a downloaded list that would leave its sound
// folder ("../x", "/etc/x", "a/b") is refused with a trace; a file that is a symbolic link is taken
// only when it leads to a place inside its folder. The application folder does not change while
// the program runs: a packaged file once found is remembered.
class soundFileFinder {
public:
    explicit soundFileFinder(const plat::Folders& folders, const plat::Clock* clock = nullptr);
    // Empty when refused or when neither copy exists.
    std::optional<std::filesystem::path> find(plat::Trace& trace, const std::string& name) const;

private:
    struct storageLook {
        std::optional<std::filesystem::path> file;
        std::int64_t takenUs = 0;
    };
    std::filesystem::path storage_, packaged_; // resolved folders
    plat::Recheck recheck_;
    mutable std::unordered_map<std::string, storageLook> storageSeen_;
    mutable std::unordered_map<std::string, std::filesystem::path> packagedFound_;
};

// One look-up with a finder made for it (for a single file; a player keeps its finder).
std::optional<std::filesystem::path> findSoundFile(const plat::Folders& folders, plat::Trace& trace,
                                                   const std::string& name);

// The lookup for the screen documents' frame sounds (plat::FrameSounds), by the same rule.
std::function<std::optional<std::filesystem::path>(const std::string& name)>
frameSoundLocator(const plat::Folders& folders, plat::Trace& trace, const plat::Clock* clock = nullptr);

// A packaged fallback ("silence.mp3", "beep.mp3").
std::optional<std::filesystem::path> packagedSoundFile(const plat::Folders& folders, const std::string& file);

} // namespace quorbit
