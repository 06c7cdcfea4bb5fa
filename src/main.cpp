// The program: parses the options, builds the platform and hands control to the game.
#include <memory>

#include "app/shell/globalSettings.h"
#include "platform/Program.h"
#include "platform/Services.h"
#include "platform/automation/AutomationHooks.h"

namespace {

// Where the game is made: the one place the app layer is constructed. It gets the run's services
// (runtime, renderer, layers, storage, sound, network, extensions, automation hooks) and the
// options, and returns the session the program destroys at exit, before the platform goes.
// Until the shell's `main` takes over here, a placeholder scene stands in for the game.
std::unique_ptr<plat::GameSession> makeGame(plat::Services& services, const plat::ProgramOptions& options) {
    if (services.automation)
        services.automation->settingText = [](const std::string& name) { return quorbit::globalSettings::valueText(name); };
    return plat::startPlaceholderScene(services, options);
}

} // namespace

int main(int argc, char** argv) { return plat::runProgram(argc, argv, makeGame); }
