/*
 * Maps an update code to an alert or a success flag, and runs a wait that ends through finish(),
 * either from a frame test or from the deadline timer.
 */
#include "app/shell/updateHandOff.h"

#include "app/online/checkUpdate.h"

namespace quorbit {

updateResult updateResult::forCode(int code, double videosVersion, double thedownversion) {
    // Code 0 with versions 2.0 and 1.0 reports success; with 2.0 and 2.0 it does not.
    if (code == updateResultCode::done || code == updateResultCode::cancelled)
        return {std::nullopt, videosVersion != thedownversion};
    return {problemAlertFor(code), false};
}

std::string contentLoadersWait::conditions::missing() const {
    std::string out;
    auto add = [&out](const char* what) {
        if (!out.empty()) out += ", ";
        out += what;
    };
    if (!tipsLoaded) add("information pages not read");
    if (!crossSellsLoaded) add("cross-sells not loaded");
    if (alertsLoading) add("alerts still loading");
    if (!tipsTextAccepted) add("no accepted information-pages text");
    return out;
}

contentLoadersWait::contentLoadersWait(plat::EventLoop& loop, plat::FramePump& frames,
                                       std::function<conditions()> probe, std::function<void(bool)> done,
                                       plat::Duration deadline)
    : loop_(loop), frames_(frames), probe_(std::move(probe)), done_(std::move(done)), deadlineAfter_(deadline) {}

void contentLoadersWait::start() {
    stop();
    waiting_ = true;
    frames_.enterFrame.add(this, [this] {
        if (probe_().met()) finish(true);
    });
    deadline_ = loop_.setTimeout(deadlineAfter_, life_.guard([this] {
        // This timer has already fired, so its id is dropped before stop() would cancel it.
        deadline_ = plat::kNoTimer;
        finish(false);
    }));
}

void contentLoadersWait::finish(bool met) {
    // Stopping comes before the callback, so that done_ may call start() again without the new
    // wait being undone.
    stop();
    if (done_) done_(met);
}

void contentLoadersWait::stop() {
    life_.renew();
    waiting_ = false;
    frames_.enterFrame.remove(this);
    loop_.cancel(deadline_);
    deadline_ = plat::kNoTimer;
}

} // namespace quorbit
