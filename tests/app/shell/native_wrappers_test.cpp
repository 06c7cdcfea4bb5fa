/*
 * Tests the two singleton wrappers around native extensions, one that asks whether the app is
 * pinned and one that shows alerts. Scripted extensions stand in for the device: a wrapper's call
 * is recorded, the test sends back a status of code and level, and advancing the virtual clock
 * lets the wrapper pick a callback. Callbacks write a word to a shared log, so most tests compare
 * that log and the recorded calls. The cases also cover devices without the extension, replaced
 * callbacks and the end of an instance.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/shell/kelvane/AirAlert.h"
#include "app/shell/kelvane/Pinning.h"
#include "platform/native/ExtensionRegistry.h"
#include "platform/native/ScriptedExtension.h"
#include "platform/runtime/Runtime.h"

using namespace quorbit;
using plat::ScriptedExtension;

namespace {

using Log = std::vector<std::string>;
using Calls = std::vector<ScriptedExtension::Call>;
struct Status {
    const char* code;
    const char* level;
};

// The wrappers decide by this text whether the device can be asked. Case matters for alerts:
// "Android" is supported and "android" is not.
constexpr const char* kAndroid = "Android Quorbit Tablet";

struct Wrappers : ::testing::Test {
    Wrappers() {
        rt.trace().setEchoToStderr(false);
        pinning.install(registry);
        alerts.install(registry);
    }
    // The singletons would outlive the test. They are ended here, in the destructor body, while
    // the registry, the extensions and the log they may reach still exist.
    ~Wrappers() override {
        Pinning::destroyInstance();
        AirAlert::destroyInstance();
    }
    extensionHost host(const char* manufacturer = kAndroid) { return {&registry, manufacturer, &rt.trace()}; }
    // Makes a callback that adds one word to the log. It keeps the pointer and not a copy of the
    // text, so pass string literals.
    std::function<void()> note(const char* what) {
        return [this, what] { log.push_back(what); };
    }
    // The clock moves after every answer, so each status is handled before the next one is sent
    // and the log keeps their order.
    void deliver(ScriptedExtension& ext, const std::vector<Status>& answers) {
        for (const Status& s : answers) {
            ext.answer(s.code, s.level);
            rt.advance(1);
        }
    }

    // The order of these members matters: the runtime uses the clock, and both extensions use the
    // runtime's loop, so each must be built after what it needs and destroyed before it.
    plat::VirtualClock clock;
    plat::Runtime rt{clock, plat::DeviceProfile::defaultProfile()};
    plat::ExtensionRegistry registry;
    ScriptedExtension pinning{Pinning::EXTENSION_ID, rt.loop()};
    ScriptedExtension alerts{AirAlert::EXTENSION_ID, rt.loop()};
    Log log;
};

struct PinningCase {
    const char* what;
    const char* manufacturer;
    bool available;
    std::vector<Status> answers;
    // Where the device cannot be asked, "notPinned" runs before checkPinning returns, and no
    // native call is made.
    Log atOnce; // callbacks run inside checkPinning
    Log answered; // callbacks after the answers
    bool asked; // "isPinned" was called
};

TEST_F(Wrappers, PinningStatusEvents) {
    const PinningCase cases[] = {
        {"pinned", kAndroid, true, {{"CHECK_PINNED", "true"}}, {}, {"pinned"}, true},
        {"not pinned", kAndroid, true, {{"CHECK_PINNED", "false"}}, {}, {"notPinned"}, true},
        {"callbacks stay remembered",
         kAndroid,
         true,
         {{"CHECK_PINNED", "true"}, {"CHECK_PINNED", "false"}},
         {},
         {"pinned", "notPinned"},
         true},
        {"other level", kAndroid, true, {{"CHECK_PINNED", "TRUE"}, {"CHECK_PINNED", ""}}, {}, {}, true},
        {"other code", kAndroid, true, {{"CLICK", "true"}, {"PINNED", "false"}}, {}, {}, true},
        {"iOS device", "Apple iOS", true, {{"CHECK_PINNED", "true"}}, {"notPinned"}, {}, false},
        {"desktop device", "Linux", true, {}, {"notPinned"}, {}, false},
        {"no extension", kAndroid, false, {}, {"notPinned"}, {}, false},
    };
    for (const PinningCase& c : cases) {
        SCOPED_TRACE(c.what);
        // An existing instance ignores a new host, so without this the manufacturer and
        // availability of the later cases would have no effect.
        Pinning::destroyInstance();
        pinning.setAvailable(c.available);
        pinning.clearCalls();
        log.clear();
        Pinning::getInstance(host(c.manufacturer)).checkPinning(note("pinned"), note("notPinned"));
        EXPECT_EQ(log, c.atOnce);
        // Cleared so that the callbacks run inside the call and those run by the answers are
        // compared separately.
        log.clear();
        deliver(pinning, c.answers);
        EXPECT_EQ(log, c.answered);
        // The parentheses keep the commas inside the braces from splitting the macro's arguments.
        EXPECT_EQ(pinning.calls(), c.asked ? (Calls{{"isPinned", {}}}) : Calls{});
    }
}

// An answer with no callbacks set does nothing. The second check replaces both callbacks of the
// first, even with a null one: "false" then runs nothing, not "first not", and "true" runs "second
// pinned".
TEST_F(Wrappers, PinningWithoutCallbacksAndANewCheckReplacingTheOld) {
    Pinning& p = Pinning::getInstance(host());
    p.checkPinning();
    deliver(pinning, {{"CHECK_PINNED", "false"}});
    p.checkPinning(note("first pinned"), note("first not"));
    p.checkPinning(note("second pinned"), nullptr);
    deliver(pinning, {{"CHECK_PINNED", "false"}, {"CHECK_PINNED", "true"}});
    EXPECT_EQ(log, (Log{"second pinned"}));
}

TEST_F(Wrappers, PinningIsASingleton) {
    Pinning& p = Pinning::getInstance(host());
    // The second host names another device but is ignored: the same object comes back and no
    // second context is made.
    EXPECT_EQ(&Pinning::getInstance(host("Linux")), &p);
    EXPECT_EQ(pinning.contextsMade(), 1);
    try {
        Pinning direct(host());
        FAIL() << "a second instance was made";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "This is a singleton, use getInstance(), do not call the constructor directly.");
    }
}

struct AlertCase {
    const char* what;
    bool twoButtons;
    std::vector<Status> answers;
    Log answered;
};

// Unlike the pinning callbacks, these serve one answer. Any "CLICK" uses them up, even at a level
// with no button: on a one-button alert, level "1" runs nothing and the "0" after it finds no
// callback. Another code, including "click" in small letters, leaves them in place.
TEST_F(Wrappers, AlertStatusEvents) {
    const AlertCase cases[] = {
        {"first of one", false, {{"CLICK", "0"}}, {"first"}},
        {"second of two", true, {{"CLICK", "1"}}, {"second"}},
        {"first of two", true, {{"CLICK", "0"}}, {"first"}},
        {"second of one clears", false, {{"CLICK", "1"}, {"CLICK", "0"}}, {}},
        {"other level clears", true, {{"CLICK", "2"}, {"CLICK", "0"}, {"CLICK", "1"}}, {}},
        {"answered once", true, {{"CLICK", "0"}, {"CLICK", "0"}}, {"first"}},
        {"other code ignored", true, {{"CHECK_PINNED", "0"}, {"click", "1"}, {"CLICK", "1"}}, {"second"}},
    };
    for (const AlertCase& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.clearCalls();
        log.clear();
        AirAlert& a = AirAlert::getInstance(host());
        if (c.twoButtons) a.showAlert("Title", "Message", "Yes", note("first"), "No", note("second"));
        else a.showAlert("Title", "Message", "OK", note("first"));
        EXPECT_TRUE(log.empty()) << "nothing is answered inside showAlert";
        deliver(alerts, c.answers);
        EXPECT_EQ(log, c.answered);
        const Calls expected = c.twoButtons ? Calls{{"AirAlertShowAlert", {"Title", "Message", "Yes", "No"}}}
                                            : Calls{{"AirAlertShowAlert", {"Title", "Message", "OK"}}};
        EXPECT_EQ(alerts.calls(), expected);
    }
}

TEST_F(Wrappers, AlertDefaultsToOneOKButton) {
    AirAlert::getInstance(host()).showAlert("", "Message");
    EXPECT_EQ(alerts.calls(), (Calls{{"AirAlertShowAlert", {"", "Message", "OK"}}}));
}

TEST_F(Wrappers, ASecondAlertReplacesTheCallbacksOfTheFirst) {
    AirAlert& a = AirAlert::getInstance(host());
    a.showAlert("1", "one", "OK", note("first alert"));
    a.showAlert("2", "two", "OK", note("second alert"));
    deliver(alerts, {{"CLICK", "0"}});
    EXPECT_EQ(log, (Log{"second alert"}));
}

// The first alert's callbacks have to be let go before its callback runs. If they were cleared
// afterwards, the ones set by the inner showAlert would be lost and the second click would log
// nothing.
TEST_F(Wrappers, ACallbackMayShowTheNextAlert) {
    AirAlert& a = AirAlert::getInstance(host());
    a.showAlert("1", "one", "Next", [&] {
        log.push_back("one");
        a.showAlert("2", "two", "OK", note("two"));
    });
    deliver(alerts, {{"CLICK", "0"}, {"CLICK", "0"}});
    EXPECT_EQ(log, (Log{"one", "two"}));
    EXPECT_EQ(alerts.calls().size(), 2u);
}

// Hiding only sends the native call; a click that arrives later still runs the callback.
TEST_F(Wrappers, HidingKeepsTheCallbacks) {
    AirAlert& a = AirAlert::getInstance(host());
    a.showAlert("T", "M", "OK", note("first"));
    a.hideAlert();
    deliver(alerts, {{"CLICK", "0"}});
    EXPECT_EQ(log, (Log{"first"}));
    EXPECT_EQ(alerts.calls().back(), (ScriptedExtension::Call{"AirAlertHideAlert", {}}));
}

// On a device without alert support the wrapper acts as if the first button had been pressed, so
// the flow goes on. The second callback is not run and nothing reaches the extension.
TEST_F(Wrappers, WithoutAlertsTheFirstCallbackRunsAtOnce) {
    EXPECT_TRUE(AirAlert::isSupported(host("Android")));
    EXPECT_TRUE(AirAlert::isSupported(host("Apple iOS 17")));
    EXPECT_FALSE(AirAlert::isSupported(host("Linux")));
    EXPECT_FALSE(AirAlert::isSupported(host("android")));
    AirAlert& a = AirAlert::getInstance(host("Linux"));
    a.showAlert("T", "M", "OK", note("first"), "Cancel", note("second"));
    EXPECT_EQ(log, (Log{"first"}));
    a.showAlert("T", "M"); // no callback: nothing
    a.hideAlert();
    rt.advance(10);
    EXPECT_TRUE(alerts.calls().empty());
}

// On a supported device a missing context is an error, not a silent fallback. The failed attempt
// leaves no instance behind, so getInstance succeeds once the extension is available.
TEST_F(Wrappers, AlertIsASingletonAndNeedsItsContext) {
    alerts.setAvailable(false);
    try {
        AirAlert::getInstance(host());
        FAIL() << "made without a context";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("extension context is missing"), std::string::npos);
    }
    alerts.setAvailable(true);
    AirAlert& a = AirAlert::getInstance(host());
    EXPECT_EQ(&AirAlert::getInstance(host()), &a);
    EXPECT_THROW(AirAlert direct(host()), std::logic_error);
}

TEST_F(Wrappers, NothingArrivesAfterTheInstanceEnds) {
    AirAlert::getInstance(host()).showAlert("T", "M", "OK", note("first"));
    // The answer is sent while the instance lives, but the loop runs only after the instance has
    // ended. The pending status must then be dropped without running the callback.
    alerts.answer("CLICK", "0");
    AirAlert::destroyInstance();
    rt.advance(5);
    EXPECT_TRUE(log.empty());
}

} // namespace
