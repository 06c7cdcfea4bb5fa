// The shell's side of the corner buttons and the exit dialog: the level menu makes the home
// button, the game the back button; the first of them to load arms the exit dialog and starts the
// per-frame label check of these small screens; their confirmed presses lead back to the menus.
#include "app/shell/cornerButtons.h"
#include "app/common/globalSettings.h"
#include "app/shell/main.h"
#include "app/shell/mainParts.h"
#include "app/shell/titleTimeout.h"
#include "platform/runtime/Runtime.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/Stage.h"

namespace quorbit {

namespace {
constexpr double kRedrawEveryMs = 6000;
constexpr const char* kExitDialogLandscape = "assets/dialogOnExitlandscape.scrdoc";
constexpr const char* kExitDialogPortrait = "assets/dialogOnExitportrait.scrdoc";

plat::timeline::Container* cornerContainer(plat::timeline::Clip& timeline) {
    return timeline.childByNameAs<plat::timeline::Container>("loaderHomebutton").get();
}
} // namespace

homeButton* main::theHomeButton() const { return impl_->home.get(); }
backButton* main::theBackButton() const { return impl_->back.get(); }
exitAnimationForAndroid* main::theBabyexitAnimationForAndroid() const { return impl_->exitDialog.get(); }

void main::HomebuttonLoaded() { cornerButtonLoaded(); }
void main::backbuttonLoaded() { cornerButtonLoaded(); }

void main::cornerButtonLoaded() {
    renderCheckHomeButton(false);
    renderCheckHomeButton(true);
    plat::timeline::Container* corner = cornerContainer(*timeline_);
    if (!corner) return;
    if (impl_->exitDialog) retire(std::move(impl_->exitDialog));
    impl_->exitDialog = std::make_unique<exitAnimationForAndroid>(
        ctx_.screens, *corner, [this] { exitAnimationForAndroidCallback(); },
        [this] { exitAnimationForAndroidloaded(); });
    impl_->exitDialog->loadScrdoc(isLandscape ? kExitDialogLandscape : kExitDialogPortrait);
}

void main::exitAnimationForAndroidloaded() { itime = ctx_.services.runtime->clock().nowMs(); }

void main::exitAnimationForAndroidCallback() { resetAndClearToMenu(); }

// Not while the level menu is launching a level.
void main::doubleclickedhome() {
    if (impl_->levels && impl_->levels->goLevel()) return;
    resetAndClearToMenu();
}

void main::doubleclickedback() { goBacktoLevels(); }

void main::renderCheckHomeButton(bool on) {
    plat::FramePump& frames = ctx_.services.runtime->frames();
    frames.enterFrame.remove(&checkingCornerLabels_);
    checkingCornerLabels_ = on;
    if (!on) return;
    frames.enterFrame.add(&checkingCornerLabels_, [this] {
        const plat::LifeToken alive = life_.token();
        if (impl_->home) impl_->home->checkLabel();
        if (!alive) return;
        if (impl_->exitDialog) impl_->exitDialog->checkLabel();
        if (!alive) return;
        if (impl_->back) impl_->back->checkLabel();
        if (!alive) return;
        if (impl_->help) impl_->help->checkLabel();
        if (!alive) return;
        const double now = ctx_.services.runtime->clock().nowMs();
        if (b_revalidateStage && now - itime > kRedrawEveryMs) {
            itime = now;
            requestRedraw();
        }
    });
}

void main::clearHomeExitMenus() {
    renderCheckHomeButton(false);
    if (impl_->home) retire(std::move(impl_->home));
    if (impl_->back) retire(std::move(impl_->back));
    destroyGame();
    if (impl_->exitDialog) retire(std::move(impl_->exitDialog));
    clearBabyMenuSelect();
}

} // namespace quorbit
