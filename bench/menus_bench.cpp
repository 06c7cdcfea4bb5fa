// The menus: one frame of the main menu and of the level menu with their creatures moving (the
// frame's logic plus the draw list that the window compares and presents), and the work from
// the Play press to the level menu's first frame and from a segment press to the maze's first
// frame, on the real shell in the automation mode's platform (virtual clock, headless renderer).
// The waits for sounds and animations pass on the virtual clock and cost nothing here.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/menus/levelMenu.h"
#include "app/menus/settingsMenus.h"
#include "app/shell/main.h"
#include "app/shell/shellSession.h"
#include "app/stage/Scaffold_Mobile.h"
#include "app/maze/mazeAutomation.h"
#include "platform/ProgramOptions.h"
#include "platform/ProgramPlatform.h"
#include "platform/Services.h"
#include "platform/render/DisplayLayer.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage2d/PictureCache.h"
#include "platform/storage/FileSystem.h"
#include "platform/timeline/Clip.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A settings record of a child who has accepted the terms and opened `levels` levels.
void seedRecord(const fs::path& storage, int levels) {
    fs::create_directories(storage / "sharedobjects");
    std::ofstream(storage / "sharedobjects/appinfo.json")
        << R"({"format": "quorbit-shared-object", "version": 1, "data": {"obj": {"record": {)"
        << R"("Language": {"text": "us"}, "AcceptLicence": {"int": 1}, "b_firstTimeStarted": {"flag": false},)"
        << R"("b_resetSettingsVersion": {"int": 4}, "b_resetSettingsVersionNewVariable": {"int": 2},)"
        << R"("gameCompleted": {"flag": true}, "maxLevel": {"int": )" << levels << "}}}}}";
}

// The whole program on the automation mode's platform, started and run to the main menu.
struct Program {
    fs::path storage;
    plat::VirtualClock clock;
    std::unique_ptr<plat::ProgramPlatform> platform;
    std::unique_ptr<plat::Renderer> renderer;
    std::unique_ptr<quorbit::shellSession> session;

    explicit Program(int levels) {
        storage = fs::temp_directory_path() / ("quorbit-bench-menus-" + std::to_string(::getpid()));
        fs::remove_all(storage);
        seedRecord(storage, levels);
        plat::ProgramOptions options;
        options.storageDir = storage;
        options.appDir = QUORBIT_BENCH_APP_DIR;
        options.headless = true;
        platform = std::make_unique<plat::ProgramPlatform>(options, clock, 1, plat::ProgramPlatform::Mode::Automation);
        platform->runtime().trace().setEchoToStderr(false);
        const plat::DeviceProfile& d = platform->runtime().device();
        renderer = plat::Renderer::createHeadless(d.screenWidth, d.screenHeight);
        platform->attachRenderer(*renderer);
        session = quorbit::startShell(platform->services(), options);
        runUntil(
            [this] {
                return label() == "mommyMenu1" && shell().theSettingsMenus() &&
                       shell().theSettingsMenus()->theFirstMenuScreen();
            },
            60000);
    }
    ~Program() {
        session->destroy();
        session.reset();
        platform.reset();
        fs::remove_all(storage);
    }
    quorbit::main& shell() { return *session->shell(); }
    std::string label() { return session->shell() ? shell().currentLabel() : std::string(); }
    plat::Runtime& rt() { return platform->runtime(); }
    // Virtual time in steps of 5 ms until the condition holds; false when `ms` pass first.
    template <class F>
    bool runUntil(F done, double ms) {
        for (double t = 0; t < ms; t += 5) {
            if (done()) return true;
            rt().advance(5);
        }
        return done();
    }
    void drawList() {
        renderer->beginRecording();
        platform->layers().draw(*renderer);
        benchmark::DoNotOptimize(renderer->endRecording({0, 0, 0, 1}));
    }
    void frame() {
        rt().advance(1000.0 / rt().frames().frameRate());
        drawList();
    }
    // Every creature of the screen's document in flight (started again once it rests).
    void keepCreaturesFlying(plat::timeline::Clip& doc) {
        for (const char* n : {"mcDragonfly", "mcBug1", "mcButterfly"})
            if (auto c = doc.childByNameAs<plat::timeline::Clip>(n); c && c->currentFrame() == 1) {
                c->setVisible(true);
                c->gotoAndPlay(2);
            }
    }
};

void BM_MainMenuFrame(benchmark::State& state) {
    Program p(5);
    plat::timeline::Clip& doc = *p.shell().theSettingsMenus()->thismc;
    for (int i = 0; i < 24; ++i) p.frame(); // every picture rasterised once
    for (auto _ : state) {
        p.keepCreaturesFlying(doc);
        p.frame();
    }
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

void BM_LevelMenuFrame(benchmark::State& state) {
    Program p(13);
    p.shell().gotoGame();
    p.runUntil([&] { return p.shell().theLevelMenu() && p.shell().theLevelMenu()->inputArmed(); }, 20000);
    plat::timeline::Clip& doc = *p.shell().theLevelMenu()->thismc;
    for (int i = 0; i < 24; ++i) p.frame();
    for (auto _ : state) {
        p.keepCreaturesFlying(doc);
        for (const char* n : {"mcBush1", "mcBush2"})
            if (auto c = doc.childByNameAs<plat::timeline::Clip>(n); c && c->currentFrame() == 1) c->gotoAndPlay(2);
        p.frame();
    }
}
BENCHMARK(BM_LevelMenuFrame)->Unit(benchmark::kMicrosecond);

// Wall time of the work between two points of the virtual clock: the clock moves in 5 ms steps
// and each step's work is what counts (the waits themselves cost nothing).
template <class F>
double workMs(Program& p, F done, double withinMs) {
    const auto t0 = Clock::now();
    p.runUntil(done, withinMs);
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Presses are timed by hand (the virtual clock's waits cost nothing), five of each.
void pressRuns(benchmark::internal::Benchmark* b) { b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5); }

// One press: from t0 to t2 of work, split at t1 (the screen loaded) and t2 (its first frame drawn).
void recordPress(benchmark::State& state, Clock::time_point t0, Clock::time_point t1, Clock::time_point t2) {
    state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    state.counters["loaded ms"] = std::chrono::duration<double, std::milli>(t1 - t0).count();
    state.counters["first frame ms"] = std::chrono::duration<double, std::milli>(t2 - t1).count();
}

// The Play press to the level menu's first frame. The level menu's vector art stays rasterised
// between visits (the art cache keeps rasters by content): "firstVisit" has the system report low
// memory before each press (which drops what is kept), "revisit" measures the presses after a
// first visit.
void BM_PlayToLevelMenuFirstFrame(benchmark::State& state, bool revisit) {
    Program p(5);
    auto backToMainMenu = [&] {
        p.shell().launchGame(0);
        for (int i = 0; i < 400 && !(p.label() == "mommyMenu1" && p.shell().theSettingsMenus() &&
                                     p.shell().theSettingsMenus()->theFirstMenuScreen());
             ++i)
            p.frame();
        p.frame();
    };
    if (revisit) {
        p.shell().gotoGame();
        p.runUntil([&] { return p.shell().theLevelMenu() && p.shell().theLevelMenu()->thismc; }, 5000);
        p.frame();
        backToMainMenu();
    }
    for (auto _ : state) {
        if (!revisit) p.rt().app().lowMemory.emit();
        const auto t0 = Clock::now();
        p.shell().gotoGame();
        // The level menu stands once its document has loaded and it has had a frame.
        p.runUntil([&] { return p.shell().theLevelMenu() && p.shell().theLevelMenu()->thismc; }, 5000);
        const auto t1 = Clock::now();
        p.frame();
        const auto t2 = Clock::now();
        recordPress(state, t0, t1, t2);
        state.PauseTiming();
        backToMainMenu();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_PlayToLevelMenuFirstFrame, firstVisit, false)->Apply(pressRuns);
BENCHMARK_CAPTURE(BM_PlayToLevelMenuFirstFrame, revisit, true)->Apply(pressRuns);

// A segment press to the maze's first frame. The game's pictures stay decoded between visits
// (the platform's picture cache), and the level menu has them decoded ahead on the file worker:
// "firstVisit" has the system report low memory before each press, which empties the cache and
// cancels what was on its way, and presses at once, as on the first game of a run with an
// impatient child; "firstVisitWarm" empties it the same way, then shows the level menu for one
// second (the pictures decoded meanwhile) before the press; "revisit" measures the presses after
// a first visit.
enum class Entry { firstVisit, firstVisitWarm, revisit };
void BM_SegmentToMazeFirstFrame(benchmark::State& state, Entry entry) {
    const bool revisit = entry == Entry::revisit;
    Program p(1);
    p.shell().gotoGame();
    // Back on the level menu, frames are drawn as in the program (its art is rasterised there,
    // not in the screen grab the press takes).
    auto levelMenuArmed = [&] {
        for (int i = 0; i < 400 && !(p.shell().theLevelMenu() && p.shell().theLevelMenu()->inputArmed()); ++i)
            p.frame();
        p.frame();
    };
    auto enterMaze = [&] {
        p.shell().launchGame(1);
        p.runUntil([&] { return quorbit::mazeAutomation::runningMaze() != nullptr; }, 20000);
    };
    levelMenuArmed();
    if (revisit) {
        enterMaze();
        p.frame();
        p.shell().goBacktoLevels();
        levelMenuArmed();
    }
    for (auto _ : state) {
        if (!revisit) p.rt().app().lowMemory.emit(); // the kept pictures go, as on the first game of a run
        if (entry == Entry::firstVisitWarm) {
            state.PauseTiming();
            p.shell().warmGamePictures(); // as when the level menu came up
            for (int i = 0; i < 12; ++i) p.frame(); // one second at the menu's 12 frames a second
            p.platform->services().files->waitUntilIdle(); // (the automation mode's clock waits so too)
            p.frame();
            state.ResumeTiming();
        }
        const auto t0 = Clock::now();
        enterMaze();
        const auto t1 = Clock::now();
        p.frame();
        const auto t2 = Clock::now();
        recordPress(state, t0, t1, t2);
        state.PauseTiming();
        p.shell().goBacktoLevels();
        levelMenuArmed();
        state.ResumeTiming();
    }
    state.counters["kept MB"] = double(p.platform->services().pictures->bytes()) / double(1 << 20);
}
BENCHMARK_CAPTURE(BM_SegmentToMazeFirstFrame, firstVisit, Entry::firstVisit)->Apply(pressRuns);
BENCHMARK_CAPTURE(BM_SegmentToMazeFirstFrame, firstVisitWarm, Entry::firstVisitWarm)->Apply(pressRuns);
BENCHMARK_CAPTURE(BM_SegmentToMazeFirstFrame, revisit, Entry::revisit)->Apply(pressRuns);

} // namespace

// Reading and instantiating the two menu documents as they are packaged.
#include "platform/timeline/DisplayEnv.h"
#include "platform/timeline/Stage.h"
#include "platform/timeline/scrdoc/DocumentReader.h"

namespace {

void loadPackaged(benchmark::State& state, const char* file) {
    plat::VirtualClock clock;
    plat::Runtime rt{clock, plat::DeviceProfile::defaultProfile()};
    rt.trace().setEchoToStderr(false);
    plat::timeline::DisplayEnv env{rt.trace()};
    std::ifstream in(fs::path(QUORBIT_BENCH_APP_DIR) / file, std::ios::binary);
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto _ : state) {
        plat::scrdoc::ReadResult r = plat::scrdoc::readDocument(xml, file);
        if (!r.ok()) {
            state.SkipWithError(r.error->text().c_str());
            return;
        }
        env.library().addAll(r.document->library);
        std::shared_ptr<plat::timeline::Clip> root = env.createRoot(*r.document);
        benchmark::DoNotOptimize(root);
        root->destroy();
    }
    state.counters["bytes"] = double(xml.size());
}
void BM_LoadLevelMenuDocument(benchmark::State& state) { loadPackaged(state, "assets/LevelUp.scrdoc"); }
void BM_LoadMainMenuDocument(benchmark::State& state) { loadPackaged(state, "assets/settingslandscape.scrdoc"); }
BENCHMARK(BM_LoadLevelMenuDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMainMenuDocument)->Unit(benchmark::kMillisecond);

} // namespace
