/*
 * Exercises extension contexts handed out by a registry, both the desktop ones and scripted ones
 * that a test drives. A typical test fills the registry, creates a context by id, attaches a
 * status listener, makes calls and then advances a virtual clock. Answers arrive from the
 * runtime's loop, so the tests check that nothing has happened right after a call and look again
 * once the clock has moved. The fixture holds the runtime, registry, presenter and event log that
 * these steps share.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/native/DesktopExtensions.h"
#include "platform/native/ExtensionRegistry.h"
#include "platform/native/ScriptedExtension.h"
#include "platform/runtime/Runtime.h"

using namespace plat;

namespace {

// Stores an alert as one flat row of title, message and buttons, so "T", "M" and {"Yes", "No"}
// become {"T", "M", "Yes", "No"} and compare directly with a table row.
struct FakePresenter : AlertPresenter {
    std::optional<int> present(const std::string& title, const std::string& message,
                               const std::vector<std::string>& buttons) override {
        shown.push_back({title, message});
        shown.back().insert(shown.back().end(), buttons.begin(), buttons.end());
        return answer;
    }
    std::vector<std::vector<std::string>> shown;
    // The button index handed back to the caller; nullopt stands for an alert that could not be
    // shown.
    std::optional<int> answer = 1;
};

struct Extensions : ::testing::Test {
    Extensions() { rt.trace().setEchoToStderr(false); }
    void listen(ExtensionContext& ctx) {
        // The event's code and level are copied into the log as strings, so the log does not
        // depend on the event after delivery.
        ctx.statusEvents().add(this, [this](const StatusEvent& e) { events.emplace_back(e.code, e.level); });
    }
    VirtualClock clock;
    // Has to follow clock, because members are built in declaration order and this one is built
    // from it.
    Runtime rt{clock, DeviceProfile::defaultProfile()};
    ExtensionRegistry registry;
    FakePresenter presenter;
    std::vector<std::pair<std::string, std::string>> events;
    using Events = std::vector<std::pair<std::string, std::string>>;
};

TEST_F(Extensions, UnknownIdsAndFailingFactoriesGiveNoContext) {
    // The return type is spelled out because a lambda that only throws would otherwise be deduced
    // to return void.
    registry.add("throws", []() -> std::shared_ptr<ExtensionContext> { throw std::runtime_error("no"); });
    registry.add("null", [] { return std::shared_ptr<ExtensionContext>(); });
    EXPECT_EQ(registry.createContext("kelvane.unknown"), nullptr);
    EXPECT_EQ(registry.createContext("throws"), nullptr);
    EXPECT_EQ(registry.createContext("null"), nullptr);
    EXPECT_FALSE(registry.has("kelvane.unknown"));
}

TEST_F(Extensions, DesktopPinningAnswersNotPinnedOnALaterTurn) {
    addDesktopExtensions(registry, rt.loop(), rt.trace(), presenter);
    auto ctx = registry.createContext("kelvane.pinning");
    ASSERT_NE(ctx, nullptr);
    listen(*ctx);
    ctx->call("isPinned", {});
    // The answer must not arrive inside call(), so a caller is not re-entered before its own call
    // has returned.
    EXPECT_TRUE(events.empty());
    rt.advance(1);
    EXPECT_EQ(events, (Events{{"CHECK_PINNED", "false"}}));
}

struct AlertCase {
    const char* name;
    std::vector<std::string> args;
    std::optional<int> pressed;
    std::vector<std::string> shown; // title, message, buttons; empty when nothing shows
    const char* level;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const AlertCase& c, std::ostream* os) { *os << c.name; }

class DesktopAlert : public Extensions, public ::testing::WithParamInterface<AlertCase> {};

TEST_P(DesktopAlert, ShowsLaterAndAnswersTheButton) {
    const AlertCase& c = GetParam();
    addDesktopExtensions(registry, rt.loop(), rt.trace(), presenter);
    presenter.answer = c.pressed;
    auto ctx = registry.createContext("kelvane.AirAlert");
    ASSERT_NE(ctx, nullptr);
    listen(*ctx);
    ctx->call("AirAlertShowAlert", c.args);
    EXPECT_TRUE(presenter.shown.empty()); // never inside the call
    EXPECT_TRUE(events.empty());
    // Two turns are run, which leaves room for the answer to come one turn after the alert is
    // shown.
    rt.advance(1);
    rt.advance(1);
    // TooFewArguments has a title and message but no button: the presenter is not asked, and
    // although its answer is set to 1 the caller still gets CLICK "0".
    if (c.shown.empty()) EXPECT_TRUE(presenter.shown.empty());
    else EXPECT_EQ(presenter.shown, std::vector<std::vector<std::string>>{c.shown});
    EXPECT_EQ(events, (Events{{"CLICK", c.level}}));
}

// The level is the pressed button's index as text, so index 1 of Yes and No gives "1". When the
// presenter returns nullopt the answer falls back to "0", so the caller is not left waiting.
INSTANTIATE_TEST_SUITE_P(
    Table, DesktopAlert,
    ::testing::Values(
        AlertCase{"OneButton", {"T", "M", "OK"}, 0, {"T", "M", "OK"}, "0"},
        AlertCase{"SecondButton", {"T", "M", "Yes", "No"}, 1, {"T", "M", "Yes", "No"}, "1"},
        AlertCase{"CannotShowAnswersFirst", {"T", "M", "Yes", "No"}, std::nullopt, {"T", "M", "Yes", "No"}, "0"},
        AlertCase{"TooFewArguments", {"T", "M"}, 1, {}, "0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Extensions, HidingAnAlertBeforeItShowsDropsIt) {
    addDesktopExtensions(registry, rt.loop(), rt.trace(), presenter);
    auto ctx = registry.createContext("kelvane.AirAlert");
    listen(*ctx);
    ctx->call("AirAlertShowAlert", {"T", "M", "OK"});
    ctx->call("AirAlertHideAlert", {});
    // Runs well past the turn on which the alert would have appeared, so a show that was merely
    // late would be caught too.
    rt.advance(5);
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(Extensions, ADestroyedOrDisposedContextDeliversNothing) {
    addDesktopExtensions(registry, rt.loop(), rt.trace(), presenter);
    auto pin = registry.createContext("kelvane.pinning");
    listen(*pin);
    pin->call("isPinned", {});
    pin->dispose();
    auto alert = registry.createContext("kelvane.AirAlert");
    alert->call("AirAlertShowAlert", {"T", "M", "OK"});
    // Drops the test's reference while the show is still queued. No listener is attached here, so
    // the presenter's empty record is what proves that nothing ran.
    alert.reset();
    rt.advance(5);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(Extensions, AnAlertDisposedBeforeItShowsNeverShows) {
    addDesktopExtensions(registry, rt.loop(), rt.trace(), presenter);
    auto alert = registry.createContext("kelvane.AirAlert");
    listen(*alert);
    alert->call("AirAlertShowAlert", {"T", "M", "OK"});
    // The handle stays alive here, so disposal alone, not destruction, has to cancel the queued
    // show.
    alert->dispose();
    rt.advance(5);
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(Extensions, ScriptedContextRecordsCallsAndAnswersOnCommand) {
    ScriptedExtension pinning{"kelvane.pinning", rt.loop()};
    pinning.install(registry);
    EXPECT_FALSE(pinning.answer("CHECK_PINNED", "true")); // no context yet
    auto ctx = registry.createContext("kelvane.pinning");
    ASSERT_NE(ctx, nullptr);
    listen(*ctx);
    ctx->call("isPinned", {});
    ctx->call("other", {"a", "b"});
    // Calls are recorded in order with their arguments, even though no rule answers them.
    EXPECT_EQ(pinning.calls(), (std::vector<ScriptedExtension::Call>{{"isPinned", {}}, {"other", {"a", "b"}}}));
    // True now that a context exists, yet the event itself still waits for the next turn.
    EXPECT_TRUE(pinning.answer("CHECK_PINNED", "true"));
    EXPECT_TRUE(events.empty());
    rt.advance(1);
    EXPECT_EQ(events, (Events{{"CHECK_PINNED", "true"}}));
}

TEST_F(Extensions, ScriptedRulesAnswerEveryMatchingCall) {
    ScriptedExtension alerts{"kelvane.AirAlert", rt.loop()};
    alerts.install(registry);
    alerts.answerCallsWith("AirAlertShowAlert", "CLICK", "1");
    auto ctx = registry.createContext("kelvane.AirAlert");
    listen(*ctx);
    ctx->call("AirAlertShowAlert", {"T", "M", "A", "B"});
    // No rule names this call, so the log ends with one CLICK and not two.
    ctx->call("AirAlertHideAlert", {});
    rt.advance(1);
    EXPECT_EQ(events, (Events{{"CLICK", "1"}}));
}

TEST_F(Extensions, AScriptedExtensionCanRefuseToMakeContexts) {
    ScriptedExtension alerts{"kelvane.AirAlert", rt.loop()};
    alerts.install(registry);
    alerts.setAvailable(false);
    EXPECT_EQ(registry.createContext("kelvane.AirAlert"), nullptr);
    alerts.setAvailable(true);
    EXPECT_NE(registry.createContext("kelvane.AirAlert"), nullptr);
    // A refused request does not count: two were made, one produced a context.
    EXPECT_EQ(alerts.contextsMade(), 1);
}

TEST_F(Extensions, ContextsOutlivingTheirScriptedExtensionStayQuiet) {
    std::shared_ptr<ExtensionContext> ctx;
    {
        ScriptedExtension alerts{"kelvane.AirAlert", rt.loop()};
        alerts.install(registry);
        alerts.answerCallsWith("AirAlertShowAlert", "CLICK", "0");
        ctx = registry.createContext("kelvane.AirAlert");
        listen(*ctx);
    }
    // The script is gone but the context is still held. The call must do nothing, and the rule set
    // earlier must not deliver its "0".
    ctx->call("AirAlertShowAlert", {"T", "M", "OK"});
    rt.advance(1);
    EXPECT_TRUE(events.empty());
    // The registry outlives the script, so asking for the id again has to give null.
    EXPECT_EQ(registry.createContext("kelvane.AirAlert"), nullptr);
}

} // namespace
