/*
 * Fills frame 2 of the controller's clip with the tips text and two buttons, then turns a tap into
 * one call on the controller. Button events arrive by method name through callButtonMethod(). A
 * tap first shuts both buttons down and then hands control over, so the dialog can be dropped by
 * that call.
 */
#include "app/menus/playTipsDialog.h"

#include "app/menus/menuServices.h"
#include "app/menus/tabController.h"
#include "app/menus/tabgButton.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/TextField.h"

namespace quorbit {

playTipsDialog::playTipsDialog(tabController& controller) : controller_(controller) {}

playTipsDialog::~playTipsDialog() { destroy(); }

void playTipsDialog::showDialog(const std::string& html, const std::string& learnMoreCaption,
                                const std::string& closeCaption) {
    const auto& clip = controller_.themc();
    if (!clip) return;
    // The frame is entered first because the text and button clips are looked up among the
    // children it shows.
    clip->gotoAndStop(2);
    if (auto txt = clip->childByNameAs<plat::timeline::TextField>("txt")) txt->setHtmlText(html);
    // A clip missing from the frame yields a null button, which the later calls skip.
    auto make = [&](const char* name, const std::string& caption) -> std::unique_ptr<tabgButton> {
        auto c = clip->childByNameAs<plat::timeline::Clip>(name);
        if (!c) return nullptr;
        auto b = std::make_unique<tabgButton>(controller_.services().screens, c);
        b->setController(this, "dialogCallBack");
        b->setText(caption);
        return b;
    };
    learnMore_ = make("learnMore", learnMoreCaption);
    close_ = make("closeDialog", closeCaption);
    addEvents(true);
}

bool playTipsDialog::callButtonMethod(const std::string& method, gbutton& button, plat::timeline::DisplayEvent& e) {
    if (method != "dialogCallBack") return false;
    dialogCallBack(button, e);
    return true;
}

void playTipsDialog::dialogCallBack(gbutton& button, plat::timeline::DisplayEvent&) {
    // Decided before destroy(), while the button can still be matched with its wrapper.
    const bool learnMore = learnMore_ && learnMore_->gbut.get() == &button;
    destroy();
    // The controller retires this dialog; nothing of it is touched afterwards.
    if (learnMore) controller_.gotoPlayTips();
    else controller_.closePlayTips();
}

void playTipsDialog::addEvents(bool arm) {
    if (learnMore_) learnMore_->addTheEvents(arm);
    if (close_) close_->addTheEvents(arm);
}

void playTipsDialog::destroy() {
    if (learnMore_) learnMore_->destroy();
    if (close_) close_->destroy();
}

} // namespace quorbit
