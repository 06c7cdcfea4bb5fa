// STAND-IN: see crossCellMenu.h.
#include "app/online/crossCellMenu.h"

#include "app/menus/menuServices.h"
#include "app/shell/main.h"
#include "platform/timeline/Clip.h"

namespace quorbit {

crossCellMenu::crossCellMenu(menuServices& services, std::shared_ptr<plat::timeline::Clip> panel, babygate* gate,
                             ipadInfo*, std::shared_ptr<plat::timeline::DisplayObject>,
                             std::shared_ptr<plat::timeline::DisplayObject>, gbutton*)
    : services_(services), panel_(std::move(panel)), gate_(gate) {
    if (panel_) {
        panel_->gotoAndStop(1);
        panel_->setVisible(false);
    }
    main::showScreenShot(false);
}

crossCellMenu::~crossCellMenu() { destroy(); }

void crossCellMenu::showWebLink(const std::string& link, ipadInfo*, bool noGate, webViewOwner*) {
    if (destroyed_) return;
    // A missing gate counts as a waived one: the link opens at once and pending_ stays untouched.
    if (noGate || !gate_) {
        services_.openLink(link);
        return;
    }
    // Stored before the gate opens, because onGateClose takes the address from here. A second call
    // while the gate is up replaces the first address.
    pending_ = link;
    gate_->showBabyGate(this);
}

void crossCellMenu::onGateClose(int result) {
    if (gate_) gate_->destroy();
    // The address moves to a local and pending_ is emptied before the link opens, so a wrong
    // answer drops it too and a repeated close finds nothing to open.
    const std::string link = std::move(pending_);
    pending_.clear();
    if (result == gateResult::passed && !link.empty()) services_.openLink(link);
}

void crossCellMenu::showBorderAndButtons(bool) {}
void crossCellMenu::addEvents(bool) {}
bool crossCellMenu::goBackForAndroid() { return false; }

void crossCellMenu::destroy() {
    // The destructor calls this again after an explicit destroy; the second run must do nothing.
    if (destroyed_) return;
    destroyed_ = true;
    // showWebLink handed this object to the gate as its caller, so the gate has to forget it while
    // gate_ is still set.
    if (gate_) gate_->forgetCaller(static_cast<babygateCallback*>(this));
    gate_ = nullptr;
    pending_.clear();
}

} // namespace quorbit
