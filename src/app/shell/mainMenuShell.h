#pragma once
// The menu screens' view of the shell over the statics of `main` (what menuServices::shellCalls
// points at in the running program).
#include "app/menus/menuServices.h"

namespace quorbit {

class mainMenuShell final : public menuShell {
public:
    void showScreenShot(bool show) override;
    void paintOnCover(const plat::timeline::BitmapData* bitmap, double x, double y) override;
    void saveData() override;
    void playSfx(const std::optional<std::string>& label) override;
    void startTimeoutFromMenus() override;
    alertManager* myAlert() override;
    trackUsageApps* TallyhubTracker() override;
    playtipsloader* theplaytipsloader() override;
    updatingCrossSells* theupdatingCrossSells() override;
    showversionInfoFromScroller* theshowversionInfo() override;
    bool b_isIPAD() override;
    bool isLandscape() override;
};

} // namespace quorbit
