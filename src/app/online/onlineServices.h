#pragma once
// What the online-content classes need of the program, handed down in one place (nothing here
// reaches for a global). The shell fills it once from plat::Services (fromServices) and keeps it
// for the run; tests fill it with fakes. Every pointer and function must outlive the objects
// that use it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/common/onlineSettings.h"
#include "platform/net/BodyCaps.h"
#include "platform/storage/FileSystem.h"

namespace plat {
class Runtime;
class HttpClient;
class FileSystem;
struct Services;
} // namespace plat
namespace plat::timeline {
class Container;
}

namespace quorbit {

class progressClip;

// One system alert as the native alert wrapper shows it: one or two buttons, the callback of the
// pressed button runs later.
struct systemAlert {
    std::string title;
    std::string message;
    std::string first = "OK";
    std::function<void()> onFirst;
    std::optional<std::string> second;
    std::function<void()> onSecond;
};

struct onlineServices {
    // The addresses of the online content (never null while a class uses it).
    onlineSettings* settings = nullptr;
    plat::Runtime* runtime = nullptr;
    plat::HttpClient* http = nullptr;
    plat::FileSystem* files = nullptr;
    // The most bytes taken of each kind of body (tests set small ones).
    plat::BodyCaps caps;

    // Writes the settings record (the shell's saveData).
    std::function<void()> saveData;
    // Reports one analytics event by name (does nothing while the hook is absent).
    std::function<void(const std::string& eventName)> track;
    // The native alert wrapper.
    std::function<void(systemAlert)> showAlert;
    std::function<void()> hideAlert;
    // The download dialog: a new instance of the library clip "progress", added to `parent` (the
    // content update's display container). Unset or null: the update runs without a dialog.
    std::function<std::unique_ptr<progressClip>(plat::timeline::Container& parent)> makeProgress;
    // Free bytes in the storage folder; empty when unknown. Unset: the file system's answer.
    std::function<std::optional<std::uintmax_t>()> freeSpace;

    // Reads a whole text file of at most maxBytes; the completion is always a later event. Unset:
    // files->readText.
    std::function<void(plat::FolderRoot root, const std::string& relative,
                       std::function<void(plat::TextReadResult)> done, std::uint64_t maxBytes)>
        readText;

    // The stage size in pixels (the shell's fitted stage).
    double stageWidth = 1280;
    double stageHeight = 800;
};

// Reads through services.readText, else services.files; a read that cannot start completes
// (not ok) on a later turn.
// A file larger than maxBytes is not read.
void onlineReadText(const onlineServices& services, plat::FolderRoot root, const std::string& relative,
                    std::function<void(plat::TextReadResult)> done, std::uint64_t maxBytes = plat::kReadCeiling);

// Writes a debug trace line (to the runtime's trace; nowhere without a runtime).
void onlineTrace(const onlineServices& services, const std::string& line);

// The services of a running program: runtime, transport and files (and the free space of the
// storage folder) from `s`. The shell sets settings, saveData, track, showAlert, hideAlert and makeProgress
// and the stage size; an unset function does nothing (an unset makeProgress shows no dialog).
onlineServices onlineServicesFrom(plat::Services& s);

} // namespace quorbit
