// The shell's content update hand-off, the wait for the content loaders, the menu preload and the
// main-menu state.
#include "app/audio/audioXML.h"
#include "app/online/alertManager.h"
#include "app/online/checkUpdate.h"
#include "app/online/crossCell/updatingCrossSells.h"
#include "app/online/playtipsloader.h"
#include "app/common/globalSettings.h"
#include "app/shell/main.h"
#include "app/shell/mainParts.h"
#include "app/shell/onlineBridge.h"
#include "app/shell/playLogo.h"
#include "app/common/resizeForAndroid.h"
#include "app/shell/startupCounters.h"
#include "app/shell/updateHandOff.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/DisplayEvent.h"
#include "platform/timeline/Stage.h"

using namespace std::chrono_literals;

namespace quorbit {

// Looks the button up afresh on each call and gives null when there is no timeline, no mcCheck
// clip on it or no mcCancel inside that clip. Callers therefore test the result each time and keep
// no pointer to a button that may have left the timeline.
std::shared_ptr<plat::timeline::DisplayObject> main::cancelButton() const {
    auto check = timeline_ ? timeline_->childByNameAs<plat::timeline::Clip>("mcCheck") : nullptr;
    return check ? check->childByName("mcCancel") : nullptr;
}

void main::frame10() {
    timeline_->stop();
    if (auto check = timeline_->childByName("mcCheck")) {
        // A banner (40 units high about its origin) on the grass at the foot of the screen, clear
        // of the title, its tagline and the caterpillar; it grows with the screen's height.
        constexpr double kHalfHeight = 20, kMargin = 4;
        const double unit = resizeForAndroid::stageHeight / 320;
        // At a stage height of 640 the unit is 2 and the scale 1.4. The origin then lies at 640 -
        // 8 - 28 = 604, so the banner's lower edge stands at 632, 8 above the foot of the screen.
        const double s = 1 + 0.2 * unit;
        check->setScale(s);
        check->setPosition(resizeForAndroid::stageWidth / 2,
                           resizeForAndroid::stageHeight - kMargin * unit - kHalfHeight * s);
    }
    // The old language's downloads are deleted before the update writes into the storage folder.
    if (removalJob_) {
        // Returning here leaves the timeline stopped on this frame with no check started; the flag
        // records that update() is still owed.
        updateDeferred_ = true;
        trace("update waits for the old downloaded content to be deleted");
        return;
    }
    update();
    updateSuccess = false;
    // The version to compare with later: downloadfinished() passes it to updateResult::forCode
    // together with the version then in the settings. With the download feature off, update() has
    // already set it to 1.
    thedownversion = globalSettings::videosVersion;
}

void main::update() {
    syncOnline();
    const std::string folder = contentFolder();
    if (auto cancel = cancelButton()) {
        // Clears the listener of an earlier run first, so that repeated updates do not make one
        // press skip several times.
        cancel->removeListenersOf(this);
        cancel->addListener(plat::timeline::PointerType::Release, this, [this](plat::timeline::DisplayEvent& e) {
            e.stopPropagation();
            skipCheck();
        });
    }
    updateSuccess = false;
    // Must be cleared before the branch below: with downloads off nativeAlertCancel() runs inside
    // this call, and it returns at once while the flag is set, which would leave the timeline
    // standing.
    continuing_ = false;
    if (globalSettings::g_VideoDownloadFeatureOn) {
        chkUpdate_ = std::make_unique<checkUpdate>(ctx_.online, folder, "assets.xml");
        chkUpdate_->addEventListener("finished", [this](const CustomEvent& e) { downloadfinished(e); });
        timeline_->addChild(chkUpdate_->display());
    } else {
        globalSettings::videosVersion = 1;
        saveData();
        nativeAlertCancel();
    }
}

// Only detaches the check from its listener and from the display. It stays in chkUpdate_, because
// the callers delete it differently: skipCheck() at once, downloadfinished() on a later turn.
void main::dropUpdateCheck() {
    if (!chkUpdate_) return;
    chkUpdate_->removeEventListener("finished");
    if (auto d = chkUpdate_->display(); d && d->parent()) d->parent()->removeChild(d.get());
}

void main::downloadfinished(const CustomEvent& e) {
    dropUpdateCheck();
    // The check is inside its own event: it is deleted on a later turn.
    retiredUpdate_ = std::move(chkUpdate_);
    // Both callbacks below may run after the shell has gone; the token lets them see that before
    // they touch any member.
    const plat::LifeToken alive = life_.token();
    ctx_.services.runtime->loop().setTimeout(0ms, [this, alive] {
        if (alive) retiredUpdate_.reset();
    });
    onlineBridge::fromOnline(*ctx_.online.settings);
    const updateResult r = updateResult::forCode(e.param(), globalSettings::videosVersion, thedownversion);
    trace("content update finished with code " + std::to_string(e.param()));
    // Has to be set before going on, since nativeAlertCancel() chooses its branch by it.
    updateSuccess = r.updateSuccess;
    // With an alert to show, the step goes on when the alert calls back. Without one, or without
    // an alert manager, it goes on at once, so no result code can hold up the start.
    if (r.alertId && alerts_)
        alerts_->showProblemConnecting(*r.alertId, [this, alive] {
            if (alive) nativeAlertCancel();
        });
    else nativeAlertCancel();
}

// Runs from the button's event, not the check's own, so the check can be deleted right here. If
// the check has already finished, chkUpdate_ is empty, updateSuccess keeps its result and only the
// last call has an effect.
void main::skipCheck() {
    if (chkUpdate_) {
        dropUpdateCheck();
        chkUpdate_->destroy();
        chkUpdate_.reset();
    }
    nativeAlertCancel();
}

void main::renewAlertManager() {
    if (alerts_) alerts_->destroy(true);
    syncOnline();
    alerts_ = std::make_unique<alertManager>(ctx_.online);
    // A plain alias of alerts_, to be set again at each renewal because the previous object has
    // just been deleted.
    myAlert = alerts_.get();
}

// The way on from the update step for every outcome: downloads off, check finished, alert answered
// or check skipped. It rebuilds the loaders that the outcome calls for and ends in
// checkUpdatesLoaded().
void main::nativeAlertCancel() {
    if (continuing_) return; // the alert's button and the skip button lead here once per step
    continuing_ = true;
    if (alerts_) alerts_->b_isAlertOn = false;
    if (auto cancel = cancelButton()) cancel->removeListenersOf(this);
    showScreenShot(true);
    if (theplayVideo_) theplayVideo_->destroy();
    theplayVideo_.reset();
    fixOrientationForAndroid();
    // Both are needed. When the language changed but the update failed, b_languageChanged stays
    // set, so the next successful update still starts the content over.
    if (b_languageChanged && updateSuccess) {
        // New content in the new language is installed: everything of the old one starts over.
        dropTipsLoader();
        dropCrossSells();
        forgetLanguageContent();
        globalSettings::b_firstTimeStarted = true;
        renewAlertManager();
        if (globalSettings::Language != "us") {
            globalSettings::LanguageDownloaded = globalSettings::Language;
            globalSettings::videosVersionDownloaded = globalSettings::videosVersion;
        } else {
            globalSettings::LanguageDownloaded = "";
        }
        saveData();
        newTipsLoader(true);
        if (!globalSettings::b_disableCrossSells) newCrossSells();
        b_languageChanged = false;
    } else {
        renewAlertManager();
        // A successful update here means that the language did not change, as the other case took
        // the branch above. The tips are loaded again only if the update marked them as new.
        if (updateSuccess && static_cast<int>(globalSettings::playTipsUpdated) == 1) {
            dropTipsLoader();
            newTipsLoader(true);
        }
        if (updateSuccess) saveData();
    }
    checkUpdatesLoaded();
}

// A snapshot, taken anew at each poll. The two loaded flags belong to their classes and can be
// read without a loader; a missing tips loader counts as no accepted text, a missing alert manager
// as not loading.
contentLoadersWait::conditions main::loaderConditions() const {
    contentLoadersWait::conditions c;
    c.tipsLoaded = playtipsloader::b_loaded;
    c.tipsTextAccepted = tips_ && !tips_->s_previousXML.empty();
    c.crossSellsLoaded = updatingCrossSells::b_loaded;
    c.alertsLoading = alerts_ && alerts_->b_loading;
    return c;
}

// The wait object is built once and started again on later calls. Its callback moves the timeline
// on whether the conditions were met or time ran out, and an unmet wait only adds a trace.
void main::checkUpdatesLoaded() {
    if (!wait_) {
        wait_ = std::make_unique<contentLoadersWait>(
            ctx_.services.runtime->loop(), ctx_.services.runtime->frames(), [this] { return loaderConditions(); },
            [this](bool met) {
                if (!met)
                    trace("content loaders not ready in time (" + loaderConditions().missing() +
                          "); going on with what is there");
                saveData();
                timeline_->gotoAndPlay("preloadmommyMenu1");
            });
    }
    wait_->start();
}

// Does not call destroy() on an earlier loader: callers that replace one run dropTipsLoader()
// first, whereas newCrossSells() does its own drop.
void main::newTipsLoader(bool reload) {
    tips_ = std::make_unique<playtipsloader>(ctx_.online, reload);
    theplaytipsloader = tips_.get();
}

void main::newCrossSells() {
    dropCrossSells();
    const std::string density = resizeForAndroid::densityLabelFor(ctx_.stage.stageWidth(), ctx_.stage.stageHeight());
    crossSells_ = std::make_unique<updatingCrossSells>(ctx_.online, density);
    theupdatingCrossSells = crossSells_.get();
}

void main::dropCrossSells() {
    if (crossSells_) crossSells_->destroy();
    crossSells_.reset();
    // The alias is cleared along with its owner, or it would point at a deleted object.
    theupdatingCrossSells = nullptr;
}

void main::dropTipsLoader() {
    if (tips_) tips_->destroy();
    tips_.reset();
    theplaytipsloader = nullptr;
}

void main::frame16() {
    timeline_->stop();
    exitAnimationForAndroid::b_exitAnimationForAndroid = false;
    // An ads download still under way is cut off; the ads accepted before are used.
    if (crossSells_) crossSells_->runOutOftimetoLoadedXml("didn't have enough time to download");
    if (!tips_) {
        imagesLoaded();
        return;
    }
    // An information-pages download still under way is cut off; the accepted text is used.
    tips_->runOutOftimetoLoadedXml("ran out of time");
    // The pages name no pictures: the loader calls back at once.
    tips_->loadContent([this] { imagesLoaded(); });
}

void main::imagesLoaded() {
    // Returning before the launch counter means that a start which has to wait for the ads is
    // counted once, on the pass that reaches the menu.
    if (crossSells_ && crossSells_->problemDownloadingXML) {
        enterMainMenuWhenAdsReady();
        return;
    }
    gotoMain();
    globalSettings::launchNum = launchCounter::atMainMenu(globalSettings::launchNum);
    saveData();
}

void main::enterMainMenuWhenAdsReady() {
    plat::FramePump& frames = ctx_.services.runtime->frames();
    if (waitingForAds_) return;
    waitingForAds_ = true;
    trace("main menu waits for the ads' pictures");
    // The flag's address serves as the listener's key, which keeps it apart from listeners
    // registered under other keys.
    frames.enterFrame.add(&waitingForAds_, [this] {
        // Looked at once per frame. The wait also ends if the ads object has been dropped
        // meanwhile.
        if (crossSells_ && crossSells_->problemDownloadingXML) return;
        ctx_.services.runtime->frames().enterFrame.remove(&waitingForAds_);
        waitingForAds_ = false;
        imagesLoaded();
    });
}

void main::gotoMain() {
    if (tips_) tips_->downloadXML();
    ctx_.stage.setFrameRate(12);
    timeline_->gotoAndStop("mommyMenu1");
}

void main::reloadForLanguage() {
    // The main menu goes without starting a download of the information pages.
    clearMenuSelect(true);
    reloadfromsettings();
}

// Goes round the update step: no check is made, and the result of the last one decides whether the
// new tips loader reloads. The restarted wait then leads back to the menu preload.
void main::reloadfromsettings() {
    dropTipsLoader();
    newTipsLoader(updateSuccess);
    renewAlertManager();
    saveData();
    checkUpdatesLoaded();
}

} // namespace quorbit
