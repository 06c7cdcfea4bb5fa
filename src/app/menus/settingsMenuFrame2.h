#pragma once
// The parents' settings page (the frame "secondScreen" of the main menu): a back button and three
// toggles, each an editor clip with the frames "on" and "off" (the music toggle also "disable",
// shown while all sound is off):
//   music         `BG_Ground_Music_ON` (stored)   analytics "Background_music"
//   sound         `b_MuteAudio` (not stored)      analytics "Sound"; the global volume 0 / 1
//   corner button `b_showHomeButton` (stored)     analytics "Home_button_OnOff"
// A toggle flips on release, writes its setting, reports the event with 1 or 0 and saves.
// The page notes the frame rate at construction and puts it back at its tear-down.
#include <functional>
#include <memory>
#include <string>

#include "app/menus/frameHook.h"
#include "app/common/gbutton.h"

namespace plat::timeline {
class Clip;
class Container;
class DisplayObject;
} // namespace plat::timeline

namespace quorbit {

struct menuServices;
class settingsMenus;

// The common part of the three toggles: the clip, its look, its input.
class menuToggle {
public:
    menuToggle(menuServices& services, std::shared_ptr<plat::timeline::Clip> clip);
    virtual ~menuToggle();
    menuToggle(const menuToggle&) = delete;
    menuToggle& operator=(const menuToggle&) = delete;

    virtual void initme() = 0;
    virtual void clickEvent() = 0;
    void enableEvent(bool arm);
    void rollover();
    void rollup() {}
    virtual void destroy();

    bool isON = false;
    std::string theSound = "button";
    const std::shared_ptr<plat::timeline::Clip>& clip() const { return clip_; }
    bool armed() const { return armed_; }
    // The look shown now ("on", "off", "disable"; "" before the first).
    const std::string& look() const { return look_; }

protected:
    void show(const char* label);
    menuServices& services_;
    std::shared_ptr<plat::timeline::Clip> clip_;

private:
    bool armed_ = false;
    std::string look_;
};

class backgroundMusicOption final : public menuToggle {
public:
    backgroundMusicOption(menuServices& services, std::shared_ptr<plat::timeline::Clip> clip,
                          settingsMenus* controller = nullptr);
    void initme() override;
    void clickEvent() override;
    void callFromMuteButton();
    void destroy() override;
    bool started() const { return started_; }

private:
    void showSetting();
    settingsMenus* controller_;
    frameHook nextFrame_;
    bool started_ = false;
};

class muteOption final : public menuToggle {
public:
    muteOption(menuServices& services, std::shared_ptr<plat::timeline::Clip> clip, backgroundMusicOption* music);
    void initme() override;
    void clickEvent() override;

private:
    backgroundMusicOption* music_;
};

class homeOption final : public menuToggle {
public:
    homeOption(menuServices& services, std::shared_ptr<plat::timeline::Clip> clip);
    void initme() override;
    void clickEvent() override;
};

class settingsMenuFrame2;

// The age-stage programme panel: part of the page's design; no screen creates it.
class varnelInfo final : public gbuttonController {
public:
    varnelInfo(menuServices& services, std::shared_ptr<plat::timeline::Clip> panel, settingsMenuFrame2* page);
    ~varnelInfo() override;
    void showVarnelInfo(bool show);
    void enableEvent(bool arm = true);
    void buttonCallBack(gbutton& button, plat::timeline::DisplayEvent& e) override;
    void destroy();
    bool b_show = false;

private:
    menuServices& services_;
    std::shared_ptr<plat::timeline::Clip> panel_;
    settingsMenuFrame2* page_;
    std::unique_ptr<gbutton> ok_;
};

class settingsMenuFrame2 final : public gbuttonController {
public:
    settingsMenuFrame2(menuServices& services, std::shared_ptr<plat::timeline::Clip> root, settingsMenus* controller,
                       plat::timeline::Container* mainClip, std::shared_ptr<plat::timeline::DisplayObject> stageEvents);
    ~settingsMenuFrame2() override;
    settingsMenuFrame2(const settingsMenuFrame2&) = delete;
    settingsMenuFrame2& operator=(const settingsMenuFrame2&) = delete;

    void resizeComponent();
    void initme();
    void buttonCallBack(gbutton& button, plat::timeline::DisplayEvent& e) override;
    void addEvents(bool arm);
    bool goBackForAndroid();
    void showVarnelInfo(bool show);
    void destroy();

    backgroundMusicOption* backroundMusic() const { return music_.get(); }
    muteOption* theMuteButton() const { return mute_.get(); }
    homeOption* theHomeButton() const { return home_.get(); }
    gbutton* backButControl() const { return back_.get(); }
    double savedFrameRate() const { return frameRate_; }

private:
    menuServices& services_;
    std::shared_ptr<plat::timeline::Clip> thismc_;
    settingsMenus* theCallBack_;
    double frameRate_ = 12;
    std::unique_ptr<gbutton> back_;
    std::unique_ptr<backgroundMusicOption> music_;
    std::unique_ptr<muteOption> mute_;
    std::unique_ptr<homeOption> home_;
    std::unique_ptr<varnelInfo> panel_;
    bool destroyed_ = false;
};

} // namespace quorbit
