// The still main menu, as the program runs it: the shell started on a fresh storage folder (the
// update server unreachable, its alert answered) and played on to the main menu, then one frame
// at a time: every phase of the frame, with the window's frame presenter recording the layers
// (it presents nothing while the menu is still). Heap allocations per frame are counted: a
// steady frame makes none. A second benchmark draws and presents the menu every frame, as a
// window did before frames were presented only on change.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

#include "AllocationCount.h"
#include "app/shell/shellSession.h"
#include "platform/ProgramPlatform.h"
#include "platform/render/FramePresenter.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Runtime.h"

namespace {

struct MainMenu {
    std::filesystem::path storage;
    plat::VirtualClock clock;
    std::unique_ptr<plat::ProgramPlatform> platform;
    std::unique_ptr<plat::Renderer> renderer;
    std::unique_ptr<plat::GameSession> session;
    std::unique_ptr<plat::FramePresenter> presenter;
    bool reached = false;

    MainMenu() {
        storage = std::filesystem::temp_directory_path() / ("quorbit-bench-menu-" + std::to_string(::getpid()));
        std::filesystem::remove_all(storage);
        plat::ProgramOptions o;
        o.appDir = QUORBIT_BENCH_APP_DIR;
        o.storageDir = storage;
        o.headless = true;
        platform = std::make_unique<plat::ProgramPlatform>(o, clock, 1, plat::ProgramPlatform::Mode::Automation);
        plat::Runtime& rt = platform->runtime();
        rt.trace().setEchoToStderr(false);
        renderer = plat::Renderer::createHeadless(rt.device().screenWidth, rt.device().screenHeight);
        platform->attachRenderer(*renderer);
        session = quorbit::startShell(platform->services(), o);
        rt.loop().post([&rt] { rt.app().invoke({}); });
        for (int i = 0; i < 600 && !reached; ++i) { // up to a minute of virtual time
            rt.advance(100);
            if (platform->hooks().answerAlert) platform->hooks().answerAlert(0);
            const std::optional<std::string> label =
                platform->hooks().mainLabel ? platform->hooks().mainLabel() : std::nullopt;
            reached = label && *label == "mommyMenu1";
        }
        rt.advance(3000); // let it settle
        presenter = std::make_unique<plat::FramePresenter>(*renderer, platform->layers(), plat::Color{0, 0, 0, 1});
        rt.frames().render.add(this, [this] { presenter->frame(); });
        for (int i = 0; i < 5; ++i) rt.frames().runFrame(true);
    }
    ~MainMenu() {
        platform->runtime().frames().render.removeOwner(this);
        platform->runtime().app().notifyExiting();
        if (session) session->destroy();
        session.reset();
        platform.reset();
        std::filesystem::remove_all(storage);
    }
};

void BM_MainMenuStillFrame(benchmark::State& state) {
    MainMenu m;
    if (!m.reached) {
        state.SkipWithError("the main menu was not reached");
        return;
    }
    plat::FramePump& frames = m.platform->runtime().frames();
    const auto presentedBefore = m.presenter->presentedFrames();
    const std::size_t before = bench::allocations();
    std::size_t n = 0;
    for (auto _ : state) {
        frames.runFrame(true);
        ++n;
    }
    state.counters["allocs/frame"] = double(bench::allocations() - before) / double(n);
    state.counters["presented"] = double(m.presenter->presentedFrames() - presentedBefore);
    state.counters["commands"] = double(m.renderer->recordedCommands());
}
BENCHMARK(BM_MainMenuStillFrame)->Unit(benchmark::kMicrosecond);

void BM_MainMenuDrawnEveryFrame(benchmark::State& state) {
    MainMenu m;
    if (!m.reached) {
        state.SkipWithError("the main menu was not reached");
        return;
    }
    plat::FramePump& frames = m.platform->runtime().frames();
    for (auto _ : state) {
        m.presenter->redrawNext();
        frames.runFrame(true);
    }
    m.renderer->resetStats();
    m.presenter->redrawNext();
    frames.runFrame(true);
    state.counters["draw_calls"] = m.renderer->stats().drawCalls;
}
BENCHMARK(BM_MainMenuDrawnEveryFrame)->Unit(benchmark::kMillisecond);

} // namespace
