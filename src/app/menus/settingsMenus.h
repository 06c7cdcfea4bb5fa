#pragma once
// The main menu: the controller of "assets/settingslandscape.scrdoc" while the shell stands on
// "mommyMenu1". It lays the scene out, owns the menu's parental gate, switches between screen 1
// ("firstScreen", settingsMenuFrame1) and the parents' settings page ("secondScreen",
// settingsMenuFrame2), plays one ambient animation at a time (a creature or a leaf cluster, a
// new try every 7000 ms), and answers the shell's pause, back key and tear-down.
//
// Screens are torn down from inside their own button presses: a torn-down screen is deleted on
// a later loop turn.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/menus/frameHook.h"
#include "app/common/scrdocLoader/callBackTimeline.h"
#include "app/common/scrdocLoader/timelinemc.h"
#include "platform/runtime/EventLoop.h"
#include "platform/runtime/Lifetime.h"

namespace plat::timeline {
class Clip;
class Container;
class DisplayObject;
} // namespace plat::timeline

namespace quorbit {

struct menuServices;
class babygate;
class settingsMenuFrame1;
class settingsMenuFrame2;

class settingsMenus final : public timelinemc, public callBackTimeline {
public:
    static constexpr const char* kDocument = "assets/settingslandscape.scrdoc";
    // True from the construction of a main menu until the first full-screen web view built after
    // it has fitted its frame; false after the menu's tear-down.
    static bool b_resizeWebScreen;
    // The ambient clips in the order the end watch looks at them; the step draws one of them by
    // r = floor(random x 7): 0 dragonfly, 1 bug, 2 butterfly, 3..6 the leaf clusters.
    static const std::vector<std::string>& ambientClips();
    static const std::vector<std::string>& ambientDraw();

    using partnerCallback = std::function<void(std::shared_ptr<plat::timeline::Clip>)>;

    settingsMenus(menuServices& services, std::shared_ptr<plat::timeline::Container> mainClip,
                  std::function<void()> play = {}, std::shared_ptr<plat::timeline::DisplayObject> stageEvents = nullptr,
                  std::function<void()> loaded = {}, std::function<void()> music = {}, partnerCallback partner = {});
    ~settingsMenus() override;

    void scrdocLoad(const std::string& path) override { loadScrdoc(path); }
    void scrdocLoaded(timelinemc& controller) override;
    void showMenuScreen(int screen);
    void gotoGame();
    void bgMusicChange();
    void reloadForLanguage();
    void pause(bool paused) override;
    bool goBackForAndroid();
    void destroy() override;

    // One ambient step (also run by the interval).
    void ambientStep();

    babygate* thebabygate() const { return gate_.get(); }
    settingsMenuFrame1* theFirstMenuScreen() const { return first_.get(); }
    settingsMenuFrame2* theSecondMenuScreen() const { return second_.get(); }
    const std::shared_ptr<plat::timeline::Clip>& replacebg() const { return replacebg_; }
    bool ambientWatching() const { return watch_.isOn(); }
    plat::TimerId idleAmbient = plat::kNoTimer;

private:
    std::shared_ptr<plat::timeline::Clip> child(const std::string& name) const;
    void retireScreens();
    void watchAmbient();

    menuServices& services_;
    std::weak_ptr<plat::timeline::Container> themainMC_;
    std::function<void()> thefunctCallback_, loadedfuncCallback_, bgMusicClick_;
    std::weak_ptr<plat::timeline::DisplayObject> mcStageEvents_;
    partnerCallback pondleCallback_;
    std::unique_ptr<babygate> gate_;
    std::shared_ptr<plat::timeline::Clip> replacebg_;
    std::unique_ptr<settingsMenuFrame1> first_;
    std::unique_ptr<settingsMenuFrame2> second_;
    std::vector<std::unique_ptr<settingsMenuFrame1>> retiredFirst_;
    std::vector<std::unique_ptr<settingsMenuFrame2>> retiredSecond_;
    frameHook watch_;
    plat::TimerId reloadTimer_ = plat::kNoTimer;
    bool loaded_ = false;
    plat::Lifetime life_;
};

} // namespace quorbit
