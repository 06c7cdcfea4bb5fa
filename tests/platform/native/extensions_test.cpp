#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/native/AlertOverlay.h"
#include "platform/native/DesktopExtensions.h"
#include "platform/native/ExtensionRegistry.h"
#include "platform/native/ScriptedExtension.h"
#include "platform/render/DisplayLayer.h"
#include "platform/runtime/Runtime.h"

using namespace plat;

namespace {

struct Extensions : ::testing::Test {
    Extensions() { rt.trace().setEchoToStderr(false); }
    void listen(ExtensionContext& ctx) {
        ctx.statusEvents().add(this, [this](const StatusEvent& e) { events.emplace_back(e.code, e.level); });
    }
    VirtualClock clock;
    Runtime rt{clock, DeviceProfile::defaultProfile()};
    ExtensionRegistry registry;
    LayerStack layers;
    AlertOverlay presenter{rt, layers, nullptr};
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

// How a test answers the alert that shows.
enum class Press { First, Second, Enter, Escape, TapFirst, TapSecond };

struct AlertCase {
    const char* name;
    std::vector<std::string> args;
    Press press;
    int buttonsShown; // 0: nothing shows
    const char* level;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const AlertCase& c, std::ostream* os) { *os << c.name; }

class DesktopAlert : public Extensions, public ::testing::WithParamInterface<AlertCase> {
protected:
    // A press and release at the centre of a named part of the alert.
    bool tap(const char* name) {
        auto box = presenter.layer().findNamed(name);
        if (!box) return false;
        const double x = box->x + box->w / 2, y = box->y + box->h / 2;
        rt.pointers().dispatch(PointerEvent{0, PointerPhase::Down, x, y});
        rt.pointers().dispatch(PointerEvent{0, PointerPhase::Up, x, y});
        return true;
    }
};

TEST_P(DesktopAlert, ShowsInTheFrameAndAnswersTheButtonLater) {
    const AlertCase& c = GetParam();
    addDesktopExtensions(registry, rt.loop(), rt.trace(), presenter);
    auto ctx = registry.createContext("kelvane.AirAlert");
    ASSERT_NE(ctx, nullptr);
    listen(*ctx);
    ctx->call("AirAlertShowAlert", c.args);
    EXPECT_EQ(presenter.buttonCount(), c.buttonsShown);
    EXPECT_EQ(presenter.layer().findNamed("alertButton1").has_value(), c.buttonsShown == 2);
    if (c.buttonsShown > 0) {
        EXPECT_TRUE(presenter.layer().findNamed("alertMessage"));
        switch (c.press) {
        case Press::First:
            EXPECT_TRUE(presenter.press(0));
            break;
        case Press::Second:
            EXPECT_TRUE(presenter.press(1));
            break;
        case Press::Enter:
            EXPECT_TRUE(presenter.pressAccept());
            break;
        case Press::Escape:
            EXPECT_TRUE(presenter.pressCancel());
            break;
        case Press::TapFirst:
            EXPECT_TRUE(tap("alertButton0"));
            break;
        case Press::TapSecond:
            EXPECT_TRUE(tap("alertButton1"));
            break;
        }
    }
    EXPECT_TRUE(events.empty()); // never inside the call or the press
    rt.advance(1);
    rt.advance(1);
    EXPECT_EQ(events, (Events{{"CLICK", c.level}}));
    EXPECT_FALSE(presenter.showing());
    EXPECT_FALSE(presenter.layer().findNamed("alertVeil"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, DesktopAlert,
    ::testing::Values(AlertCase{"OneButton", {"T", "M", "OK"}, Press::First, 1, "0"},
                      AlertCase{"OneButtonEscape", {"", "M", "OK"}, Press::Escape, 1, "0"},
                      AlertCase{"SecondButton", {"T", "M", "Yes", "No"}, Press::Second, 2, "1"},
                      AlertCase{"EnterPressesTheFirst", {"T", "M", "Yes", "No"}, Press::Enter, 2, "0"},
                      AlertCase{"EscapePressesTheLast", {"T", "M", "Yes", "No"}, Press::Escape, 2, "1"},
                      AlertCase{"TapOnTheFirst", {"T", "M", "Yes", "No"}, Press::TapFirst, 2, "0"},
                      AlertCase{"TapOnTheSecond", {"T", "M", "Yes", "No"}, Press::TapSecond, 2, "1"},
                      AlertCase{"TooFewArguments", {"T", "M"}, Press::First, 0, "0"}),
    [](const auto& info) { return std::string(info.param.name); });

// A layer below the alert, recording the presses that reach it.
struct PressCounter : PointerLayer {
    bool handlePointer(const PointerEvent& e) override {
        if (e.phase == PointerPhase::Down) ++presses;
        return true;
    }
    int presses = 0;
};

TEST_F(Extensions, WhileAnAlertShowsTheLoopGoesOnAndNothingBelowIsTouched) {
    addDesktopExtensions(registry, rt.loop(), rt.trace(), presenter);
    PressCounter below;
    rt.pointers().addLayer(&below, layer_z::kTimeline);
    auto ctx = registry.createContext("kelvane.AirAlert");
    listen(*ctx);
    ctx->call("AirAlertShowAlert", {"Title", "Message", "OK", "Cancel"});
    int fired = 0;
    rt.loop().setTimeout(std::chrono::milliseconds(500), [&] { ++fired; });
    const auto frames = rt.frames().frameCount();
    rt.advance(1000);
    EXPECT_EQ(fired, 1);
    EXPECT_GT(rt.frames().frameCount(), frames);
    EXPECT_TRUE(presenter.showing());
    // A press on the veil, far from the buttons, stops there.
    rt.pointers().dispatch(PointerEvent{0, PointerPhase::Down, 2, 2});
    rt.pointers().dispatch(PointerEvent{0, PointerPhase::Up, 2, 2});
    // A press that leaves its button before the release answers nothing.
    auto box = presenter.layer().findNamed("alertButton0");
    ASSERT_TRUE(box);
    rt.pointers().dispatch(PointerEvent{0, PointerPhase::Down, box->x + box->w / 2, box->y + box->h / 2});
    rt.pointers().dispatch(PointerEvent{0, PointerPhase::Up, 2, 2});
    rt.advance(10);
    EXPECT_EQ(below.presses, 0);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(presenter.showing());
    // Once answered, presses reach the layer below again.
    EXPECT_TRUE(presenter.pressAccept());
    EXPECT_FALSE(presenter.pressAccept()); // one answer per alert
    rt.pointers().dispatch(PointerEvent{0, PointerPhase::Down, 2, 2});
    rt.pointers().dispatch(PointerEvent{0, PointerPhase::Up, 2, 2});
    rt.advance(10);
    EXPECT_EQ(below.presses, 1);
    EXPECT_EQ(events, (Events{{"CLICK", "0"}}));
    rt.pointers().removeLayer(&below);
}

// A message from the alerts file may be of any length: the board shrinks so that its buttons stay
// on the screen, where a finger can reach them.
TEST_F(Extensions, ALongMessageKeepsTheButtonsOnTheScreen) {
    std::string message;
    for (int i = 0; i < 80; ++i) message += "Please ask a grown-up to check the connection. ";
    presenter.show("Title", message, {"OK", "Cancel"}, [](int) {});
    const Rect screen{0, 0, double(rt.device().screenWidth), double(rt.device().screenHeight)};
    for (const char* name : {"alertButton0", "alertButton1", "alertTitle"}) {
        auto box = presenter.layer().findNamed(name);
        ASSERT_TRUE(box) << name;
        EXPECT_GE(box->y, screen.y) << name;
        EXPECT_LE(box->y + box->h, screen.h) << name;
        EXPECT_GT(box->w, 0) << name;
    }
}

TEST_F(Extensions, ANewAlertReplacesTheOneShowingAndHidingAnswersNothing) {
    addDesktopExtensions(registry, rt.loop(), rt.trace(), presenter);
    auto ctx = registry.createContext("kelvane.AirAlert");
    listen(*ctx);
    ctx->call("AirAlertShowAlert", {"T", "First", "A", "B"});
    ctx->call("AirAlertShowAlert", {"T", "Second", "OK"});
    EXPECT_EQ(presenter.buttonCount(), 1);
    EXPECT_TRUE(presenter.press(0));
    rt.advance(5);
    EXPECT_EQ(events, (Events{{"CLICK", "0"}}));
    ctx->call("AirAlertShowAlert", {"T", "M", "OK"});
    ctx->call("AirAlertHideAlert", {});
    EXPECT_FALSE(presenter.showing());
    EXPECT_FALSE(presenter.press(0));
    rt.advance(5);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(Extensions, ADestroyedOrDisposedContextDeliversNothing) {
    addDesktopExtensions(registry, rt.loop(), rt.trace(), presenter);
    auto pin = registry.createContext("kelvane.pinning");
    listen(*pin);
    pin->call("isPinned", {});
    pin->dispose();
    auto alert = registry.createContext("kelvane.AirAlert");
    alert->call("AirAlertShowAlert", {"T", "M", "OK"});
    alert.reset(); // its alert goes with it
    EXPECT_FALSE(presenter.showing());
    auto disposed = registry.createContext("kelvane.AirAlert");
    listen(*disposed);
    disposed->call("AirAlertShowAlert", {"T", "M", "OK"});
    disposed->dispose();
    EXPECT_TRUE(presenter.press(0));
    rt.advance(5);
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
