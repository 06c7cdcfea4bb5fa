// Caterpillar benchmarks, on the packaged art: loading its atlases (the seven clips' pages and
// the light, at 2x and 3x: what a tablet and a large screen load), and one frame of a caterpillar
// of ten parts walking with a splash on every part over a large maze (the frame scheduler, the
// stage's frame events, the caterpillar's step and the draw list; no GPU).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/caterpillar/caterPillarController.h"
#include "app/caterpillar/mazeGame.h"
#include "app/maze/tile.h"
#include "app/maze/tilesMazeController.h"
#include "app/stage/glintResizer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage2d/AssetStore.h"
#include "platform/stage2d/DrawList.h"
#include "platform/stage2d/Stage.h"

namespace {

using namespace quorbit;

const std::filesystem::path kTextures = std::filesystem::path(QUORBIT_BENCH_APP_DIR) / "assets/glint/textures/game1";

// Only fills the queue; loadQueue does the loading. With folder "2x" and i = 1 it adds
// 2x/game1caterpillarp1.png and its .xml, and in total 16 files: seven pages and the light, each
// an image with its atlas description.
void enqueueCaterpillarArt(plat::stage2d::AssetStore& store, const std::string& folder) {
    for (int i = 1; i <= 7; ++i)
        for (const char* ext : {".png", ".xml"})
            store.enqueue(kTextures / folder / ("game1caterpillarp" + std::to_string(i) + ext));
    store.enqueue(kTextures / folder / "HeadlightsBlacktest.png");
    store.enqueue(kTextures / folder / "HeadlightsBlacktest.xml");
}

// Loading progresses as the runtime advances, so waiting means turning the virtual clock. The
// limit of 1000 turns of 1 ms (one virtual second) turns a load that never completes into an
// exception instead of an endless loop.
void load(plat::Runtime& rt, plat::stage2d::AssetStore& store) {
    bool done = false;
    store.loadQueue([&](double r) { done = r >= 1; });
    for (int i = 0; i < 1000 && !done; ++i) rt.advance(1);
    if (!done) throw std::runtime_error("the caterpillar's atlases did not load");
}

// The argument picks the scale folder: Arg(2) loads from "2x".
void BM_LoadCaterpillarAtlases(benchmark::State& state) {
    const std::string folder = std::to_string(state.range(0)) + "x";
    plat::VirtualClock clock;
    plat::Runtime rt{clock, plat::DeviceProfile::defaultProfile()};
    rt.trace().setEchoToStderr(false);
    double pixels = 0;
    for (auto _ : state) {
        // A new store for each iteration, so the queue starts empty. It goes out of scope after
        // timing resumes, so freeing the store is part of the measured time.
        plat::stage2d::AssetStore store(rt, 4.0);
        enqueueCaterpillarArt(store, folder);
        load(rt, store);
        state.PauseTiming();
        // Starts again from zero, so the counter gives the pixels of one load and not the sum over
        // the iterations.
        pixels = 0;
        for (int i = 1; i <= 7; ++i)
            if (const auto* a = store.getTextureAtlas("game1caterpillarp" + std::to_string(i)))
                pixels += double(a->atlasTexture()->source()->width()) * a->atlasTexture()->source()->height();
        // Guards the measurement: a clip with frames missing would load faster and look like a
        // gain. Art with another number of head frames needs this number changed too.
        if (store.getTextures("caterpillarHead").size() != 812)
            throw std::runtime_error("the head's clip is not whole");
        state.ResumeTiming();
    }
    state.counters["pixels"] = pixels;
    // Four bytes a pixel, in millions of bytes: one page of 2048 x 2048 counts as 16.8 MB.
    state.counters["MB"] = pixels * 4 / 1e6;
}
BENCHMARK(BM_LoadCaterpillarAtlases)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The maze screen as the caterpillar sees it: the stage's services, decisions that follow the
// tiles' exits.
struct BenchMaze : mazeGame {
    // The order of these members matters: the runtime refers to the clock, and the stage and store
    // are made from the runtime. Destruction runs the other way round.
    plat::VirtualClock clock;
    plat::Runtime rt{clock, plat::DeviceProfile::defaultProfile()};
    std::shared_ptr<plat::stage2d::Stage> stage = plat::stage2d::Stage::create(rt, 1280, 800);
    std::shared_ptr<plat::stage2d::Sprite> screen = std::make_shared<plat::stage2d::Sprite>();
    plat::stage2d::AssetStore store{rt, 4.0};
    plat::Random rnd{1};
    std::shared_ptr<tilesMazeController> grid;
    std::shared_ptr<caterPillarController> cat;

    BenchMaze() {
        rt.trace().setEchoToStderr(false);
        // These are static values shared by the whole program, so they are set here before the
        // grid and the caterpillar are built, whatever an earlier benchmark left in them.
        glintResizer::ifullscreenWidth = 1280;
        glintResizer::ifullscreenheight = 800;
        glintResizer::assetScale = 4;
        enqueueCaterpillarArt(store, "2x");
        // The art has to be in the store before the caterpillar is built, since assets() hands out
        // this same store.
        load(rt, store);
        stage->addChild(screen);
        stage->start();
        // A 10 x 6 maze of plain path winding back and forth (the largest mazes are 8 x 5).
        std::string rows = "[";
        const int R = 6, C = 10;
        for (int r = 0; r < R; ++r) {
            rows += r ? ",[" : "[";
            for (int c = 0; c < C; ++c) {
                const bool even = r % 2 == 0;
                // Even rows run right and odd rows left, each ending in a step down: (0,0) to
                // (0,9), down to (1,9), left to (1,0), down to (2,0). The last cell, (5,0), also
                // points down, which leads off the maze.
                std::string exit = even ? (c == C - 1 ? "down" : "right") : (c == 0 ? "down" : "left");
                const bool start = r == 0 && c == 0;
                // A cell is an array of 18 values told apart by position: the exit is the fourth
                // and the start flag the seventh. Only cell (0,0) is the start.
                rows += std::string(c ? "," : "") + "[\"path\",\"tile2\",\"\",\"" + exit + "\",\"forward\",true," +
                        (start ? "true" : "false") + ",false,false,\"\",1,false,false,false,false,false,false,\"\"]";
            }
            rows += "]";
        }
        rows += "]";
        grid = std::make_shared<tilesMazeController>(plat::Rect{0, 0, 1152, 800}, this);
        screen->addChild(grid);
        nlohmann::json cells = nlohmann::json::parse(rows);
        grid->buildMaze(cells, R, C);
        cat = std::make_shared<caterPillarController>(*this, 8, *grid, std::vector<std::string>{});
        grid->addCaterPillar(cat);
        cat->setSpeed(3);
        cat->b_intro = true;
        cat->buildCaterPillar();
        cat->startCaterPillar();
        // Comes after buildCaterPillar, because it walks the list of segments.
        splash();
    }
    // A looping splash on every part (as while swimming).
    void splash() {
        for (auto& p : cat->lstSegments)
            p->addOverLayAnimation(p->b_lastSegment ? "TailSplash" : "SegmentSplash", false, true, false, false, 1.7);
    }
    // Takes the caterpillar down before the grid it was built on, while the stage and the store
    // still exist.
    ~BenchMaze() override {
        cat->destroy();
        grid->destroy();
    }
    // One sixtieth of a second: the stage's clips and frame events advance first, then the
    // caterpillar is rendered.
    void frame() {
        stage->step(plat::Duration(1.0 / 60));
        cat->renderFrame(0);
    }

    void onButtonTriggered() override {}
    std::optional<std::string> caterPillarMakeDecision(caterpillarTile* t, const std::string&) override {
        const std::string exit = t->getDirection();
        // Answers only when the exit differs from the current direction. Walking right through
        // (0,3) gives nothing; at (0,9) the exit "down" gives a turn.
        return exit != cat->getCurrentDirection() ? std::optional<std::string>(exit) : std::nullopt;
    }
    void startMazeintro() override {} // walks on
    void resetCaterpillar(caterPillarSegment*) override {}
    dragDropController* thedragDropController() override { return nullptr; }
    tilesMazeController* thetilesMazeController() override { return grid.get(); }
    caterPillarController* thecaterPillarController() override { return cat.get(); }
    plat::stage2d::Container& scene() override { return *screen; }
    plat::stage2d::Juggler& animationClock() override { return stage->juggler(); }
    const plat::stage2d::AssetStore* assets() override { return &store; }
    audioXML* audio() override { return nullptr; }
    particleRegistry* particles() override { return nullptr; }
    commandHelpOverlay* help() override { return nullptr; }
    // There is no settings object to return a reference to, so a walk that asked for one would
    // stop with an exception.
    const stageSettings& settings() override { throw std::logic_error("no settings"); }
    plat::Random& random() override { return rnd; }
    plat::Trace& trace() override { return rt.trace(); }
};

void BM_CaterpillarWalkFrame(benchmark::State& state) {
    BenchMaze m;
    // 120 frames are two virtual seconds, run before the timed loop so that the walk-in is left
    // out of the figures.
    for (int i = 0; i < 120; ++i) m.frame(); // walked in and on the maze
    plat::stage2d::DrawList list;
    int steps = 0;
    for (auto _ : state) {
        m.frame();
        // Emptied each time, so the list holds one frame and draw_items below is the count of the
        // last frame.
        list.clear();
        m.stage->buildDrawList(list);
        // Round and round: back to the start before it walks off the maze.
        if (++steps == 60 * 40) {
            state.PauseTiming();
            // Every 2400 frames, 40 virtual seconds, the walk starts over. The timer is stopped
            // meanwhile, and the splashes are put on again so that later laps draw them too.
            m.cat->reset();
            m.cat->startCaterPillar();
            m.splash();
            steps = 0;
            state.ResumeTiming();
        }
    }
    state.counters["parts"] = double(m.cat->lstSegments.size());
    std::size_t overlays = 0;
    for (auto& p : m.cat->lstSegments) overlays += p->lstOverLayAnimations.size();
    state.counters["overlays"] = double(overlays);
    state.counters["draw_items"] = double(list.size());
}
BENCHMARK(BM_CaterpillarWalkFrame)->Unit(benchmark::kMicrosecond);

} // namespace
