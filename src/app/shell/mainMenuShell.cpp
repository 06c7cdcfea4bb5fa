/*
 * Passes each menu call straight to a static of main, so the menus need no main object and no
 * state is kept here. The pointer getters give back whatever the static holds at that moment, null
 * included, so a caller has to test the result.
 */
#include "app/shell/mainMenuShell.h"

#include "app/shell/displayPreloadImage.h"
#include "app/shell/main.h"

namespace quorbit {

void mainMenuShell::showScreenShot(bool show) { main::showScreenShot(show); }
void mainMenuShell::paintOnCover(const plat::timeline::BitmapData* bitmap, double x, double y) {
    // Without a preload image there is nothing to paint on, and the call is dropped silently.
    if (main::thedisplayPreloadImage) main::thedisplayPreloadImage->appendDraw(bitmap, x, y);
}
void mainMenuShell::saveData() { main::saveData(); }
void mainMenuShell::playSfx(const std::optional<std::string>& label) { main::playSfx(label); }
void mainMenuShell::startTimeoutFromMenus() { main::startTimeoutFromMenus(); }
alertManager* mainMenuShell::myAlert() { return main::myAlert; }
trackUsageApps* mainMenuShell::TallyhubTracker() { return main::TallyhubTracker; }
playtipsloader* mainMenuShell::theplaytipsloader() { return main::theplaytipsloader; }
updatingCrossSells* mainMenuShell::theupdatingCrossSells() { return main::theupdatingCrossSells; }
showversionInfoFromScroller* mainMenuShell::theshowversionInfo() { return main::theshowversionInfo; }
bool mainMenuShell::b_isIPAD() { return main::b_isIPAD; }
bool mainMenuShell::isLandscape() { return main::isLandscape; }

} // namespace quorbit
