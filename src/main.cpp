// The program: parses the options, builds the platform and hands control to the game.
#include <memory>

#include "app/menus/menuAutomation.h"
#include "app/shell/automationCommands.h"
#include "app/shell/shellSession.h"
#include "platform/Program.h"
#include "platform/Services.h"

// Where the game is made: the one place the app layer is constructed. It gets the run's services
// (runtime, renderer, layers, storage, sound, network, extensions, automation hooks) and the
// options, and returns the session the program destroys at exit, before the platform goes. The
// shell's session loads the main timeline and starts the app on it; the menus' automation
// commands read the screens it shows through the probe both are handed.
int main(int argc, char** argv) {
    auto menus = std::make_shared<quorbit::menuProbe>();
    auto makeGame = [menus](plat::Services& services,
                            const plat::ProgramOptions& options) -> std::unique_ptr<plat::GameSession> {
        return quorbit::startShell(services, options, menus);
    };
    return plat::runProgram(argc, argv, makeGame, quorbit::automationCommands(menus));
}
