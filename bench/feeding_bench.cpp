// Feeding game benchmarks: one frame of the scene in play (ten leaves on the tree, the board, the
// caterpillar idling, an incidental effect flying: scheduler, clips, tweens, effects and the
// draw-list build; no GPU), building a level's scene, and loading the game-2 atlases at 2x.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "AllocationCount.h"
#include "QuietShell.h"
#include "app/feeding/Game2.h"
#include "app/feeding/caterpillarFeeder.h"
#include "app/feeding/feedAutomation.h"
#include "app/feeding/game2Controller.h"
#include "app/feeding/makeDecisions.h"
#include "app/feeding/treeviewAnimation.h"
#include "app/feeding/randomIncidentalAnimations.h"
#include "app/stage/Root.h"
#include "app/stage/Scaffold_Mobile.h"
#include "app/stage/glintResizer.h"
#include "platform/audio/VirtualAudioEngine.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage2d/AssetStore.h"
#include "platform/stage2d/DrawList.h"
#include "platform/stage2d/Stage.h"
#include "platform/storage/Folders.h"

namespace {

using namespace quorbit;
// A shared fixture brings up a tablet's game stage with its art loaded, and each benchmark then
// works on top of it. The frame benchmark puts a game on the root, forces one particular round,
// lets the runtime play it in, and then detaches the stage so that it can step and record frames
// by hand. The other two repeat building a game, or filling a new store, on a stage that stays up.
const std::filesystem::path kAppDir = QUORBIT_BENCH_APP_DIR;

// Settings held in memory: a level set during play changes this object alone, and the completion
// and celebration flags are dropped. Level 9 is the starting value that the frame benchmark relies
// on for its ten leaves.
struct FixedSettings : stageSettings {
    int level = 9;
    int gameLevel() const override { return level; }
    int maxLevel() const override { return 13; }
    bool gameCompleted() const override { return false; }
    void setGameLevel(int l) override { level = l; }
    bool showVersionInfo() const override { return false; }
    bool forceLoadingFromInsideApp() const override { return false; }
    int videosVersion() const override { return 1; }
    bool musicOn() const override { return true; }
    void setGameCompleted(bool) override {}
    void setPlayRewardCelebration(bool) override {}
};

plat::DeviceProfile tablet() {
    plat::DeviceProfile d;
    d.screenWidth = 1280;
    d.screenHeight = 800;
    return d;
}

// A tablet's game stage with the game-2 atlases (and the particle images) of the 2x folder.
struct FeedingStage {
    // The services passed to Root refer to the runtime, folders, shell, settings and audio, so
    // these are declared before it and outlive it.
    plat::VirtualClock clock;
    plat::Runtime rt{clock, tablet()};
    plat::Folders folders{kAppDir, std::filesystem::temp_directory_path()};
    plat::VirtualAudioEngine audio{rt};
    QuietShell shell;
    FixedSettings settings;
    std::shared_ptr<plat::stage2d::Stage> stage;
    std::shared_ptr<Root> root;
    std::shared_ptr<plat::stage2d::AssetStore> store;

    FeedingStage() {
        rt.trace().setEchoToStderr(false);
        rt.frames().setFrameRate(60);
        glintResizer::ifullscreenWidth = 1280;
        glintResizer::ifullscreenheight = 800;
        glintResizer::WIDTH = 480;
        glintResizer::HEIGHT = 320;
        // Has to follow the four sizes above, from which the scale is worked out.
        glintResizer::updateScaleValue();
        glintResizer::assetScale = 4;
        // The 480 x 320 layout scaled by 2.5 fills the height of 800 and is 1200 wide. That leaves
        // 80 pixels, 40 on each side, which is 16 in layout units.
        Scaffold_Mobile::xOffset = (1280 - 1200) / (2 * 2.5);
        Scaffold_Mobile::yOffset = 0;
        Scaffold_Mobile::scaleupdownfix = 1 / 0.66666;
        stage = plat::stage2d::Stage::create(rt, 1280, 800);
        stage->install(nullptr);
        stage->start();
        gameStageServices s{rt, folders, shell, settings, &audio, nullptr, nullptr, nullptr, {}};
        // The particle factory is put into the services before Root is made from them.
        s.games.particles = gameFactories::standardParticles();
        root = std::make_shared<Root>(s, *stage);
        stage->addChild(root);
        store = std::make_shared<plat::stage2d::AssetStore>(rt, 4.0);
        load(*store);
        // Starts only once the store is full, as the games take their art from it.
        root->start(store, 1);
    }
    // The root is destroyed while its stage is still usable; the members are freed after that.
    ~FeedingStage() {
        root->destroy();
        stage->dispose();
    }
    // Takes the store as a parameter so that the loading benchmark can fill its own with exactly
    // the same files as the fixture.
    void load(plat::stage2d::AssetStore& into) {
        into.enqueue(kAppDir / "assets/glint/textures/game2/2x");
        into.enqueue(kAppDir / "assets/glint/textures/game1/2x/particles.png");
        into.enqueue(kAppDir / "assets/glint/textures/game1/2x/particles.xml");
        into.enqueue(kAppDir / "assets/glint/audio/game2/audio.xml");
        bool done = false;
        into.loadQueue([&](double r) { done = r >= 1; });
        for (int turns = 0; !done; ++turns) {
            // Gives up after about 100 virtual seconds, so a load that stalls ends in an exception
            // and not in a hang.
            if (turns > 100000) throw std::runtime_error("the load never finished");
            rt.advance(1);
        }
    }
};

void BM_FeedingFrameTenLeavesBoardAndIncidentals(benchmark::State& state) {
    FeedingStage f;
    auto game = std::make_shared<Game2>(*f.root);
    f.root->addChild(game);
    game->startMusic();
    game->startGame();
    game2Controller& c = *game->controller();
    // Round 3 of level 9: a number line of ten leaves.
    c.themakeDecisions->closeRound();
    // Rounds count from zero here, so 2 is the third round. Both counters are set before
    // createRound so that they agree on the round to build.
    c.CURRENTROUND = 2;
    c.themakeDecisions->iRounds = 2;
    c.createRound();
    c.thetreeviewAnimation->playVineAnimation(*c.thefoodItems);
    // Plays the round in at 60 frames a second until it is ready, for at most 600 frames (ten
    // virtual seconds).
    for (int i = 0; i < 60 * 10 && !feedAutomation::ready(c); ++i) f.rt.advance(1000.0 / 60);
    if (c.thefoodItems->lstFoodItems.size() != 10) throw std::runtime_error("not ten leaves");
    c.therandomIncidentalAnimations->playIncidentalAnimation("bluebutterfly");
    // Half a virtual second, so that the butterfly is already under way when timing begins.
    f.rt.advance(500);
    f.stage->uninstall(); // the benchmark steps the stage itself
    plat::stage2d::DrawList list;
    // Read after the set-up, so only allocations from here on count: 120 of them over 60 frames
    // would be reported as 2 a frame.
    const std::size_t before = bench::allocations();
    std::size_t n = 0;
    for (auto _ : state) {
        ++n;
        // Step first, then record, so that the list shows the state this frame has just reached.
        f.stage->step(plat::Duration(1.0 / 60));
        list.clear();
        f.stage->buildDrawList(list);
    }
    state.counters["allocs/frame"] = double(bench::allocations() - before) / double(n);
    state.counters["draw_items"] = double(list.size());
    game->destroy();
}
BENCHMARK(BM_FeedingFrameTenLeavesBoardAndIncidentals)->Unit(benchmark::kMicrosecond);

void BM_FeedingBuildLevel(benchmark::State& state) {
    FeedingStage f;
    for (auto _ : state) {
        auto game = std::make_shared<Game2>(*f.root);
        f.root->addChild(game); // builds the scene and round 1
        // Taking the game down is inside the timed loop, so the figure covers building and
        // removal. Without it, a scene would be left on the root by every iteration.
        game->destroy();
        game->removeFromParent(true);
    }
}
BENCHMARK(BM_FeedingBuildLevel)->Unit(benchmark::kMillisecond);

void BM_LoadGame2AtlasesAt2x(benchmark::State& state) {
    // The fixture has already loaded these files once, so the timed loads are never the first
    // reading of them.
    FeedingStage f;
    for (auto _ : state) {
        plat::stage2d::AssetStore store(f.rt, 4.0);
        f.load(store);
    }
}
BENCHMARK(BM_LoadGame2AtlasesAt2x)->Unit(benchmark::kMillisecond);

} // namespace
