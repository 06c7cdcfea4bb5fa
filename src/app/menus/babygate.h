#pragma once
// The parental gate: three different digits spelled out as words and a keypad of ten keys; an
// adult types the digits in the order shown, and the gate reports whether they were right.
//
// The gate clip of the main-menu document ("thebabygate"): frame 1 the standard look, frame 3
// (when the clip has it) the store look; children "txtEntry" (the digits typed so far), "numTxt"
// (the challenge words), the keys "btn0" to "btn9" (a key's digit is the last character of its
// name) and "btnClose". The gate reads the instance name of the pressed object, so each key
// takes the presses of its own art (its children do not take input).
//
// A result goes to the callers given to showBabyGate, in this order: the web view, the website
// handler, the first screen. A right entry is delivered 500 ms after the third key (the analytics
// event "Baby_gate_exit" goes out at once); a wrong one too; the close key and the back key
// (endGate with byClose) deliver 0 at once, cancelling a pending delivery. The gate does not hide
// itself on delivery: the caller's handler calls destroy().
//
// A caller that goes away while it is remembered calls forgetCaller first, so no result is
// delivered to it afterwards.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/EventLoop.h"
#include "platform/runtime/Lifetime.h"

namespace plat::timeline {
class Clip;
class TextField;
struct DisplayEvent;
} // namespace plat::timeline

namespace quorbit {

struct menuServices;
class menuShell;

// The gate's results.
namespace gateResult {
constexpr int failed = 0; // three other digits, the close key or the back key
constexpr int passed = 1; // the three digits in the order shown
} // namespace gateResult

// A caller of the gate (the main menu's web view, the website handler).
class babygateCallback {
public:
    virtual ~babygateCallback() = default;
    virtual void onGateClose(int result) = 0;
};

// The third caller of the gate: a first screen of the main menu.
class parentGateCallback {
public:
    virtual ~parentGateCallback() = default;
    virtual void onparentGateClose(int result) = 0;
};

// One challenge: three different digits drawn by the shared shuffle, shown as words.
// The words are the alert manager's (the built-in English ones while there is none), read
// when the challenge is drawn.
class generateNumbers {
public:
    static constexpr int TotalNumberToGenerate = 3;
    // The words of the digits come from the shell's alert manager when there is one.
    generateNumbers(std::shared_ptr<plat::timeline::TextField> numTxt, std::function<double()> random,
                    menuShell* shell = nullptr);
    // Draws a new challenge, puts its words into the field and returns the code ("417").
    std::string generate();
    void destroy() {}

    std::vector<int> lstNumber{1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
    std::vector<std::string> lstSTRNumber;
    std::string theNumberSequence;

private:
    std::shared_ptr<plat::timeline::TextField> numTxt_;
    std::function<double()> random_;
    menuShell* shell_;
};

class babygate {
public:
    babygate(menuServices& services, std::shared_ptr<plat::timeline::Clip> gateClip);
    ~babygate();
    babygate(const babygate&) = delete;
    babygate& operator=(const babygate&) = delete;

    void showBabyGate(babygateCallback* webview, babygateCallback* website = nullptr, bool storeLook = false,
                      parentGateCallback* firstScreen = nullptr);
    void checkInput(plat::timeline::DisplayEvent& e);
    void endGate(int result, bool byClose = false);
    void callwaitToExit(int result);
    void clearwaitToExit();
    void destroy();
    void forgetCaller(const babygateCallback* caller);
    void forgetCaller(const parentGateCallback* caller);

    bool b_show = false;
    std::shared_ptr<plat::timeline::Clip> thisMC;
    std::shared_ptr<plat::timeline::TextField> txtEntry;
    std::string code;
    babygateCallback* thecallBack = nullptr;
    babygateCallback* thecallBack2 = nullptr;
    parentGateCallback* thecallBack3 = nullptr;
    plat::TimerId waitToExit = plat::kNoTimer;
    bool listening() const { return listening_; }

private:
    void listen(bool on);

    menuServices& services_;
    std::unique_ptr<generateNumbers> thegenerate_;
    bool listening_ = false;
    plat::Lifetime life_;
};

// Keys of a gate clip ("btn0".."btn9", "btnClose"): each that exists stops on frame 1 and takes
// the presses of its own art. Shared by the menu gate and the partner gate.
void prepareGateKeys(plat::timeline::Clip& gateClip);
// What a press on the gate keypad means: "btnClose" -> close; another name beginning with "btn" ->
// its last character is typed; any other name -> nothing.
struct gateKey {
    enum class kind { none, close, digit } what = kind::none;
    char digit = 0;
    static gateKey of(const std::string& pressedName);
};
// A digit typed into the entry field of a challenge: the entry is the code (right), it has as
// many digits as the code without being it (wrong), or it is still short (typing).
enum class gateEntry { typing, right, wrong };
gateEntry typeGateDigit(plat::timeline::TextField* entry, char digit, const std::string& code);

} // namespace quorbit
