/*
 * Runs the first screen of the main menu, with the monthly age step and the handler of the maker's
 * website. Construction brings the stored age up to date, sizes the clips and then builds buttons,
 * web panel and information pages, which hold plain pointers to one another. Button presses come
 * back through buttonCallBack; play and settings tear the screen down before the controller moves
 * on. After destroy() the `destroyed_` flag turns away late callbacks, and the button objects stay
 * alive until the screen itself is deleted.
 */
#include "app/menus/settingsMenuFrame1.h"

#include <algorithm>
#include <charconv>

#include "app/menus/ipadInfo.h"
#include "app/menus/settingsMenus.h"
#include "app/online/alertManager.h"
#include "app/common/globalSettings.h"
#include "app/menus/menuServices.h"
#include "app/common/resizeForAndroid.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/Container.h"
#include "platform/timeline/Stage.h"

using namespace std::chrono_literals;

namespace quorbit {

using plat::timeline::Clip;

// ---------------------------------------------------------------- age step

namespace {
// Reads the leading digits and ignores what follows them, so "12a" gives 12. Empty text, text that
// starts with no number, and a number too large for int give none.
std::optional<int> wholeNumber(std::string_view s) {
    int v = 0;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    auto r = std::from_chars(b, e, v);
    if (r.ec != std::errc() || r.ptr == b) return std::nullopt;
    return v;
}
} // namespace

// The month counts from 0 and is not padded: March 2021 is "2_2021". due() compares stamps as
// text, so the form must stay the same as in records already saved.
std::string ageStep::stamp(calendarMonth m) { return std::to_string(m.month) + "_" + std::to_string(m.year); }

// From "10_2020" to February 2021 (month 1) is 12 + (1 - 10) = 3 months. A stamp that cannot be
// read counts as 0, and a clock set back gives a negative number.
int ageStep::monthsSince(const std::string& storedStamp, calendarMonth now) {
    const std::size_t cut = storedStamp.find('_');
    if (cut == std::string::npos) return 0;
    const auto m0 = wholeNumber(std::string_view(storedStamp).substr(0, cut));
    const auto y0 = wholeNumber(std::string_view(storedStamp).substr(cut + 1));
    if (!m0 || !y0) return 0;
    return (now.year - *y0) * 12 + (now.month - *m0);
}

bool ageStep::due(const std::string& autoPlay, bool programmeChosen, const std::string& storedStamp,
                  calendarMonth now) {
    // Any other month makes the step due, an earlier one too; an empty stamp does not.
    return autoPlay == "auto" && programmeChosen && !storedStamp.empty() && storedStamp != stamp(now);
}

// Age "8" with 3 months becomes "11", and "17" with 4 stops at "18". An unreadable age starts from
// 6. With 0 or fewer months the age is returned as read, outside 6 to 18 as well.
std::string ageStep::nextAge(const std::string& age, int months) {
    int a = wholeNumber(age).value_or(6);
    if (months > 0) a = std::clamp(a + months, 6, 18);
    return std::to_string(a);
}

bool ageStep::run(calendarMonth now, menuShell* shell) {
    if (!due(globalSettings::autoPlay_levels, globalSettings::b_varnelSelected, globalSettings::theDate, now))
        return false;
    // The difference must be taken before the stamp is overwritten. If the clock went back, the
    // stamp follows it and the age stays, so later months count from the new date.
    const int d = monthsSince(globalSettings::theDate, now);
    globalSettings::theDate = stamp(now);
    globalSettings::Age = nextAge(globalSettings::Age, d);
    if (shell) shell->saveData();
    return true;
}

// ---------------------------------------------------------------- maker website

showwebsite::showwebsite(menuShell& shell, babygate* gate, crossCellMenu* panel,
                         std::shared_ptr<plat::timeline::DisplayObject> stageEvents)
    : shell_(shell), gate_(gate), panel_(panel), stageEvents_(stageEvents) {}

showwebsite::~showwebsite() { destroy(); }

void showwebsite::show() {
    if (shell_.myAlert()) shell_.myAlert()->showProgress(false);
    if (auto e = stageEvents_.lock()) e->setVisible(false);
    // The flag is false on this first call and true when onGateClose() asks again after a pass.
    // Without an alert manager the address is empty.
    if (panel_) panel_->showWebLink(shell_.myAlert() ? shell_.myAlert()->adURL : std::string(), nullptr, false, this);
}

void showwebsite::onGateClose(int result) {
    // The gate is closed for every result; only a pass goes on to the page.
    if (gate_) gate_->destroy();
    if (result == gateResult::passed && panel_)
        panel_->showWebLink(shell_.myAlert() ? shell_.myAlert()->adURL : std::string(), nullptr, true, this);
}

void showwebsite::destroy() {
    if (auto e = stageEvents_.lock()) e->setVisible(false);
    // The gate outlives this handler only while the menu stands: it forgets us now.
    if (gate_) gate_->forgetCaller(static_cast<babygateCallback*>(this));
    // With both pointers null a late gate result does nothing, and a second destroy() does not
    // reach the gate.
    gate_ = nullptr;
    panel_ = nullptr;
}

// ---------------------------------------------------------------- screen 1

settingsMenuFrame1::settingsMenuFrame1(menuServices& services, std::shared_ptr<Clip> root, settingsMenus* controller,
                                       plat::timeline::Container*,
                                       std::shared_ptr<plat::timeline::DisplayObject> stageEvents, babygate* gate,
                                       partnerCallback partner)
    : services_(services), thismc_(std::move(root)), theCallBack_(controller), mcStageEvents_(stageEvents),
      thebabygate_(gate), pondleCallback_(std::move(partner)) {
    if (thismc_) thismc_->stop();
    // Runs before the screen is built, so whatever initme() makes finds the new age already in the
    // settings.
    ageStep::run(services_.currentMonth(), &services_.shell());
    resizeComponent();
    initme();
}

settingsMenuFrame1::~settingsMenuFrame1() {
    destroy();
    // Ends the tokens, so a timer started by pause() finds this object gone and leaves it alone.
    life_.end();
}

std::shared_ptr<Clip> settingsMenuFrame1::child(const std::string& name) const {
    return thismc_ ? thismc_->childByNameAs<Clip>(name) : nullptr;
}

void settingsMenuFrame1::resizeComponent() {
    const double w = services_.stage.stageWidth(), h = services_.stage.stageHeight();
    const bool wide = services_.shell().isLandscape();
    // The longer side becomes the width in landscape and the height in portrait, whichever way
    // round the stage reports them: 768 by 1024 in landscape is stored as 1024 by 768.
    resizeForAndroid::stageWidth = wide ? std::max(w, h) : std::min(w, h);
    resizeForAndroid::stageHeight = wide ? std::min(w, h) : std::max(w, h);
    for (const char* n : {"playGame1", "theTabs", "but_retShelf"}) resizeForAndroid::expandToScreen(child(n).get());
}

// Gives null, with a trace, when the artwork lacks the clip, so every use of a button member tests
// it first. The button gets no events here; addTheEvents does that.
std::unique_ptr<gbutton> settingsMenuFrame1::wrap(const std::string& name, std::optional<std::string> sound,
                                                  bool selection) {
    auto clip = child(name);
    if (!clip) {
        services_.trace("main menu: no \"" + name + "\" on screen 1");
        return nullptr;
    }
    std::unique_ptr<gbutton> b = selection ? std::make_unique<levelSelectionButton>(services_.screens, clip)
                                           : std::make_unique<gbutton>(services_.screens, clip);
    b->setController(this, "buttonCallBack");
    b->setSound(sound);
    return b;
}

void settingsMenuFrame1::initme() {
    theborderoverlay_ = thismc_ ? thismc_->childByName("borderoverlay") : nullptr;
    if (globalSettings::b_LaunchedFromDrumlet) {
        retShelf_ = wrap(gbutton::kReturnButtonName, std::string("button"));
    } else if (auto ret = child(gbutton::kReturnButtonName)) {
        ret->setVisible(false);
    }
    // The order matters from here on: the panel takes the info button's pointer, the pages take
    // the button's and the panel's, and the website handler takes the panel's.
    info_ = wrap("info", std::string("button"));
    settings_ = wrap("thesettingsButton", std::string("button"), true);
    play_ = wrap("playGame1", std::nullopt);
    panel_ = std::make_unique<crossCellMenu>(services_, child("thewebComponent"), thebabygate_, nullptr,
                                             thismc_ ? thismc_->childByName(gbutton::kReturnButtonName) : nullptr,
                                             theborderoverlay_.lock(), info_.get());
    pages_ =
        std::make_unique<ipadInfo>(services_, child("theTabs"), info_.get(), thismc_, panel_.get(), pondleCallback_);
    pages_->setcrossCellMenu(panel_.get());
    pages_->agreementShown = [this](bool showing) {
        // destroy() sets the flag before it tears the pages down, so a report made on their way
        // out cannot arm the buttons again.
        if (!destroyed_) armPlayAndInfo(!showing);
    };
    maker_ = wrap("pwicon", std::string("button"));
    // Called once the pages exist, because it asks them whether the licence agreement is showing.
    addEvents(true);
    website_ = std::make_unique<showwebsite>(services_.shell(), thebabygate_, panel_.get(), mcStageEvents_.lock());
}

void settingsMenuFrame1::armPlayAndInfo(bool arm) {
    if (play_) play_->addTheEvents(arm);
    if (info_) info_->addTheEvents(arm);
}

void settingsMenuFrame1::addEvents(bool arm) {
    const bool agreement = pages_ && pages_->b_showLicenceAgreement;
    if (retShelf_) retShelf_->addTheEvents(arm);
    if (settings_) settings_->addTheEvents(arm);
    if (maker_) maker_->addTheEvents(arm);
    // While the agreement shows, play and info stay off even when the rest of the screen is armed;
    // agreementShown turns them on later.
    armPlayAndInfo(arm && !agreement);
}

void settingsMenuFrame1::buttonCallBack(gbutton& button, plat::timeline::DisplayEvent&) {
    if (destroyed_) return;
    if (&button == play_.get()) {
        // The cover is a snapshot of the display, so it is taken while the screen is still whole.
        services_.shell().showScreenShot(true);
        // Copied to a local because the controller may delete this screen while it changes over;
        // no member is touched after that call.
        settingsMenus* controller = theCallBack_;
        destroy();
        if (controller) controller->gotoGame();
    } else if (&button == settings_.get()) {
        settingsMenus* controller = theCallBack_;
        destroy();
        if (controller) controller->showMenuScreen(2);
    } else if (&button == retShelf_.get()) {
        services_.openLink("pennowickdrumlet://");
    } else if (&button == maker_.get()) {
        if (website_) website_->show();
    }
}

void settingsMenuFrame1::onparentGateClose(int result) {
    // Both pointers are copied first: destroy() clears the gate's, and the controller may delete
    // this screen before the gate is closed below.
    babygate* gate = thebabygate_;
    settingsMenus* controller = theCallBack_;
    if (result == gateResult::passed) {
        destroy();
        if (controller) controller->showMenuScreen(2);
    }
    if (gate) gate->destroy();
}

// Closes one layer per press, the gate first, then the panel, then the pages. False means the
// press was not used here, which is also the answer while the licence agreement is open.
bool settingsMenuFrame1::goBackForAndroid() {
    if (destroyed_) return false;
    if (thebabygate_ && thebabygate_->b_show) {
        thebabygate_->endGate(gateResult::failed, true);
        return true;
    }
    if (panel_ && panel_->goBackForAndroid()) return true;
    if (pages_ && pages_->isOpen && !pages_->b_showLicenceAgreement) {
        pages_->showDialog();
        return true;
    }
    return false;
}

void settingsMenuFrame1::pause(bool paused) {
    if (paused) return;
    // The screen may be deleted within the half second; the token tells the timer so before it
    // touches `this`.
    const plat::LifeToken alive = life_.token();
    services_.loop().setTimeout(500ms, [this, alive] {
        if (alive) checkDrumlet();
    });
}

void settingsMenuFrame1::checkDrumlet() {
    if (destroyed_) return;
    // The launch flag may have changed while the app was away, so the return button is built anew.
    // The old one is retired first, or two buttons would listen on one clip.
    retire(retShelf_);
    auto ret = child(gbutton::kReturnButtonName);
    if (!ret) return;
    ret->setVisible(true);
    if (globalSettings::b_LaunchedFromDrumlet) {
        retShelf_ = wrap(gbutton::kReturnButtonName, std::string("button"));
        // The screen's own addEvents(true) ran long ago, so the new button is armed here.
        if (retShelf_) retShelf_->addTheEvents(true);
    } else {
        ret->setVisible(false);
    }
}

void settingsMenuFrame1::retire(std::unique_ptr<gbutton>& b) {
    if (!b) return;
    b->destroy();
    // Kept and not deleted, because the call may come from inside this very button's event
    // handler. The move leaves the member null, which the tests elsewhere read as no button.
    retired_.push_back(std::move(b));
}

void settingsMenuFrame1::destroy() {
    if (destroyed_) return;
    // Set first, so that calls coming back during the teardown are turned away.
    destroyed_ = true;
    if (pages_) pages_->destroy();
    if (panel_) panel_->destroy();
    retire(retShelf_);
    retire(info_);
    retire(settings_);
    retire(play_);
    retire(maker_);
    if (website_) website_->destroy();
    // The website handler has withdrawn its own callback from the gate; this withdraws the
    // screen's, which is a separate interface.
    if (thebabygate_) thebabygate_->forgetCaller(static_cast<parentGateCallback*>(this));
    thebabygate_ = nullptr;
}

} // namespace quorbit
