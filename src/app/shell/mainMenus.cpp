// The shell from the main menu on: the screen states "mommyMenu1", "levelMenu", "game" and the
// lost-context frames, the callbacks of the menu screens, the loading bar the game stage reports
// to, the returns to the level menu (with the unlock rule) and to the main menu, the tester
// dialog and the tear-downs of every transition.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/audio/audioXML.h"
#include "app/menus/babygate.h"
#include "app/menus/commandsHelp.h"
#include "app/menus/doPondleDialog.h"
#include "app/menus/levelMenu.h"
#include "app/menus/settingsMenus.h"
#include "app/online/alertManager.h"
#include "app/online/playtipsloader.h"
#include "app/common/Tallyhub/trackUsageApps.h"
#include "app/shell/cornerButtons.h"
#include "app/common/globalSettings.h"
#include "app/shell/keyRule.h"
#include "app/shell/main.h"
#include "app/shell/mainParts.h"
#include "app/common/resizeForAndroid.h"
#include "app/shell/titleTimeout.h"
#include "app/stage/Root.h"
#include "app/stage/Scaffold_Mobile.h"
#include "platform/Services.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage2d/FontTextRenderer.h"
#include "platform/timeline/BitmapData.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/DisplayEnv.h"
#include "platform/timeline/DisplayEvent.h"
#include "platform/timeline/Stage.h"
#include "platform/timeline/TextField.h"

using namespace std::chrono_literals;

namespace quorbit {

using plat::timeline::Clip;
using plat::timeline::Container;

namespace {
// How long startKeepAwake waits before it calls gotoSleep.
constexpr auto kKeepAwake = 2min;
constexpr double kRedrawEveryMs = 6000;

std::shared_ptr<Container> loaderOf(plat::timeline::Clip& timeline) {
    return timeline.childByNameAs<Container>("loader");
}
} // namespace

// ---------------------------------------------------------------- the stage's view

void mainStageShell::showScreenShot(bool show, plat::Pixmap picture) {
    // Stays null when the picture is not valid; main is then still told to show, just without a
    // bitmap.
    std::shared_ptr<plat::timeline::BitmapData> bmp;
    if (show && picture.valid()) bmp = std::make_shared<plat::timeline::BitmapData>(std::move(picture));
    main::showScreenShot(show, std::move(bmp));
}

bool mainStageShell::customevent(const std::string& name, int level, int value) {
    // False tells the stage that no tracker took the event.
    if (!main::TallyhubTracker) return false;
    main::TallyhubTracker->customevent(name, level, value);
    return true;
}

int globalStageSettings::gameLevel() const { return globalSettings::gameLevel; }
int globalStageSettings::maxLevel() const { return globalSettings::maxLevel; }
bool globalStageSettings::gameCompleted() const { return globalSettings::gameCompleted; }
void globalStageSettings::setGameLevel(int level) { globalSettings::gameLevel = level; }
bool globalStageSettings::showVersionInfo() const { return globalSettings::b_showVersionInfo; }
bool globalStageSettings::forceLoadingFromInsideApp() const { return globalSettings::b_forceLoadingFromInsideApp; }
int globalStageSettings::videosVersion() const { return int(globalSettings::videosVersion); }
bool globalStageSettings::musicOn() const { return globalSettings::BG_Ground_Music_ON; }
void globalStageSettings::setGameCompleted(bool v) { globalSettings::gameCompleted = v; }
void globalStageSettings::setPlayRewardCelebration(bool v) { globalSettings::playRewardCelebration = v; }

// ---------------------------------------------------------------- components

settingsMenus* main::theSettingsMenus() const { return impl_->mainMenu.get(); }
// These getters lend the pointer while impl_ keeps ownership. Any transition may empty the slot,
// so callers ask again rather than store the result.
levelMenu* main::theLevelMenu() const { return impl_->levels.get(); }
commandsHelp* main::thecommandsHelp() const { return impl_->help.get(); }
doPondleDialog* main::pondleDialog() const { return impl_->pondle.get(); }
Scaffold_Mobile* main::theglint() const { return impl_->glint.get(); }
plat::timeline::Clip* main::mcProgress() const { return impl_->progressBar.get(); }
plat::timeline::Clip* main::mcTextInput() const { return impl_->textInput.get(); }
bool main::keepAwakeWaiting() const { return impl_->keepAwakeTimer != plat::kNoTimer; }

// The partner dialog is asked first because it lies over the main menu. The menu's own gate counts
// only while it is both shown and listening; otherwise there is no code to wait for.
std::optional<std::string> main::gateWaitingCode() const {
    if (impl_->pondle && impl_->pondle->gateOpen()) return impl_->pondle->gateCode();
    if (impl_->mainMenu)
        if (babygate* gate = impl_->mainMenu->thebabygate(); gate && gate->b_show && gate->listening())
            return gate->code;
    return std::nullopt;
}

// Takes the screen by value, so the caller's slot is already null when destroy() runs, and code
// called back from there finds no screen. Null is accepted, which lets the tear-downs call this
// without checking.
void main::retire(std::unique_ptr<timelinemc> screen) {
    if (!screen) return;
    screen->destroy();
    impl_->retired.push_back(std::move(screen));
    // Once the shell itself is destroyed nothing more is posted; the screen stays in the retired
    // list and goes with it.
    if (destroyed_) return;
    // A screen may be torn down from inside its own press, label or sound: it is deleted later.
    const plat::LifeToken alive = life_.token();
    ctx_.services.runtime->loop().post([this, alive] {
        // Clears the whole list, so screens retired in the same turn go together and the later
        // posts find it empty.
        if (alive) impl_->retired.clear();
    });
}

void main::stopKeepAwake() {
    ctx_.services.runtime->loop().cancel(impl_->keepAwakeTimer);
    // kNoTimer is what keepAwakeWaiting tests for, so the id has to be reset along with the
    // cancel.
    impl_->keepAwakeTimer = plat::kNoTimer;
}

void main::startKeepAwake() {
    // Restarts the wait from zero, and keeps it to one timer at a time.
    stopKeepAwake();
    const plat::LifeToken alive = life_.token();
    impl_->keepAwakeTimer = ctx_.services.runtime->loop().setTimeout(kKeepAwake, [this, alive] {
        if (!alive) return;
        // Reset before gotoSleep, so that the wait no longer counts as running and the spent id is
        // not cancelled later.
        impl_->keepAwakeTimer = plat::kNoTimer;
        gotoSleep();
    });
}

// Draws nothing itself: it raises a counter and writes a trace.
void main::requestRedraw() {
    ++redrawRequests;
    trace("stage redraw");
}

// ---------------------------------------------------------------- main menu

void main::frame17() {
    // Reaching the main menu ends a sleep wait that a timed-out return to the levels may have
    // started.
    stopKeepAwake();
    if (auto events = timeline_->childByName("mcStageEvents")) resizeForAndroid::expandToFillScreen(events.get());
    exitAnimationForAndroid::b_exitAnimationForAndroid = false;
    if (!impl_->mainMenu) {
        // Built only into an empty slot. clearMenuSelect empties it on leaving, so the next visit
        // gets a new menu.
        impl_->mainMenu = std::make_unique<settingsMenus>(
            *impl_->menus, loaderOf(*timeline_), [this] { gotoGame(); }, timeline_->childByName("mcStageEvents"),
            [this] { menuSettingsLoaded(); }, [this] { toggleBGMusic(); },
            [this](std::shared_ptr<Clip> menuClip) { doPondle(std::move(menuClip)); });
        impl_->mainMenu->scrdocLoad(settingsMenus::kDocument);
    }
    setQuality(true, timeline_.get());
    // endProgress may have freed the player when a game stage had loaded, so it is fetched again
    // here.
    if (!audioPlayer_) loadAudioXML();
}

void main::menuSettingsLoaded() {
    // The per-frame label check starts only now, when the document has reported that it is loaded.
    renderSettings(true);
    if (myAlert) myAlert->showProgress(false);
}

void main::renderSettings(bool on) {
    plat::FramePump& frames = ctx_.services.runtime->frames();
    // The flag's address is the listener's key. Removing first means that a second call with true
    // still leaves one listener, not two.
    frames.exitFrame.remove(&impl_->renderingSettings);
    impl_->renderingSettings = on;
    if (on)
        frames.exitFrame.add(&impl_->renderingSettings, [this] {
            if (impl_->mainMenu) impl_->mainMenu->checkLabel();
        });
}

// Starts the way to the level menu: the button sound's notice moves the timeline, while the main
// menu is torn down at once without waiting for it.
void main::gotoGame() {
    if (audioPlayer_) {
        const plat::LifeToken alive = life_.token();
        // The notice's content is ignored; whatever it reports leads on to the levels. The token
        // covers the case that the shell has gone by then.
        audioPlayer_->playSound("SFX_Play_Button", audioXML::SFX, [this, alive](const soundNotice&) {
            if (alive) gotoLevels();
        });
    } else {
        // No sound to wait for: the level menu follows on the next turn.
        const plat::LifeToken alive = life_.token();
        ctx_.services.runtime->loop().post([this, alive] {
            if (alive) gotoLevels();
        });
    }
    // This can run inside the menu's own press, which is why retire puts off the deletion.
    clearMenuSelect();
}

void main::gotoLevels() {
    // The sound's notice can arrive late. If the timeline has left the main menu meanwhile, the
    // move is dropped.
    if (currentLabel() != "mommyMenu1") return;
    timeline_->gotoAndStop("levelMenu");
}

void main::toggleBGMusic() { startBGAudio(); }

void main::doPondle(std::shared_ptr<Clip> menuClip) {
    // One partner dialog at a time: a second request is ignored while the first is open.
    if (impl_->pondle) return;
    auto art = ctx_.display.createClip("pondledialogs");
    impl_->pondle = std::make_unique<doPondleDialog>(*impl_->menus, art, std::move(menuClip), [this] { endPondle(); });
}

// The dialog calls this itself when it ends, so it is parked and deleted on the next turn, not
// under its own running code. A second call finds the slot empty and does nothing.
void main::endPondle() {
    if (!impl_->pondle) return;
    impl_->retiredDialogs.push_back(std::move(impl_->pondle));
    const plat::LifeToken alive = life_.token();
    ctx_.services.runtime->loop().post([this, alive] {
        if (alive) impl_->retiredDialogs.clear();
    });
}

void main::offerBackKeyToMainMenu() {
    // The partner dialog, over the menu, takes the key first: it can always be closed.
    if (impl_->pondle && impl_->pondle->goBackForAndroid()) return;
    // A missing menu counts as a key not handled, and keyRule then decides whether the app is
    // left.
    const bool handled = impl_->mainMenu && impl_->mainMenu->goBackForAndroid();
    if (keyRule::afterMainMenu(handled) == keyRule::action::exitUnlessPinned) exitUnlessPinned();
}

// Tears down the main menu with its dialog and tips. It may run when the menu has already gone, as
// leaveScreen does after a game; the tips are then still cleared and, unless noDownload is set,
// fetched again.
void main::clearMenuSelect(bool noDownload) {
    if (tips_) {
        tips_->clearLoadedImages();
        if (!noDownload) tips_->downloadXML();
    }
    // The frame check stops before the menu it looks at is taken away.
    renderSettings(false);
    if (impl_->pondle) {
        // endPondle only parks the dialog, so destroy() has to be called here first.
        impl_->pondle->destroy();
        endPondle();
    }
    retire(std::move(impl_->mainMenu));
}

// ---------------------------------------------------------------- level menu

void main::frame22() {
    impl_->levels.reset();
    auto levels = std::make_unique<levelMenu>(
        *impl_->menus, loaderOf(*timeline_), [this](int id) { launchGame(id); }, [this] { babyMenuLoaded(); });
    // The document is loaded only after this assignment, so that babyMenuLoaded finds the menu in
    // its slot.
    impl_->levels = std::move(levels);
    itime = ctx_.services.runtime->clock().nowMs();
    // Turns off the periodic redraw of the corner check; a return from a lost context turns it on
    // again below.
    b_revalidateStage = false;
    keepAway();
    impl_->levels->loadScrdoc(levelMenu::kDocument);
    exitAnimationForAndroid::b_exitAnimationForAndroid = true;
    ctx_.stage.setFrameRate(12);
    Scaffold_Mobile::b_loadGame2Content = true;
    plat::timeline::Container* corner = timeline_->childByNameAs<Container>("loaderHomebutton").get();
    // The home button is built only when the slot is empty and the timeline has a container for
    // it.
    if (!impl_->home && corner) {
        impl_->home = std::make_unique<homeButton>(
            ctx_.screens, *corner, [this] { HomebuttonLoaded(); }, [this] { doubleclickedhome(); });
        impl_->home->loadScrdoc(homeButton::kDocument);
    }
    // goBacktoLevels2 sets this mark before it moves the timeline here, and clearBabyMenuSelect
    // drops it, so the extra redraws belong to one visit.
    if (b_fromLostContext) {
        itime = ctx_.services.runtime->clock().nowMs();
        b_revalidateStage = true;
        impl_->listeningForTaps = true;
        // The flag's address is the key under which clearBabyMenuSelect removes the listener
        // again.
        ctx_.stage.addListener(plat::timeline::PointerType::Release, &impl_->listeningForTaps,
                               [this](plat::timeline::DisplayEvent&) { screentapped(); });
    }
    setQuality(true, timeline_.get());
}

// A tap redraws at once and restarts the 6000 ms count: after a tap at 10000 ms, the next periodic
// redraw comes on the first checked frame past 16000 ms.
void main::screentapped() {
    requestRedraw();
    itime = ctx_.services.runtime->clock().nowMs();
}

void main::babyMenuLoaded() {
    showScreenShot(false);
    requestRedraw();
    warmGamePictures(); // a game is likely next: its pictures decode while the menu shows
    if (myAlert) myAlert->showProgress(false);
    if (!audioPlayer_) {
        plat::EventLoop& loop = ctx_.services.runtime->loop();
        // Leaves a single retry pending even if the menu reports loaded twice.
        loop.cancel(impl_->audioRetry);
        const plat::LifeToken alive = life_.token();
        impl_->audioRetry = loop.setTimeout(200ms, [this, alive] {
            if (!alive) return;
            impl_->audioRetry = plat::kNoTimer;
            loadAudioXML();
        });
    } else if (impl_->levels) {
        // The menu borrows the raw pointer, and endProgress compares against it before freeing the
        // player.
        impl_->levels->setAudioPlayer(audioPlayer_.get());
    }
}

// Id 0 means back to the main menu. Id 5 sets gameLevel to 5 and opens "game"; id 0 leaves
// gameLevel as it was and plays from "preloadmommyMenu1".
void main::launchGame(int idGame) {
    stopKeepAwake();
    showScreenShot(true);
    thegameID = idGame;
    if (idGame != 0) globalSettings::gameLevel = idGame;
    // The tear-down comes before the timeline moves: run after frame29, it would take away the
    // back button and stage just built. clearHomeExitMenus repeats some of these steps, which then
    // find empty slots.
    clearBabyMenuSelect();
    destroyGame();
    clearHomeExitMenus();
    if (idGame == 0) timeline_->gotoAndPlay("preloadmommyMenu1");
    else timeline_->gotoAndStop("game");
}

void main::clearBabyMenuSelect() {
    b_fromLostContext = false;
    if (impl_->listeningForTaps) {
        ctx_.stage.removeListenersOf(&impl_->listeningForTaps);
        impl_->listeningForTaps = false;
    }
    // The level menu may be the caller, through its launch callback, so it is retired and not
    // deleted on the spot.
    retire(std::move(impl_->levels));
    if (impl_->exitDialog) {
        impl_->exitDialog->destroy();
        retire(std::move(impl_->exitDialog));
    }
}

// ---------------------------------------------------------------- game

void main::frame29() {
    keepAway();
    // The help must exist before loadGlint, which hands its pointer to the stage. It is kept if a
    // former game left one.
    if (!impl_->help) {
        auto loader = loaderOf(*timeline_);
        impl_->help = std::make_unique<commandsHelp>(*impl_->menus, loader, nullptr);
        impl_->help->loadScrdoc(commandsHelp::kDocument);
    }
    if (idle_) idle_->destroy();
    stopKeepAwake();
    setQuality(false, timeline_.get());
    timeline_->stop();
    exitAnimationForAndroid::b_exitAnimationForAndroid = true;
    plat::timeline::Container* corner = timeline_->childByNameAs<Container>("loaderHomebutton").get();
    if (!impl_->back && corner) {
        impl_->back = std::make_unique<backButton>(
            ctx_.screens, *corner, [this] { backbuttonLoaded(); }, [this] { doubleclickedback(); });
        impl_->back->loadScrdoc(backButton::kDocument);
    }
    loadGlint();
}

void main::warmGamePictures() {
    plat::Services& s = ctx_.services;
    // Without both a picture and a file service the early decoding is simply skipped.
    if (s.pictures && s.files) Scaffold_Mobile::warmPictures(*s.pictures, *s.files, *s.folders, s.runtime->device());
}

void main::loadGlint() {
    ctx_.stage.setFrameRate(60);
    // Made once and shared by later stages, while the stage itself is new for each game.
    if (!impl_->stageShell) impl_->stageShell = std::make_unique<mainStageShell>(*this);
    plat::Services& s = ctx_.services;
    gameStageServices services{
        *s.runtime, *s.folders, *impl_->stageShell, impl_->stageSettings, s.audio, s.renderer, s.layers, nullptr, {}};
    if (s.fonts) {
        // The services carry only a raw pointer, so impl_ keeps the renderer alive. Without fonts
        // the text service stays null.
        if (!impl_->stageText) impl_->stageText = std::make_unique<plat::stage2d::FontTextRenderer>(*s.fonts);
        services.text = impl_->stageText.get();
    }
    if (ctx_.games) services.games = *ctx_.games;
    services.pictures = s.pictures;
    if (impl_->glint) destroyGame();
    impl_->glint = std::make_unique<Scaffold_Mobile>(std::move(services), 480, 320, true, false, 1, impl_->help.get());
    addProgress();
}

void main::destroyGame() {
    if (impl_->glint) {
        impl_->glint->destroy();
        // Emptying the slot now lets a new stage be built while the old one is still winding down.
        impl_->retiredStages.push_back(std::move(impl_->glint));
        // Each stage frees itself after its own delay; it is deleted once that has passed.
        const plat::LifeToken alive = life_.token();
        ctx_.services.runtime->loop().setTimeout(Scaffold_Mobile::timeoutforDestroy + 50ms, [this, alive] {
            if (!alive || impl_->retiredStages.empty()) return;
            // Every timer has the same delay, so they fire in the order the stages were retired
            // and the front is the one due. With A torn down 300 ms before B, the first timer
            // drops A and the second B.
            impl_->retiredStages.erase(impl_->retiredStages.begin());
        });
    }
    // Set even when there was no stage, as the menus run at this rate.
    ctx_.stage.setFrameRate(12);
}

// ---------------------------------------------------------------- loading bar

void main::addProgress() {
    // The old bar must leave the stage before the slot is overwritten, or it would stay on screen
    // with nothing here to remove it.
    if (impl_->progressBar && impl_->progressBar->parent())
        impl_->progressBar->parent()->removeChild(impl_->progressBar.get());
    impl_->progressBar = ctx_.display.createClip("loaderProgress");
    if (!impl_->progressBar) return;
    ctx_.stage.addChild(impl_->progressBar);
    // Centred, 72 percent of the way down: y is 720 on a stage 1000 high.
    impl_->progressBar->setPosition(ctx_.stage.stageWidth() / 2, 0.72 * ctx_.stage.stageHeight());
    resizeForAndroid::recalulateScaleFactor();
    const double s = std::max(resizeForAndroid::theScaleFactor, 1.0);
    // The factor never shrinks the bar below its own size. NaN gets through std::max, since NaN <
    // 1.0 is false, and is caught here together with infinity.
    impl_->progressBar->setScale(std::isfinite(s) ? s : 1.0);
    // The mask's width is the fill, so the bar starts empty.
    if (auto mask = impl_->progressBar->childByName("mcMask")) mask->setScaleX(0);
}

void main::setProgress(double ratio) {
    // Comes before the test for the bar, so the music fades from 0.8 on even with no bar showing.
    if (ratio >= 0.8 && audioPlayer_) audioPlayer_->fadeoutMusic();
    if (!impl_->progressBar) return;
    // Reports outside the range are cut: 1.2 fills the bar exactly.
    if (auto mask = impl_->progressBar->childByName("mcMask")) mask->setScaleX(std::clamp(ratio, 0.0, 1.0));
}

void main::endProgress() {
    if (impl_->progressBar) {
        if (impl_->progressBar->parent()) impl_->progressBar->parent()->removeChild(impl_->progressBar.get());
        impl_->progressBar.reset();
    }
    // The level menu shown after a level may have the player already (the stage's tear-down comes
    // after it): that player stays, or the menu would go on with a freed one.
    const bool inUse = impl_->levels && impl_->levels->audioPlayer() == audioPlayer_.get();
    // After the player is freed, frame17 or babyMenuLoaded sees the empty slot and loads a new
    // one.
    if (audioPlayer_ && !inUse) {
        audioPlayer_->destroy();
        audioPlayer_.reset();
    }
}

// ---------------------------------------------------------------- returns

void main::gotoLevelMenu(bool bTimeout) {
    if (currentLabel() == "levelMenu") return;
    plat::EventLoop& loop = ctx_.services.runtime->loop();
    const plat::LifeToken alive = life_.token();
    // Both kinds of return share this timer, so the last request wins: a goBacktoLevels 100 ms
    // after this call replaces it, and the unlock rule is not run.
    loop.cancel(impl_->pendingReturn);
    impl_->pendingReturn = loop.setTimeout(250ms, [this, alive, bTimeout] {
        if (!alive) return;
        impl_->pendingReturn = plat::kNoTimer;
        gotoLevelMenu2(bTimeout);
    });
}

// What every return from a game to the level menu does first.
void main::leaveGameForLevels() {
    exitAnimationForAndroid::b_exitAnimationForAndroid = false;
    startTimeoutFromMenus();
    clearExitMenus();
    // Loaded before gotoLevelMenu2 applies the unlock rule, which therefore works on the levels as
    // they stand after the load.
    loadData();
    leaveScreen();
}

// A return caused by a timeout also starts the sleep wait; frame17, launchGame and frame29 end it.
void main::arriveAtLevels(bool bTimeout) {
    timeline_->gotoAndStop("levelMenu");
    if (bTimeout) {
        keepAway();
        startKeepAwake();
    }
}

void main::gotoLevelMenu2(bool bTimeout) {
    // Checked again because the timeline may have moved during the 250 ms.
    if (currentLabel() == "levelMenu") return;
    leaveGameForLevels();
    // Only finishing the highest open level opens another. With both at 5, maxLevel becomes 6 and
    // is saved; with gameLevel 3 and maxLevel 5 nothing opens. 12 still goes to 13, which is the
    // last, and a timeout never unlocks.
    if (!bTimeout && globalSettings::maxLevel < 13 && globalSettings::gameLevel == globalSettings::maxLevel) {
        globalSettings::maxLevel += 1;
        globalSettings::newLevel = true;
        saveData();
    } else {
        globalSettings::newLevel = false;
    }
    arriveAtLevels(bTimeout);
}

// The return without a reward: it waits like gotoLevelMenu but leaves maxLevel alone. The label is
// tested only when the timer fires.
void main::goBacktoLevels(bool bTimeout, bool fromLostContext) {
    plat::EventLoop& loop = ctx_.services.runtime->loop();
    const plat::LifeToken alive = life_.token();
    loop.cancel(impl_->pendingReturn);
    impl_->pendingReturn = loop.setTimeout(250ms, [this, alive, bTimeout, fromLostContext] {
        if (!alive) return;
        impl_->pendingReturn = plat::kNoTimer;
        goBacktoLevels2(bTimeout, fromLostContext);
    });
}

void main::goBacktoLevels2(bool bTimeout, bool fromLostContext) {
    if (currentLabel() == "levelMenu") return;
    // Set before arriveAtLevels, since frame22 reads it when the level menu opens.
    b_fromLostContext = fromLostContext;
    leaveGameForLevels();
    globalSettings::newLevel = false;
    arriveAtLevels(bTimeout);
}

void main::resetAndClearToMenu() {
    exitAnimationForAndroid::b_exitAnimationForAndroid = false;
    startTimeoutFromMenus();
    showScreenShot(true);
    // Takes the stage down too, before the help whose pointer it was given.
    clearHomeExitMenus();
    if (impl_->help) {
        // Root holds a bare pointer to the help. It is cleared before the help is retired, and
        // only if it is this one, or it would soon point at a deleted object.
        if (Root::thecommandsHelp == impl_->help.get()) Root::thecommandsHelp = nullptr;
        retire(std::move(impl_->help));
    }
    loadData();
    leaveScreen();
    globalSettings::newLevel = false;
    timeline_->gotoAndPlay("preloadmommyMenu1");
}

// Clears what a game leaves behind: the stage first, then the frame check, then the screens that
// check looks at. Unlike clearHomeExitMenus it also retires the help and leaves the level menu
// alone.
void main::clearExitMenus() {
    destroyGame();
    renderCheckHomeButton(false);
    // Generic because the slots hold different screen types; each is moved out, so it is empty
    // afterwards.
    auto retireCorner = [this](auto& screen) {
        if (screen) retire(std::move(screen));
    };
    retireCorner(impl_->home);
    if (impl_->help && Root::thecommandsHelp == impl_->help.get()) Root::thecommandsHelp = nullptr;
    retireCorner(impl_->help);
    retireCorner(impl_->back);
    retireCorner(impl_->exitDialog);
}

// Leaving a screen for a menu: the main menu goes when it is not the one showing, and the
// effects clip goes back to rest.
void main::leaveScreen() {
    if (currentLabel() != "mommyMenu1") clearMenuSelect();
    if (sndEffects) sndEffects->gotoAndStop(1);
}

// ---------------------------------------------------------------- lost context

void main::showmessageContext(bool show) { timeline_->gotoAndStop(show ? "contextlost" : "contextlostrestored"); }

void main::frame31() {
    if (auto cover = timeline_->childByName("lostcontextcover")) resizeForAndroid::expandToFillScreen(cover.get());
    // Lets the corner check ask for periodic redraws, until frame22 sets the flag anew.
    b_revalidateStage = true;
}

// ---------------------------------------------------------------- tester dialog

void main::getMazeLevel() {
    // Takes a dialog still open off the stage, so that only one is up.
    if (impl_->textInput && impl_->textInput->parent()) impl_->textInput->parent()->removeChild(impl_->textInput.get());
    impl_->textInput = ctx_.display.createClip("inputdialog");
    if (!impl_->textInput) return;
    resizeForAndroid::recalulateScaleFactor();
    const double s = std::max(resizeForAndroid::theScaleFactor, 1.0);
    ctx_.stage.addChild(impl_->textInput);
    impl_->textInput->setPosition(ctx_.stage.stageWidth() / 2, ctx_.stage.stageHeight() / 2);
    impl_->textInput->setScale(std::isfinite(s) ? s : 1.0);
    // With no stage running, the dialog opens as for game 1.
    const int game = impl_->glint ? impl_->glint->GameNum : 1;
    impl_->textInput->gotoAndStop(game == 2 ? 2 : 1);
    // Registered under this, the key gotoMazeLevel uses to remove it.
    if (auto ok = impl_->textInput->childByName("mcOK"))
        ok->addListener(plat::timeline::PointerType::Press, this,
                        [this](plat::timeline::DisplayEvent&) { gotoMazeLevel(); });
    if (auto field = impl_->textInput->childByNameAs<plat::timeline::TextField>("txtInput"))
        ctx_.stage.setFocus(field.get());
}

void main::gotoMazeLevel() {
    // The dialog closes whatever was typed. The slot is emptied first, and this local reference
    // keeps the clip alive while its own button press is still being handled.
    std::shared_ptr<Clip> dialog = std::move(impl_->textInput);
    impl_->textInput.reset();
    if (!dialog) return;
    if (auto ok = dialog->childByName("mcOK")) ok->removeListenersOf(this);
    if (dialog->parent()) dialog->parent()->removeChild(dialog.get());
    auto field = dialog->childByNameAs<plat::timeline::TextField>("txtInput");
    const std::string text = field ? field->text() : std::string();
    // The focus is dropped before the field goes with its dialog.
    if (ctx_.stage.focus() == field.get()) ctx_.stage.setFocus(nullptr);
    std::size_t i = 0;
    long value = 0;
    // Reads leading digits only: "12a" gives 12. The limit is tested before each digit, so
    // "1234567" stops at 123456 and the value always fits an int. The cast is needed because
    // isdigit is undefined for negative char values.
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && value < 100000)
        value = value * 10 + (text[i++] - '0');
    // Empty text, a leading blank or "0" loads nothing, and neither does a dialog without a stage.
    if (i == 0 || value <= 0 || !impl_->glint) return;
    // The game decides which argument carries the level; the other is passed as -1.
    if (impl_->glint->GameNum == 2) impl_->glint->loadMazeLevel(int(value), -1);
    else impl_->glint->loadMazeLevel(-1, int(value));
}

} // namespace quorbit
