#pragma once
// A clip button: turns an editor-drawn clip of a screen document into a button. It shows the
// clip's "up", "down" and "disable" frames (each optional), plays the click sound through the
// shell, keeps the menus' idle timer alive and on a click calls its controller.
//
// Touches (after addTheEvents(true)): a press arms the button and shows it pressed; rolling over
// shows it pressed (a forced idle restart); rolling out returns it to "up" unarmed; a release
// while armed is a click. So sliding back onto the button after rolling out shows it pressed but
// does not arm it.
//
// Click: the sound plays; when the button is shown pressed, the idle timer gets a forced restart,
// the controller's method is called with the button and the event, and the clip goes to "up"
// whatever the callback did to it. The caption (HTML, in the child text fields "theTextBox" and
// "theTextBox2") is refreshed after every change of state; it is "" until setText.
//
// The return button (clip named "but_retShelf") takes touches only 1000 ms after
// addTheEvents(true), and a click on it exits the application 500 ms later.
//
// A callback may destroy the button (or its whole screen): nothing more happens to the button
// then. After destroy() nothing fires. Turning touches off (addTheEvents(false), disableEnable)
// also cancels a pending delayed enabling, so a disabled return button stays disabled.
#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/EventLoop.h"
#include "platform/runtime/Lifetime.h"
#include "platform/timeline/DisplayEvent.h"

namespace plat::timeline {
class Clip;
class TextField;
} // namespace plat::timeline

namespace quorbit {

struct scrdocServices;
class gbutton;

// Whom a click calls. A controller answers the method names it knows; the usual one is
// "buttonCallBack".
class gbuttonController {
public:
    virtual ~gbuttonController() = default;
    virtual void buttonCallBack(gbutton& button, plat::timeline::DisplayEvent& event) = 0;
    // Calls the method of that name; false when the controller has none (the click then does
    // nothing more and leaves a trace).
    virtual bool callButtonMethod(const std::string& method, gbutton& button, plat::timeline::DisplayEvent& event) {
        if (method != "buttonCallBack") return false;
        buttonCallBack(button, event);
        return true;
    }
};

class gbutton {
public:
    static constexpr std::chrono::milliseconds kReturnEnableDelay{1000};
    static constexpr std::chrono::milliseconds kReturnExitDelay{500};
    static constexpr const char* kReturnButtonName = "but_retShelf";

    gbutton(scrdocServices& services, std::shared_ptr<plat::timeline::Clip> clip);
    virtual ~gbutton();
    gbutton(const gbutton&) = delete;
    gbutton& operator=(const gbutton&) = delete;

    std::shared_ptr<plat::timeline::Clip> theMc;
    gbuttonController* theController = nullptr;
    std::string funcCallBack = "buttonCallBack";
    bool isUpAvailable = false, isDownAvailable = false, isDisableAvailable = false;
    std::optional<std::string> theSound = std::string("button");
    bool isDown = false;
    bool b_activeButton = false;
    plat::TimerId itimerdelay = plat::kNoTimer;
    std::string theText;
    std::shared_ptr<plat::timeline::TextField> theTextBox;

    void setController(gbuttonController* controller, std::string method = "buttonCallBack");
    // Null or "" is silent.
    void setSound(const std::optional<std::string>& sound);
    void addTheEvents(bool on = true);
    void disableEnable(bool disable);
    void setText(const std::string& caption);
    void setVisible(bool visible);
    void rollup();
    virtual void destroy();

    bool isReturnButton() const;
    bool handlersAttached() const { return attached_; }

private:
    void attach();
    void detach();
    void press(plat::timeline::DisplayEvent& e);
    void rollOver();
    void release(plat::timeline::DisplayEvent& e);
    void click(plat::timeline::DisplayEvent& e);
    void show(const char* label, bool available);
    void refreshCaption();
    void cancelTimer();

    scrdocServices& services_;
    bool attached_ = false;
    bool enablingPending_ = false;
    bool destroyed_ = false;
    plat::Lifetime life_;
};

// The main menu's settings sign: a clip button whose level state update does nothing.
class levelSelectionButton : public gbutton {
public:
    levelSelectionButton(scrdocServices& services, std::shared_ptr<plat::timeline::Clip> clip);
    void updateLevelState() {}
};

} // namespace quorbit
