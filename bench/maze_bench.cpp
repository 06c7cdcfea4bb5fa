// Maze game benchmarks, on the packaged levels file and art (the 2x folder of a 1280 x 800
// tablet): reading the levels file (parse, every level's selection, every grid), starting a
// level (the maze screen's set-up with its first maze), loading the largest maze (the tester's
// jump: the grid, its tiles and the caterpillar built anew), and one frame of the maze screen with
// the largest maze and a full panel (scheduler, tiles and panel plus the draw list; no GPU).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include <pugixml.hpp>

#include "AllocationCount.h"
#include "QuietShell.h"
#include "app/maze/Game1.h"
#include "app/maze/dragDropController.h"
#include "app/maze/mazeLevels.h"
#include "app/maze/readXmlLevelData.h"
#include "app/maze/tilesMazeController.h"
#include "app/common/resizeForAndroid.h"
#include "app/stage/GameCombined.h"
#include "app/stage/Root.h"
#include "app/stage/Scaffold_Mobile.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage2d/DrawList.h"
#include "platform/stage2d/Stage.h"
#include "platform/storage/Folders.h"

namespace {

using namespace quorbit;

// The packaged levels file feeds the parsing benchmark directly and also tells the others which
// mazes are largest. The remaining benchmarks share a stage that starts the real scaffold and
// turns the virtual clock until the maze game appears. From there they build further games on its
// root, switch mazes in the running game, or detach the stage and step it by hand to time single
// frames.
const std::filesystem::path kAppDir = QUORBIT_BENCH_APP_DIR;

// A missing file and an empty one both leave the text empty, and both throw here, so that no
// benchmark goes on to time the parsing of nothing.
std::string levelsText() {
    std::ifstream in(kAppDir / "assets/glint/textures/game1/mazes.xml", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    if (s.str().empty()) throw std::runtime_error("no packaged mazes.xml");
    return s.str();
}

// Held in memory, with the highest level following the current one: after setGameLevel(4) both are
// 4.
struct Settings : stageSettings {
    int level = 1;
    int gameLevel() const override { return level; }
    int maxLevel() const override { return level; }
    bool gameCompleted() const override { return false; }
    void setGameLevel(int l) override { level = l; }
    bool showVersionInfo() const override { return true; } // the tester's jump is allowed
    bool forceLoadingFromInsideApp() const override { return true; }
    int videosVersion() const override { return 1; }
    bool musicOn() const override { return false; }
    void setGameCompleted(bool) override {}
    void setPlayRewardCelebration(bool) override {}
};

// A game stage on the packaged assets with the maze screen up.
struct MazeStage {
    // The clock and the device come before the runtime that is built from them, and the scaffold
    // comes last, since its services refer to the members above it.
    plat::VirtualClock clock;
    plat::DeviceProfile device = [] {
        plat::DeviceProfile d;
        d.screenWidth = 1280;
        d.screenHeight = 800;
        return d;
    }();
    plat::Runtime rt{clock, device};
    plat::Folders folders{kAppDir, std::filesystem::temp_directory_path() / "quorbit-maze-bench"};
    QuietShell shell;
    Settings settings;
    std::unique_ptr<Scaffold_Mobile> scaffold;

    MazeStage() {
        rt.trace().setEchoToStderr(false);
        rt.frames().setFrameRate(60);
        // Static switches, set before the scaffold is constructed so that its start-up already
        // sees them.
        resizeForAndroid::b_AndroidLabel = "android2";
        Scaffold_Mobile::b_loadGame2Content = true;
        // The fifth entry, the audio engine in the feeding benchmarks, is null here: the maze runs
        // without sound.
        gameStageServices s{rt, folders, shell, settings, nullptr, nullptr, nullptr, nullptr, {}};
        // The flow creates its maze game through this factory, so it must be in the services
        // before the scaffold receives them.
        s.games.game1 = Game1::make;
        scaffold = std::make_unique<Scaffold_Mobile>(s, 480, 320, true, false, 1, nullptr);
        // The game appears only after the start-up has run on the virtual clock. It is polled
        // every millisecond, for at most 20 virtual seconds.
        for (int i = 0; i < 20000 && !game(); ++i) rt.advance(1);
        if (!game()) throw std::runtime_error("the maze game did not start");
    }
    ~MazeStage() { scaffold.reset(); }
    // Null until the root, its flow and the maze game all exist, which is what the constructor
    // waits for. The pointer is borrowed: the flow's shared pointer keeps the game alive.
    Game1* game() const {
        Root* r = scaffold->root();
        if (!r || !r->flow() || !r->flow()->thegame1()) return nullptr;
        return dynamic_cast<Game1*>(r->flow()->thegame1().get());
    }
    // Has no null check of its own; it relies on the constructor having waited until the game, and
    // with it the root, was there.
    Root& root() { return *scaffold->root(); }
};

// The ids of the two largest mazes for other screens.
std::pair<int, int> largestMazes() {
    pugi::xml_document doc;
    const std::string text = levelsText();
    doc.load_buffer(text.data(), text.size());
    // Both ids stay 0 if the file lists no maze with any cells.
    int best = 0, second = 0, bestCells = 0, secondCells = 0;
    for (pugi::xml_node l : doc.document_element().children("level"))
        for (const pugi::xml_node m : mazeLevels::baseList(l, "3")) {
            const int cells = m.attribute("screenRow").as_int() * m.attribute("screenCol").as_int();
            const int id = m.attribute("id").as_int();
            // Keeps the two largest in one pass. Sizes 12, 40, 20, 40 give best 12, then best 40
            // with second 12, then second 20, then second 40. Of equal sizes the earlier one in
            // the file stays best, because the comparison is strict.
            if (cells > bestCells) {
                second = best, secondCells = bestCells;
                best = id, bestCells = cells;
            } else if (cells > secondCells) {
                second = id, secondCells = cells;
            }
        }
    return {best, second};
}

void BM_ReadMazeLevelsFile(benchmark::State& state) {
    // Read once before the loop, so reading from disk is not timed, only the work on the text.
    const std::string text = levelsText();
    std::size_t cells = 0;
    for (auto _ : state) {
        pugi::xml_document doc;
        doc.load_buffer(text.data(), text.size());
        // Reset for each pass, so the counter shows the cells of one reading of the file. Adding
        // them up also keeps the parsed grids in use.
        cells = 0;
        for (pugi::xml_node l : doc.document_element().children("level")) {
            benchmark::DoNotOptimize(mazeLevels::chooseRule(l, false, 1, 1));
            for (const pugi::xml_node m : mazeLevels::baseList(l, "3")) {
                const auto rows = mazeLevels::parseGrid(m.child("data").text().as_string(""));
                for (const auto& r : rows) cells += r.size();
            }
        }
    }
    state.counters["cells"] = double(cells);
    // Passes times file size, from which the library derives bytes per second.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_ReadMazeLevelsFile)->Unit(benchmark::kMillisecond);

void BM_MazeLevelStart(benchmark::State& state) {
    MazeStage stage;
    // Removes the game that the fixture started, so each timed start finds the root without
    // another maze game on it.
    stage.game()->destroy(false);
    stage.game()->removeFromParent(true);
    for (auto _ : state) {
        auto g = Game1::make(stage.root());
        stage.root().addChild(g); // the set-up and the first maze
        // Removal is kept out of the time, unlike in the feeding game's level benchmark, so this
        // figure is for the start alone.
        state.PauseTiming();
        g->destroy(false);
        g->removeFromParent(true);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MazeLevelStart)->Unit(benchmark::kMillisecond);

void BM_LoadLargestMaze(benchmark::State& state) {
    MazeStage stage;
    const auto [a, b] = largestMazes();
    bool flip = false;
    for (auto _ : state) {
        // Alternates between the two ids, second largest first, so that each load asks for another
        // maze than the load before it. The ids are looked up before the loop, which keeps the
        // file out of the timing.
        stage.game()->loadMaze(flip ? a : b);
        flip = !flip;
    }
    // Describes the maze loaded last: the second largest after an odd number of iterations, the
    // largest after an even one.
    state.counters["cells"] = double(stage.game()->thetilesMazeController()->tiles().size());
}
BENCHMARK(BM_LoadLargestMaze)->Unit(benchmark::kMillisecond);

void BM_MazeScreenFrame(benchmark::State& state) {
    MazeStage stage;
    Game1& g = *stage.game();
    // Loaded before the panel is shown, because the panel is given the tile size of the current
    // maze.
    g.loadMaze(largestMazes().first);
    // A panel of seven commands, slid in.
    g.thedragDropController()->showTools({"forward", "left", "right", "eat", "climb", "dig", "dance"},
                                         g.thetilesMazeController()->tileWidthHeight);
    g.thedragDropController()->repositionDraggableItems();
    // Ten virtual seconds for the panel to slide in. This has to happen before the stage is
    // uninstalled, while the runtime still drives it.
    stage.rt.advance(10000);
    plat::stage2d::Stage& st = *stage.scaffold->mGlint();
    st.uninstall(); // the benchmark steps the stage itself
    plat::stage2d::DrawList list;
    // The starting count is taken after the set-up and divided by the frames stepped, so building
    // the maze and the panel does not weigh on the result.
    const std::size_t before = bench::allocations();
    std::size_t n = 0;
    for (auto _ : state) {
        ++n;
        st.step(plat::Duration(1.0 / 60));
        // Clearing keeps the list to a single frame; otherwise it would grow with each iteration
        // and draw_items would be a running total.
        list.clear();
        st.buildDrawList(list);
    }
    state.counters["allocs/frame"] = double(bench::allocations() - before) / double(n);
    state.counters["draw_items"] = double(list.size());
    state.counters["cells"] = double(g.thetilesMazeController()->tiles().size());
}
BENCHMARK(BM_MazeScreenFrame)->Unit(benchmark::kMicrosecond);

} // namespace
