#pragma once
// Runs a parsed automation script against the running program on the virtual clock.
//
// Every command acts as a user or the device would: time moves only through advance, frames,
// drag and until-label; taps and drags go through the runtime's pointer router in stage pixels;
// keys and lifecycle changes go through the Application. The run stops at the first failed
// command with "FAIL line N: ..." as its message.
//
// Once the application has asked to exit, the script may only end (or quit): any other command
// fails, since nothing is left to act on.
#include <functional>
#include <string>

#include "platform/automation/AutomationHooks.h"
#include "platform/automation/Script.h"
#include "platform/automation/ScriptExtensions.h"
#include "platform/render/Pixmap.h"

namespace plat {

class Runtime;
class LayerStack;

struct ScriptOutcome {
    int status = 0; // 0 ran through or quit, 1 failed
    std::string message; // "FAIL line N: ..." when it failed
    bool quit = false; // the script ended with quit
};

class ScriptRunner {
public:
    // Draws the frame as it stands now into an image (invalid when it cannot).
    using FrameFn = std::function<Pixmap()>;

    ScriptRunner(Runtime& runtime, const LayerStack& layers, FrameFn frame, const AutomationHooks& hooks,
                 const ScriptExtensions* extensions = nullptr);

    ScriptOutcome run(const Script& script);

    // Milliseconds between two pointer moves of a drag.
    static constexpr double kDragStepMs = 1000.0 / 60.0;

private:
    // Returns an empty text when the command passed, else what went wrong.
    std::string execute(const ScriptCommand& c);
    void stepFrame();
    void tapAt(double x, double y);
    std::string expectLabel(const std::string& text);
    std::string untilLabel(const std::string& text, double ms);
    std::string runExtension(const ScriptCommand& c);

    Runtime& runtime_;
    const LayerStack& layers_;
    FrameFn frame_;
    const AutomationHooks& hooks_;
    const ScriptExtensions* extensions_;
    // The line after which the application asked to exit; 0: before the script; -1: not yet.
    int exitLine_ = -1;
};

} // namespace plat
