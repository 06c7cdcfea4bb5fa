#pragma once
// The tap sequence that switches the hidden version-info mode: "item1", "item2", "item3" pressed
// in this order, the last within 5000 ms of the first. Any wrong press starts over. Only the
// name of the pressed object counts.
//
// While a sequence is under way "item1" is hidden and "item2" and "item3" show; otherwise only
// "item1" shows (the hotspot callback gets true for the first case). The window fires once: a
// correct third press ends it at once and switches; running out of time only starts over.
#include <functional>
#include <string_view>

#include "platform/runtime/EventLoop.h"

namespace quorbit {

class versionInfoTaps {
public:
    static constexpr std::chrono::milliseconds kWindow{5000};

    versionInfoTaps(plat::EventLoop& loop, std::function<void(bool sequenceUnderWay)> showHotspots,
                    std::function<void()> onSwitch);
    ~versionInfoTaps() { destroy(); }
    versionInfoTaps(const versionInfoTaps&) = delete;
    versionInfoTaps& operator=(const versionInfoTaps&) = delete;

    // One press; true when the sequence took it (a press on another object goes on to its other
    // listeners).
    bool press(std::string_view targetName);

    int expectedStep() const { return step_; }
    bool windowPending() const { return window_.pending(); }
    // Cancels the window; nothing fires afterwards.
    void destroy();

private:
    void startOver();
    void windowEnded();

    plat::EventLoop& loop_;
    std::function<void(bool)> showHotspots_;
    std::function<void()> onSwitch_;
    int step_ = 1;
    bool complete_ = false;
    plat::Timer window_;
};

} // namespace quorbit
