/*
 * Gives the menu screens one route to the runtime and the shell: loop, frames, random numbers and
 * traces come from the runtime behind `screens`, and shell calls go to the handed shell or to an
 * inert one that does nothing and answers null or false.
 */
#include "app/menus/menuServices.h"

#include "platform/native/UrlOpener.h"
#include "platform/runtime/Runtime.h"

namespace quorbit {

namespace {
// No shell: nothing is present and nothing happens.
class noShell final : public menuShell {
public:
    void showScreenShot(bool) override {}
    void paintOnCover(const plat::timeline::BitmapData*, double, double) override {}
    void saveData() override {}
    void playSfx(const std::optional<std::string>&) override {}
    void startTimeoutFromMenus() override {}
    alertManager* myAlert() override { return nullptr; }
    trackUsageApps* TallyhubTracker() override { return nullptr; }
    playtipsloader* theplaytipsloader() override { return nullptr; }
    updatingCrossSells* theupdatingCrossSells() override { return nullptr; }
    showversionInfoFromScroller* theshowversionInfo() override { return nullptr; }
    bool b_isIPAD() override { return false; }
    bool isLandscape() override { return false; }
};
} // namespace

// The result is a reference, so callers need no null check on it, but the services it returns
// still need one. The inert shell has no state, so one static serves every menuServices.
menuShell& menuServices::shell() const {
    static noShell none;
    return shellCalls ? *shellCalls : none;
}

plat::EventLoop& menuServices::loop() const { return screens.runtime.loop(); }
plat::FramePump& menuServices::frames() const { return screens.runtime.frames(); }
double menuServices::random() const { return screens.runtime.random().next(); }
void menuServices::trace(const std::string& line) const { screens.runtime.trace().write("menus: " + line); }

bool menuServices::openLink(const std::string& url) const {
    // Without an opener the `&&` stops before the call, and the link is traced as not opened.
    const bool opened = urls && urls->open(url);
    trace((opened ? "link opened: " : "link not opened: ") + url);
    return opened;
}

} // namespace quorbit
