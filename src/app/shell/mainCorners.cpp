// The shell's side of the corner buttons and the exit dialog: the level menu makes the home
// button, the game the back button; the first of them to load arms the exit dialog and starts the
// per-frame label check of these small screens; their confirmed presses lead back to the menus.
#include "app/shell/cornerButtons.h"
#include "app/shell/globalSettings.h"
#include "app/shell/main.h"
#include "app/shell/mainParts.h"
#include "app/shell/titleTimeout.h"
#include "platform/runtime/Runtime.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/Stage.h"

namespace quorbit {

namespace {
constexpr const char* kExitDialogLandscape = "assets/dialogOnExitlandscape.scrdoc";
constexpr const char* kExitDialogPortrait = "assets/dialogOnExitportrait.scrdoc";

plat::timeline::Container* cornerContainer(plat::timeline::Clip& timeline) {
    return timeline.childByNameAs<plat::timeline::Container>("loaderHomebutton").get();
}
} // namespace

homeButton* main::theHomeButton() const { return impl_->home.get(); }
backButton* main::theBackButton() const { return impl_->back.get(); }
exitAnimationForAndroid* main::theBabyexitAnimationForAndroid() const { return impl_->exitDialog.get(); }

// Level menu: its controller comes with the menus; the corner home button and the exit dialog
// are the shell's.
void main::frame22() {
    itime = ctx_.services.runtime->clock().nowMs();
    keepAway();
    exitAnimationForAndroid::b_exitAnimationForAndroid = true;
    ctx_.stage.setFrameRate(12);
    setQuality(true, timeline_.get());
    plat::timeline::Container* corner = cornerContainer(*timeline_);
    if (!impl_->home && corner) {
        impl_->home = std::make_unique<homeButton>(ctx_.screens, *corner, [this] { HomebuttonLoaded(); },
                                                   [this] { doubleclickedhome(); });
        impl_->home->loadScrdoc(homeButton::kDocument);
    }
}

// Game: the game stage comes with the games; the idle timer stops and the corner back button and
// the exit dialog are the shell's.
void main::frame29() {
    keepAway();
    if (idle_) idle_->destroy();
    setQuality(false, timeline_.get());
    timeline_->stop();
    exitAnimationForAndroid::b_exitAnimationForAndroid = true;
    plat::timeline::Container* corner = cornerContainer(*timeline_);
    if (!impl_->back && corner) {
        impl_->back = std::make_unique<backButton>(ctx_.screens, *corner, [this] { backbuttonLoaded(); },
                                                   [this] { doubleclickedback(); });
        impl_->back->loadScrdoc(backButton::kDocument);
    }
}

void main::HomebuttonLoaded() { cornerButtonLoaded(); }
void main::backbuttonLoaded() { cornerButtonLoaded(); }

void main::cornerButtonLoaded() {
    renderCheckHomeButton(false);
    renderCheckHomeButton(true);
    plat::timeline::Container* corner = cornerContainer(*timeline_);
    if (!corner) return;
    if (impl_->exitDialog) {
        impl_->exitDialog->destroy();
        impl_->retired.push_back(std::move(impl_->exitDialog));
    }
    impl_->exitDialog = std::make_unique<exitAnimationForAndroid>(
        ctx_.screens, *corner, [this] { exitAnimationForAndroidCallback(); }, [this] { exitAnimationForAndroidloaded(); });
    impl_->exitDialog->loadScrdoc(isLandscape ? kExitDialogLandscape : kExitDialogPortrait);
}

void main::exitAnimationForAndroidloaded() { itime = ctx_.services.runtime->clock().nowMs(); }

void main::exitAnimationForAndroidCallback() { resetAndClearToMenu(); }

// The level menu hands a level over once chosen; until the menus exist nothing is launching.
void main::doubleclickedhome() { resetAndClearToMenu(); }

void main::doubleclickedback() { goBacktoLevels(); }

void main::renderCheckHomeButton(bool on) {
    plat::FramePump& frames = ctx_.services.runtime->frames();
    frames.enterFrame.remove(&checkingCornerLabels_);
    checkingCornerLabels_ = on;
    if (!on) return;
    frames.enterFrame.add(&checkingCornerLabels_, [this] {
        if (impl_->home) impl_->home->checkLabel();
        if (impl_->exitDialog) impl_->exitDialog->checkLabel();
        if (impl_->back) impl_->back->checkLabel();
    });
}

void main::clearHomeExitMenus() {
    renderCheckHomeButton(false);
    auto retire = [this](auto& screen) {
        if (!screen) return;
        screen->destroy();
        impl_->retired.push_back(std::move(screen));
    };
    retire(impl_->home);
    retire(impl_->back);
    retire(impl_->exitDialog);
    if (impl_->retired.empty() || destroyed_) return;
    // A screen may be torn down from inside its own press or label: it is deleted later.
    const plat::LifeToken alive = life_.token();
    ctx_.services.runtime->loop().setTimeout(0, [this, alive] {
        if (alive) impl_->retired.clear();
    });
}

// Leaving a screen for a menu: the effects clip goes back to rest.
void main::leaveScreen() {
    if (sndEffects) sndEffects->gotoAndStop(1);
}

void main::resetAndClearToMenu() {
    exitAnimationForAndroid::b_exitAnimationForAndroid = false;
    startTimeoutFromMenus();
    showScreenShot(true);
    clearHomeExitMenus();
    loadData();
    leaveScreen();
    globalSettings::newLevel = false;
    timeline_->gotoAndPlay("preloadmommyMenu1");
}

void main::goBacktoLevels() {
    const plat::LifeToken alive = life_.token();
    ctx_.services.runtime->loop().setTimeout(250, [this, alive] {
        if (!alive) return;
        exitAnimationForAndroid::b_exitAnimationForAndroid = false;
        startTimeoutFromMenus();
        clearHomeExitMenus();
        loadData();
        leaveScreen();
        globalSettings::newLevel = false;
        timeline_->gotoAndStop("levelMenu");
    });
}

} // namespace quorbit
