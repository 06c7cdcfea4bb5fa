#pragma once
// The running program: builds the platform services from the options, starts the game through
// one entry point and drives it until it exits.
//
//   window mode:     real clock, SDL window with its accelerated renderer; waits for the next
//                    event, timer or frame and renders every frame
//   automation mode: virtual clock, headless software renderer that draws only for screenshots;
//                    the script decides when time moves (see docs/automation.md)
//
// Start-up order: storage folder and trace file, runtime, renderer, layer stack,
// services, then the game; then the start arguments arrive as the first event (invoke).
// Shut-down: `exiting` is sent once, the game is destroyed, then the platform goes.
#include <functional>
#include <memory>

#include "platform/ProgramOptions.h"
#include "platform/Services.h"
#include "platform/automation/AutomationHooks.h"
#include "platform/automation/ScriptExtensions.h"

namespace plat {

// What the game hands back to the program: destroy() ends everything it started (listeners,
// timers, display objects) before the platform goes away.
class GameSession {
public:
    virtual ~GameSession() = default;
    virtual void destroy() = 0;
};

// The one entry point into the game. The services live until after the session's destroy();
// the game fills services.automation's hooks where it can answer them.
using GameStart = std::function<std::unique_ptr<GameSession>(Services& services, const ProgramOptions& options)>;

class Program {
public:
    // `extensions`: the game's own automation commands (docs/automation.md).
    explicit Program(ProgramOptions options, ScriptExtensions extensions = {});

    // Runs to the end; returns the process exit status (window: 0, or 1 when the window cannot
    // be opened; automation: the script's status, 0 / 1 / 2).
    int run(const GameStart& start);

private:
    int runWindow(const GameStart& start);
    int runScript(const GameStart& start);

    ProgramOptions options_;
    ScriptExtensions extensions_;
};

// Parses the command line and runs the program; prints option errors (status 2) and --help.
int runProgram(int argc, char** argv, const GameStart& start, ScriptExtensions extensions = {});

} // namespace plat
