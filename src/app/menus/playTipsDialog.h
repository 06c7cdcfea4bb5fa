#pragma once
// The first-start tips pop-up of the information pages (frame 2 of the information clip): its
// HTML text ("txt") and two buttons, learn more ("learnMore": the first page opens) and close
// ("closeDialog": the pages close). Shown only with the switch b_showGesturesInfoPlayTipsPopUps.
#include <memory>
#include <string>

#include "app/common/gbutton.h"

namespace quorbit {

class tabController;
class tabgButton;

class playTipsDialog final : public gbuttonController {
public:
    explicit playTipsDialog(tabController& controller);
    ~playTipsDialog() override;
    playTipsDialog(const playTipsDialog&) = delete;
    playTipsDialog& operator=(const playTipsDialog&) = delete;

    void showDialog(const std::string& html, const std::string& learnMoreCaption, const std::string& closeCaption);
    void buttonCallBack(gbutton&, plat::timeline::DisplayEvent&) override {}
    bool callButtonMethod(const std::string& method, gbutton& button, plat::timeline::DisplayEvent& event) override;
    void dialogCallBack(gbutton& button, plat::timeline::DisplayEvent& event);
    void addEvents(bool arm);
    void destroy();

private:
    tabController& controller_;
    std::unique_ptr<tabgButton> learnMore_, close_;
};

} // namespace quorbit
