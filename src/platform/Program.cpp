/*
 * Turns the command line into one run of the game and its exit status. runProgram() answers help
 * requests and option errors itself; otherwise Program::run() picks the window loop or the script
 * runner. Both paths create clock, renderer and platform in that order, so the locals unwind in
 * reverse and the renderer outlives the platform that points at it. Both start the game through
 * startGame() and close it through endGame(). The window loop sleeps until an event, timer or
 * frame is due, then gives the runtime one turn; in script mode the runner takes over that
 * driving.
 */
#include "platform/Program.h"

#include <SDL.h>

#include <cstdio>
#include <iostream>
#include <random>
#include <string>
#include <system_error>

#include "platform/ProgramPlatform.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/native/AlertOverlay.h"
#include "platform/render/DisplayLayer.h"
#include "platform/render/FramePresenter.h"
#include "platform/render/FrameWorkStats.h"
#include "platform/render/Renderer.h"
#include "platform/render/Snapshot.h"
#include "platform/render/Window.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SdlEvents.h"
#include "platform/storage/Folders.h"

namespace plat {

namespace {

// Used by the window's presenter and the script snapshots alike, so a screenshot has the same
// backdrop as the window.
const Color kBackground{0, 0, 0, 1};

// Starts the game and hands it the start arguments as its first event.
std::unique_ptr<GameSession> startGame(ProgramPlatform& p, const GameStart& start, const ProgramOptions& o) {
    std::unique_ptr<GameSession> session = start(p.services(), o);
    Runtime& rt = p.runtime();
    // Posted, not called, so the arguments reach the game after start() has returned its session.
    // The closure holds its own copy of them.
    rt.loop().post([&rt, args = o.arguments] { rt.app().invoke(args); });
    return session;
}

void endGame(ProgramPlatform& p, std::unique_ptr<GameSession>& session) {
    // The notice goes out while the session still exists, so its listeners can hear it. A null
    // session skips destroy().
    p.runtime().app().notifyExiting();
    if (session) session->destroy();
    session.reset();
    p.runtime().trace().write("quorbit: exit");
}

// A start that gets no window tells why on stderr and, where the desktop can show one, in a
// message box (the one alert not drawn in the frame: there is none).
void reportNoWindow(const std::string& why) {
    std::fprintf(stderr, "quorbit: %s\n", why.c_str());
    // SDL allows this call without a successful SDL_Init, so it can also report that the video
    // system failed to start.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Quorbit", ("Quorbit cannot start: " + why).c_str(), nullptr);
}

// Ties SDL_Quit to a scope. As the first local of runWindow() it is destroyed last, after the
// window and the platform. SDL_Quit also runs when SDL_Init failed, which SDL permits.
struct SdlVideo {
    SdlVideo() : ok(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0) {}
    ~SdlVideo() { SDL_Quit(); }
    bool ok;
};

} // namespace

Program::Program(ProgramOptions options, ScriptExtensions extensions)
    : options_(std::move(options)), extensions_(std::move(extensions)) {}

int Program::run(const GameStart& start) { return options_.headless ? runScript(start) : runWindow(start); }

int Program::runWindow(const GameStart& start) {
    // Makes Android's Back button arrive as a key event instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SdlVideo video;
    if (!video.ok) {
        reportNoWindow(std::string("cannot start the video system: ") + SDL_GetError());
        return 1;
    }
    RealClock clock;
    // Taken after SDL has started, so the first-frame time traced below leaves out SDL's own
    // start-up.
    const std::int64_t startUs = clock.nowUs();
    FrameWorkStats frameWork; // what presented frames cost, a trace line every 10 s
    // The test is on presence, not value, so a given seed of 0 is used as it is.
    const std::uint64_t seed = options_.seed ? *options_.seed : std::random_device{}();
    const DeviceProfile& device = options_.device;
    std::unique_ptr<Window> window;
    try {
        window = std::make_unique<Window>("Quorbit", device.screenWidth, device.screenHeight);
    } catch (const std::exception& e) {
        reportNoWindow(e.what());
        return 1;
    }
    ProgramPlatform p(options_, clock, seed, ProgramPlatform::Mode::Window);
    Renderer& renderer = window->renderer();
    p.attachRenderer(renderer);
    p.runtime().trace().write("render: " + renderer.backendName());
    Runtime& rt = p.runtime();
    // Frames are presented only when they change (a still screen costs almost nothing).
    FramePresenter presenter(renderer, p.layers(), kBackground);
    rt.frames().render.add(&p, [&] { presenter.frame(); });

    std::unique_ptr<GameSession> session = startGame(p, start, options_);
    AlertOverlay& alerts = p.alerts();
    SdlEventTranslator input(
        rt, [&] { window->toggleFullscreen(); }, [&] { presenter.redrawNext(); },
        [&alerts](DialogKey key) { return key == DialogKey::Accept ? alerts.pressAccept() : alerts.pressCancel(); });
    while (!rt.app().exitRequested()) {
        std::int64_t next = rt.frames().nextFrameDueUs();
        if (auto t = rt.loop().nextDueUs()) next = std::min(next, *t);
        const std::int64_t waitUs = next - clock.nowUs();
        SDL_Event e;
        // Microseconds are rounded up to whole milliseconds: 300 us waits 1 ms, where rounding
        // down would give 0 and spin until the due time. 16,200 us gives 17 ms, and 250,000 us is
        // cut to 100 ms, after which the loop takes a turn and works out the wait anew. When
        // something is already due, the queue is polled without sleeping.
        const bool got = waitUs > 0 ? SDL_WaitEventTimeout(&e, int(std::min<std::int64_t>((waitUs + 999) / 1000, 100)))
                                    : SDL_PollEvent(&e);
        if (got) {
            // The rest of the queue is drained before the turn, so a burst of input does not cost
            // one turn per event. An exit request stops the draining and leaves later events
            // unhandled.
            input.handle(e);
            while (!rt.app().exitRequested() && SDL_PollEvent(&e)) input.handle(e);
        }
        const std::int64_t turnStart = clock.nowUs();
        // Compared again after the turn to tell whether it presented a frame; turns that presented
        // nothing stay out of the work figures.
        const std::uint64_t presented = presenter.presentedFrames();
        rt.turn(true);
        if (presenter.presentedFrames() != presented) {
            const std::int64_t now = clock.nowUs();
            if (presented == 0)
                rt.trace().write("render: first frame presented " + std::to_string((now - startUs) / 1000) +
                                 " ms after start");
            frameWork.add(now - turnStart, now, rt.trace());
        }
    }
    // The handler refers to the local presenter, so it must go before the presenter leaves scope.
    rt.frames().render.removeOwner(&p);
    rt.trace().write("render: " + std::to_string(presenter.presentedFrames()) + " frames presented, " +
                     std::to_string(presenter.skippedFrames()) + " unchanged ones skipped");
    endGame(p, session);
    return 0;
}

int Program::runScript(const GameStart& start) {
    // Parsed before the platform is built, so a faulty script ends with status 2 before the game
    // starts.
    const ScriptParse parsed = loadScript(options_.script, &extensions_);
    if (const auto* err = std::get_if<ScriptError>(&parsed)) {
        if (err->line > 0)
            std::fprintf(stderr, "ERROR %s line %d: %s\n", options_.script.c_str(), err->line, err->message.c_str());
        else std::fprintf(stderr, "ERROR: %s\n", err->message.c_str());
        return 2;
    }
    VirtualClock clock;
    std::unique_ptr<Renderer> renderer;
    try {
        renderer = Renderer::createHeadless(options_.device.screenWidth, options_.device.screenHeight);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorbit: %s\n", e.what());
        return 1;
    }
    // The fallback seed is fixed, so runs without --seed start from the same random state.
    ProgramPlatform p(options_, clock, options_.seed.value_or(1), ProgramPlatform::Mode::Automation);
    p.attachRenderer(*renderer);
    std::unique_ptr<GameSession> session = startGame(p, start, options_);
    ScriptRunner runner(
        p.runtime(), p.layers(), [&] { return snapshotFrame(*renderer, p.layers(), kBackground); }, p.hooks(),
        &extensions_);
    const ScriptOutcome outcome = runner.run(std::get<Script>(parsed));
    if (outcome.status != 0) std::fprintf(stderr, "%s\n", outcome.message.c_str());
    // Reached after a failed script too, so the game still gets its exit notice and destroy().
    endGame(p, session);
    return outcome.status;
}

int runProgram(int argc, char** argv, const GameStart& start, ScriptExtensions extensions) {
    const std::vector<std::string> args(argv, argv + argc);
    const ParseResult parsed = parseOptions(args);
    if (std::holds_alternative<HelpRequested>(parsed)) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (const auto* err = std::get_if<OptionError>(&parsed)) {
        std::fprintf(stderr, "quorbit: %s\n", err->message.c_str());
        return 2;
    }
    // Help and errors have returned above, so the variant holds options here.
    Program program(std::get<ProgramOptions>(parsed), std::move(extensions));
    return program.run(start);
}

} // namespace plat
