/*
 * Drives a clip's frames from pointer events and turns a press followed by a release into a
 * controller call. press() sets b_activeButton and rollOver() sets isDown; release() enters
 * click() only while the first is set, and click() needs the second before it calls out. One timer
 * id, itimerdelay, serves both the return button's delayed enabling and its delayed exit, so the
 * two are not pending together. Shell and controller calls may end the button, so the click path
 * takes a life token first and tests it after them.
 */
#include "app/common/gbutton.h"

#include "app/common/scrdocLoader/scrdocServices.h"
#include "platform/runtime/Runtime.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/TextField.h"

namespace quorbit {

using namespace plat::timeline;

gbutton::gbutton(scrdocServices& services, std::shared_ptr<Clip> clip) : theMc(std::move(clip)), services_(services) {
    if (theMc) {
        // A missing label gives -1, and show() then leaves the clip on its current frame.
        isUpAvailable = theMc->frameOfLabel("up") != -1;
        isDownAvailable = theMc->frameOfLabel("down") != -1;
        isDisableAvailable = theMc->frameOfLabel("disable") != -1;
        theTextBox = theMc->childByNameAs<TextField>("theTextBox");
    }
    // theText is still empty here, so this also clears whatever the caption fields held.
    rollup();
    if (theMc) theMc->setMouseChildren(false);
    if (services_.shell.startTimeoutFromMenus) services_.shell.startTimeoutFromMenus(false);
}

gbutton::~gbutton() {
    // The lifetime ends first, so guarded callbacks are void before the timer and the listeners
    // that hold this pointer are removed.
    life_.end();
    cancelTimer();
    detach();
}

bool gbutton::isReturnButton() const { return theMc && theMc->name() == kReturnButtonName; }

void gbutton::setController(gbuttonController* controller, std::string method) {
    // The pointer is not owned: the controller must outlive its use here, or destroy() must clear
    // it first.
    theController = controller;
    funcCallBack = std::move(method);
}

void gbutton::setSound(const std::optional<std::string>& sound) {
    if (sound && !sound->empty()) theSound = sound;
    else theSound.reset();
}

void gbutton::cancelTimer() {
    services_.runtime.loop().cancel(itimerdelay);
    itimerdelay = plat::kNoTimer;
    enablingPending_ = false;
}

void gbutton::attach() {
    // Repeated enabling must not add a second set of listeners, or one touch would be handled
    // twice.
    if (!theMc || attached_ || destroyed_) return;
    attached_ = true;
    theMc->addListener(PointerType::Press, this, [this](DisplayEvent& e) { press(e); });
    theMc->addListener(PointerType::Release, this, [this](DisplayEvent& e) { release(e); });
    theMc->addListener(PointerType::RollOver, this, [this](DisplayEvent&) { rollOver(); });
    theMc->addListener(PointerType::RollOut, this, [this](DisplayEvent&) { rollup(); });
}

void gbutton::detach() {
    if (theMc) theMc->removeListenersOf(this);
    attached_ = false;
}

void gbutton::addTheEvents(bool on) {
    if (destroyed_) return;
    if (on) {
        if (isReturnButton()) {
            // Calling this again restarts the full delay; it also drops an exit that a click has
            // scheduled.
            cancelTimer();
            enablingPending_ = true;
            itimerdelay = services_.runtime.loop().setTimeout(kReturnEnableDelay, life_.guard([this] {
                itimerdelay = plat::kNoTimer;
                enablingPending_ = false;
                attach();
            }));
        } else {
            attach();
        }
        return;
    }
    // Only a pending enabling is dropped: an exit already scheduled by a click still runs.
    // destroy() cancels both.
    if (enablingPending_) cancelTimer();
    detach();
    show("up", isUpAvailable);
    refreshCaption();
}

void gbutton::press(DisplayEvent&) {
    b_activeButton = true;
    rollOver();
}

void gbutton::rollOver() {
    isDown = true;
    show("down", isDownAvailable);
    refreshCaption();
    if (services_.shell.startTimeoutFromMenus) services_.shell.startTimeoutFromMenus(true);
}

void gbutton::release(DisplayEvent& e) {
    if (!b_activeButton) return;
    // Taken before the click because the callback may delete this object. alive is tested first,
    // so destroyed_ is not read from a deleted button.
    const plat::LifeToken alive = life_.token();
    click(e);
    if (!alive || destroyed_) return;
    b_activeButton = false;
}

void gbutton::click(DisplayEvent& e) {
    const plat::LifeToken alive = life_.token();
    if (services_.shell.playSfx) services_.shell.playSfx(theSound);
    if (!alive || destroyed_) return;
    if (isDown) {
        if (services_.shell.startTimeoutFromMenus) services_.shell.startTimeoutFromMenus(true);
        if (!alive || destroyed_) return;
        if (!theController || !theController->callButtonMethod(funcCallBack, *this, e)) {
            services_.runtime.trace().write("gbutton " + (theMc ? theMc->name() : std::string()) +
                                            ": no controller method '" + funcCallBack + "'");
        }
        if (!alive || destroyed_) return;
        show("up", isUpAvailable);
        if (isReturnButton()) {
            cancelTimer();
            itimerdelay = services_.runtime.loop().setTimeout(kReturnExitDelay, life_.guard([this] {
                itimerdelay = plat::kNoTimer;
                if (services_.shell.exitApplication) services_.shell.exitApplication();
                else services_.runtime.app().requestExit();
            }));
        }
    }
    refreshCaption();
}

void gbutton::disableEnable(bool disable) {
    if (destroyed_) return;
    if (disable) {
        addTheEvents(false);
        // Turning the events off shows "up", so this frame has to come after it.
        show("disable", isDisableAvailable);
    } else {
        isDown = false;
        addTheEvents(true);
        show("up", isUpAvailable);
    }
    refreshCaption();
}

void gbutton::setText(const std::string& caption) {
    theText = caption;
    refreshCaption();
}

void gbutton::setVisible(bool visible) {
    if (theMc) theMc->setVisible(visible);
}

void gbutton::rollup() {
    b_activeButton = false;
    isDown = false;
    show("up", isUpAvailable);
    refreshCaption();
}

void gbutton::show(const char* label, bool available) {
    if (theMc && available) theMc->gotoAndStop(std::string_view(label));
}

void gbutton::refreshCaption() {
    if (!theMc) return;
    // The fields are looked up on every call instead of through theTextBox, and a name the clip
    // lacks is skipped.
    for (const char* name : {"theTextBox", "theTextBox2"})
        if (auto field = theMc->childByNameAs<TextField>(name)) field->setHtmlText(theText);
}

void gbutton::destroy() {
    if (destroyed_) return;
    cancelTimer();
    // Must precede destroyed_ = true, because addTheEvents() returns at once on a destroyed button
    // and would leave the listeners attached.
    addTheEvents(false);
    rollup();
    theController = nullptr;
    isDown = false;
    destroyed_ = true;
}

levelSelectionButton::levelSelectionButton(scrdocServices& services, std::shared_ptr<Clip> clip)
    : gbutton(services, std::move(clip)) {
    updateLevelState();
}

} // namespace quorbit
