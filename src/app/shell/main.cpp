// The shell object: construction, the start-up states up to the intro, keys, activation and
// start arguments. The update hand-off and the menu preload are in mainUpdate.cpp.
#include "app/shell/main.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/audio/audioXML.h"
#include "app/online/alertManager.h"
#include "app/online/checkUpdate.h"
#include "app/online/crossCell/updatingCrossSells.h"
#include "app/online/playtipsloader.h"
#include "app/online/storageFiles.h"
#include "app/common/Tallyhub/eventNames.h"
#include "app/common/Tallyhub/trackUsageApps.h"
#include "app/shell/contentLanguage.h"
#include "app/shell/displayPreloadImage.h"
#include "app/shell/cornerButtons.h"
#include "app/common/globalSettings.h"
#include "app/shell/keyRule.h"
#include "app/shell/logoCutOff.h"
#include "app/shell/mainParts.h"
#include "app/shell/onlineBridge.h"
#include "app/shell/partnerQuery.h"
#include "app/shell/playLogo.h"
#include "app/common/resizeForAndroid.h"
#include "app/shell/saveRetrieveDetails.h"
#include "app/common/scrdocLoader/scrdocServices.h"
#include "app/menus/showversionInfoFromScroller.h"
#include "app/shell/startupCounters.h"
#include "app/shell/titleTimeout.h"
#include "app/shell/updateHandOff.h"
#include "app/stage/Root.h"
#include "platform/Services.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Calendar.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/SharedObjectStore.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/DisplayEnv.h"
#include "platform/timeline/DisplayEvent.h"
#include "platform/timeline/Stage.h"

namespace quorbit {

namespace {
// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes outside ASCII. With the name in lower case, one search text
// matches any spelling: "iPad4,1" becomes "ipad4,1" and contains "ipad".
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}
} // namespace

// The context is kept by reference, so it must outlive the shell. The order of the steps matters:
// the record keeper exists before loadData(), loaded settings come before the migrations and the
// language choice, and the timeline joins the stage last, when its frame scripts and the services
// they use are in place.
main::main(shellContext& context, std::shared_ptr<plat::timeline::Clip> timelineClip)
    : ctx_(context), timeline_(std::move(timelineClip)), impl_(std::make_unique<impl>(context)) {
    plat::Runtime& rt = *ctx_.services.runtime;
    plat::Application& app = rt.app();

    // The month goes out one lower than the calendar date gives it, so a 3 is handed on as 2; the
    // year is unchanged. The date is read at each call, so a menu left open over midnight gets the
    // new day's month.
    impl_->menus = std::make_unique<menuServices>(menuServices{ctx_.screens, ctx_.stage, ctx_.services.urls,
                                                               [] {
                                                                   const plat::CalendarDate d = plat::localDate();
                                                                   return calendarMonth{d.month - 1, d.year};
                                                               },
                                                               [this] { reloadForLanguage(); }, &ctx_.online,
                                                               ctx_.services.webViews, &impl_->menuShell});
    registerFrames();
    // With cross-sells off no ads updater is made: the start-up wait does not wait for ads.
    updatingCrossSells::adXmlText.clear();
    if (globalSettings::b_disableCrossSells) updatingCrossSells::b_loaded = true;
    b_languageChanged = false;
    {
        plat::Renderer* renderer = ctx_.services.renderer;
        plat::timeline::Stage& stage = ctx_.stage;
        displayPreloadImage::sceneRenderer draw;
        // Without a renderer `draw` stays an empty function, so the cover has to test it before a
        // call. The lambda holds the renderer by pointer and the stage by reference, and both must
        // live as long as the cover.
        if (renderer)
            draw = [renderer, &stage](const plat::timeline::DisplayObject& scene, int w, int h) {
                return stage.renderToImage(*renderer, scene, w, h);
            };
        impl_->cover = std::make_unique<displayPreloadImage>(rt, ctx_.stage, timeline_, std::move(draw));
        // The static pointers set in this constructor are borrowed from members of this object.
        // destroy() sets them back to null, so code that reaches the services through them must
        // expect null before start-up and after tear-down.
        thedisplayPreloadImage = impl_->cover.get();
    }
    b_isIPAD = lower(rt.device().osName).find("ipad") != std::string::npos;
    // A borrowed pointer: the clip belongs to the timeline, and destroy() clears it before it lets
    // go of the timeline.
    sndEffects = timeline_->childByNameAs<plat::timeline::Clip>("effects").get();
    if (!sndEffects) trace("main timeline has no \"effects\" clip; menu sound effects are silent");
    if (ctx_.services.sharedObjects) {
        record_ = std::make_unique<saveRetrieveDetails>(*ctx_.services.sharedObjects, rt.trace());
        // The two texts live as statics of their loader classes, and these getter and setter pairs
        // connect the record to them. They are installed before loadData() so that the first read
        // can already fill the texts.
        record_->setPlayTipsText({[] { return playtipsloader::playTipsText; },
                                  [](const std::string& t) { playtipsloader::playTipsText = t; }});
        record_->setAdXmlText({[] { return updatingCrossSells::adXmlText; },
                               [](const std::string& t) { updatingCrossSells::adXmlText = t; }});
        // Must be set before loadData() below: saving and loading go through this static pointer
        // and do nothing while it is null.
        thesaveRetrieveDetails = record_.get();
    }
    app.activated.add(this, [this] { activateListener(); });
    app.deactivated.add(this, [this] { deactivateListener(); });
    // Partial copies of an update an earlier run did not finish go before anything is saved: on
    // a full disk they would otherwise take the room every save needs (the next check fetches
    // them again anyway).
    if (plat::FileSystem* files = ctx_.services.files; files && !checkUpdate::removePartialCopies(*files))
        trace("partial copies of an earlier update cannot be removed");
    // Fills the global settings that the next three steps read. Running a migration or the
    // language choice before it would work on the built-in defaults, and the load would then
    // overwrite the result.
    loadData();
    runMigrations();
    // Counted before getLanguage() on purpose of the order: a language reset there puts launchNum
    // back to 0, so a start that changes the language ends with 0 and not with the number counted
    // here.
    globalSettings::launchNum = launchCounter::atStart(globalSettings::launchNum);
    getLanguage();
    // Comes after getLanguage() so that the online side receives the settled language, and before
    // the alert manager, which is built over the same online services.
    syncOnline();
    alerts_ = std::make_unique<alertManager>(ctx_.online);
    myAlert = alerts_.get();
    versionInfo_ = std::make_unique<showversionInfoFromScroller>(
        rt.loop(), ctx_.display, *timeline_,
        showversionInfoFromScroller::hooks{[this] { return ctx_.stage.stageWidth(); }, [] { saveData(); }});
    theshowversionInfo = versionInfo_.get();
    newTipsLoader(false);
    if (!globalSettings::b_disableCrossSells) newCrossSells();
    {
        const std::string os = lower(rt.device().osName);
        b_lowSpecDevice = os.find("iphone2") != std::string::npos || os.find("ipad1") != std::string::npos;
    }
    app.keyDown.add(this, [this](plat::KeyPress& k) { checkKeyDown(k); });
    app.invoked.add(this, [this](const std::vector<std::string>& a) { onLaunch(a); });
    keepAway();
    idle_ = std::make_unique<titleTimeout>(
        rt.loop(), [] { return static_cast<double>(globalSettings::timebeforepowerOff); }, [] { keepAway(); },
        [] { gotoSleep(); });
    theidleTimeouts = idle_.get();
    startTrackingTallyhub();
    app.exiting.add(this, [this] { onExiting(); });
    // Needs both earlier steps: getLanguage() sets the flag and ilangid, and
    // startTrackingTallyhub() makes the tracker. The id sent is that of the device language, which
    // can differ from the language the content is shown in.
    if (b_SendLanguage && TallyhubTracker) TallyhubTracker->customevent(eventNames::Language, ilangid);

    ctx_.display.language = [] { return globalSettings::Language; };
    ctx_.stage.addChild(timeline_);
}

main::~main() { destroy(); }

void main::trace(const std::string& line) const { ctx_.services.runtime->trace().write("shell: " + line); }

std::string main::currentLabel() const { return timeline_ ? timeline_->currentLabel() : std::string(); }

// The numbers are frame positions in the main timeline document. If frames are inserted or removed
// there, these numbers and the gotoAndStop(2) in gotoSkipSettings() have to follow.
void main::registerFrames() {
    timeline_->addFrameScript(1, [this] { frame1(); });
    timeline_->addFrameScript(2, [this] { frame2(); });
    timeline_->addFrameScript(4, [this] { frame4(); });
    timeline_->addFrameScript(5, [this] { frame5(); });
    timeline_->addFrameScript(10, [this] { frame10(); });
    timeline_->addFrameScript(16, [this] { frame16(); });
    timeline_->addFrameScript(17, [this] { frame17(); });
    timeline_->addFrameScript(22, [this] { frame22(); });
    timeline_->addFrameScript(29, [this] { frame29(); });
    timeline_->addFrameScript(31, [this] { frame31(); });
}

void main::runMigrations() {
    // Both answers are taken before either step runs, so the first step's change to its marker
    // cannot alter whether the second is due. Both can run in one start, each with its own save.
    const settingsMigrations due = settingsMigrations::due(globalSettings::b_resetSettingsVersion,
                                                           globalSettings::b_resetSettingsVersionNewVariable);
    // Changes memory only. Each step calls saveData() after it has set its marker too, so the
    // marker and the withdrawn consent reach the record in the same save.
    auto askAgain = [this] {
        globalSettings::AcceptLicence = 0;
        playtipsloader::playTipsText.clear();
        globalSettings::b_showLienceAgreement = true;
    };
    if (due.first) {
        askAgain();
        globalSettings::b_resetSettingsVersion = 4;
        saveData();
    }
    if (due.second) {
        globalSettings::b_resetSettingsVersionNewVariable = 2;
        askAgain();
        saveData();
    }
}

void main::getLanguage() {
    const contentLanguage device = contentLanguage::fromDevice(ctx_.services.runtime->device().languages);
    ilangid = device.id;
    // The rule gets the old settings as they were loaded and returns the new ones. They are
    // assigned before resetLanguageContent(), because that method ends with saveData() and must
    // store the new language, not the one being left.
    const languageRule::outcome out =
        languageRule::decide({globalSettings::Language, device.code, globalSettings::LanguageDownloaded,
                              globalSettings::b_showUSLanguage, globalSettings::b_firstTimeStarted});
    globalSettings::Language = out.Language;
    globalSettings::LanguageDownloaded = out.LanguageDownloaded;
    if (out.reset) resetLanguageContent();
    if (out.sendLanguageEvent) b_SendLanguage = true;
}

// Changes memory only; resetLanguageContent() does the saving. The versions go back to 1 and not
// 0, while the launch count restarts at 0.
void main::forgetLanguageContent() {
    globalSettings::b_showUSLanguage = false;
    playtipsloader::playTipsText.clear();
    updatingCrossSells::adXmlText.clear();
    globalSettings::playTipsUpdated = 1;
    globalSettings::adUpdated = 1;
    globalSettings::launchNum = 0;
}

void main::resetLanguageContent() {
    forgetLanguageContent();
    globalSettings::b_forceLoadingFromInsideApp = false;
    b_languageChanged = true;
    // startLogo() ignores a logo in the storage folder while this is 1, so the old language's logo
    // is not chosen even if its file could not be deleted.
    globalSettings::videosVersion = 1;
    // The old language's downloads go before anything reads the storage folder: the folder is
    // moved out of the way at once, and the update step waits for the deletion to finish.
    plat::FileSystem* files = ctx_.services.files;
    if (files && files->exists(plat::FolderRoot::Storage, "assets")) {
        const plat::LifeToken alive = life_.token();
        // The token guards against an answer that arrives after destroy(), when `this` may be
        // gone. Until the answer comes, the non-zero job number makes assetsRemovalPending() true.
        removalJob_ = files->removeRecursively("assets", [this, alive](plat::IoResult r) {
            if (!alive) return;
            removalJob_ = 0;
            if (!r.ok) trace("old downloaded content could not be deleted: " + r.error);
            // An update step that was put off is run again from here, even when the deletion
            // failed, since start-up would otherwise stay on that frame. The job number and the
            // flag are cleared first, so frame10() finds no removal pending and is not repeated.
            if (updateDeferred_) {
                updateDeferred_ = false;
                frame10();
            }
        });
    }
    saveData();
}

void main::syncOnline() { onlineBridge::toOnline(*ctx_.online.settings); }

// Puts back the remembered device size when the current one contradicts isLandscape. The value -1
// means nothing is remembered yet, so the first call stores the current size. In landscape, 800 by
// 1280 is replaced; 1280 by 800 is kept. A square size passes in landscape but is replaced in
// portrait.
void main::fixOrientationForAndroid() {
    if (deviceScreenHeight == -1) {
        deviceScreenWidth = resizeForAndroid::stageWidth;
        deviceScreenHeight = resizeForAndroid::stageHeight;
    }
    const bool narrower = resizeForAndroid::stageWidth < resizeForAndroid::stageHeight;
    if (isLandscape ? narrower : !narrower) {
        resizeForAndroid::stageWidth = deviceScreenWidth;
        resizeForAndroid::stageHeight = deviceScreenHeight;
    }
}

void main::copyStageSize() {
    const double w = ctx_.stage.stageWidth(), h = ctx_.stage.stageHeight();
    // The longer side becomes the width whichever way the device is held: a stage of 800 by 1280
    // is stored as 1280 by 800. Right after this call, fixOrientationForAndroid() therefore has
    // nothing to correct in landscape.
    resizeForAndroid::stageWidth = std::max(w, h);
    resizeForAndroid::stageHeight = std::min(w, h);
}

// ---------------------------------------------------------------- start-up states

void main::frame1() {
    // Set first because fixOrientationForAndroid() below decides by it. The design size and the
    // stage size are likewise both in place before the scale factor is computed, and the artwork
    // is fitted after that.
    isLandscape = true;
    globalSettings::iPhoneOnly = false;
    ctx_.stage.setQuality("high");
    timeline_->stop();
    resizeForAndroid::WIDTH = 480;
    resizeForAndroid::HEIGHT = 320;
    resizeForAndroid::b_isAndroid = true;
    copyStageSize();
    fixOrientationForAndroid();
    resizeForAndroid::isAndroidDevice();
    resizeForAndroid::recalulateScaleFactor();
    fitMainTimeline();
    if (auto splash = timeline_->childByNameAs<plat::timeline::Clip>("mcSplash")) splash->gotoAndStop(1);
    // A start-up deactivated before its first frame waits for the activation.
    if (ctx_.services.runtime->app().isActive()) listenForNextFrame(true);
}

void main::listenForNextFrame(bool on) {
    plat::FramePump& frames = ctx_.services.runtime->frames();
    // The address of frameListening_ is the listener's key, which keeps it apart from the wait for
    // ads, keyed by another member. Removing before adding means that frame1() followed by an
    // activation still leaves a single listener.
    frames.enterFrame.remove(&frameListening_);
    frameListening_ = on;
    // The next frame event: not the one of the frame that is running now.
    const std::uint64_t armedAt = frames.frameCount();
    if (on)
        frames.enterFrame.add(&frameListening_, [this, armedAt] {
            // If the listener is armed while frame 12 is being handled, a call in that same frame
            // sees 12 again and is ignored; the call in frame 13 goes on.
            if (ctx_.services.runtime->frames().frameCount() != armedAt) gotoSkipSettings();
        });
}

void main::gotoSkipSettings() {
    copyStageSize();
    fixOrientationForAndroid();
    // Replaces the size remembered in frame1() with the one measured now, which later calls of
    // fixOrientationForAndroid() fall back on.
    deviceScreenWidth = resizeForAndroid::stageWidth;
    deviceScreenHeight = resizeForAndroid::stageHeight;
    // Without this the listener would fire on every further frame and keep sending the timeline
    // back to the start of start-up.
    listenForNextFrame(false);
    if (globalSettings::b_showSettings) timeline_->gotoAndStop(2);
    else timeline_->gotoAndPlay("startappiphone");
}

void main::frame2() {
    auto screen = timeline_->childByNameAs<plat::timeline::Clip>("settingsScreen");
    if (!screen) return;
    resizeForAndroid::expandToScreen(screen.get());
    auto sw = screen->childByNameAs<plat::timeline::Clip>("showDownloadable");
    auto start = screen->childByName("butStart");
    // The switch's frame 2 stands for on and frame 1 for off. The clip is captured as a shared
    // pointer, so it stays valid inside the listeners, and a document without it is tolerated.
    auto show = [sw] {
        if (sw) sw->gotoAndStop(globalSettings::g_VideoDownloadFeatureOn ? 2 : 1);
    };
    show();
    if (sw)
        sw->addListener(plat::timeline::PointerType::Release, this, [show](plat::timeline::DisplayEvent&) {
            globalSettings::g_VideoDownloadFeatureOn = !globalSettings::g_VideoDownloadFeatureOn;
            show();
        });
    if (start)
        start->addListener(plat::timeline::PointerType::Release, this,
                           [this, sw, start](plat::timeline::DisplayEvent&) {
                               // The listeners hold shared pointers to the very clips they are
                               // installed on, so removing them also lets those clips be freed. It
                               // also stops a second tap from restarting start-up.
                               if (sw) sw->removeListenersOf(this);
                               start->removeListenersOf(this);
                               timeline_->gotoAndPlay("startappiphone");
                           });
}

void main::frame4() {
    copyStageSize();
    fixOrientationForAndroid();
    timeline_->play();
    // The query is kept in a member, so entering this frame again reuses it. Its callback captures
    // nothing of the shell: it stores the variant in the global settings and saves at once, so the
    // answer survives an early exit.
    if (!partner_) {
        partner_ = std::make_unique<partnerQuery>(
            *ctx_.services.files, *ctx_.services.http, ctx_.services.runtime->trace(),
            ctx_.partner ? ctx_.partner() : partnerEndpoints{}, [](const std::string& variant) {
                globalSettings::pondleVariable = variant;
                saveData();
            });
    }
    partner_->start(); // once per run: later calls do nothing
}

void main::frame5() {
    if (globalSettings::b_showSettings) {
        copyStageSize();
        resizeForAndroid::isAndroidDevice();
    }
    fixOrientationForAndroid();
    // The timeline rests here while the logo plays; VideoEnded() or calledForDrumlet() moves it
    // on. The audio list is read in the meantime.
    timeline_->stop();
    loadAudioXML();
    startLogo();
}

void main::startLogo() {
    constexpr const char* kPackagedLogo = "assets/pwintros/us/pw_logolandscape.scrdoc";
    const plat::Folders& folders = *ctx_.services.folders;
    // The order is the order of preference: the storage copy, if it may be used, stands before the
    // packaged logo. A storage copy is left out when it is marked as cut off or when videosVersion
    // is 1, and then the packaged logo is the sole candidate.
    std::vector<plat::scrdoc::LoadCandidate> candidates;
    const bool cutOff = folders.existsInStorage(kStorageLogo) && logoCutOff::refused(folders, kStorageLogo);
    if (cutOff) trace("intro logo: the storage copy was cut off before; it is not played again");
    if (folders.existsInStorage(kStorageLogo) && globalSettings::videosVersion != 1 && !cutOff)
        if (auto p = folders.inStorage(kStorageLogo)) candidates.push_back({*p, kStorageLogo});
    trace(std::string("intro logo from the ") + (candidates.empty() ? "application" : "storage") + " folder");
    if (auto p = folders.inApp(kPackagedLogo)) candidates.push_back({*p, kPackagedLogo});
    playLogo::callbacks cb;
    cb.endLogo = [this] { VideoEnded(); };
    cb.logoCutOff = [this](const std::string& document) {
        // The packaged logo is not marked, as it is what plays when the storage copy is refused.
        // The mark takes effect at the next start, when refused() is asked above.
        if (document == kStorageLogo)
            logoCutOff::mark(*ctx_.services.folders, kStorageLogo, ctx_.services.runtime->trace());
    };
    cb.calledForDrumlet = [this] { calledForDrumlet(); };
    // Asked through a function and not copied, so a start argument that arrives after the logo has
    // begun still counts.
    cb.launchedFromDrumlet = [] { return globalSettings::b_LaunchedFromDrumlet; };
    cb.stageWidth = [] { return resizeForAndroid::stageWidth; };
    cb.stageHeight = [] { return resizeForAndroid::stageHeight; };
    // Set before the player is made: VideoEnded() returns at once while this is false, so an end
    // reported very early would be lost and start-up would stay on the logo frame.
    listeningForLogo_ = true;
    theplayVideo_ = std::make_unique<playLogo>(*ctx_.services.runtime, ctx_.display, std::move(candidates), 480, 320,
                                               *timeline_, timeline_->childByName("pwIndex"), std::move(cb));
}

void main::VideoEnded() {
    // Lets one ending through. calledForDrumlet() clears the same flag, so an end of the logo
    // reported after it cannot move the timeline a second time.
    if (!listeningForLogo_) return;
    listeningForLogo_ = false;
    if (globalSettings::g_VideoDownloadFeatureOn) {
        timeline_->gotoAndStop("update");
    } else {
        // The cover goes up before the timeline jumps, so the change of frame happens behind it.
        showScreenShot(true);
        timeline_->gotoAndStop("preloadmommyMenu1");
        // This method is itself called back by the logo player, so the player is shut down but not
        // deleted here; main::destroy() releases the object.
        if (theplayVideo_) theplayVideo_->destroy();
    }
    copyStageSize();
    fixOrientationForAndroid();
}

void main::calledForDrumlet() {
    // Unlike VideoEnded(), this path goes to the update step even when g_VideoDownloadFeatureOn is
    // false.
    listeningForLogo_ = false;
    timeline_->gotoAndStop("update");
    copyStageSize();
    fixOrientationForAndroid();
}

void main::loadAudioXML() {
    plat::FileSystem* files = ctx_.services.files;
    // A non-zero audioRead_ means a read is under way, and a second call then does nothing.
    // Without a file system or an audio service no player is made, so audioPlayer() can stay null
    // for the whole run.
    if (!files || !ctx_.services.audio || audioRead_) return;
    trace("menu audio list: reading");
    // Only a file counts as a downloaded list (a folder of that name is not one).
    const bool downloaded = files->isFile(plat::FolderRoot::Storage, kStorageAudioList);
    const plat::LifeToken alive = life_.token();
    audioRead_ = files->readText(downloaded ? plat::FolderRoot::Storage : plat::FolderRoot::App,
                                 downloaded ? kStorageAudioList : "assets/glint/audio/game2/audio.xml",
                                 [this, alive](plat::TextReadResult r) {
                                     if (!alive) return;
                                     audioRead_ = 0;
                                     if (!r.ok) {
                                         // The menus still get a player: each of its sounds then
                                         // reports its end on the next frame.
                                         trace("menu audio list cannot be read: " + r.error);
                                         makeAudioPlayer(nullptr);
                                         return;
                                     }
                                     audioXmlLoaded(r.text);
                                 });
}

void main::audioXmlLoaded(const std::string& text) {
    makeAudioPlayer(parseAudioList(text, ctx_.services.runtime->trace(), "menu audio list"));
}

void main::makeAudioPlayer(std::shared_ptr<const pugi::xml_document> list) {
    // The level menu holds a plain pointer to the player, so replacing it would leave that pointer
    // dangling. A second list is dropped and just the background music is started again.
    if (audioPlayer_) { // a list read twice: the screens keep the player they were handed
        startBGAudio();
        return;
    }
    trace(std::string("menu audio player made") + (impl_->levels ? ", handed to the level menu" : ""));
    audioPlayer_ = std::make_unique<audioXML>(audioVariant::menu,
                                              audioServices{*ctx_.services.runtime,
                                                            *ctx_.services.audio,
                                                            *ctx_.services.folders,
                                                            ctx_.services.runtime->loop(),
                                                            [] { return globalSettings::BG_Ground_Music_ON; },
                                                            {}},
                                              "", list);
    startBGAudio();
    // The read is asynchronous, so the level menu may already exist by now; it gets its player
    // here.
    if (impl_->levels) impl_->levels->setAudioPlayer(audioPlayer_.get());
}

void main::startBGAudio() {
    if (!audioPlayer_) return;
    if (!globalSettings::BG_Ground_Music_ON) {
        audioPlayer_->clearaudio(audioXML::BACKGROUNDMUSIC);
        return;
    }
    // During a reward celebration the background channel is left as it is, neither started nor
    // cleared.
    if (!globalSettings::playRewardCelebration)
        audioPlayer_->playSound("MUS_App_Background", audioXML::BACKGROUNDMUSIC);
}

void main::fitMainTimeline() {
    // The timeline's own art is fitted piece by piece: the backdrop covers the stage, the splash
    // keeps its proportions; the dialogs are placed by their states.
    if (auto backdrop = timeline_->childByName("mainBackdrop")) resizeForAndroid::expandToFillScreen(backdrop.get());
    if (auto splash = timeline_->childByName("mcSplash")) resizeForAndroid::expandToScreen(splash.get());
}

// ---------------------------------------------------------------- keys and life cycle

void main::checkKeyDown(plat::KeyPress& key) {
    // Done for each key that arrives, before it is known whether the key has an effect, so the
    // platform's own reaction does not come on top of the choice made in reboot().
    key.preventDefault();
    reboot();
}

void main::reboot() {
    // Nothing is restarted here: the screen's state is collected into plain values and keyRule
    // picks the action. The exit dialog is then used without a null test, so the rule may answer
    // playExitDialog only when exitDialogReady is true.
    keyRule::state s;
    s.frame = timeline_->currentFrame();
    const std::string label = currentLabel();
    s.label = label;
    s.exitDialogArmed = exitAnimationForAndroid::b_exitAnimationForAndroid;
    s.exitDialogReady = impl_->exitDialog && impl_->exitDialog->ready();
    s.mainMenuExists = impl_->mainMenu != nullptr;
    switch (keyRule::forState(s)) {
    case keyRule::action::playExitDialog:
        impl_->exitDialog->playAnimation();
        break;
    case keyRule::action::exitUnlessPinned:
        exitUnlessPinned();
        break;
    case keyRule::action::offerToMainMenu:
        offerBackKeyToMainMenu();
        break;
    case keyRule::action::ignore:
        break;
    }
}

void main::exitUnlessPinned() {
    plat::Application& app = ctx_.services.runtime->app();
    // The answer about pinning may come later, so the lambda holds the application and not the
    // shell. While the screen is pinned, the empty function runs and the key has no effect.
    auto notPinned = [&app] { app.requestExit(); };
    if (ctx_.checkPinning) ctx_.checkPinning([] {}, notPinned);
    else notPinned();
}

void main::activateListener() {
    startTrackingTallyhub();
    if (idle_) idle_->pause(false);
    // With b_MuteAudio set, neither activation nor deactivation touches the volume, so a muted app
    // does not become audible on its return.
    if (!globalSettings::b_MuteAudio) ctx_.services.runtime->app().setSoundVolume(1);
    if (impl_->mainMenu) impl_->mainMenu->pause(false);
    // Frame 1 still showing means start-up was held back by a deactivation; arming the listener
    // again lets it continue.
    if (timeline_->currentFrame() == 1) listenForNextFrame(true);
    if (isLandscape) ctx_.services.runtime->app().requestLandscape();
}

void main::deactivateListener() {
    stopTrackingTallyhub();
    if (idle_) idle_->pause(true);
    if (!globalSettings::b_MuteAudio) ctx_.services.runtime->app().setSoundVolume(0);
    if (impl_->mainMenu) impl_->mainMenu->pause(true);
    if (timeline_->currentFrame() == 1) {
        listenForNextFrame(false);
        timeline_->stop();
    }
}

void main::onExiting() { stopTrackingTallyhub(); }

void main::onLaunch(const std::vector<std::string>& arguments) {
    // The flag is only ever raised here: a later invoke without the argument does not take it
    // back.
    if (launchArguments::fromSiblingApp(arguments)) globalSettings::b_LaunchedFromDrumlet = true;
}

void main::startTrackingTallyhub() {
    // The constructor and each activation come through here, so a tracker may already be running;
    // it is closed first to avoid two at a time.
    stopTrackingTallyhub();
    impl_->tracker = std::make_unique<trackUsageApps>();
    impl_->tracker->startTracking(globalSettings::TallyHubAndroid, globalSettings::TallyHubMode,
                                  ctx_.services.runtime->device().descriptorVersion);
    TallyhubTracker = impl_->tracker.get();
}

void main::stopTrackingTallyhub() {
    if (impl_->tracker) impl_->tracker->destroy();
    impl_->tracker.reset();
    TallyhubTracker = nullptr;
}

// ---------------------------------------------------------------- tear-down

void main::destroy() {
    // The destructor calls this again after an explicit destroy(), and the second call must do
    // nothing.
    if (destroyed_) return;
    destroyed_ = true;
    // Ended before the rest, so file answers that still arrive during the tear-down see a dead
    // token and return without touching members.
    life_.end();
    plat::Runtime& rt = *ctx_.services.runtime;
    rt.app().activated.remove(this);
    rt.app().deactivated.remove(this);
    rt.app().keyDown.remove(this);
    rt.app().invoked.remove(this);
    rt.app().exiting.remove(this);
    listenForNextFrame(false);
    if (wait_) wait_->stop();
    renderCheckHomeButton(false);
    renderSettings(false);
    stopKeepAwake();
    plat::EventLoop& loop = rt.loop();
    loop.cancel(impl_->pendingReturn);
    loop.cancel(impl_->audioRetry);
    clearMenuSelect(true);
    clearHomeExitMenus();
    if (impl_->help) retire(std::move(impl_->help));
    Root::thecommandsHelp = nullptr;
    // The parent holds its own reference to the clip, so resetting the member alone would leave
    // the bar on display.
    if (impl_->progressBar && impl_->progressBar->parent())
        impl_->progressBar->parent()->removeChild(impl_->progressBar.get());
    impl_->progressBar.reset();
    if (impl_->textInput && impl_->textInput->parent()) impl_->textInput->parent()->removeChild(impl_->textInput.get());
    impl_->textInput.reset();
    impl_->retiredStages.clear();
    impl_->retiredDialogs.clear();
    impl_->retired.clear();
    dropTipsLoader();
    dropCrossSells();
    if (waitingForAds_) ctx_.services.runtime->frames().enterFrame.remove(&waitingForAds_);
    waitingForAds_ = false;
    if (chkUpdate_) chkUpdate_->destroy();
    chkUpdate_.reset();
    retiredUpdate_.reset();
    if (auto cancel = cancelButton()) cancel->removeListenersOf(this);
    if (theplayVideo_) theplayVideo_->destroy();
    theplayVideo_.reset();
    if (partner_) partner_->destroy();
    if (audioPlayer_) audioPlayer_->destroy();
    audioPlayer_.reset();
    // A read or removal still running is cancelled by its job number; 0 means none.
    if (audioRead_ && ctx_.services.files) ctx_.services.files->cancel(audioRead_);
    if (removalJob_ && ctx_.services.files) ctx_.services.files->cancel(removalJob_);
    if (versionInfo_) versionInfo_->destroy();
    theshowversionInfo = nullptr;
    if (idle_) idle_->destroy();
    theidleTimeouts = nullptr;
    if (alerts_) alerts_->destroy(true);
    myAlert = nullptr;
    stopTrackingTallyhub();
    if (sndEffects) sndEffects->gotoAndStop(1);
    sndEffects = nullptr;
    if (impl_->cover) impl_->cover->destroy();
    thedisplayPreloadImage = nullptr;
    // The display environment belongs to the context and outlives the shell, so the function
    // installed by the constructor is taken out again.
    ctx_.display.language = nullptr;
    if (timeline_) {
        // The scripts capture `this`, and the timeline is shared, so it can outlive the shell;
        // without the removal, a later frame would call into a deleted object.
        timeline_->removeFrameScripts();
        timeline_->stop();
        if (timeline_->parent()) timeline_->parent()->removeChild(timeline_.get());
    }
    // Cleared last, so that a saveData() made by any of the steps above still reaches the record.
    thesaveRetrieveDetails = nullptr;
}

} // namespace quorbit
