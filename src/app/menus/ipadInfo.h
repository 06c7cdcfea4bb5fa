#pragma once
// The information pages of the main menu's first screen, for parents: the info button opens and
// closes up to three tab pages (their captions and HTML come from the accepted information-pages
// text), and while the terms of use are not accepted a two-page agreement opens by itself each
// time the screen is set up. Once per run, at the first setup that finds the terms accepted, the
// partner promotion is offered; with the switch b_showGesturesInfoPlayTipsPopUps (off) a
// first-start tips pop-up is shown.
//
// The pages themselves are the page controller (tabController) on the information clip
// ("theTabs"); this class holds the info button, the agreement and the first-start logic.
//
// While the agreement shows, the info button is never armed: the agreement is left only by
// accepting it, and `agreementShown` tells the first screen of every change (it keeps play
// disarmed meanwhile). When the pages close by any road the agreement flag is cleared with them,
// so the back key closes pages opened later. Pressing the info button when no page can be shown
// (every tab empty) leaves the pages closed.
#include <functional>
#include <memory>
#include <string>

#include "app/menus/stageWebViewObj.h"
#include "app/common/gbutton.h"
#include "platform/runtime/Lifetime.h"
#include "platform/runtime/Scheduler.h"

namespace plat::timeline {
class Clip;
}

namespace quorbit {

struct menuServices;
class crossCellMenu;
class tabController;

class ipadInfo final : public gbuttonController, public webViewOwner {
public:
    using partnerCallback = std::function<void(std::shared_ptr<plat::timeline::Clip>)>;
    static constexpr std::chrono::milliseconds kArmDelay{500};

    ipadInfo(menuServices& services, std::shared_ptr<plat::timeline::Clip> clip, gbutton* infoButton,
             std::shared_ptr<plat::timeline::Clip> documentRoot, crossCellMenu* panel, partnerCallback partner);
    ~ipadInfo() override;
    ipadInfo(const ipadInfo&) = delete;
    ipadInfo& operator=(const ipadInfo&) = delete;

    void setup();
    void timeOutActivationButton();
    void buttonCallBack(gbutton& button, plat::timeline::DisplayEvent& e) override;
    void showDialog();
    void showLegalStatement();
    void hideLegalStatement();
    void setVisible(bool shown) override;
    void linkDone() override;
    void showWebLink(const std::string& address);
    void setcrossCellMenu(crossCellMenu* panel) { panel_ = panel; }
    void destroy(bool b_clearAlert = false, bool d_doClearTabs = true);

    bool isOpen = false;
    bool b_showLicenceAgreement = false;
    bool b_showParentTipsWhenclose = false;
    std::function<void(bool showing)> agreementShown;

    const std::shared_ptr<plat::timeline::Clip>& themc() const { return themc_; }
    tabController* thetabController() const { return controller_.get(); }

private:
    void setAgreement(bool showing);

    menuServices& services_;
    std::shared_ptr<plat::timeline::Clip> themc_;
    gbutton* infoButton_;
    std::weak_ptr<plat::timeline::Clip> thismcparent;
    crossCellMenu* panel_;
    partnerCallback pondleCallback;
    std::unique_ptr<tabController> controller_;
    plat::Timer armTimer_;
    bool destroyed_ = false;
    plat::Lifetime life_;
};

} // namespace quorbit
