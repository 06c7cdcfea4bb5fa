#pragma once
// What the shell does with the update check's result code, and the wait for the content loaders
// that follows the update step.
//
// Result codes ("finished" event param):
//   0 done, 1 cancelled  -> continue; new content counts only when videosVersion changed
//   2 "accesserror", 3 "incompleteerror", 4 "internetunreachable", 5 "notenoughspace",
//   6 "internettimedout" -> that alert; continue on its button
//   any other (10: manifest request failed) -> continue at once, no alert
#include <functional>
#include <optional>
#include <string>

#include "platform/runtime/EventLoop.h"
#include "platform/runtime/FramePump.h"

namespace quorbit {

struct updateResult {
    std::optional<std::string> alertId; // shown before start-up goes on
    bool updateSuccess = false; // new content of a new version was installed

    static updateResult forCode(int code, double videosVersion, double thedownversion);
};

// The start-up waits at every frame until the information-pages file has been read, the
// cross-sell state is loaded, the alert manager has read its file and the information-pages
// loader holds an accepted text. The wait also ends at a deadline with what is there, so a loader
// whose event never comes cannot hold start-up forever (the trace says which condition failed).
class contentLoadersWait {
public:
    struct conditions {
        bool tipsLoaded = false; // b_loaded of playtipsloader
        bool crossSellsLoaded = false; // b_loaded of updatingCrossSells
        bool alertsLoading = true; // b_loading of the alert manager
        bool tipsTextAccepted = false; // s_previousXML not empty
        bool met() const { return tipsLoaded && crossSellsLoaded && !alertsLoading && tipsTextAccepted; }
        std::string missing() const;
    };
    static constexpr std::chrono::milliseconds kDeadline{10000};

    // `done` gets true when the conditions held, false when the deadline ended the wait.
    contentLoadersWait(plat::EventLoop& loop, plat::FramePump& frames, std::function<conditions()> probe,
                       std::function<void(bool met)> done, plat::Duration deadline = kDeadline);
    ~contentLoadersWait() { stop(); }
    contentLoadersWait(const contentLoadersWait&) = delete;
    contentLoadersWait& operator=(const contentLoadersWait&) = delete;

    // Starts (or restarts) waiting; the first test is at the next frame.
    void start();
    bool waiting() const { return waiting_; }
    void stop();

private:
    void finish(bool met);

    plat::EventLoop& loop_;
    plat::FramePump& frames_;
    std::function<conditions()> probe_;
    std::function<void(bool)> done_;
    plat::Duration deadlineAfter_;
    bool waiting_ = false;
    plat::TimerId deadline_ = plat::kNoTimer;
    plat::Lifetime life_; // guards the calls handed to the schedulers
};

} // namespace quorbit
