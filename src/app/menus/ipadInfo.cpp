/*
 * Drives the info button, the terms agreement and the first-start tips. The constructor centres
 * the clip and runs setup(), which opens the agreement or decides about tips and promotion, then
 * arms the button after a delay. showDialog() toggles isOpen on a press and hands the pages to the
 * tabController; hideLegalStatement() closes the agreement and runs setup() again. Once destroy()
 * has set destroyed_, setup() and the button's callback return at once.
 */
#include "app/menus/ipadInfo.h"

#include <chrono>

#include "app/menus/menuServices.h"
#include "app/menus/tabController.h"
#include "app/menus/crossCellMenu.h"
#include "app/online/playtipsloader.h"
#include "app/common/Tallyhub/eventNames.h"
#include "app/common/Tallyhub/trackUsageApps.h"
#include "app/common/globalSettings.h"
#include "app/common/resizeForAndroid.h"
#include "platform/runtime/EventLoop.h"
#include "platform/timeline/Clip.h"

namespace quorbit {

using plat::timeline::Clip;

ipadInfo::ipadInfo(menuServices& services, std::shared_ptr<Clip> clip, gbutton* infoButton,
                   std::shared_ptr<Clip> documentRoot, crossCellMenu* panel, partnerCallback partner)
    : services_(services), themc_(std::move(clip)), infoButton_(infoButton), thismcparent(documentRoot), panel_(panel),
      pondleCallback(std::move(partner)) {
    if (themc_) {
        resizeForAndroid::recalulateScaleFactor();
        const double s = resizeForAndroid::theScaleFactor;
        // Moves the clip down by half the height that a layout 320 units high leaves over: with
        // stageHeight 768 and a scale of 2 that is (768 - 640) / 2 = 64.
        if (s > 0) themc_->setY(themc_->y() + (resizeForAndroid::stageHeight - 320 * s) / 2);
        themc_->setVisible(true);
    }
    if (infoButton_) infoButton_->setController(this, "buttonCallBack");
    setup();
}

ipadInfo::~ipadInfo() {
    destroy();
    life_.end();
}

void ipadInfo::setup() {
    if (destroyed_) return;
    if (!controller_) controller_ = std::make_unique<tabController>(services_, *this, thismcparent.lock(), panel_);
    if (globalSettings::AcceptLicence == 0) {
        showLegalStatement();
    } else {
        bool first = globalSettings::b_firstTimeStarted;
        // With the switch off both flags end up false, so neither tips branch below can run.
        if (!globalSettings::b_showGesturesInfoPlayTipsPopUps) {
            first = false;
            globalSettings::b_firstTimeStarted = false;
            b_showParentTipsWhenclose = false;
            services_.shell().saveData();
        }
        // `first` keeps the value from before this line: on an iPad the tips wait until the pages
        // are closed, while elsewhere the flag is dropped here and the branch on `first` opens
        // them at once.
        if (!services_.shell().b_isIPAD()) globalSettings::b_firstTimeStarted = false;
        if (globalSettings::b_firstTimeStarted) {
            b_showParentTipsWhenclose = true;
        } else if (first) {
            isOpen = true;
            controller_->showPlayInitDialog();
            b_showParentTipsWhenclose = false;
        }
        if (first) {
            globalSettings::b_firstTimeStarted = playtipsloader::b_resetStartupVariable;
            services_.shell().saveData();
        }
        if (globalSettings::bShowPondle) {
            // Cleared before the call, so a setup() run later, or from inside the callback, does
            // not offer it twice.
            globalSettings::bShowPondle = false;
            if (pondleCallback) pondleCallback(thismcparent.lock());
        }
    }
    // setup() also runs after the agreement closes, so the button is armed again from here;
    // timeOutActivationButton() checks the agreement flag when the delay is over, not now.
    armTimer_.start(services_.loop(), kArmDelay, life_.guard([this] { timeOutActivationButton(); }));
}

void ipadInfo::timeOutActivationButton() {
    if (infoButton_ && !b_showLicenceAgreement) infoButton_->addTheEvents(true);
}

void ipadInfo::setAgreement(bool showing) {
    // The listener hears only real changes. Hiding the agreement does not arm the button; the
    // timer started by setup() does that.
    const bool changed = showing != b_showLicenceAgreement;
    b_showLicenceAgreement = showing;
    if (showing && infoButton_) infoButton_->addTheEvents(false);
    if (changed && agreementShown) agreementShown(showing);
}

void ipadInfo::buttonCallBack(gbutton& button, plat::timeline::DisplayEvent&) {
    if (destroyed_) return;
    if (&button == infoButton_) showDialog();
}

void ipadInfo::showDialog() {
    if (destroyed_ || !controller_) return;
    isOpen = !isOpen;
    if (isOpen) {
        if (trackUsageApps* tracker = services_.shell().TallyhubTracker())
            tracker->customevent(eventNames::info_button);
        // No page to show (every tab empty): the pages stay closed, so the next press opens.
        if (!controller_->showTab(1)) {
            isOpen = false;
            services_.shell().showScreenShot(false);
        }
        return;
    }
    controller_->destroy(false);
    // The pages are closed: so is the agreement, should it have been showing (it opens again
    // at the next setup while the terms are not accepted).
    setAgreement(false);
    if (globalSettings::b_showGesturesInfoPlayTipsPopUps && b_showParentTipsWhenclose) {
        // Counts as open, so the next press closes the tips; with b_showParentTipsWhenclose
        // cleared they do not come back.
        isOpen = true;
        controller_->showPlayInitDialog();
        b_showParentTipsWhenclose = false;
    }
}

void ipadInfo::showLegalStatement() {
    if (!controller_) return;
    isOpen = true;
    setAgreement(true);
    controller_->showTab(4, true);
}

void ipadInfo::hideLegalStatement() {
    isOpen = false;
    if (controller_) controller_->destroy(false);
    setup();
    setAgreement(false);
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

// d_doClearTabs counts on the first call only, since later ones return at once; with false the
// controller and the clip stay until this object goes.
void ipadInfo::destroy(bool, bool d_doClearTabs) {
    if (destroyed_) return;
    destroyed_ = true;
    armTimer_.cancel();
    thismcparent.reset();
    if (panel_ && panel_->webController()) panel_->webController()->forgetCaller(this);
    if (d_doClearTabs) {
        // The controller object itself goes with this one (a screen is torn down from its own
        // buttons' callbacks, never from the pages').
        if (controller_) controller_->destroy();
        themc_.reset();
    }
}

} // namespace quorbit
