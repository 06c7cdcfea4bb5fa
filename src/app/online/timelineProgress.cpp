/*
 * Shows and steers the download dialog through a timeline clip. create checks that the needed
 * children exist before it names the clip and adds it to the parent. The other methods look the
 * children up again on each call and do nothing, or give 0 or null, once remove has let go of the
 * clip.
 */
#include "app/online/timelineProgress.h"

#include "platform/runtime/Trace.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/Container.h"
#include "platform/timeline/DisplayEnv.h"
#include "platform/timeline/DisplayEvent.h"

namespace quorbit {

std::unique_ptr<progressClip> timelineProgress::create(plat::timeline::DisplayEnv& env,
                                                       plat::timeline::Container& parent) {
    std::shared_ptr<plat::timeline::Clip> clip = env.createClip("progress");
    if (!clip || !clip->childAtPath("mcBar/mcIndicator") || !clip->childByName("mcCancel")) {
        env.trace().write("timelineProgress: the class \"progress\" with mcBar/mcIndicator and mcCancel is not loaded");
        // This clip has not been added to the parent yet, so destroying it is all the clean-up
        // needed.
        if (clip) clip->destroy();
        return nullptr;
    }
    clip->setName("mcProgress");
    parent.addChild(clip);
    return std::make_unique<timelineProgress>(std::move(clip));
}

timelineProgress::timelineProgress(std::shared_ptr<plat::timeline::Clip> clip) : clip_(std::move(clip)) {}

// The clip goes with the dialog object; after an earlier remove() this call finds clip_ null and
// returns.
timelineProgress::~timelineProgress() { remove(); }

std::shared_ptr<plat::timeline::DisplayObject> timelineProgress::indicator() const {
    return clip_ ? clip_->childAtPath("mcBar/mcIndicator") : nullptr;
}

std::shared_ptr<plat::timeline::DisplayObject> timelineProgress::cancelButton() const {
    return clip_ ? clip_->childByName("mcCancel") : nullptr;
}

void timelineProgress::gotoLanguage(const std::string& code) {
    if (!clip_) return;
    // A false result selects the "us" label instead. The cancel button is a clip with frames of
    // its own, so it is switched separately and falls back separately.
    if (!clip_->gotoAndStop(code)) clip_->gotoAndStop("us");
    if (auto c = std::dynamic_pointer_cast<plat::timeline::Clip>(cancelButton()))
        if (!c->gotoAndStop(code)) c->gotoAndStop("us");
}

void timelineProgress::place(double scale, double x, double y) {
    if (!clip_) return;
    clip_->setScale(scale);
    clip_->setPosition(x, y);
}

double timelineProgress::indicatorWidth() const {
    auto i = indicator();
    return i ? i->width() : 0;
}

void timelineProgress::setIndicatorX(double x) {
    if (auto i = indicator()) i->setX(x);
}

void timelineProgress::onCancel(std::function<void()> fn) {
    auto button = cancelButton();
    if (!button) return;
    // The old listener goes first, so a new handler replaces the earlier one instead of running
    // beside it. An empty fn stops after this step, which is how remove() takes the listener off.
    button->removeListener(plat::timeline::PointerType::Release, this);
    listening_ = false;
    if (!fn) return;
    // The handler may remove the dialog (and this listener) while it runs: it runs from a copy.
    auto shared = std::make_shared<std::function<void()>>(std::move(fn));
    // The listener captures the shared function and not the dialog. keep holds a second reference,
    // so the function outlives the listener if the handler causes that to be freed during the
    // call.
    button->addListener(plat::timeline::PointerType::Release, this, [shared](plat::timeline::DisplayEvent&) {
        auto keep = shared;
        (*keep)();
    });
    listening_ = true;
}

void timelineProgress::remove() {
    if (!clip_) return;
    // This must come before clip_ is reset, because onCancel finds the button through it.
    if (listening_) onCancel(nullptr);
    // clip_ still holds a reference here, so the clip stays alive between leaving its parent and
    // destroy().
    if (auto* parent = clip_->parent()) parent->removeChild(clip_.get());
    clip_->destroy();
    clip_.reset();
}

} // namespace quorbit
