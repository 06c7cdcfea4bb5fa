/*
 * Runs a parsed script against the Runtime and stops at the first failure. run hands the commands
 * in order to execute, which returns an empty string for success or the reason for a failure, and
 * run puts the line number before it. An extension command goes through runExtension, which either
 * waits for a condition or sends its own steps back through execute. Time moves only by
 * runtime_.advance. exitLine_ remembers that the application has exited; it is negative while it
 * has not.
 */
#include "platform/automation/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/render/DisplayLayer.h"
#include "platform/runtime/Runtime.h"

namespace plat {

namespace {
std::string quoted(const std::string& s) { return "\"" + s + "\""; }
} // namespace

ScriptRunner::ScriptRunner(Runtime& runtime, const LayerStack& layers, FrameFn frame, const AutomationHooks& hooks,
                           const ScriptExtensions* extensions)
    : runtime_(runtime), layers_(layers), frame_(std::move(frame)), hooks_(hooks), extensions_(extensions) {}

// Finds the extension again by name, since a ScriptCommand holds no pointer to it. Of the result,
// an error counts first, then a wait, then the script. That script is parsed without extensions,
// so a step cannot be an extension command and the calls cannot recurse.
std::string ScriptRunner::runExtension(const ScriptCommand& c) {
    const ScriptExtension* ext = extensions_ ? extensions_->find(c.name) : nullptr;
    if (!ext || !ext->run) return "the command " + quoted(c.name) + " is not available";
    const ExtensionResult result = ext->run(c.words);
    if (!result.error.empty()) return c.name + ": " + result.error;
    if (result.until) {
        const std::int64_t deadline = runtime_.clock().nowUs() + std::llround(result.withinMs * 1000.0);
        // The condition is tested before the exit and the deadline, so one that already holds
        // takes no time, and one that comes true in the last step still counts.
        while (!result.until()) {
            if (runtime_.app().exitRequested()) return "the application exited during " + quoted(c.name);
            if (runtime_.clock().nowUs() >= deadline)
                return c.name + ": no " + result.what + " within " + std::to_string(std::llround(result.withinMs)) +
                       " ms";
            stepFrame();
        }
        return {};
    }
    // What it stands for is built-in commands only.
    const ScriptParse parsed = parseScript(result.script);
    if (const auto* err = std::get_if<ScriptError>(&parsed))
        return c.name + ": its steps do not parse (line " + std::to_string(err->line) + ": " + err->message + ")";
    for (const auto& step : std::get<Script>(parsed).commands) {
        // A quit among the steps ends only this command; the script around it goes on.
        if (step.kind == CommandKind::Quit) break;
        // Tested before each step, so an exit caused by the last step is no failure here. run
        // notes it afterwards.
        if (runtime_.app().exitRequested()) return "the application exited during " + quoted(c.name);
        if (std::string failure = execute(step); !failure.empty()) return c.name + ": " + failure;
    }
    return {};
}

ScriptOutcome ScriptRunner::run(const Script& script) {
    ScriptOutcome out;
    // Zero stands for an exit before this script began, when there is no line to name.
    if (runtime_.app().exitRequested()) exitLine_ = 0;
    for (const auto& c : script.commands) {
        // Comes before the exit test, so a script may still end with quit after the application
        // has exited.
        if (c.kind == CommandKind::Quit) {
            out.quit = true;
            return out;
        }
        std::string failure;
        if (exitLine_ > 0) failure = "the application has exited (after line " + std::to_string(exitLine_) + ")";
        else if (exitLine_ == 0) failure = "the application has exited";
        else failure = execute(c);
        if (!failure.empty()) {
            out.status = 1;
            out.message = "FAIL line " + std::to_string(c.line) + ": " + failure;
            return out;
        }
        if (exitLine_ < 0 && runtime_.app().exitRequested()) exitLine_ = c.line;
    }
    return out;
}

// Advances to the moment the next frame is due. With the frame due at 33333 us and the clock at
// 20000 us that is 13.333 ms; an overdue frame gives 0, never a negative wait.
void ScriptRunner::stepFrame() {
    const double waitMs =
        std::max<double>(0.0, double(runtime_.frames().nextFrameDueUs() - runtime_.clock().nowUs()) / 1000.0);
    runtime_.advance(waitMs);
}

void ScriptRunner::tapAt(double x, double y) {
    auto& ptr = runtime_.pointers();
    ptr.dispatch(PointerEvent{0, PointerPhase::Move, x, y});
    ptr.dispatch(PointerEvent{0, PointerPhase::Down, x, y});
    // Gives the runtime a turn while the pointer is down, before the release is sent.
    runtime_.advance(0);
    ptr.dispatch(PointerEvent{0, PointerPhase::Up, x, y});
    runtime_.advance(0);
}

std::string ScriptRunner::expectLabel(const std::string& text) {
    if (!hooks_.mainLabel) return "no main timeline yet";
    const auto label = hooks_.mainLabel();
    if (!label) return "no main timeline yet";
    if (*label != text) return "label is " + quoted(*label) + ", expected " + quoted(text);
    return {};
}

std::string ScriptRunner::untilLabel(const std::string& text, double ms) {
    if (!hooks_.mainLabel) return "no main timeline yet";
    const std::int64_t deadline = runtime_.clock().nowUs() + static_cast<std::int64_t>(std::llround(ms * 1000.0));
    for (;;) {
        // Read before the exit and deadline tests, so a label reached exactly at the deadline
        // still passes.
        const auto label = hooks_.mainLabel();
        if (label && *label == text) return {};
        if (runtime_.app().exitRequested()) return "the application exited before label " + quoted(text);
        const std::int64_t now = runtime_.clock().nowUs();
        if (now >= deadline) {
            return "label " + quoted(text) + " not reached within " + std::to_string(std::llround(ms)) +
                   " ms (label is " + (label ? quoted(*label) : std::string("unknown: no main timeline yet")) + ")";
        }
        // Stops at the next frame or at the deadline, whichever is first. With the clock at 90000
        // us, a frame due at 106666 and the deadline at 100000, it advances 10 ms, and the label
        // is read once more before the command fails.
        const std::int64_t next = std::min(runtime_.frames().nextFrameDueUs(), deadline);
        runtime_.advance(double(std::max<std::int64_t>(next - now, 0)) / 1000.0);
    }
}

// numbers is indexed without a size check: parseCommand has fixed the count for each kind, and a
// command built in another way must keep the same layout.
std::string ScriptRunner::execute(const ScriptCommand& c) {
    auto& app = runtime_.app();
    switch (c.kind) {
    case CommandKind::Advance:
        runtime_.advance(c.numbers[0]);
        return {};
    case CommandKind::Frames: {
        const auto n = static_cast<std::uint64_t>(c.numbers[0]);
        // The goal is a value of the runtime's own frame counter, so frames are counted and not
        // steps. "frames 0" returns at once.
        const std::uint64_t target = runtime_.frames().frameCount() + n;
        while (runtime_.frames().frameCount() < target && !app.exitRequested()) stepFrame();
        return {};
    }
    case CommandKind::Tap:
        tapAt(c.numbers[0], c.numbers[1]);
        return {};
    case CommandKind::TapName: {
        const auto bounds = layers_.findNamed(c.text);
        if (!bounds) return "no display object named " + quoted(c.text);
        const DeviceProfile& d = runtime_.device();
        // The tap goes to the middle of the part on the screen. An object at x -40 with width 100
        // shows from 0 to 60 and is tapped at 30.
        const Rect visible = bounds->intersected(Rect{0, 0, double(d.screenWidth), double(d.screenHeight)});
        if (visible.empty()) return quoted(c.text) + " is not on the stage";
        tapAt(visible.x + visible.w / 2, visible.y + visible.h / 2);
        return {};
    }
    case CommandKind::Drag: {
        const double x1 = c.numbers[0], y1 = c.numbers[1], x2 = c.numbers[2], y2 = c.numbers[3], ms = c.numbers[4];
        auto& ptr = runtime_.pointers();
        ptr.dispatch(PointerEvent{0, PointerPhase::Move, x1, y1});
        ptr.dispatch(PointerEvent{0, PointerPhase::Down, x1, y1});
        // At least one step, so a drag of 0 ms still moves to its end point.
        const int steps = std::max(1, static_cast<int>(std::ceil(ms / kDragStepMs)));
        const std::int64_t startUs = runtime_.clock().nowUs();
        for (int i = 1; i <= steps && !app.exitRequested(); ++i) {
            // Each due time is worked out from the start, so rounding does not add up: 100 ms in 3
            // steps falls due at 33333, 66667 and 100000 us.
            const std::int64_t dueUs = startUs + std::llround(ms * 1000.0 * i / steps);
            runtime_.advance(double(dueUs - runtime_.clock().nowUs()) / 1000.0);
            const double t = double(i) / steps;
            ptr.dispatch(PointerEvent{0, PointerPhase::Move, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t});
        }
        // Sent even when an exit cut the loop short, so the pointer is not left down.
        ptr.dispatch(PointerEvent{0, PointerPhase::Up, x2, y2});
        runtime_.advance(0);
        return {};
    }
    case CommandKind::Type:
        runtime_.text().type(c.text);
        runtime_.advance(0);
        return {};
    case CommandKind::Erase:
        for (double i = 0; i < c.numbers[0]; ++i) runtime_.text().erase();
        runtime_.advance(0);
        return {};
    case CommandKind::Key:
        app.pressKeyWithDefault(c.name == "home" ? DeviceKey::Home : DeviceKey::Back);
        runtime_.advance(0);
        return {};
    case CommandKind::Lifecycle:
        if (c.name == "activate") app.activate();
        else if (c.name == "low-memory") app.lowMemory.emit();
        else app.deactivate();
        runtime_.advance(0);
        return {};
    case CommandKind::Invoke:
        app.invoke({c.text});
        runtime_.advance(0);
        return {};
    case CommandKind::Screenshot: {
        const Pixmap frame = frame_ ? frame_() : Pixmap();
        if (!frame.valid() || !frame.savePng(c.text)) return "cannot write the screenshot " + quoted(c.text);
        return {};
    }
    case CommandKind::ExpectNotBlank: {
        const Pixmap frame = frame_ ? frame_() : Pixmap();
        if (!frame.valid()) return "cannot draw the frame";
        if (frame.isUniform()) return "the frame is blank (one colour everywhere)";
        return {};
    }
    case CommandKind::DumpTree: {
        std::ofstream out(c.text, std::ios::binary | std::ios::trunc);
        if (out) layers_.dumpTree(out);
        if (out && extensions_)
            for (const auto& dump : extensions_->dumps)
                if (dump) dump(out);
        // The flush pushes buffered output to the file, so a write error that shows only then is
        // reported too.
        if (!out || !out.flush()) return "cannot write the tree to " + quoted(c.text);
        return {};
    }
    case CommandKind::ExpectLabel:
        return expectLabel(c.text);
    case CommandKind::UntilLabel:
        return untilLabel(c.text, c.numbers[0]);
    case CommandKind::ExpectSetting: {
        if (!hooks_.settingText) return "no settings store yet";
        const auto value = hooks_.settingText(c.name);
        if (!value) return "unknown setting " + quoted(c.name);
        if (*value != c.text) return c.name + " is " + quoted(*value) + ", expected " + quoted(c.text);
        return {};
    }
    case CommandKind::ExpectTrace:
        if (!runtime_.trace().contains(c.text)) return "no trace line contains " + quoted(c.text);
        return {};
    case CommandKind::ExpectNamed:
        if (!layers_.findNamed(c.text)) return "no display object named " + quoted(c.text);
        return {};
    case CommandKind::AnswerAlert:
        if (!hooks_.answerAlert || !hooks_.answerAlert(static_cast<int>(c.numbers[0]))) return "no alert is showing";
        runtime_.advance(0);
        return {};
    case CommandKind::Quit:
        // run and runExtension both act on quit before they would call execute, so nothing is left
        // to do.
        return {};
    case CommandKind::Extension:
        return runExtension(c);
    }
    return "unhandled command";
}

} // namespace plat
