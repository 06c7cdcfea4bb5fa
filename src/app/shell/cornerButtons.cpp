/*
 * Connects the tap and key rules to real clips inside loaded documents: the corner home and back
 * buttons, and the exit dialog. A rule speaks to a view that finds its clip by name and passes
 * orders to the document's controller; the exit dialog puts a pacing layer in between that
 * advances the clip frame by frame. Loading must finish first, because scrdocLoaded attaches the
 * document, sizes the clip and only then calls the owner's one-time continuation. Teardown runs
 * the other way: rule and steps stop while the clip can still be reached, and the controller is
 * destroyed last.
 */
#include "app/shell/cornerButtons.h"

#include <algorithm>

#include "app/common/Tallyhub/eventNames.h"
#include "app/common/Tallyhub/trackUsageApps.h"
#include "app/common/globalSettings.h"
#include "app/common/resizeForAndroid.h"
#include "app/common/scrdocLoader/scrdocLayer.h"
#include "app/shell/main.h"
#include "platform/timeline/scrdoc/DocumentLoader.h"
#include "platform/runtime/Runtime.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/DisplayEvent.h"

namespace quorbit {

bool exitAnimationForAndroid::b_exitAnimationForAndroid = false;

namespace {
// Hides or shows a screen's document root in its container.
void showDocument(timelinemc& c, bool shown) {
    if (c.thismc) c.thismc->setVisible(shown);
}
} // namespace

// Looked up afresh on each call, so no pointer to a clip outlives its document; null before
// loading or when the name is not found.
std::shared_ptr<plat::timeline::Clip> layerClip::clip() const {
    if (!controller_.thismc) return nullptr;
    return controller_.thismc->childByNameAs<plat::timeline::Clip>(name_);
}
int layerClip::currentFrame() const {
    auto c = clip();
    // Without a clip the answer is frame 1, which the rules read as resting.
    return c ? c->currentFrame() : 1;
}
void layerClip::playOn() { controller_.playMC(std::nullopt, name_); }
void layerClip::playFrom(int frame) { controller_.playMC(std::to_string(frame), name_); }
void layerClip::stopHere() { controller_.stopMC(std::nullopt, name_); }
void layerClip::rest() { controller_.stopMC(std::string("1"), name_); }
void layerClip::setShown(bool shown) { showDocument(controller_, shown); }

void pacedClip::playOn() {
    // The order to play goes to the view first; startStepping then stops the clip and takes over
    // its movement.
    view_.playOn();
    startStepping();
}

void pacedClip::playFrom(int frame) {
    view_.playFrom(frame);
    startStepping();
}

void pacedClip::stopHere() {
    // The steps end first, so none can move the clip off the frame where it is stopped.
    halt();
    view_.stopHere();
}

void pacedClip::rest() {
    halt();
    view_.rest();
}

void pacedClip::halt() {
    loop_.cancel(step_);
    step_ = plat::kNoTimer;
}

void pacedClip::startStepping() {
    // Drops an earlier interval, as two running at once would double the speed.
    halt();
    auto c = view_.clip();
    if (!c) return;
    // The clip itself stands still; the steps below move it on at its own rate.
    c->stop();
    // The rate is asked for at each start. A rate of 24 gives a step every 1/24 second; a missing
    // or zero rate falls back to 12 steps a second.
    const double fps = frameRate_ ? frameRate_() : 0;
    step_ = loop_.setInterval(plat::Duration(1.0 / (fps > 0 ? fps : 12)), life_.guard([this] {
        auto clip = view_.clip();
        // Stepping ends on the last frame instead of wrapping to the first, and also when the clip
        // has gone.
        if (!clip || clip->currentFrame() >= clip->totalFrames()) {
            halt();
            return;
        }
        clip->nextFrame();
    }));
}

// ---------------------------------------------------------------- corner buttons

cornerButton::cornerButton(scrdocServices& services, plat::timeline::Container& container, std::string clipName,
                           bool isHome, std::function<void()> loaded, std::function<void()> action)
    : timelinemc(services, this), themainMC_(container), view_(*this, std::move(clipName)),
      rule_(services.runtime.loop(), view_, std::move(action),
            [] {
                // The tracker may be absent; the tap then goes unreported but still acts.
                if (main::TallyhubTracker) main::TallyhubTracker->customevent(eventNames::Home_button);
            }),
      isHome_(isHome), loaded_(std::move(loaded)) {
    using P = labelParam;
    // Registers the operations that can be called by name, with the type of each argument.
    operations().add("animationCompleted", {}, [this](const labelArgs&) { animationCompleted(); });
    operations().add("gotoFrame", {P::integer("frame")}, [this](const labelArgs& a) { gotoFrame(a.integer(0)); });
    operations().add("setVisible", {P::flag("on")}, [this](const labelArgs& a) { setVisible(a.flag(0)); });
}

cornerButton::~cornerButton() { rule_.destroy(); }

void cornerButton::scrdocLoaded(timelinemc&) {
    if (thismc && thismc->parent() != &themainMC_) themainMC_.addChild(thismc);
    resizeButton();
    if (loaded_) {
        // Moved out and cleared before the call, so a second load report does not run it again.
        auto cb = std::move(loaded_);
        loaded_ = nullptr;
        cb();
    }
}

// Sizes the button to a share of the stage's shorter side, moves it into a top corner and starts
// taking touches. It can run again, for instance after a reload, and then begins the enabling
// delay anew.
void cornerButton::resizeButton() {
    auto but = view_.clip();
    if (!but) return;
    // Returns before the listener and the delay are set up, so a hidden home button does not react
    // to touches.
    if (isHome_ && !globalSettings::b_showHomeButton) {
        but->setVisible(false);
        return;
    }
    rule_.b_isOpened = false;
    // Touches on inner parts count as touches on the button itself.
    but->setMouseChildren(false);
    const double ratio = (main::b_isIPAD && !globalSettings::iPhoneOnly) ? kWidthRatioIpad : kWidthRatio;
    resizeForAndroid::expandToScreen(but.get());
    const double shorter = std::min(resizeForAndroid::stageWidth, resizeForAndroid::stageHeight);
    const double target = ratio * shorter;
    if (but->width() > 0 && target > 0) {
        // Multiplies the present scale, keeping the proportions: for a target of 150 and a width
        // of 100, k is 1.5 and a scale of 0.8 becomes 1.2.
        const double k = target / but->width();
        but->setScaleX(but->scaleX() * k);
        but->setScaleY(but->scaleY() * k);
    }
    // Measured after scaling, since the visible edges need not coincide with the clip's own x and
    // y.
    const plat::Rect b = but->bounds(thismc.get());
    // The right edge decides the side. On a stage 1000 wide, bounds from 900 with width 80 end at
    // 980, beyond 500, so the left edge belongs at 920 and the clip moves by 20.
    const double cornerX = (b.x + b.w > resizeForAndroid::stageWidth / 2) ? resizeForAndroid::stageWidth - b.w : 0;
    double cornerY = 0;
    // For this one stage size the back button sits 22.5 below the top edge (0.02 x 1125).
    if (!isHome_ && resizeForAndroid::stageWidth == 2436 && resizeForAndroid::stageHeight == 1125)
        cornerY = 0.02 * resizeForAndroid::stageHeight;
    but->setPosition(but->x() + (cornerX - b.x), but->y() + (cornerY - b.y));
    // Removed before adding, so that repeated sizing leaves a single listener; with two, one tap
    // would count as two releases.
    but->removeListener(plat::timeline::PointerType::Release, this);
    but->addListener(plat::timeline::PointerType::Release, this,
                     [this](plat::timeline::DisplayEvent&) { mouseUpEvt(); });
    rule_.placed();
}

void cornerButton::mouseUpEvt() { rule_.release(); }

void cornerButton::gotoFrame(int frame) {
    if (view_.clip()) stopMC(std::to_string(frame), view_.clip()->name());
}

void cornerButton::setVisible(bool on) {
    auto but = view_.clip();
    // While the home button setting is off, this neither shows nor hides the clip, whichever
    // button it is.
    if (but && globalSettings::b_showHomeButton) but->setVisible(on);
}

void cornerButton::destroy() {
    if (destroyed()) return;
    // Needs the clip, so it comes before the document is detached and destroyed.
    rule_.reset();
    rule_.destroy();
    if (auto but = view_.clip()) but->removeListenersOf(this);
    // Detached only if still in this container, as the document may have been moved elsewhere.
    if (thismc && thismc->parent() == &themainMC_) themainMC_.removeChild(thismc.get());
    timelinemc::destroy();
}

backButton::backButton(scrdocServices& services, plat::timeline::Container& container,
                       std::function<void()> backbuttonLoaded, std::function<void()> doubleclickedback)
    : cornerButton(services, container, "theBackButtonMc", false, std::move(backbuttonLoaded),
                   std::move(doubleclickedback)) {
    operations().add("setText", {}, [this](const labelArgs&) { setText(); });
}

void backButton::setText() {
    auto but = view_.clip();
    if (!but) return;
    auto text = but->childByNameAs<plat::timeline::Clip>("mcBackText");
    if (!text) return;
    // Frame 1 is the fallback: with Language "fr" and a frame labelled "fr" the text goes there,
    // otherwise it stays on 1.
    text->gotoAndStop(1);
    if (text->frameOfLabel(globalSettings::Language) > 0) text->gotoAndStop(globalSettings::Language);
}

// ---------------------------------------------------------------- exit dialog

exitAnimationForAndroid::exitAnimationForAndroid(scrdocServices& services, plat::timeline::Container& container,
                                                 std::function<void()> confirmed, std::function<void()> loaded)
    : timelinemc(services, this), themainMC_(container), view_(*this, "theexitOnAndroid"),
      paced_(view_, services.runtime.loop(),
             [this] {
                 // Read when stepping starts, because no document is loaded yet at construction; 0
                 // tells the pacing layer to use its default.
                 const auto& loader = thescrdocLayer ? thescrdocLayer->theloader : nullptr;
                 return loader && loader->document() ? loader->document()->frameRate : 0.0;
             }),
      rule_(paced_, std::move(confirmed)), loaded_(std::move(loaded)) {
    b_exitAnimationForAndroid = true;
    using P = labelParam;
    operations().add("animationCompleted", {}, [this](const labelArgs&) { animationCompleted(); });
    operations().add("gotoFrame", {P::integer("frame")}, [this](const labelArgs& a) { gotoFrame(a.integer(0)); });
}

exitAnimationForAndroid::~exitAnimationForAndroid() = default;

void exitAnimationForAndroid::scrdocLoaded(timelinemc&) {
    if (thismc && thismc->parent() != &themainMC_) themainMC_.addChild(thismc);
    if (auto c = view_.clip()) {
        // The dialog takes no touches itself; it is driven by playAnimation.
        c->setMouseEnabled(false);
        c->setMouseChildren(false);
        resizeForAndroid::expandToScreen(c.get());
    }
    // Hidden until the first playAnimation, where the rule shows it.
    showDocument(*this, false);
    if (loaded_) {
        auto cb = std::move(loaded_);
        loaded_ = nullptr;
        cb();
    }
}

void exitAnimationForAndroid::playAnimation(bool) {
    // Ignored until the document is ready; the flag argument has no effect.
    if (ready()) rule_.playAnimation();
}

void exitAnimationForAndroid::animationCompleted() {
    if (ready()) rule_.animationCompleted();
}

void exitAnimationForAndroid::gotoFrame(int frame) {
    if (ready()) stopMC(std::to_string(frame), "theexitOnAndroid");
}

void exitAnimationForAndroid::destroy() {
    if (destroyed()) return;
    showDocument(*this, false);
    // Stops the steps before the clip is put back on frame 1 and the document goes.
    paced_.halt();
    if (ready()) view_.rest();
    timelinemc::destroy();
}

} // namespace quorbit
