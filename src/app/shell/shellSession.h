#pragma once
// The game's entry point for the program: builds what the shell stands on (the menus' display
// list on its layer, the loaded-screen and online services, the native extension wrappers),
// loads the main timeline document and constructs the shell `main` on it. It answers the
// automation mode's questions (the main timeline's label, the settings) while it runs.
//
// A main timeline that cannot be loaded ends the program with a trace line: nothing can be shown.
// System alerts go through the alert extension; where the platform cannot make its context, an
// alert is traced and answered at once with its first button, as on a device without alerts.
#include <memory>

#include "platform/Program.h"

namespace quorbit {

class main;
struct menuProbe;

class shellSession : public plat::GameSession {
public:
    // The shell object once the main timeline has loaded; null before (and after destroy()).
    virtual main* shell() const = 0;
};

// `menus`, when given, is filled with what the menus' automation commands read while the shell runs.
std::unique_ptr<shellSession> startShell(plat::Services& services, const plat::ProgramOptions& options,
                                         std::shared_ptr<menuProbe> menus = nullptr);

} // namespace quorbit
