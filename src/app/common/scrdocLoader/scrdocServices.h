#pragma once
// What the loaded-screen framework (layers, controllers, clip buttons) is handed: the runtime
// (loop, timers, trace), the display environment documents are made in, the two file roots, the
// settings rule for downloaded copies, and the few calls it makes into the shell. Not owned; it
// must outlive every screen made with it.
#include <functional>
#include <optional>
#include <string>

namespace plat {
class Runtime;
class Folders;
} // namespace plat
namespace plat::timeline {
class DisplayEnv;
}

namespace quorbit {

// Calls into the shell `main`; an unset call does nothing (exitApplication then asks the runtime
// to exit).
struct shellHooks {
    std::function<void(bool force)> startTimeoutFromMenus;
    std::function<void(const std::optional<std::string>& label)> playSfx;
    std::function<void()> exitApplication;
};

struct scrdocServices {
    plat::Runtime& runtime;
    plat::timeline::DisplayEnv& display;
    const plat::Folders& folders;
    // The settings that decide whether a downloaded copy may replace a packaged document:
    // `b_forceLoadingFromInsideApp` and `videosVersion` of the settings store. Unset: packaged
    // documents only.
    std::function<bool()> forceLoadingFromInsideApp;
    std::function<double()> videosVersion;
    shellHooks shell;
};

// The storage copy of a document is used when loading from inside the app is not forced, the
// copy exists and the content version is not 1.
inline bool useStorageCopy(bool forceLoadingFromInsideApp, bool copyExists, double videosVersion) {
    return !forceLoadingFromInsideApp && copyExists && videosVersion != 1;
}

} // namespace quorbit
