#include "app/menus/tabgButton.h"

#include "platform/timeline/Clip.h"

namespace quorbit {

tabgButton::tabgButton(scrdocServices& services, std::shared_ptr<plat::timeline::Clip> clip, bool withSound)
    : clip_(std::move(clip)) {
    if (!clip_) return;
    clip_->gotoAndStop(1);
    gbut = std::make_unique<gbutton>(services, clip_);
    if (!withSound) gbut->setSound(std::nullopt);
}

tabgButton::~tabgButton() { destroy(); }

void tabgButton::setController(gbuttonController* owner, const std::string& method) {
    if (gbut) gbut->setController(owner, method);
}

void tabgButton::setText(const std::string& caption) {
    if (gbut) gbut->setText(caption);
}

void tabgButton::addTheEvents(bool arm) {
    if (gbut && isEnabled) gbut->addTheEvents(arm);
}

void tabgButton::setVisible(bool shown) {
    // A button that hides takes no more touches (once disabled it is no longer disarmed).
    if (!shown && gbut) gbut->addTheEvents(false);
    isEnabled = shown;
    if (clip_) clip_->setVisible(shown);
}

void tabgButton::destroy() {
    // The gbutton object stays until this one goes: a button may be destroyed from its own click.
    if (gbut) gbut->destroy();
}

} // namespace quorbit
