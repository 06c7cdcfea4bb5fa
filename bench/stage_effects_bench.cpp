// GPU stage benchmarks: loading the game-1 atlases of the 2x folder into the game's asset store
// (texture scale 4); one frame of a busy scene: 2,000 images and the 5 heaviest particle effects
// running (scheduler and effect steps plus the draw-list build; no GPU); and one whole frame of
// the 5 effects alone as the window draws it (step, draw list, the particle batches recorded by
// the renderer; no rasterising).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "AllocationCount.h"
#include "app/stage/particleManager.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DeviceProfile.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage2d/AssetStore.h"
#include "platform/stage2d/DrawList.h"
#include "platform/stage2d/Image.h"
#include "platform/stage2d/Stage.h"
#include "platform/storage/Folders.h"

namespace {

const std::filesystem::path kAppDir = QUORBIT_BENCH_APP_DIR;

plat::DeviceProfile screen(int w, int h) {
    plat::DeviceProfile d;
    d.screenWidth = w;
    d.screenHeight = h;
    return d;
}

// A runtime on the virtual clock with the game's store loaded from one game-1 folder.
struct LoadedGame {
    plat::VirtualClock clock;
    plat::Runtime rt{clock, screen(1920, 1080)};
    std::unique_ptr<plat::stage2d::AssetStore> store;

    explicit LoadedGame(const char* folder) {
        rt.trace().setEchoToStderr(false);
        load(folder);
    }
    void load(const char* folder) {
        store = std::make_unique<plat::stage2d::AssetStore>(rt, 4.0);
        store->enqueue(kAppDir / "assets/glint/textures/game1" / folder);
        bool done = false;
        store->loadQueue([&](double r) { done = r >= 1; });
        for (int turns = 0; !done; ++turns) {
            if (turns > 100000) throw std::runtime_error("the load never finished");
            rt.advance(1);
        }
    }
};

void BM_LoadGame1AtlasesAt2x(benchmark::State& state) {
    LoadedGame game("2x");
    for (auto _ : state) game.load("2x");
    state.counters["textures"] = double(game.store->getTextureNames().size());
}
BENCHMARK(BM_LoadGame1AtlasesAt2x)->Unit(benchmark::kMillisecond);

// A started 1920 x 1080 stage over the game's store; the busy scene's parts go on it before
// run(), which lets the effects load and run steadily and hands the stepping to the benchmark.
struct BusyStage {
    LoadedGame game{"3x"};
    std::shared_ptr<plat::stage2d::Stage> stage = plat::stage2d::Stage::create(game.rt, 1920, 1080);
    plat::Folders folders{kAppDir, std::filesystem::temp_directory_path()};
    quorbit::particleManager effects{{&game.rt, &folders, game.store.get(), 1.0}};

    BusyStage() {
        stage->install(nullptr);
        stage->start();
        game.rt.frames().setFrameRate(60);
    }
    ~BusyStage() {
        effects.destroy();
        stage->dispose();
    }
    // The five heaviest named effects at the centre, at scale 2.
    void startEffects() {
        for (const char* name :
             {"gameTransition", "specialparty", "discolightsA1", "specialbutterflies", "specialdance"})
            effects.createParticles(name, stage.get(), 960, 540, 0, nullptr, 2.0);
    }
    void run() {
        game.rt.advance(1500); // loaded and running steadily
        stage->uninstall(); // the benchmark steps the stage itself
    }
};

void BM_StageFrameWith2000ImagesAnd5Effects(benchmark::State& state) {
    BusyStage busy;
    auto& game = busy.game;
    const auto names = game.store->getTextureNames("ptc_");
    if (names.empty()) throw std::runtime_error("no particle textures");
    auto layer = std::make_shared<plat::stage2d::Sprite>();
    busy.stage->addChild(layer);
    for (int i = 0; i < 2000; ++i) {
        auto img = std::make_shared<plat::stage2d::Image>(game.store->getTexture(names[std::size_t(i) % names.size()]));
        img->setPosition(double(i % 50) * 38, double(i / 50) * 27);
        img->setRotation(0.01 * i);
        layer->addChild(img);
    }
    busy.startEffects();
    busy.run();
    plat::stage2d::DrawList list;
    for (auto _ : state) {
        busy.stage->step(plat::Duration(1.0 / 60));
        list.clear();
        busy.stage->buildDrawList(list);
    }
    state.counters["draw_items"] = double(list.size());
}
BENCHMARK(BM_StageFrameWith2000ImagesAnd5Effects)->Unit(benchmark::kMicrosecond);

void BM_StageFrameRecorded5Effects(benchmark::State& state) {
    auto renderer = plat::Renderer::createHeadless(1920, 1080); // outlives the textures it uploads
    BusyStage busy;
    busy.startEffects();
    busy.run();
    const auto frame = [&] {
        busy.stage->step(plat::Duration(1.0 / 60));
        renderer->beginRecording();
        busy.stage->draw(*renderer);
        renderer->endRecording({0, 0, 0, 1});
    };
    for (int i = 0; i < 10; ++i) frame(); // textures uploaded, buffers at their size
    const std::size_t before = bench::allocations();
    std::size_t n = 0;
    for (auto _ : state) {
        frame();
        ++n;
    }
    state.counters["allocs/frame"] = double(bench::allocations() - before) / double(n);
    state.counters["commands"] = double(renderer->recordedCommands());
}
BENCHMARK(BM_StageFrameRecorded5Effects)->Unit(benchmark::kMicrosecond);

} // namespace
