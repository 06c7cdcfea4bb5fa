/*
 * Shows a promotion dialog on the stage and guards its store link with a number challenge.
 * tabCallBack() ends the dialog or hides it and creates a BabyGate, whose result returns through
 * endBabyGate(), where a right answer opens the link. Both classes report their end through a
 * callback that may destroy them, so they set their done flag first, call a copy of the callback
 * last, and keep finished gates in retiredGates_ for a while. Delayed work holds a life token and
 * does nothing once its object is gone.
 */
#include "app/menus/doPondleDialog.h"

#include "app/menus/babygate.h"
#include "app/menus/menuServices.h"
#include "app/common/globalSettings.h"
#include "app/common/resizeForAndroid.h"
#include "platform/runtime/EventLoop.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/DisplayEvent.h"
#include "platform/timeline/Stage.h"
#include "platform/timeline/TextField.h"

using namespace std::chrono_literals;

namespace quorbit {

using plat::timeline::Clip;
using plat::timeline::PointerType;

// ---------------------------------------------------------------- partner gate

BabyGate::BabyGate(menuServices& services, const std::shared_ptr<Clip>& menuRoot, std::function<void(int)> onClose)
    : services_(services), onClose_(std::move(onClose)) {
    if (menuRoot) thisMC = menuRoot->childByNameAs<Clip>("thebabygate");
    if (!thisMC) {
        services_.trace("the partner gate has no gate clip; it closes at once");
        closed_ = true;
        const plat::LifeToken alive = life_.token();
        // Reported on a later turn because the owner is still inside make_unique: called directly,
        // endBabyGate() would find thegate_ empty, and the closed gate would be stored afterwards.
        // closed_ is already true, so a closeMe() in between does nothing.
        closeTimer_ = services_.loop().setTimeout(0ms, [this, alive] {
            if (alive && onClose_) onClose_(partnerGateResult::closed);
        });
        return;
    }
    thisMC->setVisible(true);
    prepareGateKeys(*thisMC);
    txtEntry_ = thisMC->childByNameAs<plat::timeline::TextField>("txtEntry");
    // The clip belongs to the menu and is used again, so digits from an earlier gate are wiped.
    if (txtEntry_) txtEntry_->setText("");
    listen(true);
    generateNumbers challenge(
        thisMC->childByNameAs<plat::timeline::TextField>("numTxt"), [this] { return services_.random(); },
        &services_.shell());
    code = challenge.generate();
}

// The clip can outlive the gate, and its listener captures this, so it must be removed here.
// Ending life_ first makes pending timers do nothing.
BabyGate::~BabyGate() {
    life_.end();
    listen(false);
    services_.loop().cancel(closeTimer_);
}

void BabyGate::listen(bool on) {
    if (!thisMC) return;
    // Removed first even when switching on, so repeated calls leave a single listener and one
    // press is not counted twice.
    thisMC->removeListener(PointerType::Press, this);
    if (on) thisMC->addListener(PointerType::Press, this, [this](plat::timeline::DisplayEvent& e) { checkInput(e); });
}

void BabyGate::checkInput(plat::timeline::DisplayEvent& e) {
    const gateKey key = gateKey::of(e.target ? e.target->name() : std::string());
    // Presses on parts of the clip that are not keys end here, without a sound.
    if (key.what == gateKey::kind::none) return;
    services_.shell().playSfx(std::string("button"));
    if (key.what == gateKey::kind::close) {
        closeMe(partnerGateResult::closed);
        return;
    }
    switch (typeGateDigit(txtEntry_.get(), key.digit, code)) {
    case gateEntry::right:
        endGate(partnerGateResult::right);
        break;
    case gateEntry::wrong:
        endGate(partnerGateResult::wrong);
        break;
    case gateEntry::typing:
        break;
    }
}

// Leaves the gate on screen for 500 ms without taking further presses. A closeMe() in that time,
// as from the back key, cancels the timer and its own result counts: a right answer is then
// reported as closed.
void BabyGate::endGate(int result) {
    listen(false);
    services_.loop().cancel(closeTimer_);
    const plat::LifeToken alive = life_.token();
    closeTimer_ = services_.loop().setTimeout(500ms, [this, alive, result] {
        if (!alive) return;
        // This timer is already running, so its id is forgotten before closeMe() would cancel it.
        closeTimer_ = plat::kNoTimer;
        closeMe(result);
    });
}

void BabyGate::closeMe(int result) {
    // The first result wins; later calls do not reach the callback.
    if (closed_) return;
    closed_ = true;
    services_.loop().cancel(closeTimer_);
    closeTimer_ = plat::kNoTimer;
    listen(false);
    if (thisMC) thisMC->setVisible(false);
    if (auto cb = onClose_) cb(result); // may delete this gate's owner's reference to it
}

// ---------------------------------------------------------------- dialog

doPondleDialog::doPondleDialog(menuServices& services, std::shared_ptr<Clip> dialogClip, std::shared_ptr<Clip> menuRoot,
                               std::function<void()> onEnd)
    : services_(services), dialog_(std::move(dialogClip)), menuRoot_(menuRoot), onEnd_(std::move(onEnd)) {
    const std::string& variant = globalSettings::pondleVariable;
    // Names other than the two variants, an empty one included, give 0, which means no dialog.
    const int frame = variant == "var_b" ? 1 : variant == "var_c" ? 2 : 0;
    if (frame == 0 || !dialog_) {
        if (!dialog_) services_.trace("the partner dialog has no art; it is not shown");
        // Set before the callback, which here runs inside the constructor: the caller does not yet
        // hold the new object.
        ended_ = true;
        if (auto cb = onEnd_) cb();
        return;
    }
    dialog_->gotoAndStop(frame);
    plat::timeline::Stage& stage = services_.stage;
    stage.addChild(dialog_);
    dialog_->setPosition(stage.stageWidth() / 2, stage.stageHeight() / 2);
    resizeForAndroid::recalulateScaleFactor();
    const double s = resizeForAndroid::theScaleFactor;
    // A scale factor of zero or less leaves the clip at its own scale instead of making it vanish
    // or flip.
    if (s > 0) dialog_->setScale(s);
    shown_ = true;
    // Looked up after gotoAndStop(), as the children depend on the frame; wrap() skips a button
    // the frame lacks.
    wrap("theCloseButton");
    wrap("theContinueButton");
    wrap("theAppstoreButton");
    addEvents(true);
    if (auto clouds = getClouds()) {
        theclouds_ = clouds;
        // The clouds rest while the dialog is up; endDialog() and destroy() start them again.
        clouds->stop();
    }
}

// Only unhooks the buttons and voids pending posts. The clip leaves the stage in takeAway(), so
// endDialog() or destroy() has to come first.
doPondleDialog::~doPondleDialog() {
    life_.end();
    for (auto& b : buttons_) b->destroy();
}

void doPondleDialog::wrap(const char* name) {
    auto clip = dialog_->childByNameAs<Clip>(name);
    if (!clip) return;
    auto b = std::make_unique<gbutton>(services_.screens, clip);
    b->setController(this, "tabCallBack");
    b->setSound(std::string("button"));
    buttons_.push_back(std::move(b));
}

bool doPondleDialog::callButtonMethod(const std::string& method, gbutton& button, plat::timeline::DisplayEvent& e) {
    // Both names lead to the same handler; false tells the caller that the method is not known
    // here.
    if (method != "tabCallBack" && method != "buttonCallBack") return false;
    tabCallBack(button, e);
    return true;
}

void doPondleDialog::addEvents(bool arm) {
    for (auto& b : buttons_) b->addTheEvents(arm);
}

std::shared_ptr<Clip> doPondleDialog::getClouds() const {
    auto root = menuRoot_.lock();
    if (!root) return nullptr;
    auto a = root->childByNameAs<Clip>("ambientClouds");
    auto m = a ? a->childByNameAs<Clip>("menuclouds") : nullptr;
    return m ? m->childByNameAs<Clip>("ambient_4") : nullptr;
}

void doPondleDialog::tabCallBack(gbutton& button, plat::timeline::DisplayEvent&) {
    if (ended_ || !button.theMc) return;
    const std::string& n = button.theMc->name();
    if (n == "theCloseButton" || n == "theContinueButton") {
        endDialog();
    } else if (n == "theAppstoreButton" && !thegate_) {
        // Hidden, not removed, so that endBabyGate() can show it again. The !thegate_ test above
        // keeps a second gate from opening.
        dialog_->setVisible(false);
        addEvents(false);
        // The gate may get a null root if the menu is gone; it then closes by itself on a later
        // turn. Capturing this is fine because the dialog owns its gates.
        thegate_ = std::make_unique<BabyGate>(services_, menuRoot_.lock(), [this](int r) { endBabyGate(r); });
    }
}

void doPondleDialog::endBabyGate(int result) {
    // The gate is still running its close: it is deleted on a later turn.
    if (thegate_) {
        retiredGates_.push_back(std::move(thegate_));
        const plat::LifeToken alive = life_.token();
        services_.loop().post([this, alive] {
            if (alive) retiredGates_.clear();
        });
    }
    // A gate's timer can still fire after the dialog has ended; its result then neither shows the
    // dialog nor opens the link.
    if (ended_) return;
    dialog_->setVisible(true);
    addEvents(true);
    // A wrong answer and a closed gate both just lead back to the dialog.
    if (result == partnerGateResult::right) services_.openLink(globalSettings::pondleAppLink);
}

bool doPondleDialog::goBackForAndroid() {
    if (ended_) return false;
    if (thegate_) {
        // closeMe() calls endBabyGate() before it returns, so the dialog is normally visible again
        // by the next line.
        thegate_->closeMe(partnerGateResult::closed);
        return true;
    }
    endDialog();
    return true;
}

void doPondleDialog::takeAway() {
    addEvents(false);
    if (thegate_) {
        BabyGate* g = thegate_.get();
        if (g->thisMC) g->thisMC->setVisible(false);
        // Kept instead of deleted, since the gate may be the one whose code is running.
        retiredGates_.push_back(std::move(thegate_));
    }
    if (dialog_ && dialog_->parent()) dialog_->parent()->removeChild(dialog_.get());
    shown_ = false;
}

void doPondleDialog::endDialog() {
    if (ended_) return;
    ended_ = true;
    takeAway();
    if (auto clouds = theclouds_.lock()) clouds->play();
    // The callback may delete this dialog, so it is copied and nothing follows it.
    if (auto cb = onEnd_) cb();
}

void doPondleDialog::destroy() {
    // Whichever of destroy() and endDialog() comes first decides: after destroy(), the end
    // callback is not called.
    if (ended_) return;
    ended_ = true;
    takeAway();
    if (auto clouds = theclouds_.lock()) clouds->play();
}

} // namespace quorbit
