#include "app/menus/versionInfoTaps.h"

namespace quorbit {

versionInfoTaps::versionInfoTaps(plat::EventLoop& loop, std::function<void(bool)> showHotspots,
                                 std::function<void()> onSwitch)
    : loop_(loop), showHotspots_(std::move(showHotspots)), onSwitch_(std::move(onSwitch)) {}

bool versionInfoTaps::press(std::string_view name) {
    if (name == "item1") {
        window_.start(loop_, kWindow, [this] { windowEnded(); });
        complete_ = false;
        step_ = 2;
        if (showHotspots_) showHotspots_(true);
        return true;
    }
    if (name == "item2" && step_ == 2) {
        step_ = 3;
        return true;
    }
    if (name == "item3" && step_ == 3) {
        complete_ = true;
        windowEnded();
        return true;
    }
    if (name == "item2" || name == "item3") {
        complete_ = false;
        startOver();
        return true;
    }
    startOver();
    return false;
}

void versionInfoTaps::startOver() {
    step_ = 1;
    window_.cancel();
    if (showHotspots_) showHotspots_(false);
}

void versionInfoTaps::windowEnded() {
    const bool complete = complete_;
    complete_ = false;
    startOver();
    if (complete && onSwitch_) onSwitch_();
}

void versionInfoTaps::destroy() { window_.cancel(); }

} // namespace quorbit
