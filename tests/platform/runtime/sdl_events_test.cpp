/*
 * Feeds hand-made SDL events straight into an SdlEventTranslator and checks what comes out on the
 * Runtime behind it, with no window or SDL event queue involved. The fixture ties one Runtime to a
 * translator, a pointer layer that records events and a log of device keys. Tests attach their
 * listeners first, then call `handle` and check the results right after it returns. Where a case
 * needs other handlers or a clean exit flag, the test builds its own Runtime.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SdlEvents.h"

using namespace plat;

namespace {
struct Recorder : PointerLayer {
    std::vector<PointerEvent> events;
    // Keeps copies, because the reference is only certain to be valid during the call.
    bool handlePointer(const PointerEvent& e) override {
        events.push_back(e);
        return true;
    }
};

// The event starts zeroed, so a test depends only on the type, the key symbol and the repeat flag,
// which SDL sets for a key held down.
SDL_Event key(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so the position goes into the member that matches the type.
    // `motion.state` stays 0 even in a drag, which means the translator has to remember the press
    // itself.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
    }
    return e;
}

struct Translate : ::testing::Test {
    VirtualClock clock;
    // The member order matters: `rt` is built from `clock`, and `input` further down from `rt`.
    Runtime rt{clock, DeviceProfile::defaultProfile()};
    Recorder layer;
    int fullscreenToggles = 0;
    std::vector<std::string> keys;
    SdlEventTranslator input{rt, [this] { ++fullscreenToggles; }};
    Translate() {
        rt.pointers().addLayer(&layer, 0);
        rt.app().keyDown.add(this,
                             [this](KeyPress& k) { keys.push_back(k.key() == DeviceKey::Back ? "back" : "home"); });
    }
};
} // namespace

TEST_F(Translate, DeviceKeys) {
    struct Case {
        SDL_Keycode sym;
        std::vector<std::string> keys;
        bool exits;
        int toggles;
    };
    // Escape and the back key both report "back" and, with no listener objecting, request an exit.
    // Home only reports itself, F11 only toggles full screen, and an ordinary letter does nothing
    // here.
    const Case cases[] = {
        {SDLK_ESCAPE, {"back"}, true, 0}, {SDLK_AC_BACK, {"back"}, true, 0}, {SDLK_AC_HOME, {"home"}, false, 0},
        {SDLK_F12, {"home"}, false, 0},   {SDLK_F11, {}, false, 1},          {SDLK_a, {}, false, 0},
    };
    for (const auto& c : cases) {
        VirtualClock vc;
        // A new Runtime for each case, so an exit requested by Escape cannot count for the cases
        // after it.
        Runtime fresh(vc, DeviceProfile::defaultProfile());
        std::vector<std::string> got;
        int toggles = 0;
        fresh.app().keyDown.add(this,
                                [&](KeyPress& k) { got.push_back(k.key() == DeviceKey::Back ? "back" : "home"); });
        SdlEventTranslator t(fresh, [&] { ++toggles; });
        t.handle(key(c.sym));
        t.handle(key(c.sym, true)); // repeats are ignored
        EXPECT_EQ(got, c.keys) << SDL_GetKeyName(c.sym);
        EXPECT_EQ(fresh.app().exitRequested(), c.exits) << SDL_GetKeyName(c.sym);
        EXPECT_EQ(toggles, c.toggles) << SDL_GetKeyName(c.sym);
    }
}

// While a dialog of the program's own shows, Enter and Escape answer it and the back key stays
// with it; without one, Escape is the back key and Enter does nothing.
TEST_F(Translate, DialogKeysGoToTheDialogShowing) {
    struct Case {
        bool dialogShows;
        SDL_Keycode sym;
        std::vector<std::string> dialog;
        std::vector<std::string> keys;
    };
    // The dialog handler is asked about Enter, Escape and the back key even when no dialog shows;
    // its answer decides what follows. With false, Escape is logged as "cancel" and then goes on
    // as "back". Home is never offered to it.
    const Case cases[] = {
        {true, SDLK_RETURN, {"accept"}, {}},  {true, SDLK_KP_ENTER, {"accept"}, {}},
        {true, SDLK_ESCAPE, {"cancel"}, {}},  {true, SDLK_AC_BACK, {"cancel"}, {}},
        {false, SDLK_RETURN, {"accept"}, {}}, {false, SDLK_ESCAPE, {"cancel"}, {"back"}},
        {true, SDLK_AC_HOME, {}, {"home"}},
    };
    for (const auto& c : cases) {
        VirtualClock vc;
        Runtime fresh(vc, DeviceProfile::defaultProfile());
        std::vector<std::string> dialog, got;
        fresh.app().keyDown.add(this,
                                [&](KeyPress& k) { got.push_back(k.key() == DeviceKey::Back ? "back" : "home"); });
        SdlEventTranslator t(fresh, nullptr, nullptr, [&](DialogKey k) {
            dialog.push_back(k == DialogKey::Accept ? "accept" : "cancel");
            // True means the dialog took the key, which ends its handling.
            return c.dialogShows;
        });
        t.handle(key(c.sym));
        t.handle(key(c.sym, true));
        EXPECT_EQ(dialog, c.dialog) << SDL_GetKeyName(c.sym);
        EXPECT_EQ(got, c.keys) << SDL_GetKeyName(c.sym);
        // Among these cases only Escape without a dialog may exit; the same key answered by a
        // dialog must not close the program.
        EXPECT_EQ(fresh.app().exitRequested(), !c.dialogShows && c.sym == SDLK_ESCAPE) << SDL_GetKeyName(c.sym);
    }
}

TEST_F(Translate, TypedTextAndBackspaceGoToTheTextInput) {
    std::vector<std::string> got;
    rt.text().typed.add(this, [&](const std::string& s) { got.push_back(s); });
    rt.text().erased.add(this, [&] { got.push_back("<erase>"); });
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    SDL_strlcpy(t.text.text,
                "\xC3\xA9"
                "a",
                sizeof t.text.text);
    input.handle(t);
    input.handle(key(SDLK_BACKSPACE));
    // Unlike the device keys, Backspace acts on repeats too.
    input.handle(key(SDLK_BACKSPACE, true)); // held down, it keeps erasing
    EXPECT_EQ(got, (std::vector<std::string>{"\xC3\xA9"
                                             "a",
                                             "<erase>", "<erase>"}));
    EXPECT_TRUE(keys.empty());
}

TEST_F(Translate, CancelledBackKeyDoesNotExit) {
    // Runs in addition to the fixture's listener, so "back" is still logged. The exit must be
    // decided after the listeners have run, or `preventDefault` would come too late.
    rt.app().keyDown.add(&layer, [](KeyPress& k) { k.preventDefault(); });
    input.handle(key(SDLK_ESCAPE));
    EXPECT_EQ(keys, std::vector<std::string>{"back"});
    EXPECT_FALSE(rt.app().exitRequested());
}

TEST_F(Translate, WindowEventsDriveTheLifecycle) {
    std::vector<std::string> log;
    rt.app().activated.add(this, [&] { log.push_back("activate"); });
    rt.app().deactivated.add(this, [&] { log.push_back("deactivate"); });
    // Only changes of state are reported. Focus lost deactivates, so the minimize after it adds
    // nothing; restored activates, so the focus gained after it adds nothing. The next minimize
    // and focus gain make the second pair, and a resize is no lifecycle event.
    for (Uint8 w :
         {Uint8(SDL_WINDOWEVENT_FOCUS_LOST), Uint8(SDL_WINDOWEVENT_MINIMIZED), Uint8(SDL_WINDOWEVENT_RESTORED),
          Uint8(SDL_WINDOWEVENT_FOCUS_GAINED), Uint8(SDL_WINDOWEVENT_MINIMIZED), Uint8(SDL_WINDOWEVENT_FOCUS_GAINED),
          Uint8(SDL_WINDOWEVENT_RESIZED)})
        input.handle(window(w));
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "activate", "deactivate", "activate"}));
    EXPECT_FALSE(rt.app().exitRequested());
    input.handle(window(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(rt.app().exitRequested());

    VirtualClock vc;
    // The close event has already set the exit flag of `rt`, so SDL_QUIT needs a Runtime whose
    // flag is still clear.
    Runtime other(vc, DeviceProfile::defaultProfile());
    SdlEventTranslator t(other, nullptr);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    t.handle(quit);
    EXPECT_TRUE(other.app().exitRequested());
    t.handle(key(SDLK_F11)); // no full-screen handler: nothing happens
}

TEST_F(Translate, LeftMouseButtonIsTouchPointerZero) {
    // Motion without a press is passed on as well, as a Move.
    input.handle(mouse(SDL_MOUSEMOTION, 5, 6));
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT)); // other buttons: nothing
    input.handle(mouse(SDL_MOUSEMOTION, 30, 40));
    input.handle(mouse(SDL_MOUSEBUTTONUP, 31, 41));
    input.handle(mouse(SDL_MOUSEBUTTONUP, 31, 41)); // a release without press: nothing
    // An ASSERT, because the loop below indexes four entries. Six events went in; the right button
    // and the second release add none.
    ASSERT_EQ(layer.events.size(), 4u);
    const PointerPhase phases[] = {PointerPhase::Move, PointerPhase::Down, PointerPhase::Move, PointerPhase::Up};
    const double xs[] = {5, 10, 30, 31};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(layer.events[i].phase, phases[i]) << i;
        EXPECT_EQ(layer.events[i].x, xs[i]) << i;
        EXPECT_EQ(layer.events[i].id, 0);
    }
    // Entry 2 is the motion between press and release.
    EXPECT_TRUE(layer.events[2].pressed);
}

TEST_F(Translate, FocusLossCancelsAHeldPress) {
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    input.handle(window(SDL_WINDOWEVENT_FOCUS_LOST));
    // The press has already ended in a Cancel, so this late release must not add an Up.
    input.handle(mouse(SDL_MOUSEBUTTONUP, 10, 20));
    ASSERT_EQ(layer.events.size(), 2u);
    EXPECT_EQ(layer.events[1].phase, PointerPhase::Cancel);
    EXPECT_FALSE(rt.pointers().isBound(0));
}
