#pragma once
// Where the sound files of the game are: a downloaded copy in the storage folder's
// "assets/audio/" first, then the packaged one in the application folder's
// "assets/glint/audio/game2/audio/". Used for the audio events' recordings and for the screen
// documents' frame sounds, which name the same files.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace plat {
class Folders;
class Trace;
} // namespace plat

namespace quorbit {

inline constexpr const char* kStorageSounds = "assets/audio";
inline constexpr const char* kPackagedSounds = "assets/glint/audio/game2/audio";

// The file "<name>.mp3", looked for anew on every call. A name from a downloaded list that would
// leave its sound folder ("../x", "/etc/x", "a/b") is refused with a trace. Empty when refused or
// when neither copy exists.
std::optional<std::filesystem::path> findSoundFile(const plat::Folders& folders, plat::Trace& trace,
                                                   const std::string& name);

// The lookup for the screen documents' frame sounds (plat::FrameSounds), by the same rule.
std::function<std::optional<std::filesystem::path>(const std::string& name)> frameSoundLocator(
    const plat::Folders& folders, plat::Trace& trace);

// A packaged fallback ("silence.mp3", "beep.mp3").
std::optional<std::filesystem::path> packagedSoundFile(const plat::Folders& folders, const std::string& file);

} // namespace quorbit
