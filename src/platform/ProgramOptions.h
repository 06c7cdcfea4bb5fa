#pragma once
// The program's command-line options and their parser.
//
//   quorbit [--device NAME | --desktop-runtime] [--storage DIR] [--app-dir DIR] [--seed N]
//           [--lang CODE] [--content-server URL] [--cross-sells] [--headless --script FILE] [--help]
//
// Parsing never exits or prints: it returns either the options, a request for the help text, or
// an error message (the caller prints it and exits with status 2).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/runtime/DeviceProfile.h"

namespace plat {

struct ProgramOptions {
    DeviceProfile device = DeviceProfile::defaultProfile(); // --lang already applied
    std::filesystem::path storageDir; // --storage, else Folders::defaultStorageDir()
    std::filesystem::path appDir; // --app-dir, else the build's packaged asset folder
    std::optional<std::uint64_t> seed; // --seed; unset: headless uses 1, the window a random seed
    std::string contentServer; // --content-server; empty: the settings' own address
    bool crossSells = false; // --cross-sells: the cross-sell ads are switched on
    bool headless = false; // --headless (also implied by --script)
    std::filesystem::path script; // --script FILE (automation mode)
    std::vector<std::string> arguments; // everything after "--": the start (invoke) arguments
};

struct HelpRequested {};
struct OptionError {
    std::string message;
};
using ParseResult = std::variant<ProgramOptions, HelpRequested, OptionError>;

// argv[0] is skipped. Every option that takes a value accepts "--name VALUE" and "--name=VALUE".
ParseResult parseOptions(const std::vector<std::string>& argv);

// A language code as --lang accepts it: 2 to 3 letters, optionally "-" or "_" and 2 to 8 letters
// or digits ("en", "en-US", "zh_Hans").
bool isLanguageCode(const std::string& code);

// The --help text (usage, options, device profiles).
std::string usageText();

} // namespace plat
