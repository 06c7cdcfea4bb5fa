/*
 * Turns the parsed information text into pages on the clip and answers the taps made there.
 * showTab is the hub: it drops the old page's buttons, picks the text entry, moves the clip,
 * builds the page content and has addTabs make buttons from the clips found on that frame. Their
 * clicks come back through callButtonMethod to tabCallBack, which may call showTab again while the
 * clicked button is still running. For that reason buttons and dialogs are retired into lists and
 * deleted on a later loop turn.
 */
#include "app/menus/tabController.h"

#include <charconv>
#include <cmath>
#include <pugixml.hpp>

#include "app/menus/ipadInfo.h"
#include "app/menus/menuServices.h"
#include "app/menus/playTipsDialog.h"
#include "app/menus/stageWebViewForTabs.h"
#include "app/menus/tabControl.h"
#include "app/menus/tabgButton.h"
#include "app/online/alertManager.h"
#include "app/online/playtipsloader.h"
#include "app/common/Tallyhub/eventNames.h"
#include "app/common/Tallyhub/trackUsageApps.h"
#include "app/common/globalSettings.h"
#include "platform/runtime/EventLoop.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/TextField.h"

namespace quorbit {

using plat::timeline::Clip;

namespace {

// A number as the file writes it; text that is not a number reads as 0.
double numberOf(const char* text) {
    if (!text) return 0;
    std::string_view s(text);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    double v = 0;
    // from_chars stops at the first character that does not fit, so "2px" reads as 2, while "+2"
    // reads as 0 because a leading plus is not accepted. Overflow, "inf" and "nan" also end as 0.
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || !std::isfinite(v)) return 0;
    return v;
}

// pugixml answers a missing entry or child with an empty string, so callers need no null check.
std::string valueOf(const pugi::xml_node& entry, const char* name) { return entry.child(name).text().get(); }

// A missing attribute reads as 0, which leaves the tab unmarked.
bool ipadOnly(const pugi::xml_node& entry) { return numberOf(entry.attribute("ipadOnly").value()) != 0; }

// What hides a tab: an empty name or content.
bool hasNoPage(const pugi::xml_node& entry) {
    return playtipsloader::blankEntry(entry, "name") || playtipsloader::blankEntry(entry, "content");
}

} // namespace

tabController::tabController(menuServices& services, ipadInfo& pages, std::shared_ptr<Clip> root, crossCellMenu* panel)
    : services_(services), pages_(pages), themc_(pages.themc()), panel_(panel) {
    if (themc_) themc_->gotoAndStop(1);
    text_ = std::make_unique<pugi::xml_document>();
    if (!text_->load_string(playtipsloader::playTipsText.c_str()))
        services_.trace("information pages: the accepted text does not parse; the pages stay empty");
    if (root) {
        auto clouds = root->childByNameAs<Clip>("ambientClouds");
        auto menu = clouds ? clouds->childByNameAs<Clip>("menuclouds") : nullptr;
        clouds_ = menu ? menu->childByNameAs<Clip>("ambient_4") : nullptr;
        if (clouds_) clouds_->play();
    }
    // Without the information clip there is no web view either, and showTab and showPlayInitDialog
    // do nothing, so later code tests both pointers.
    if (themc_) webView_ = std::make_unique<stageWebViewForTabs>(services_, themc_, panel_);
}

tabController::~tabController() {
    destroy(true);
    // destroy() has just posted a clean-up through life_; ending the lifetime keeps that task from
    // touching the lists of a deleted object. The members then free whatever is still retired.
    life_.end();
}

pugi::xml_node tabController::tab(int id) const {
    if (!text_) return {};
    // The first entry with the id wins. An entry with no readable id counts as 0 and so never
    // matches tabs 1 to 4.
    for (pugi::xml_node t : text_->document_element().children("tab"))
        if (numberOf(t.attribute("id").value()) == id) return t;
    return {};
}

std::string tabController::rootValue(const char* name) const {
    return text_ ? std::string(text_->document_element().child(name).text().get()) : std::string();
}

// Leaves the slot null at once, so later tests treat the button as gone, yet keeps the object
// alive because the call may come from that button's own click.
void tabController::retire(std::unique_ptr<gbutton>& b) {
    if (!b) return;
    b->destroy();
    retiredButtons_.push_back(std::move(b));
    clearLater();
}

void tabController::retire(std::unique_ptr<tabgButton>& b) {
    if (!b) return;
    b->destroy();
    retiredTabs_.push_back(std::move(b));
    clearLater();
}

void tabController::clearLater() {
    services_.loop().post(life_.guard([this] {
        retiredButtons_.clear();
        retiredTabs_.clear();
        retiredDialogs_.clear();
    }));
}

bool tabController::showTab(int page, bool noGrab) {
    if (destroyed_ || !themc_) return false;
    // The grab has to come first, while the outgoing page is still on the clip; the steps below
    // remove its buttons and change the frame.
    if (!noGrab) {
        if (shown_ && webView_) webView_->takeScreenGrab();
        services_.shell().showScreenShot(true);
    }
    if (clouds_) clouds_->stop();
    clearTabs();
    // The agreement pages borrow the entries of tabs 2 and 3: page 4 gives entry 2 and page 5
    // gives entry 3. The page number itself still picks the frame, the child names and the
    // prepared file.
    int entryId = page <= informationPage::thirdTab ? page : page - 2;
    pugi::xml_node entry = tab(entryId);
    const std::string heading = valueOf(entry, "name");
    // Only page 1 falls back. With an empty name and ipadOnly="1" on a phone, page and entryId
    // both become 3 and the clip goes to frame 5; without the mark both become 2 and it goes to
    // frame 4.
    if (page == informationPage::firstTab && hasNoPage(entry)) {
        if (ipadOnly(entry) && !services_.shell().b_isIPAD()) {
            page = informationPage::thirdTab;
            entryId = 3;
        } else {
            page = informationPage::secondTab;
            entryId = 2;
        }
        entry = tab(entryId);
        if (page == informationPage::thirdTab && hasNoPage(entry)) {
            services_.trace("information pages: no page to show");
            return false;
        }
    }
    // The old page must go before the new one is built. The assignment below constructs first and
    // deletes second, so when the same page is shown again the old page's destroy() could blank
    // the text field just filled.
    if (shown_) shown_->destroy();
    shown_.reset();
    themc_->gotoAndStop(informationPage::frameOf(page));
    const std::string prepared = services_.shell().theplaytipsloader()
                                     ? services_.shell().theplaytipsloader()->getAssets("tab" + std::to_string(page))
                                     : "";
    shown_ = std::make_unique<tabControl>(page, *themc_, valueOf(entry, "content"), prepared, webView_.get(), noGrab);
    addTabs();
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        const int id = int(i) + 1;
        const pugi::xml_node t = tab(id);
        tabgButton& b = *tabs_[i];
        // The id comes from the button's place in the list, not from its clip's name, so a frame's
        // tab clips must be numbered from 1 without gaps: with "tab2" absent, "tab3" would get id
        // 2.
        b.id = std::to_string(id);
        b.setText(valueOf(t, "name"));
        const bool hidden = ipadOnly(t) || hasNoPage(t);
        b.setVisible(!hidden);
        if (id == 3 && hidden)
            for (const char* n : {"privacybg", "legalbg"})
                if (auto bg = themc_->childByName(n)) bg->setVisible(false);
    }
    if (!globalSettings::b_showLienceAgreement) {
        if (tabs_.size() >= 3) tabs_[2]->setVisible(false);
        for (const char* n : {"privacybg", "legalbg"})
            if (auto bg = themc_->childByName(n)) bg->setVisible(false);
        themc_->nextFrame();
    }
    if (close_) close_->setText(rootValue("closeButton"));
    const pugi::xml_node terms = tab(3);
    if (accept_) accept_->setText(valueOf(terms, "licenceAcceptButton"));
    if (decline_) decline_->setText(valueOf(terms, "licenceDeclineButton"));
    // The privacy link's button has no caption of its own: the privacy page's tab name.
    if (privacy_) privacy_->setText(valueOf(terms, "name"));
    if (instruction_) instruction_->setHtmlText(valueOf(terms, "licenceAcceptCheckBox"));
    // Kept as members because the decline and privacy buttons use them later, when tapped.
    declineTitle_ = valueOf(terms, "licenceDeclineAlertTitle");
    declineMessage_ = valueOf(terms, "licenceDeclineAlertMessage");
    declineOk_ = valueOf(terms, "licenceDeclineAlertOK");
    privacyLink_ = valueOf(terms, "privacyLink");
    if (auto box = themc_->childByNameAs<plat::timeline::TextField>("theTextBox")) box->setText(heading);
    if (page == informationPage::thirdTab && services_.shell().TallyhubTracker())
        services_.shell().TallyhubTracker()->customevent(eventNames::PrivacyAndLegal_tab);
    // Buttons hidden above stay disarmed: tabgButton ignores this call while isEnabled is false.
    addEvents(true);
    return true;
}

void tabController::addTabs() {
    clearTabs();
    if (!themc_) return;
    auto clip = [this](const std::string& name) { return themc_->childByNameAs<Clip>(name); };
    if (auto c = clip("theCloseButton")) {
        close_ = std::make_unique<tabgButton>(services_.screens, c, true);
        close_->setController(this, "tabCallBack");
    }
    // clearTabs only disarms these three, so each slot is emptied here before its clip is looked
    // up. On a frame without the clip the slot stays null, which no clicked button can match in
    // tabCallBack.
    for (auto [name, slot] :
         {std::pair{"mcAccept", &accept_}, std::pair{"linktoprivacy", &privacy_}, std::pair{"mcDecline", &decline_}}) {
        retire(*slot);
        if (auto c = clip(name)) {
            *slot = std::make_unique<gbutton>(services_.screens, c);
            (*slot)->setSound(std::nullopt);
            (*slot)->setController(this, "tabCallBack");
        }
    }
    instruction_ = themc_->childByNameAs<plat::timeline::TextField>("theLicenceInstruction");
    const int n = themc_->totalFrames() - 1;
    for (int k = 1; k <= n; ++k) {
        if (auto c = clip("tab" + std::to_string(k))) {
            auto b = std::make_unique<tabgButton>(services_.screens, c);
            b->setController(this, "tabCallBack");
            tabs_.push_back(std::move(b));
        }
    }
    addEvents(true);
}

void tabController::addEvents(bool arm) {
    for (auto& t : tabs_) t->addTheEvents(arm);
    if (close_) close_->addTheEvents(arm);
    for (auto* b : {accept_.get(), privacy_.get(), decline_.get()})
        if (b) b->addTheEvents(arm);
}

bool tabController::callButtonMethod(const std::string& method, gbutton& button, plat::timeline::DisplayEvent& e) {
    // The name must equal the string passed to setController in addTabs; any other is reported as
    // not handled.
    if (method != "tabCallBack") return false;
    tabCallBack(button, e);
    return true;
}

void tabController::tabCallBack(gbutton& button, plat::timeline::DisplayEvent&) {
    if (destroyed_) return;
    for (auto& t : tabs_) {
        if (t->gbut.get() != &button) continue;
        if (stageWebViewForTabs::b_loadingContent) return;
        // showTab must have numbered the buttons by now, as std::stoi throws on an empty id.
        const unsigned id = unsigned(std::stoi(t->id));
        // This holds the last tab tapped, not the page shown. After gotoPlayTips opens page 1 it
        // can still be kNoTab, so a first tap on tab 1 loads that page again.
        if (id == thecurrentIdTab) return;
        thecurrentIdTab = id;
        showTab(int(id));
        // showTab has emptied tabs_, the list being looped over, so the loop must be left at once.
        return;
    }
    if (close_ && close_->gbut.get() == &button) {
        if (themc_ && themc_->currentFrame() == informationPage::frameOf(informationPage::agreementFirst))
            showTab(informationPage::agreementSecond, true);
        else pages_.showDialog();
        return;
    }
    if (&button == accept_.get()) {
        // Set before saveData so that the acceptance is already in place when the save runs.
        globalSettings::AcceptLicence = 1;
        services_.shell().saveData();
        pages_.hideLegalStatement();
        return;
    }
    // The alert's answer can arrive after this object is gone; the life_ guard then drops it.
    if (&button == decline_.get()) {
        if (services_.shell().TallyhubTracker())
            services_.shell().TallyhubTracker()->customevent(eventNames::EULA_decline);
        if (services_.shell().myAlert())
            services_.shell().myAlert()->showCustomMessage(
                declineTitle_, declineMessage_, declineOk_,
                life_.guard([this](int id) { nativeAlert_closeEventHandler(id); }));
        return;
    }
    if (&button == privacy_.get()) onHyperLinkEvent();
}

void tabController::onHyperLinkEvent() {
    // The link from the text comes first; the global one serves only when the text gives none.
    const std::string link = !privacyLink_.empty() ? privacyLink_ : globalSettings::privacyPageLink;
    if (webView_) webView_->openURLLink(link);
}

void tabController::showPlayInitDialog() {
    if (destroyed_ || !themc_) return;
    clearTabs();
    themc_->gotoAndStop(2);
    const pugi::xml_node t = tab(4);
    tips_ = std::make_unique<playTipsDialog>(*this);
    tips_->showDialog(valueOf(t, "content"), valueOf(t, "learnMoreButton"), valueOf(t, "closeButton"));
}

void tabController::gotoPlayTips() {
    clearTabs();
    pages_.isOpen = true;
    showTab(informationPage::firstTab);
}

void tabController::closePlayTips() {
    pages_.isOpen = true;
    pages_.showDialog();
}

void tabController::clearTabs() {
    retire(close_);
    if (tips_) {
        tips_->destroy();
        // The dialog is kept until a later loop turn, so a call made from inside it returns to a
        // living object.
        retiredDialogs_.push_back(std::move(tips_));
        clearLater();
    }
    addEvents(false);
    for (auto& t : tabs_) retire(t);
    tabs_.clear();
}

// With false the parsed text and the web view object stay, the view is just emptied, and showTab
// can be used again. With true the object is finished: the text is freed, and later calls to
// showTab, tabCallBack or destroy return at once. Both ways forget the last tapped tab, restart
// the clouds that showTab stopped and put the clip back on its closed frame.
void tabController::destroy(bool b_ClearAll) {
    if (destroyed_) return;
    clearTabs();
    if (clouds_) clouds_->play();
    if (shown_) shown_->destroy();
    shown_.reset();
    instruction_.reset();
    retire(accept_);
    retire(decline_);
    retire(privacy_);
    thecurrentIdTab = kNoTab;
    if (b_ClearAll) {
        destroyed_ = true;
        text_.reset();
        if (webView_) webView_->destroy();
    } else if (webView_) {
        webView_->showHtml("", false);
    }
    if (themc_) themc_->gotoAndStop(1);
}

} // namespace quorbit
