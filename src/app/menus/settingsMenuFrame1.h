#pragma once
// Screen 1 of the main menu (the frame "firstScreen"): the play button, the settings sign (the
// parents' settings page, no gate), the info button (the information pages), the maker icon (the
// maker's apps page behind the parental gate) and the return button to the sibling app (only
// when that app launched this one). It builds the link panel and the information pages, runs the
// monthly age step, and gives the main menu's answer to the back key.
//
// While the terms-of-use agreement shows, the play and info buttons take no touches: the
// agreement is left only by accepting it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/menus/babygate.h"
#include "app/menus/menuServices.h"
#include "app/menus/crossCellMenu.h"
#include "app/common/gbutton.h"
#include "platform/runtime/EventLoop.h"
#include "platform/runtime/Lifetime.h"

namespace plat::timeline {
class Clip;
class Container;
class DisplayObject;
} // namespace plat::timeline

namespace quorbit {

class settingsMenus;
class ipadInfo;

// The monthly age step of the age-stage programme, as arithmetic: the stamp of a month is its
// number 0..11, "_" and the year; months elapsed d = (year - y0) x 12 + (month - m0) (0 for a
// stamp that does not parse); the age (months, as text) grows by d when d > 0, kept within 6..18.
struct ageStep {
    static std::string stamp(calendarMonth m);
    static int monthsSince(const std::string& storedStamp, calendarMonth now);
    // Whether the step acts: the programme chosen, a stored stamp that differs from now's.
    static bool due(const std::string& autoPlay, bool programmeChosen, const std::string& storedStamp,
                    calendarMonth now);
    static std::string nextAge(const std::string& age, int months);
    // Runs the step on the settings store; true when it changed the settings (saved through the
    // shell, when one is given).
    static bool run(calendarMonth now, menuShell* shell = nullptr);
};

// The maker icon's handler: the maker's apps page in the web view, behind the web view's gate.
class showwebsite final : public babygateCallback, public webViewOwner {
public:
    showwebsite(menuShell& shell, babygate* gate, crossCellMenu* panel,
                std::shared_ptr<plat::timeline::DisplayObject> stageEvents);
    ~showwebsite() override;
    void show();
    void setVisible(bool) override {}
    void linkDone() override {}
    void onGateClose(int result) override;
    void destroy();

private:
    menuShell& shell_;
    babygate* gate_;
    crossCellMenu* panel_;
    std::weak_ptr<plat::timeline::DisplayObject> stageEvents_;
};

class settingsMenuFrame1 final : public gbuttonController, public parentGateCallback {
public:
    using partnerCallback = std::function<void(std::shared_ptr<plat::timeline::Clip>)>;

    settingsMenuFrame1(menuServices& services, std::shared_ptr<plat::timeline::Clip> root, settingsMenus* controller,
                       plat::timeline::Container* mainClip, std::shared_ptr<plat::timeline::DisplayObject> stageEvents,
                       babygate* gate, partnerCallback partner);
    ~settingsMenuFrame1() override;
    settingsMenuFrame1(const settingsMenuFrame1&) = delete;
    settingsMenuFrame1& operator=(const settingsMenuFrame1&) = delete;

    void resizeComponent();
    void initme();
    void buttonCallBack(gbutton& button, plat::timeline::DisplayEvent& e) override;
    void onparentGateClose(int result) override;
    void addEvents(bool arm);
    bool goBackForAndroid();
    void pause(bool paused);
    void checkDrumlet();
    void destroy();

    gbutton* theplayGame1() const { return play_.get(); }
    gbutton* theinfo() const { return info_.get(); }
    gbutton* thesettingsButton() const { return settings_.get(); }
    gbutton* theAdbutton() const { return maker_.get(); }
    gbutton* thebut_retShelf() const { return retShelf_.get(); }
    ipadInfo* themsgGestureDiag() const { return pages_.get(); }
    crossCellMenu* thecrossSell() const { return panel_.get(); }
    showwebsite* website() const { return website_.get(); }
    bool destroyedScreen() const { return destroyed_; }

private:
    std::shared_ptr<plat::timeline::Clip> child(const std::string& name) const;
    std::unique_ptr<gbutton> wrap(const std::string& name, std::optional<std::string> sound, bool selection = false);
    void armPlayAndInfo(bool arm);
    void retire(std::unique_ptr<gbutton>& b);

    menuServices& services_;
    std::shared_ptr<plat::timeline::Clip> thismc_;
    settingsMenus* theCallBack_;
    std::weak_ptr<plat::timeline::DisplayObject> mcStageEvents_;
    babygate* thebabygate_;
    partnerCallback pondleCallback_;
    std::weak_ptr<plat::timeline::DisplayObject> theborderoverlay_;
    std::unique_ptr<gbutton> play_, settings_, info_, maker_, retShelf_;
    std::vector<std::unique_ptr<gbutton>> retired_;
    std::unique_ptr<crossCellMenu> panel_;
    std::unique_ptr<ipadInfo> pages_;
    std::unique_ptr<showwebsite> website_;
    bool destroyed_ = false;
    plat::Lifetime life_;
};

} // namespace quorbit
