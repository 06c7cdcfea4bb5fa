#pragma once
// The page controller of the information pages: shows one page at a time on the information
// clip ("theTabs": frame 1 closed, 2 the tips pop-up, page p on frame p + 2) and handles every
// button of the pages. The pages show the information-pages text that was accepted when the
// first screen was set up.
//
// Pages (informationPage): 1..3 show tabs 1..3 (frames 3..5); 4 and 5 are the two agreement
// pages (frames 6 and 7) and show tabs 2 and 3. The terms controls always take their texts from
// tab 3. Page 1 falls back to tab 2 when tab 1's name or content is empty, or to tab 3 when tab 1
// is marked iPad-only on a device that is no iPad (no page at all when that one is empty too).
//
// Buttons: a tab button shows its page (ignored while a page is loading and when it is the tab
// last tapped); the close button leads from the agreement's first page to its second, and closes
// the pages anywhere else; accept sets AcceptLicence and closes the agreement; decline raises the
// decline alert and keeps the agreement; the privacy link opens the privacy page behind the gate.
#include <memory>
#include <string>
#include <vector>

#include "app/common/gbutton.h"
#include "platform/runtime/Lifetime.h"

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi
namespace plat::timeline {
class Clip;
class TextField;
} // namespace plat::timeline

namespace quorbit {

struct menuServices;
class crossCellMenu;
class ipadInfo;
class playTipsDialog;
class stageWebViewForTabs;
class tabControl;
class tabgButton;

namespace informationPage {
constexpr int firstTab = 1, secondTab = 2, thirdTab = 3, agreementFirst = 4, agreementSecond = 5;
// The frame of the information clip that shows a page.
constexpr int frameOf(int page) { return page + 2; }
} // namespace informationPage

class tabController final : public gbuttonController {
public:
    static constexpr unsigned kNoTab = 1000;

    tabController(menuServices& services, ipadInfo& pages, std::shared_ptr<plat::timeline::Clip> root,
                  crossCellMenu* panel);
    ~tabController() override;
    tabController(const tabController&) = delete;
    tabController& operator=(const tabController&) = delete;

    // Shows a page; false when no page could be shown (the fallback found none), the clip then
    // keeps its frame.
    bool showTab(int page, bool noGrab = false);
    void showPlayInitDialog();
    void gotoPlayTips();
    void closePlayTips();
    void addTabs();
    void addEvents(bool arm);
    void buttonCallBack(gbutton&, plat::timeline::DisplayEvent&) override {}
    bool callButtonMethod(const std::string& method, gbutton& button, plat::timeline::DisplayEvent& event) override;
    void tabCallBack(gbutton& button, plat::timeline::DisplayEvent& event);
    void onHyperLinkEvent();
    void nativeAlert_closeEventHandler(int buttonId = -1) { (void)buttonId; }
    void clearTabs();
    void destroy(bool b_ClearAll = true);

    const std::shared_ptr<plat::timeline::Clip>& themc() const { return themc_; }
    unsigned thecurrentIdTab = kNoTab;
    stageWebViewForTabs* webView() const { return webView_.get(); }
    playTipsDialog* thePlayTipsDialog() const { return tips_.get(); }
    const std::vector<std::unique_ptr<tabgButton>>& tabButtons() const { return tabs_; }
    const std::string& privacyLink() const { return privacyLink_; }
    menuServices& services() const { return services_; }

private:
    // The entry of the text with that id (null node when there is none).
    pugi::xml_node tab(int id) const;
    std::string rootValue(const char* name) const;
    void retire(std::unique_ptr<gbutton>& b);
    void retire(std::unique_ptr<tabgButton>& b);
    void clearLater();

    menuServices& services_;
    ipadInfo& pages_;
    std::shared_ptr<plat::timeline::Clip> themc_;
    crossCellMenu* panel_;
    std::unique_ptr<pugi::xml_document> text_;
    std::shared_ptr<plat::timeline::Clip> clouds_;
    std::unique_ptr<stageWebViewForTabs> webView_;
    std::unique_ptr<tabControl> shown_;
    std::vector<std::unique_ptr<tabgButton>> tabs_;
    std::unique_ptr<tabgButton> close_;
    std::unique_ptr<gbutton> accept_, decline_, privacy_;
    std::shared_ptr<plat::timeline::TextField> instruction_;
    std::string declineTitle_, declineMessage_, declineOk_, privacyLink_;
    std::unique_ptr<playTipsDialog> tips_;
    std::vector<std::unique_ptr<gbutton>> retiredButtons_;
    std::vector<std::unique_ptr<tabgButton>> retiredTabs_;
    std::vector<std::unique_ptr<playTipsDialog>> retiredDialogs_;
    bool destroyed_ = false;
    plat::Lifetime life_;
};

} // namespace quorbit
