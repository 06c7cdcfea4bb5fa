#pragma once
// The corner home button (level menu), the corner back button (game) and the exit dialog that
// the back and Home keys show there: three small loaded screens in the shell's container
// `loaderHomebutton`. The rules they follow are cornerButtonRule and exitDialogRule; these
// classes bind them to their documents:
//   "assets/homeButtonandroid.scrdoc"    clip "theHomeButtonMc"
//   "assets/backButton.scrdoc"           clip "theBackButtonMc" with the caption "mcBackText"
//   "assets/dialogOnExitlandscape.scrdoc" clip "theexitOnAndroid"
// Label operations: animationCompleted(), gotoFrame(frame), setVisible(flag), and for the back
// button setText(). Each does nothing while its clip has not been found.
#include <functional>
#include <memory>
#include <string>

#include "app/shell/cornerButtonRule.h"
#include "app/common/scrdocLoader/callBackTimeline.h"
#include "app/common/scrdocLoader/timelinemc.h"

namespace plat::timeline {
class Container;
class Clip;
} // namespace plat::timeline

namespace quorbit {

// A rule's view of a clip reached through its controller's document layer (so labels fire).
class layerClip final : public ruleClip {
public:
    layerClip(timelinemc& controller, std::string name) : controller_(controller), name_(std::move(name)) {}
    std::shared_ptr<plat::timeline::Clip> clip() const;
    int currentFrame() const override;
    void playOn() override;
    void playFrom(int frame) override;
    void stopHere() override;
    void rest() override;
    void setShown(bool shown) override;

private:
    timelinemc& controller_;
    std::string name_;
};

// The exit dialog's clip, played at its document's own frame rate whatever rate the stage runs
// at (the menus run at 12 frames a second, the game at 60): the dialog stays up as long in the
// game as on the level menu. A playing dialog is stepped one frame per tick of its own; stopping
// it or putting it to rest ends the stepping.
class pacedClip final : public ruleClip {
public:
    pacedClip(layerClip& view, plat::EventLoop& loop, std::function<double()> frameRate)
        : view_(view), loop_(loop), frameRate_(std::move(frameRate)) {}
    ~pacedClip() override { halt(); }
    pacedClip(const pacedClip&) = delete;
    pacedClip& operator=(const pacedClip&) = delete;
    int currentFrame() const override { return view_.currentFrame(); }
    void playOn() override;
    void playFrom(int frame) override;
    void stopHere() override;
    void rest() override;
    void setShown(bool shown) override { view_.setShown(shown); }
    bool stepping() const { return step_ != plat::kNoTimer; }
    void halt();

private:
    void startStepping();
    layerClip& view_;
    plat::EventLoop& loop_;
    std::function<double()> frameRate_;
    plat::TimerId step_ = plat::kNoTimer;
    plat::Lifetime life_; // guards the steps (ends with the clip)
};

class cornerButton : public timelinemc, public callBackTimeline {
public:
    // `clipName`: the button clip; `isHome`: the home button hides itself while
    // b_showHomeButton is off.
    cornerButton(scrdocServices& services, plat::timeline::Container& container, std::string clipName, bool isHome,
                 std::function<void()> loaded, std::function<void()> action);
    ~cornerButton() override;

    void scrdocLoad(const std::string&) override {}
    void scrdocLoaded(timelinemc& controller) override;
    void pause(bool on) override { timelinemc::pause(on); }
    void destroy() override;

    void resizeButton();
    void mouseUpEvt();
    void animationCompleted() { rule_.animationCompleted(); }
    void gotoFrame(int frame);
    void setVisible(bool on);
    bool b_isOpened() const { return rule_.b_isOpened; }
    cornerButtonRule& rule() { return rule_; }
    std::shared_ptr<plat::timeline::Clip> thisbut() const { return view_.clip(); }

    static constexpr double kWidthRatio = 0.1378;
    static constexpr double kWidthRatioIpad = 0.1225;

protected:
    plat::timeline::Container& themainMC_;
    layerClip view_;
    cornerButtonRule rule_;

private:
    bool isHome_;
    std::function<void()> loaded_;
};

class homeButton final : public cornerButton {
public:
    homeButton(scrdocServices& services, plat::timeline::Container& container, std::function<void()> HomebuttonLoaded,
               std::function<void()> doubleclickedhome)
        : cornerButton(services, container, "theHomeButtonMc", true, std::move(HomebuttonLoaded),
                       std::move(doubleclickedhome)) {}
    static constexpr const char* kDocument = "assets/homeButtonandroid.scrdoc";
};

class backButton final : public cornerButton {
public:
    backButton(scrdocServices& services, plat::timeline::Container& container, std::function<void()> backbuttonLoaded,
               std::function<void()> doubleclickedback);
    // The caption "mcBackText" shows the frame labelled with the content language (frame 1 when none).
    void setText();
    static constexpr const char* kDocument = "assets/backButton.scrdoc";
};

class exitAnimationForAndroid final : public timelinemc, public callBackTimeline {
public:
    // The exit dialog is armed for the back and Home keys (level menu and game).
    static bool b_exitAnimationForAndroid;
    static constexpr const char* kDocument = "assets/dialogOnExitlandscape.scrdoc";

    exitAnimationForAndroid(scrdocServices& services, plat::timeline::Container& container,
                            std::function<void()> confirmed, std::function<void()> loaded = {});
    ~exitAnimationForAndroid() override;

    void scrdocLoad(const std::string&) override {}
    void scrdocLoaded(timelinemc& controller) override;
    void pause(bool on) override { timelinemc::pause(on); }
    void destroy() override;

    bool ready() const { return view_.clip() != nullptr; }
    void playAnimation(bool unused = false);
    void animationCompleted();
    void gotoFrame(int frame);

private:
    plat::timeline::Container& themainMC_;
    layerClip view_;
    pacedClip paced_;
    exitDialogRule rule_;
    std::function<void()> loaded_;
};

} // namespace quorbit
