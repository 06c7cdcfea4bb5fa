// The program: parses the options, builds the platform and hands control to the game.
#include <memory>

#include "app/shell/automationCommands.h"
#include "app/shell/shellSession.h"
#include "platform/Program.h"
#include "platform/Services.h"

namespace {

// Where the game is made: the one place the app layer is constructed. It gets the run's services
// (runtime, renderer, layers, storage, sound, network, extensions, automation hooks) and the
// options, and returns the session the program destroys at exit, before the platform goes. The
// shell's session loads the main timeline and starts the app on it.
std::unique_ptr<plat::GameSession> makeGame(plat::Services& services, const plat::ProgramOptions& options) {
    return quorbit::startShell(services, options);
}

} // namespace

int main(int argc, char** argv) { return plat::runProgram(argc, argv, makeGame, quorbit::automationCommands()); }
