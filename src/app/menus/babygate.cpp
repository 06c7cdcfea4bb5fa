/*
 * Runs one parental challenge at a time on an existing gate clip. showBabyGate draws a code and
 * starts listening; checkInput turns presses into typed digits until the entry matches or is full;
 * endGate then stops listening and delivers a result through callwaitToExit, at once or after a
 * delay. The pending timer and the remembered callers are shared state, so a new showing, a close
 * and a teardown all go through clearwaitToExit first. Handlers may destroy the gate while it is
 * calling them, which is why life tokens are checked after such calls.
 */
#include "app/menus/babygate.h"

#include "app/menus/menuServices.h"
#include "app/online/alertManager.h"
#include "app/common/Tallyhub/eventNames.h"
#include "app/common/Tallyhub/trackUsageApps.h"
#include "app/stage/utils.h"
#include "platform/runtime/EventLoop.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/DisplayEvent.h"
#include "platform/timeline/TextField.h"

using namespace std::chrono_literals;

namespace quorbit {

using plat::timeline::Clip;
using plat::timeline::EventPhase;
using plat::timeline::PointerType;
using plat::timeline::TextField;

// ---------------------------------------------------------------- keys

gateKey gateKey::of(const std::string& n) {
    gateKey k;
    // Tested before the general prefix, because "btnClose" also begins with "btn" and would
    // otherwise type its last letter, 'e'. A bare "btn" fails the size test and stays none.
    if (n == "btnClose") {
        k.what = kind::close;
    } else if (n.size() > 3 && n.compare(0, 3, "btn") == 0) {
        k.what = kind::digit;
        k.digit = n.back();
    }
    return k;
}

gateEntry typeGateDigit(TextField* entry, char digit, const std::string& code) {
    // Without an entry field nothing can be compared, so a digit press never ends the gate; the
    // close key still does.
    if (!entry) return gateEntry::typing;
    entry->appendText(std::string(1, digit));
    const std::string typed = entry->text();
    // Equality comes before length, since a right entry is also a full one. With code "417", "4"
    // and "41" are still typing, "417" is right and "471" is wrong.
    if (typed == code) return gateEntry::right;
    if (typed.size() >= std::size_t(generateNumbers::TotalNumberToGenerate)) return gateEntry::wrong;
    return gateEntry::typing;
}

void prepareGateKeys(Clip& gateClip) {
    std::vector<std::string> names{"btnClose"};
    for (int d = 0; d <= 9; ++d) names.push_back("btn" + std::to_string(d));
    for (const std::string& n : names) {
        auto key = gateClip.childByNameAs<Clip>(n);
        if (!key) continue;
        key->gotoAndStop(1);
        // With its children out of the way the key itself is the event target, and checkInput
        // needs that: it looks up the target's name only.
        key->setMouseChildren(false);
    }
}

// ---------------------------------------------------------------- challenge

generateNumbers::generateNumbers(std::shared_ptr<TextField> numTxt, std::function<double()> random, menuShell* shell)
    : numTxt_(std::move(numTxt)), random_(std::move(random)), shell_(shell) {}

std::string generateNumbers::generate() {
    static const char* const builtIn[10] = {"ZERO", "ONE", "TWO",   "THREE", "FOUR",
                                            "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
    auto word = [this](int digit) -> std::string {
        if (alertManager* alerts = shell_ ? shell_->myAlert() : nullptr) return alerts->numberWord(digit);
        return builtIn[digit];
    };
    lstSTRNumber.clear();
    for (int d : lstNumber) lstSTRNumber.push_back(word(d));
    // The list holds each digit from 0 to 9 once, so taking the first entries of a shuffle gives
    // digits that cannot repeat.
    const std::vector<int> shuffled = utils::randomiseObjects(lstNumber, random_);
    std::string result;
    theNumberSequence.clear();
    for (int i = 0; i < TotalNumberToGenerate && i < int(shuffled.size()); ++i) {
        const int d = shuffled[std::size_t(i)];
        // The code is built as text, not as a number, so a leading zero survives and it compares
        // directly with the entry field. A shuffle starting 4, 1, 7 gives "417" and shows the
        // words for FOUR, ONE, SEVEN.
        result += char('0' + d);
        if (i > 0) theNumberSequence += ", ";
        theNumberSequence += word(d);
    }
    if (numTxt_) numTxt_->setText(theNumberSequence);
    return result;
}

// ---------------------------------------------------------------- gate

babygate::babygate(menuServices& services, std::shared_ptr<Clip> gateClip)
    : thisMC(std::move(gateClip)), services_(services) {
    // With no clip the gate stays inert: showBabyGate still remembers its callers but draws no
    // challenge.
    if (!thisMC) return;
    txtEntry = thisMC->childByNameAs<TextField>("txtEntry");
    prepareGateKeys(*thisMC);
    thisMC->setVisible(false);
    thisMC->gotoAndStop(1);
}

babygate::~babygate() {
    // Tokens expire first, then the listener and the timer go, since both hold this object's
    // address.
    life_.end();
    listen(false);
    services_.loop().cancel(waitToExit);
}

void babygate::listen(bool on) {
    if (!thisMC) return;
    // Removing first keeps a repeated listen(true) from registering twice, as when the gate is
    // shown again while open; otherwise one press would type two digits.
    thisMC->removeListener(PointerType::Press, this, EventPhase::Capture);
    listening_ = on;
    if (on)
        thisMC->addListener(
            PointerType::Press, this, [this](plat::timeline::DisplayEvent& e) { checkInput(e); }, EventPhase::Capture);
}

void babygate::showBabyGate(babygateCallback* webview, babygateCallback* website, bool storeLook,
                            parentGateCallback* firstScreen) {
    // A result still waiting for its delivery belongs to the earlier showing: it goes.
    clearwaitToExit();
    thecallBack = webview;
    thecallBack2 = website;
    thecallBack3 = firstScreen;
    if (!thisMC) return;
    if (txtEntry) txtEntry->setText("");
    const int look = storeLook ? 3 : 1;
    // A clip with fewer than three frames keeps its current frame when the store look is asked
    // for.
    if (thisMC->currentFrame() != look && look <= thisMC->totalFrames()) thisMC->gotoAndStop(look);
    thegenerate_ = std::make_unique<generateNumbers>(
        thisMC->childByNameAs<TextField>("numTxt"), [this] { return services_.random(); }, &services_.shell());
    code = thegenerate_->generate();
    listen(true);
    thisMC->setVisible(true);
    b_show = true;
}

void babygate::checkInput(plat::timeline::DisplayEvent& e) {
    const std::string name = e.target ? e.target->name() : std::string();
    const gateKey key = gateKey::of(name);
    // Presses on anything but a key leave here, before the button sound.
    if (key.what == gateKey::kind::none) return;
    services_.shell().playSfx(std::string("button"));
    if (key.what == gateKey::kind::close) {
        endGate(gateResult::failed, true);
        // The close path delivers synchronously, so a handler may already have deleted this
        // object; nothing may follow the call.
        return;
    }
    switch (typeGateDigit(txtEntry.get(), key.digit, code)) {
    case gateEntry::right:
        endGate(gateResult::passed);
        break;
    case gateEntry::wrong:
        endGate(gateResult::failed);
        break;
    case gateEntry::typing:
        break;
    }
}

// Dropping the pending timer first means the last call wins: if a passed result is waiting and
// endGate(0, true) arrives within the 500 ms, callers get 0 and never the 1.
void babygate::endGate(int result, bool byClose) {
    clearwaitToExit();
    listen(false);
    const plat::LifeToken alive = life_.token();
    if (byClose) {
        callwaitToExit(result);
        // The tracker is reached through a member, so it must not be touched once a handler has
        // destroyed the gate.
        if (!alive) return;
    } else {
        waitToExit = services_.loop().setTimeout(500ms, [this, alive, result] {
            if (!alive) return;
            waitToExit = plat::kNoTimer;
            callwaitToExit(result);
        });
    }
    if (services_.shell().TallyhubTracker())
        services_.shell().TallyhubTracker()->customevent(eventNames::Baby_gate_exit, result);
}

void babygate::callwaitToExit(int result) {
    clearwaitToExit();
    services_.trace("gate closed with " + std::to_string(result));
    // The challenge is released before the handlers run, so one that shows the gate again does not
    // lose its new challenge here.
    if (thegenerate_) thegenerate_->destroy();
    thegenerate_.reset();
    const plat::LifeToken alive = life_.token();
    // Each handler may destroy the gate (hide it) or forget a caller; read them one at a time.
    if (babygateCallback* c = thecallBack) c->onGateClose(result);
    if (!alive) return;
    if (babygateCallback* c = thecallBack2) c->onGateClose(result);
    if (!alive) return;
    if (parentGateCallback* c = thecallBack3) c->onparentGateClose(result);
    if (!alive) return;
    b_show = false;
}

void babygate::clearwaitToExit() {
    services_.loop().cancel(waitToExit);
    waitToExit = plat::kNoTimer;
}

// Hides and silences the gate without telling anyone: a result still waiting is dropped. The
// object and its caller pointers stay, so showBabyGate can be used again.
void babygate::destroy() {
    b_show = false;
    clearwaitToExit();
    if (thegenerate_) thegenerate_->destroy();
    thegenerate_.reset();
    if (thisMC) thisMC->setVisible(false);
    listen(false);
}

void babygate::forgetCaller(const babygateCallback* caller) {
    // The same object may fill both slots, so both are checked. callwaitToExit reads each slot
    // just before using it, so a caller forgotten by an earlier handler is skipped.
    if (thecallBack == caller) thecallBack = nullptr;
    if (thecallBack2 == caller) thecallBack2 = nullptr;
}

void babygate::forgetCaller(const parentGateCallback* caller) {
    if (thecallBack3 == caller) thecallBack3 = nullptr;
}

} // namespace quorbit
