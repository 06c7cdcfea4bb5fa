/*
 * Drives the parents' settings page and its three toggles. A release on a toggle flips isON,
 * changes the clip's frame, writes a flag in globalSettings and asks the shell to save. The sound
 * and music toggles are linked: the first writes b_MuteAudio and then calls the second, which
 * reads that flag to decide whether it takes input. The music toggle sets itself up from a frame
 * hook, later than the others, so the page does not arm it until started() is true. Leaving the
 * page goes through settingsMenus::showMenuScreen(1), which tears this object down.
 */
#include "app/menus/settingsMenuFrame2.h"

#include "app/menus/menuServices.h"
#include "app/menus/settingsMenus.h"
#include "app/common/Tallyhub/eventNames.h"
#include "app/common/Tallyhub/trackUsageApps.h"
#include "app/common/globalSettings.h"
#include "app/common/resizeForAndroid.h"
#include "platform/runtime/Runtime.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/Container.h"
#include "platform/timeline/DisplayEvent.h"
#include "platform/timeline/Stage.h"

namespace quorbit {

using plat::timeline::Clip;
using plat::timeline::PointerType;

namespace {
// With no tracker in the shell the event is dropped, and the toggle carries on as usual.
void report(menuServices& s, const std::string& event, bool on) {
    if (trackUsageApps* tracker = s.shell().TallyhubTracker()) tracker->customevent(event, on ? 1 : 0);
}
void setVolume(menuServices& s, double v) { s.screens.runtime.app().setSoundVolume(v); }
} // namespace

// ---------------------------------------------------------------- toggles

menuToggle::menuToggle(menuServices& services, std::shared_ptr<Clip> clip)
    : services_(services), clip_(std::move(clip)) {}

// The listeners hold a bare this and the clip is shared, so they must come off before the toggle's
// memory goes.
menuToggle::~menuToggle() { enableEvent(false); }

// Records the look even when the clip is null or lacks the label, so look() gives the state asked
// for, not proof of the frame on screen.
void menuToggle::show(const char* label) {
    look_ = label;
    if (clip_ && clip_->frameOfLabel(label) > 0) clip_->gotoAndStop(label);
}

// Old listeners go first, so arming twice still leaves one set and one flip per release. With a
// null clip it returns before touching armed_, which then stays false.
void menuToggle::enableEvent(bool arm) {
    if (!clip_) return;
    clip_->removeListenersOf(this);
    armed_ = arm;
    if (!arm) return;
    clip_->setMouseChildren(false);
    clip_->addListener(PointerType::Press, this, [this](plat::timeline::DisplayEvent&) { rollover(); });
    clip_->addListener(PointerType::RollOver, this, [this](plat::timeline::DisplayEvent&) { rollover(); });
    clip_->addListener(PointerType::Release, this, [this](plat::timeline::DisplayEvent&) { clickEvent(); });
}

void menuToggle::rollover() {
    services_.shell().playSfx(theSound);
    services_.shell().startTimeoutFromMenus();
}

void menuToggle::destroy() { enableEvent(false); }

backgroundMusicOption::backgroundMusicOption(menuServices& services, std::shared_ptr<Clip> clip,
                                             settingsMenus* controller)
    : menuToggle(services, std::move(clip)), controller_(controller), nextFrame_(services.frames()) {
    services_.shell().startTimeoutFromMenus();
    // The constructor only schedules the set-up; until the hook fires, started_ is false and this
    // toggle has no listeners on the clip.
    nextFrame_.nextFrame([this] { initme(); });
}

void backgroundMusicOption::showSetting() {
    isON = globalSettings::BG_Ground_Music_ON;
    show(isON ? "on" : "off");
}

void backgroundMusicOption::initme() {
    // Set even when the sound is muted: from here on the page's addEvents() may refresh this
    // toggle through callFromMuteButton().
    started_ = true;
    if (globalSettings::b_MuteAudio) {
        show("disable");
        enableEvent(false);
        return;
    }
    enableEvent(true);
    showSetting();
}

void backgroundMusicOption::clickEvent() {
    services_.shell().startTimeoutFromMenus();
    isON = !isON;
    show(isON ? "on" : "off");
    report(services_, eventNames::Background_music, isON);
    globalSettings::BG_Ground_Music_ON = isON;
    services_.shell().saveData();
    // Comes last, so the controller's music callback finds the new value already in the flag.
    if (controller_) controller_->bgMusicChange();
}

// Expects b_MuteAudio to be up to date. Muting changes only the look and the input, not
// BG_Ground_Music_ON, so the parent's choice survives: with music off, muting shows "disable" and
// unmuting shows "off" again.
void backgroundMusicOption::callFromMuteButton() {
    if (globalSettings::b_MuteAudio) {
        show("disable");
        enableEvent(false);
        return;
    }
    showSetting();
    enableEvent(true);
}

void backgroundMusicOption::destroy() {
    // A hook still pending would run initme() after the tear-down and could arm the clip again.
    nextFrame_.off();
    menuToggle::destroy();
}

// Building the toggle also applies b_MuteAudio to the global volume through initme(), so opening
// the page brings the two into line.
muteOption::muteOption(menuServices& services, std::shared_ptr<Clip> clip, backgroundMusicOption* music)
    : menuToggle(services, std::move(clip)), music_(music) {
    enableEvent(true);
    services_.shell().startTimeoutFromMenus();
    initme();
}

void muteOption::initme() {
    if (!globalSettings::b_MuteAudio) {
        isON = true;
        show("on");
        setVolume(services_, 1);
    } else {
        setVolume(services_, 0);
        isON = false;
        show("off");
    }
}

// Here isON means "sound is heard", the inverse of b_MuteAudio. From sound on, a release gives
// isON false, event value 0, volume 0, look "off" and b_MuteAudio true, after which the music
// toggle shows "disable".
void muteOption::clickEvent() {
    isON = !isON;
    if (isON) {
        setVolume(services_, 1);
        show("on");
        report(services_, eventNames::sound, true);
    } else {
        report(services_, eventNames::sound, false);
        setVolume(services_, 0);
        show("off");
    }
    // Must be written before callFromMuteButton() below, which reads it to choose the music
    // toggle's look and input.
    globalSettings::b_MuteAudio = !isON;
    services_.shell().startTimeoutFromMenus();
    if (music_) music_->callFromMuteButton();
    services_.shell().saveData();
}

homeOption::homeOption(menuServices& services, std::shared_ptr<Clip> clip) : menuToggle(services, std::move(clip)) {
    enableEvent(true);
    services_.shell().startTimeoutFromMenus();
    initme();
}

// Takes the state from the setting without reporting or saving; clickEvent() is the path that
// writes it back.
void homeOption::initme() {
    isON = globalSettings::b_showHomeButton;
    show(isON ? "on" : "off");
}

void homeOption::clickEvent() {
    isON = !isON;
    services_.shell().startTimeoutFromMenus();
    show(isON ? "on" : "off");
    report(services_, eventNames::Home_button_OnOff, isON);
    globalSettings::b_showHomeButton = isON;
    services_.shell().saveData();
}

// ---------------------------------------------------------------- programme panel

varnelInfo::varnelInfo(menuServices& services, std::shared_ptr<Clip> panel, settingsMenuFrame2* page)
    : services_(services), panel_(std::move(panel)), page_(page) {
    // Without a panel clip ok_ stays null, and the other methods test for that.
    if (!panel_) return;
    panel_->setVisible(false);
    if (auto ok = panel_->childByNameAs<Clip>("mcOK")) {
        ok_ = std::make_unique<gbutton>(services.screens, ok);
        ok_->setController(this, "buttonCallBack");
    }
}

varnelInfo::~varnelInfo() { destroy(); }

void varnelInfo::showVarnelInfo(bool show) {
    if (panel_) panel_->setVisible(show);
    b_show = show;
    if (show && services_.shell().TallyhubTracker())
        services_.shell().TallyhubTracker()->customevent(eventNames::Varnel_Info);
}

void varnelInfo::enableEvent(bool arm) {
    if (ok_) ok_->addTheEvents(arm);
}

void varnelInfo::buttonCallBack(gbutton&, plat::timeline::DisplayEvent&) {
    // Closes through the page rather than hiding the panel directly: the page calls back
    // showVarnelInfo(false) here and also records b_varnelSelected.
    if (page_) page_->showVarnelInfo(false);
}

void varnelInfo::destroy() {
    if (ok_) ok_->destroy();
    // A press that still arrives after this does nothing, as the handler tests page_.
    page_ = nullptr;
}

// ---------------------------------------------------------------- the page

settingsMenuFrame2::settingsMenuFrame2(menuServices& services, std::shared_ptr<Clip> root, settingsMenus* controller,
                                       plat::timeline::Container*, std::shared_ptr<plat::timeline::DisplayObject>)
    : services_(services), thismc_(std::move(root)), theCallBack_(controller) {
    frameRate_ = services_.stage.frameRate();
    if (thismc_) thismc_->stop();
    resizeComponent();
    initme();
    // Arms the back, sound and corner button controls at once; the music toggle is passed over
    // here and arms itself in its own initme().
    addEvents(true);
}

settingsMenuFrame2::~settingsMenuFrame2() { destroy(); }

void settingsMenuFrame2::resizeComponent() {
    if (!thismc_) return;
    for (const char* n : {"settingsbg", "theHomeButton", "theMuteButton", "backroundMusic_obj"})
        resizeForAndroid::expandToScreen(thismc_->childByName(n).get());
    resizeForAndroid::expandToFillScreen(thismc_->childByName("mcCover").get());
}

void settingsMenuFrame2::initme() {
    if (!thismc_) return;
    auto bg = thismc_->childByNameAs<Clip>("settingsbg");
    if (auto backBut = bg ? bg->childByNameAs<Clip>("backBut") : nullptr) {
        back_ = std::make_unique<gbutton>(services_.screens, backBut);
        back_->setController(this, "buttonCallBack");
    }
    // The music toggle is built before the sound toggle, which keeps a plain pointer to it.
    // Members are destroyed in reverse order of declaration, so mute_ also goes before music_.
    music_ = std::make_unique<backgroundMusicOption>(services_, thismc_->childByNameAs<Clip>("backroundMusic_obj"),
                                                     theCallBack_);
    mute_ = std::make_unique<muteOption>(services_, thismc_->childByNameAs<Clip>("theMuteButton"), music_.get());
    home_ = std::make_unique<homeOption>(services_, thismc_->childByNameAs<Clip>("theHomeButton"));
}

void settingsMenuFrame2::addEvents(bool arm) {
    if (back_) back_->addTheEvents(arm);
    if (music_ && (!arm || music_->started())) {
        // Not a plain enableEvent(true): while the sound is muted the music toggle has to stay
        // without input and show "disable".
        if (arm) music_->callFromMuteButton();
        else music_->enableEvent(false);
    }
    if (mute_) mute_->enableEvent(arm);
    if (home_) home_->enableEvent(arm);
}

void settingsMenuFrame2::buttonCallBack(gbutton& button, plat::timeline::DisplayEvent&) {
    if (destroyed_ || &button != back_.get()) return;
    // This call destroys the page while its own handler is running. The controller keeps the
    // retired object until a later loop task, so returning through here is still valid.
    if (theCallBack_) theCallBack_->showMenuScreen(1);
}

bool settingsMenuFrame2::goBackForAndroid() {
    if (destroyed_) return false;
    if (theCallBack_) theCallBack_->showMenuScreen(1);
    return true;
}

void settingsMenuFrame2::showVarnelInfo(bool show) {
    if (panel_) panel_->showVarnelInfo(show);
    // The first close marks the programme as chosen and saves; later closes find the flag set and
    // skip the save. This happens even when there is no panel.
    if (!show && !globalSettings::b_varnelSelected) {
        globalSettings::b_varnelSelected = true;
        services_.shell().saveData();
    }
}

void settingsMenuFrame2::destroy() {
    // The controller calls destroy() when it retires the page, and the destructor calls it again
    // later. Without the guard that second run would set the old frame rate over whatever the next
    // screen uses.
    if (destroyed_) return;
    destroyed_ = true;
    if (music_) music_->destroy();
    if (mute_) mute_->destroy();
    if (home_) home_->destroy();
    if (back_) back_->destroy();
    if (panel_) panel_->destroy();
    services_.stage.setFrameRate(frameRate_);
}

} // namespace quorbit
