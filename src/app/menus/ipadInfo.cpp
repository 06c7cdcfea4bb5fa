// STAND-IN: see ipadInfo.h.
#include "app/menus/ipadInfo.h"

#include <pugixml.hpp>

#include "app/menus/menuServices.h"
#include "app/online/playtipsloader.h"
#include "app/shell/Tallyhub/eventNames.h"
#include "app/shell/Tallyhub/trackUsageApps.h"
#include "app/shell/globalSettings.h"
#include "app/shell/main.h"
#include "app/shell/resizeForAndroid.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/TextField.h"

namespace quorbit {

using plat::timeline::Clip;
using plat::timeline::TextField;

namespace {
constexpr int kClosedFrame = 1, kFirstPageFrame = 3, kAgreementFrame = 6, kAgreementEndFrame = 7;

// The heading and the text (tags dropped, paragraphs kept) of one tab of the accepted text, and
// the captions the page buttons take.
struct tabText {
    std::string name, text, close, accept, decline, instruction;
};
tabText readTab(int id) {
    tabText t;
    pugi::xml_document doc;
    if (!doc.load_string(playtipsloader::playTipsText.c_str())) return t;
    t.close = doc.document_element().child_value("closeButton");
    for (pugi::xml_node tab : doc.document_element().children("tab")) {
        if (tab.attribute("id").as_int(-1) != 3) continue;
        t.accept = tab.child_value("licenceAcceptButton");
        t.decline = tab.child_value("licenceDeclineButton");
        t.instruction = tab.child_value("licenceAcceptCheckBox");
    }
    for (pugi::xml_node tab : doc.document_element().children("tab")) {
        if (tab.attribute("id").as_int(-1) != id) continue;
        t.name = tab.child_value("name");
        const std::string html = tab.child_value("content");
        bool inTag = false, space = false;
        std::string tag;
        for (char c : html) {
            if (inTag) {
                if (c == '>') {
                    inTag = false;
                    if (tag == "/p" || tag == "/h1" || tag == "/h2" || tag == "/li" || tag == "br") {
                        while (!t.text.empty() && t.text.back() == ' ') t.text.pop_back();
                        if (!t.text.empty() && t.text.back() != '\n') t.text += "\n";
                    }
                } else if (c != ' ' || tag.empty()) {
                    tag += c;
                }
                continue;
            }
            if (c == '<') {
                inTag = true;
                tag.clear();
                continue;
            }
            const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\r';
            if (blank) {
                space = !t.text.empty() && t.text.back() != '\n';
                continue;
            }
            if (space) t.text += ' ';
            space = false;
            t.text += c;
        }
        break;
    }
    return t;
}
} // namespace

ipadInfo::ipadInfo(menuServices& services, std::shared_ptr<Clip> clip, gbutton* infoButton,
                   std::shared_ptr<Clip> documentRoot, crossCellMenu* panel, partnerCallback partner)
    : services_(services), themc_(std::move(clip)), infoButton_(infoButton), root_(documentRoot), panel_(panel),
      partner_(std::move(partner)) {
    if (themc_) {
        resizeForAndroid::recalulateScaleFactor();
        const double s = resizeForAndroid::theScaleFactor;
        if (s > 0) themc_->setY(themc_->y() + (resizeForAndroid::stageHeight - 320 * s) / 2);
        themc_->setVisible(true);
    }
    if (infoButton_) infoButton_->setController(this, "buttonCallBack");
    setup();
}

ipadInfo::~ipadInfo() {
    destroy();
    *alive_ = false;
}

void ipadInfo::setup() {
    if (destroyed_) return;
    if (globalSettings::AcceptLicence == 0) {
        showLegalStatement();
    } else {
        if (globalSettings::b_firstTimeStarted && !globalSettings::b_showGesturesInfoPlayTipsPopUps) {
            globalSettings::b_firstTimeStarted = false;
            main::saveData();
        }
        if (globalSettings::bShowPondle) {
            globalSettings::bShowPondle = false;
            if (partner_) partner_(root_.lock());
        }
    }
    services_.loop().cancel(armTimer_);
    const std::shared_ptr<bool> alive = alive_;
    armTimer_ = services_.loop().setTimeout(500, [this, alive] {
        if (!*alive) return;
        armTimer_ = plat::kNoTimer;
        timeOutActivationButton();
    });
}

void ipadInfo::timeOutActivationButton() {
    if (infoButton_ && !b_showLicenceAgreement) infoButton_->addTheEvents(true);
}

void ipadInfo::setAgreement(bool showing) {
    const bool changed = showing != b_showLicenceAgreement;
    b_showLicenceAgreement = showing;
    if (showing && infoButton_) infoButton_->addTheEvents(false);
    if (changed && agreementShown) agreementShown(showing);
}

void ipadInfo::buttonCallBack(gbutton& button, plat::timeline::DisplayEvent&) {
    if (destroyed_ || !button.theMc) return;
    const std::string& n = button.theMc->name();
    if (&button == infoButton_) {
        showDialog();
    } else if (n == "theCloseButton") {
        if (themc_ && themc_->currentFrame() == kAgreementFrame) showPage(kAgreementEndFrame);
        else showDialog();
    } else if (n == "mcAccept") {
        globalSettings::AcceptLicence = 1;
        main::saveData();
        hideLegalStatement();
    }
}

void ipadInfo::showDialog() {
    if (b_showLicenceAgreement) return; // the agreement closes only by accepting
    isOpen = !isOpen;
    if (isOpen) {
        if (main::TallyhubTracker) main::TallyhubTracker->customevent(eventNames::info_button);
        showPage(kFirstPageFrame);
    } else {
        showPage(kClosedFrame);
    }
}

void ipadInfo::showLegalStatement() {
    isOpen = true;
    setAgreement(true);
    showPage(kAgreementFrame);
}

void ipadInfo::hideLegalStatement() {
    isOpen = false;
    showPage(kClosedFrame);
    setAgreement(false);
    setup();
}

void ipadInfo::showPage(int frame) {
    clearButtons();
    if (!themc_) return;
    themc_->gotoAndStop(frame);
    const int tab = frame == kFirstPageFrame ? 1 : frame == kAgreementFrame ? 2 : frame == kAgreementEndFrame ? 3 : 0;
    if (tab == 0) return;
    const tabText t = readTab(tab);
    if (auto heading = themc_->childByNameAs<TextField>("theTextBox")) heading->setText(t.name);
    if (auto body = themc_->childByNameAs<TextField>("text_" + std::to_string(frame - 2))) body->setText(t.text);
    if (auto line = themc_->childByNameAs<TextField>("theLicenceInstruction")) line->setHtmlText(t.instruction);
    for (int k = 1; k <= 3; ++k)
        if (auto tabButton = themc_->childByNameAs<Clip>("tab" + std::to_string(k))) {
            tabButton->gotoAndStop(1);
            if (auto cap = tabButton->childByNameAs<TextField>("theTextBox")) cap->setHtmlText(readTab(k).name);
        }
    pageButtons(t.close, t.accept, t.decline);
}

void ipadInfo::pageButtons(const std::string& close, const std::string& accept, const std::string& decline) {
    const std::pair<const char*, const std::string*> named[] = {
        {"theCloseButton", &close}, {"mcAccept", &accept}, {"mcDecline", &decline}, {"linktoprivacy", nullptr}};
    for (const auto& [name, caption] : named) {
        auto clip = themc_->childByNameAs<Clip>(name);
        if (!clip) continue;
        auto b = std::make_unique<gbutton>(services_.screens, clip);
        b->setController(this, "buttonCallBack");
        if (std::string(name) != "theCloseButton") b->setSound(std::nullopt);
        b->setText(caption ? *caption : std::string("Privacy"));
        b->addTheEvents(true);
        buttons_.push_back(std::move(b));
    }
}

void ipadInfo::clearButtons() {
    if (buttons_.empty()) return;
    for (auto& b : buttons_) {
        b->destroy();
        retired_.push_back(std::move(b));
    }
    buttons_.clear();
    const std::shared_ptr<bool> alive = alive_;
    services_.loop().post([this, alive] {
        if (*alive) retired_.clear();
    });
}

void ipadInfo::setVisible(bool shown) {
    if (themc_) themc_->setVisible(shown);
    if (infoButton_) infoButton_->setVisible(shown);
}

void ipadInfo::linkDone() {
    setVisible(true);
    if (panel_) panel_->showBorderAndButtons(true);
}

void ipadInfo::showWebLink(const std::string& address) {
    if (panel_) panel_->showWebLink(address, this);
}

void ipadInfo::destroy(bool, bool d_doClearTabs) {
    if (destroyed_) return;
    destroyed_ = true;
    services_.loop().cancel(armTimer_);
    armTimer_ = plat::kNoTimer;
    clearButtons();
    if (d_doClearTabs && themc_) themc_->gotoAndStop(kClosedFrame);
    root_.reset();
}

} // namespace quorbit
