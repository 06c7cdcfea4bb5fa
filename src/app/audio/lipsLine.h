#pragma once
// What the two lip-sync managers (the menu's lipsManager and the feeding game's
// game2::lipsManager) share: the line under way (its controller, audio event, finished callback
// and number) and how a line ends. A line's finished callback runs at most once, never after an
// interrupt, and may start the next line or destroy the manager; the number tells a manager that
// its callback started another line, so that nothing of the old one goes on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/audio/audioXML.h"
#include "platform/runtime/Lifetime.h"
#include "platform/runtime/Runtime.h"

namespace quorbit {

template <class Controller>
class lipsLine {
public:
    bool b_playing = false;

    Controller* controller() const { return controller_.get(); }
    const std::string& event() const { return event_; }

    // The mouth stops and the line's callback will not run; the voice plays on.
    void interrupt() {
        b_playing = false;
        if (controller_) controller_->interrupt();
    }
    // Destroys the running controller (its voice kind cleared, nothing reported).
    void resetAndFinishAnimation() { controller_.reset(); }
    // Stops the running line's voice without a report.
    void clearAudio() {
        if (controller_) controller_->clearAudio();
    }
    void pause(bool) {}

protected:
    lipsLine() = default;
    ~lipsLine() = default;

    // A new line takes the place of the running one.
    void beginLine(const std::string& event) {
        resetAndFinishAnimation();
        ++line_;
        event_ = event;
        b_playing = true;
    }
    // The controller's report that the line has ended: the controller finishes, then the finished
    // callback runs unless the line was interrupted. False when that callback destroyed the
    // manager or started another line (the caller then touches nothing more).
    bool endLine(bool interrupted, audioXML* player) {
        if (player) player->runtime().trace().write("Lips Animation Completed");
        const plat::LifeToken alive = life_.token();
        const std::uint64_t line = line_;
        if (!b_playing) return true;
        if (controller_) controller_->finishSequence();
        b_playing = false;
        std::function<void()> done = std::move(finished_);
        finished_ = nullptr;
        if (!done || interrupted) return true;
        done();
        return alive && line == line_;
    }

    std::unique_ptr<Controller> controller_;
    std::function<void()> finished_;
    std::string event_;
    bool turnHead_ = false;
    bool randomise_ = false;
    std::uint64_t line_ = 0; // bumped by every line
    plat::Lifetime life_; // ends with the manager (a finished callback may delete it)
};

} // namespace quorbit
