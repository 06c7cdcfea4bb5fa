#pragma once
// The full-screen web view of the main menu's first screen: one outside page over the whole
// stage, under a bar with a back and a forward button, behind the parental gate unless the
// caller waives it. The link panel (crossCellMenu) makes one over its child "webController" and
// opens pages through it.
//
// The frame clip "webController" (hidden while no page shows) has the children "webBorder" (the
// bar), "buttonBack", "buttonForward" and "bkweb" (the background). The page area is the stage
// less the bar's height, from the stage's top-left corner.
//
// Road of a page: showPage -> the gate (unless waived) -> showWebPage: the frame and the view go
// on the stage and the link loads on the next frame -> back (one page back, or close), forward.
// destroy() closes it: everything it started stops (probe, gate, first-frame load, buttons, the
// native view), the panel re-arms its buttons, and the information pages and the owner hear
// linkDone(). It may open again afterwards; the object lives as long as the panel.
//
// Followed links that go to a store's app pages (app/online/storeLinks.h) are not shown: their
// id is checked and handed to the system as a store address (one argument, through the link
// opener), and the app ends 500 ms later. A store link with no valid id opens nothing (trace).
//
// A page that fails to load is followed by a probe of the link given to showPage: when it is
// unreachable the alert manager's connection alert shows, and its OK closes the view.
//
// Timers, the probe's report and the alert's callback that come after the view closed or went
// away do nothing.
#include <memory>
#include <string>
#include <vector>

#include "app/menus/babygate.h"
#include "app/menus/frameHook.h"
#include "app/online/alertManager.h"
#include "app/online/checkConnection.h"
#include "app/common/gbutton.h"
#include "platform/runtime/Lifetime.h"

namespace plat {
class WebView;
class LocationChange;
} // namespace plat
namespace plat::timeline {
class Clip;
}

namespace quorbit {

struct menuServices;
class crossCellMenu;

// What a caller of the web view is told: the page shows (setVisible(false)) and it has closed
// (linkDone()).
class webViewOwner {
public:
    virtual ~webViewOwner() = default;
    virtual void setVisible(bool shown) = 0;
    virtual void linkDone() = 0;
};

class stageWebViewObj final : public babygateCallback,
                              public gbuttonController,
                              public alertWebView,
                              public connectionOwner {
public:
    static constexpr std::chrono::milliseconds kProgressTimeout{10000};
    static constexpr std::chrono::milliseconds kExitDelay{500};

    stageWebViewObj(menuServices& services, std::shared_ptr<plat::timeline::Clip> frameClip, babygate* gate,
                    crossCellMenu* panel);
    ~stageWebViewObj() override;
    stageWebViewObj(const stageWebViewObj&) = delete;
    stageWebViewObj& operator=(const stageWebViewObj&) = delete;

    // Opens a page: the gate first unless noGate. `pages` (the information pages) and `owner`
    // are hidden while the page shows and told linkDone() when it closes. Does nothing while a
    // page is open (the view covers every control that opens one).
    void showPage(const std::string& link, webViewOwner* pages = nullptr, bool noGate = false,
                  webViewOwner* owner = nullptr);
    void onGateClose(int result) override;
    // The back and forward buttons call "buttonCallBacks".
    void buttonCallBack(gbutton&, plat::timeline::DisplayEvent&) override {}
    bool callButtonMethod(const std::string& method, gbutton& button, plat::timeline::DisplayEvent& event) override;
    void buttonCallBacks(gbutton& button, plat::timeline::DisplayEvent& event);
    // One page back, or close when there is none behind (the back button and the device back
    // key, which then counts as handled).
    void goBack();
    void showWebPage();
    void OkAlert(bool showPage) override;
    void cancelAlert() override;
    void connection() override {}
    void noConnection() override;
    void showProgress(bool on);
    // Closes the view (see above); with clearAlert the alert manager's alert goes too.
    void destroy(bool clearAlert = false);
    // A caller that goes away while its page shows: it is told nothing more.
    void forgetCaller(const webViewOwner* caller) {
        if (theipadInfo == caller) theipadInfo = nullptr;
        if (thetabStageWebView == caller) thetabStageWebView = nullptr;
    }
    // Ends the view with its panel: closed without telling the panel, the pages or the owner; the
    // gate and the alert manager forget it; it opens no more.
    void release();
    bool released() const { return released_; }
    void closeOperation() {}
    void openOperation() {}

    bool b_show = false; // a page is shown
    std::string slink; // the link asked for
    bool bHtmlString = false; // the caller waived the gate

    // Open: from showPage until the view closes (waiting for the gate or showing).
    bool isOpen() const { return open_; }
    plat::WebView* nativeView() const { return view_.get(); }
    const std::shared_ptr<plat::timeline::Clip>& frameClip() const { return frame_; }
    gbutton* backButton() const { return buttonBackg.get(); }
    gbutton* forwardButton() const { return buttonForwardg.get(); }

private:
    void fitFrame();
    void listen(plat::WebView& view);
    void navigationStart(plat::LocationChange* change);
    bool handleStoreLink(plat::LocationChange& change);
    void updateForward();
    void retireButtons();
    void retireView();

    menuServices& services_;
    std::shared_ptr<plat::timeline::Clip> frame_;
    babygate* thebabygate;
    crossCellMenu* thecrossCellMenu;
    webViewOwner* theipadInfo = nullptr;
    webViewOwner* thetabStageWebView = nullptr;
    std::unique_ptr<checkConnection> thecheckConnection;
    std::unique_ptr<gbutton> buttonBackg, buttonForwardg;
    std::unique_ptr<plat::WebView> view_;
    // Buttons and views ended inside their own callbacks, deleted on a later loop turn.
    std::vector<std::unique_ptr<gbutton>> retiredButtons_;
    std::vector<std::unique_ptr<plat::WebView>> retiredViews_;
    frameHook firstFrame_;
    bool open_ = false;
    bool exiting_ = false;
    bool released_ = false;
    plat::Lifetime life_;
    // Renewed at every close: what was pending for the page that closed does nothing.
    plat::Lifetime pageLife_;
};

} // namespace quorbit
