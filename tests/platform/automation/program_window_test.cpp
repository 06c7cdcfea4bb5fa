#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/Program.h"
#include "platform/runtime/Runtime.h"
#include "support/ScratchFolder.h"

using namespace plat;

namespace {

struct WindowLog {
    bool started = false, destroyed = false;
    int exiting = 0, backKeys = 0;
};

// A game that queues one window-system event as soon as it starts and records how it ends.
struct QueueingGame final : GameSession {
    QueueingGame(Services& s, WindowLog& log, SDL_Event e, bool keepBackKey) : services(s), log(log) {
        log.started = true;
        Application& app = s.runtime->app();
        app.exiting.add(this, [this] { ++this->log.exiting; });
        app.keyDown.add(this, [this, keepBackKey](KeyPress& k) {
            if (k.key() != DeviceKey::Back) return;
            ++this->log.backKeys;
            if (keepBackKey && this->log.backKeys == 1) {
                k.preventDefault(); // the first back key is the game's; the next one leaves
                SDL_Event again = key(SDLK_ESCAPE);
                SDL_PushEvent(&again);
            }
        });
        SDL_PushEvent(&e);
    }
    void destroy() override {
        services.runtime->app().exiting.removeOwner(this);
        services.runtime->app().keyDown.removeOwner(this);
        log.destroyed = true;
    }
    static SDL_Event key(SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        return e;
    }
    Services& services;
    WindowLog& log;
};

struct WindowCase {
    const char* name;
    SDL_Event event;
    bool keepBackKey;
    int backKeys;
};

SDL_Event closeButton() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    return e;
}
SDL_Event quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

} // namespace

// The window mode on SDL's dummy video driver: the program opens its window, and the close
// button, the system's quit and the back key (unless the game keeps it) end it cleanly: exiting
// once, the game destroyed, status 0.
TEST(WindowRun, TheCloseButtonTheQuitAndTheBackKeyEndTheProgramCleanly) {
    const WindowCase cases[] = {
        {"close button", closeButton(), false, 0},
        {"quit", quit(), false, 0},
        {"back key", QueueingGame::key(SDLK_ESCAPE), false, 1},
        {"back key kept by the game once", QueueingGame::key(SDLK_ESCAPE), true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchFolder scratch;
        ProgramOptions o;
        o.storageDir = scratch / "storage";
        o.appDir = scratch / "app";
        o.device = *DeviceProfile::byName("phone");
        WindowLog log;
        Program program(o);
        const int status = program.run([&](Services& s, const ProgramOptions&) {
            return std::unique_ptr<GameSession>(std::make_unique<QueueingGame>(s, log, c.event, c.keepBackKey));
        });
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(log.started);
        EXPECT_TRUE(log.destroyed);
        EXPECT_EQ(log.exiting, 1);
        EXPECT_EQ(log.backKeys, c.backKeys);
    }
}
