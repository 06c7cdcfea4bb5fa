#pragma once
// The partner app promotion: once per run the main menu may show a dialog for a partner app, in
// the variant the stored `pondleVariable` names ("var_b": frame 1 of the library clip
// `pondledialogs`, "var_c": frame 2; anything else shows nothing and ends at once). Close and
// continue end the dialog; the store button hides it behind the partner gate (`BabyGate`, on the
// menu's gate clip), and a right answer opens the partner's install link (`pondleAppLink`).
//
// The dialog can always be closed: besides its close and continue buttons, the back key closes
// an open partner gate (the dialog shows again) and otherwise ends the dialog.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/common/gbutton.h"
#include "platform/runtime/EventLoop.h"
#include "platform/runtime/Lifetime.h"

namespace plat::timeline {
class Clip;
class TextField;
} // namespace plat::timeline

namespace quorbit {

struct menuServices;

// The partner gate's results.
namespace partnerGateResult {
constexpr int closed = 0;
constexpr int wrong = 1;
constexpr int right = 2;
} // namespace partnerGateResult

class BabyGate {
public:
    BabyGate(menuServices& services, const std::shared_ptr<plat::timeline::Clip>& menuRoot,
             std::function<void(int)> onClose);
    ~BabyGate();
    BabyGate(const BabyGate&) = delete;
    BabyGate& operator=(const BabyGate&) = delete;

    void checkInput(plat::timeline::DisplayEvent& e);
    void endGate(int result);
    void closeMe(int result);

    std::shared_ptr<plat::timeline::Clip> thisMC;
    std::string code;

private:
    void listen(bool on);

    menuServices& services_;
    std::function<void(int)> onClose_;
    std::shared_ptr<plat::timeline::TextField> txtEntry_;
    plat::TimerId closeTimer_ = plat::kNoTimer;
    bool closed_ = false;
    plat::Lifetime life_;
};

class doPondleDialog : public gbuttonController {
public:
    doPondleDialog(menuServices& services, std::shared_ptr<plat::timeline::Clip> dialogClip,
                   std::shared_ptr<plat::timeline::Clip> menuRoot, std::function<void()> onEnd);
    ~doPondleDialog() override;
    doPondleDialog(const doPondleDialog&) = delete;
    doPondleDialog& operator=(const doPondleDialog&) = delete;

    void buttonCallBack(gbutton& button, plat::timeline::DisplayEvent& e) override { tabCallBack(button, e); }
    bool callButtonMethod(const std::string& method, gbutton& button, plat::timeline::DisplayEvent& e) override;
    void tabCallBack(gbutton& button, plat::timeline::DisplayEvent& e);
    void endBabyGate(int result);
    void endDialog();
    void addEvents(bool arm);
    std::shared_ptr<plat::timeline::Clip> getClouds() const;
    // The back key: closes the partner gate, else the dialog. True: handled.
    bool goBackForAndroid();
    // Takes the dialog away without calling the end callback (the shell goes away).
    void destroy();

    bool shown() const { return shown_; }
    bool gateOpen() const { return thegate_ != nullptr; }
    std::string gateCode() const { return thegate_ ? thegate_->code : std::string(); }
    const std::shared_ptr<plat::timeline::Clip>& dialog() const { return dialog_; }

private:
    void wrap(const char* name);
    void takeAway();

    menuServices& services_;
    std::shared_ptr<plat::timeline::Clip> dialog_;
    std::weak_ptr<plat::timeline::Clip> menuRoot_;
    std::function<void()> onEnd_;
    std::vector<std::unique_ptr<gbutton>> buttons_;
    std::unique_ptr<BabyGate> thegate_;
    std::vector<std::unique_ptr<BabyGate>> retiredGates_;
    std::weak_ptr<plat::timeline::Clip> theclouds_;
    bool shown_ = false;
    bool ended_ = false;
    plat::Lifetime life_;
};

} // namespace quorbit
