#pragma once
// STAND-IN until the parents' information pages with their tabs, web views and the terms-of-use
// agreement are built. It keeps the calls and the state that the first screen of the main menu
// uses, so the real pages replace this file without a change to the screens.
//
// What the stand-in does over the information clip ("theTabs"):
// - setup: while the terms are not accepted (`AcceptLicence` 0) the agreement shows (frame 6, the
//   close button leads to frame 7, accept on either accepts, saves and runs setup again);
//   otherwise the first-start flag is cleared and, once per run (`bShowPondle`), the partner
//   callback gets the document root. The info button is armed 500 ms later, but never while the
//   agreement shows, so the agreement cannot be closed or passed without accepting.
// - the info button toggles the first page (frame 3) with the heading and the text of the first
//   tab of the accepted information-pages text; its close button closes it.
// - agreementShown is told every change of b_showLicenceAgreement (the first screen disarms its
//   play button meanwhile).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/online/crossCellMenu.h"
#include "app/shell/gbutton.h"
#include "platform/runtime/EventLoop.h"

namespace plat::timeline {
class Clip;
}

namespace quorbit {

struct menuServices;

class ipadInfo final : public gbuttonController, public webViewOwner {
public:
    using partnerCallback = std::function<void(std::shared_ptr<plat::timeline::Clip>)>;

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
    std::function<void(bool showing)> agreementShown;

    const std::shared_ptr<plat::timeline::Clip>& themc() const { return themc_; }

private:
    void showPage(int frame);
    void clearButtons();
    void setAgreement(bool showing);
    void pageButtons(const std::string& close, const std::string& accept, const std::string& decline);

    menuServices& services_;
    std::shared_ptr<plat::timeline::Clip> themc_;
    gbutton* infoButton_;
    std::weak_ptr<plat::timeline::Clip> root_;
    crossCellMenu* panel_;
    partnerCallback partner_;
    std::vector<std::unique_ptr<gbutton>> buttons_;
    std::vector<std::unique_ptr<gbutton>> retired_;
    plat::TimerId armTimer_ = plat::kNoTimer;
    bool destroyed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace quorbit
