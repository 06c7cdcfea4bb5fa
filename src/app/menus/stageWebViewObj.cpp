/*
 * Runs the full-screen web view, one page at a time: showPage prepares the view, buttons and alert
 * off stage, the parental gate comes next unless noGate is set, and showWebPage loads the address.
 * A refused gate, a cancelled alert, a missing view and back without history end in destroy, which
 * tells the waiting owners through linkDone. open_ marks a page under way and b_show one that has
 * been put on stage. pageLife_ ties callbacks to one page, life_ to the whole object.
 */
#include "app/menus/stageWebViewObj.h"

#include "app/menus/menuServices.h"
#include "app/menus/settingsMenus.h"
#include "app/menus/crossCellMenu.h"
#include "app/online/storeLinks.h"
#include "app/common/globalSettings.h"
#include "app/common/resizeForAndroid.h"
#include "platform/runtime/EventLoop.h"
#include "platform/runtime/Runtime.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/DisplayEvent.h"
#include "platform/timeline/Stage.h"
#include "platform/web/WebView.h"

namespace quorbit {

using plat::timeline::Clip;

stageWebViewObj::stageWebViewObj(menuServices& services, std::shared_ptr<Clip> frameClip, babygate* gate,
                                 crossCellMenu* panel)
    : services_(services), frame_(std::move(frameClip)), thebabygate(gate), thecrossCellMenu(panel),
      firstFrame_(services.frames()) {
    if (frame_) frame_->setVisible(false);
    if (services_.online) thecheckConnection = std::make_unique<checkConnection>(*services_.online, *this);
    if (settingsMenus::b_resizeWebScreen) {
        settingsMenus::b_resizeWebScreen = false;
        fitFrame();
    }
}

stageWebViewObj::~stageWebViewObj() {
    release();
    life_.end();
}

// The owner pointers are cleared before destroy, which would otherwise call addEvents and linkDone
// on them during tear-down. The gate has to forget this object here as well, because destroy
// returns early when no page is open.
void stageWebViewObj::release() {
    released_ = true;
    thecrossCellMenu = nullptr;
    theipadInfo = nullptr;
    thetabStageWebView = nullptr;
    destroy();
    if (thebabygate) thebabygate->forgetCaller(static_cast<babygateCallback*>(this));
    thebabygate = nullptr;
    if (services_.shell().myAlert()) services_.shell().myAlert()->forgetWebView(this);
    thecheckConnection.reset();
}

void stageWebViewObj::fitFrame() {
    if (!frame_) return;
    if (auto border = frame_->childByName("webBorder")) resizeForAndroid::expandToFillScreen(border.get(), true, true);
    for (const char* n : {"buttonBack", "buttonForward"})
        if (auto b = frame_->childByName(n)) resizeForAndroid::expandToScreen(b.get());
    if (auto bk = frame_->childByName("bkweb")) resizeForAndroid::expandToFillScreen(bk.get());
}

void stageWebViewObj::showPage(const std::string& link, webViewOwner* pages, bool noGate, webViewOwner* owner) {
    if (released()) return;
    if (open_) {
        services_.trace("web view: " + link + " not opened: a page is open");
        return;
    }
    open_ = true;
    theipadInfo = pages;
    slink = link;
    bHtmlString = noGate;
    thetabStageWebView = owner;
    pageLife_.renew();
    services_.trace("web view: opening " + link + (noGate ? "" : " behind the gate"));

    if (services_.webViews) view_ = services_.webViews->create();
    if (view_) {
        const double w = services_.stage.stageWidth(), h = services_.stage.stageHeight();
        const auto border = frame_ ? frame_->childByName("webBorder") : nullptr;
        // On a stage 480 by 320 with a visible border 40 high, the page gets 480 by 280. A border
        // as high as the stage still leaves one pixel.
        const double barH = border && border->visible() ? border->bounds(nullptr).h : 0;
        view_->setViewPort(plat::Rect{0, 0, w, std::max(1.0, h - barH)});
        listen(*view_);
        view_->setOnStage(false);
    } else {
        services_.trace("web view: this program shows no web pages; " + link + " stays closed");
    }
    if (frame_) {
        for (auto [name, slot] : {std::pair{"buttonBack", &buttonBackg}, std::pair{"buttonForward", &buttonForwardg}}) {
            auto clip = frame_->childByNameAs<Clip>(name);
            if (!clip) continue;
            *slot = std::make_unique<gbutton>(services_.screens, clip);
            (*slot)->setController(this, "buttonCallBacks");
            (*slot)->setSound(std::nullopt);
            (*slot)->addTheEvents(true);
        }
    }
    if (services_.shell().myAlert()) services_.shell().myAlert()->init(this);
    updateForward();
    // With no view the request is still opened and then closed, so the owners stored above get
    // their linkDone and are not left waiting.
    if (!view_) {
        destroy();
        return;
    }
    if (!noGate && thebabygate) {
        thebabygate->showBabyGate(this);
    } else {
        showWebPage();
    }
}

bool stageWebViewObj::callButtonMethod(const std::string& method, gbutton& button, plat::timeline::DisplayEvent& e) {
    if (method != "buttonCallBacks") return false;
    buttonCallBacks(button, e);
    return true;
}

void stageWebViewObj::buttonCallBacks(gbutton& button, plat::timeline::DisplayEvent&) {
    if (!open_) return;
    // Progress goes on before goBack because goBack can close the page, and destroy then switches
    // it off; the other way round it would stay on.
    showProgress(true);
    if (&button == buttonBackg.get()) {
        goBack();
        return;
    }
    if (&button == buttonForwardg.get() && view_ && view_->isHistoryForwardEnabled()) {
        view_->stop();
        view_->historyForward();
    }
    updateForward();
}

// The gate comes down whatever the answer, even for a page that has closed meanwhile; only an open
// page acts on the result.
void stageWebViewObj::onGateClose(int result) {
    if (thebabygate) thebabygate->destroy();
    if (!open_) return;
    if (result == gateResult::passed) showWebPage();
    else destroy();
}

// Reached from the gate, from an ungated showPage and from OkAlert, so b_show keeps a second call
// from loading the page again. The load itself waits in firstFrame_, which destroy switches off.
// navigationStart gets null because this load brings no change that could be cancelled.
void stageWebViewObj::showWebPage() {
    if (!open_ || !view_ || b_show) return;
    b_show = true;
    if (thecrossCellMenu) thecrossCellMenu->showBorderAndButtons(false);
    if (frame_) frame_->setVisible(true);
    view_->setOnStage(true);
    firstFrame_.nextFrame([this] {
        if (!view_) return;
        services_.trace("web view: page " + slink);
        view_->loadUrl(slink);
        navigationStart(nullptr);
        if (theipadInfo) theipadInfo->setVisible(false);
        if (thetabStageWebView) thetabStageWebView->setVisible(false);
    });
}

void stageWebViewObj::listen(plat::WebView& view) {
    view.locationChanging.add(this, [this](plat::LocationChange& change) { navigationStart(&change); });
    view.locationChanged.add(this, [this](const std::string&) { showProgress(false); });
    view.complete.add(this, [this] {
        updateForward();
        showProgress(false);
    });
    view.error.add(this, [this](const std::string& why) {
        services_.trace("web view: " + slink + " could not be shown (" + why + ")");
        showProgress(false);
        if (thecheckConnection) thecheckConnection->check(slink);
        else noConnection();
    });
}

void stageWebViewObj::navigationStart(plat::LocationChange* change) {
    showProgress(true);
    updateForward();
    // Each start has its own timer; none is cancelled (they only take the busy hook down).
    services_.loop().setTimeout(kProgressTimeout, pageLife_.guard([this] { showProgress(false); }));
    if (change) handleStoreLink(*change);
}

// Returns true when the address was a store link, even if nothing was opened; the change is
// cancelled in each of those cases. exiting_ is set only after a link has opened, so a failed one
// can be tried again, while further store links before the exit open nothing.
bool stageWebViewObj::handleStoreLink(plat::LocationChange& change) {
    const storeLink link =
        storeLink::classify(change.location(), globalSettings::playStoreWebAddress, globalSettings::amazonWebAddress);
    if (!link.isStore()) return false;
    change.cancel();
    showProgress(false);
    if (link.target.empty()) {
        services_.trace("web view: store link " + change.location() + " opens nothing: " + link.problem);
        return true;
    }
    if (exiting_) return true;
    if (!services_.openLink(link.target)) return true;
    exiting_ = true;
    // Guarded by life_ and not pageLife_, so the exit still happens when the page is closed during
    // the delay.
    services_.loop().setTimeout(kExitDelay, life_.guard([this] {
        if (services_.screens.shell.exitApplication) services_.screens.shell.exitApplication();
        else services_.screens.runtime.app().requestExit();
    }));
    return true;
}

void stageWebViewObj::updateForward() {
    if (!buttonForwardg) return;
    const bool forward = view_ && view_->isHistoryForwardEnabled();
    buttonForwardg->disableEnable(!forward);
}

// After one link from page A to page B, the first press returns to A and the second, with no
// history left, closes the web view.
void stageWebViewObj::goBack() {
    if (view_ && view_->isHistoryBackEnabled()) {
        view_->stop();
        view_->historyBack();
        updateForward();
        return;
    }
    destroy();
}

void stageWebViewObj::OkAlert(bool showPage) {
    if (showPage) showWebPage();
    else destroy();
}

void stageWebViewObj::cancelAlert() { destroy(); }

// With an alert the page stays open behind the message; without one it closes.
void stageWebViewObj::noConnection() {
    if (!open_) return;
    showProgress(false);
    if (services_.shell().myAlert()) services_.shell().myAlert()->showProblemConnecting();
    else destroy();
}

void stageWebViewObj::showProgress(bool on) {
    if (services_.shell().myAlert()) services_.shell().myAlert()->showProgress(on);
}

// A back press can reach this from inside the button's own handler, so the buttons are shut down
// but kept alive in retiredButtons_ until a later loop turn.
void stageWebViewObj::retireButtons() {
    for (auto* slot : {&buttonBackg, &buttonForwardg}) {
        if (!*slot) continue;
        (*slot)->destroy();
        retiredButtons_.push_back(std::move(*slot));
    }
}

// Moving view_ into the list empties it, which the view_ tests rely on, while the object outlives
// a report it may be in the middle of.
void stageWebViewObj::retireView() {
    if (!view_) return;
    view_->locationChanging.removeOwner(this);
    view_->locationChanged.removeOwner(this);
    view_->complete.removeOwner(this);
    view_->error.removeOwner(this);
    view_->setOnStage(false);
    view_->setViewPort(std::nullopt);
    view_->dispose();
    retiredViews_.push_back(std::move(view_));
}

// open_ is cleared first, so a call that comes back here while the page closes returns at once.
// The gate forgets this object before it is destroyed, so that its closing does not arrive as an
// answer. The owners are told last, with the view retired and the frame hidden, and each pointer
// is emptied before its call so that one page reports once.
void stageWebViewObj::destroy(bool clearAlert) {
    if (!open_) return;
    open_ = false;
    b_show = false;
    firstFrame_.off();
    pageLife_.end();
    services_.trace("web view: closed");
    if (thecrossCellMenu) thecrossCellMenu->addEvents(true);
    if (thecheckConnection) thecheckConnection->destroy();
    if (thebabygate) {
        thebabygate->forgetCaller(static_cast<babygateCallback*>(this));
        if (thebabygate->b_show) thebabygate->destroy();
    }
    if (clearAlert && services_.shell().myAlert()) services_.shell().myAlert()->hideAlert();
    showProgress(false);
    retireButtons();
    retireView();
    if (!retiredButtons_.empty() || !retiredViews_.empty())
        services_.loop().post(life_.guard([this] {
            if (open_) return; // a new page keeps what it made; the old ones go at the next close
            retiredButtons_.clear();
            retiredViews_.clear();
        }));
    if (frame_) frame_->setVisible(false);
    if (webViewOwner* pages = theipadInfo) {
        theipadInfo = nullptr;
        pages->linkDone();
    }
    if (webViewOwner* owner = thetabStageWebView) {
        thetabStageWebView = nullptr;
        if (thecrossCellMenu) thecrossCellMenu->showBorderAndButtons(true);
        owner->linkDone();
    }
}

} // namespace quorbit
