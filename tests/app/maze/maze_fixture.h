/*
 * Gives the maze parts a whole game to talk to: MazeWorld implements mazeGame, and its overrides
 * hand the grid, panel, caterpillar, audio player and effects to whichever part asks. A test
 * builds a grid from JSON text, places items taken from the panel, then moves time on with run().
 * The panel is made on first use and keeps the drop grid it was given then, so a test that builds
 * again has to point it at the new grid. The constructor assigns the screen sizes and offsets,
 * which are shared by the whole process, so each world starts from the same values.
 */
#pragma once
// A small world for the maze game's parts: a fake maze screen (mazeGame) over a real frame
// scheduler, an asset store with plain textures of the names the mazes use, a game audio player
// on the virtual sound backend that records every play, a recording particle registry and
// settings the test sets. Grids are built from JSON text; commands are placed through the real
// panel items.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/audio/audioXML.h"
#include "app/caterpillar/caterPillarController.h"
#include "app/maze/commandTable.h"
#include "app/maze/dragDropController.h"
#include "app/maze/dragItem.h"
#include "app/maze/mazeLevels.h"
#include "app/maze/mazeSolver.h"
#include "app/caterpillar/mazeGame.h"
#include "app/maze/tile.h"
#include "app/maze/tilesMazeController.h"
#include "app/stage/Scaffold_Mobile.h"
#include "app/stage/glintResizer.h"
#include "app/stage/particleRegistry.h"
#include "app/stage/stageHost.h"
#include "platform/audio/VirtualAudioEngine.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage2d/AssetStore.h"
#include "platform/stage2d/Juggler.h"
#include "platform/stage2d/Stage.h"
#include "platform/storage/Folders.h"
#include "support/ScratchFolder.h"
#include "app/maze/maze_pictures.h"

namespace mazetest {

using namespace quorbit;
using plat::stage2d::AssetStore;
using json = nlohmann::json;

// Answers from plain fields that a test changes directly. setGameLevel() writes back to level,
// while the two setters for completion and celebration drop their value, so completed changes only
// when the test assigns it.
struct Settings : stageSettings {
    int level = 1, max = 1;
    bool versionInfo = false, completed = false;
    int gameLevel() const override { return level; }
    int maxLevel() const override { return max; }
    bool gameCompleted() const override { return completed; }
    void setGameLevel(int l) override { level = l; }
    bool showVersionInfo() const override { return versionInfo; }
    bool forceLoadingFromInsideApp() const override { return false; }
    int videosVersion() const override { return 0; }
    bool musicOn() const override { return true; }
    void setGameCompleted(bool) override {}
    void setPlayRewardCelebration(bool) override {}
};

// Every effect start, by name; effects end when the test says so.
struct Effects : particleRegistry {
    // One logged start. It shares ownership of the sprite, so the effect can still be examined
    // after it has been detached from its parent.
    struct started {
        std::string name;
        double x, y, seconds, scale;
        std::function<void()> done;
        std::shared_ptr<plat::stage2d::Sprite> effect;
    };
    std::vector<started> log;
    // When true, createParticles() returns null, logs nothing and lets the completion go uncalled,
    // which lets a test take the path where no effect could be made.
    bool refuse = false;
    std::shared_ptr<plat::stage2d::DisplayObject> createParticles(const std::string& sid,
                                                                  plat::stage2d::Container& parent, double x, double y,
                                                                  double t, std::function<void()> cb,
                                                                  double s) override {
        if (refuse) return nullptr;
        auto e = std::make_shared<plat::stage2d::Sprite>();
        e->setName(sid);
        // The sprite joins the parent without being moved to x and y; the position, time and scale
        // exist only in the log entry.
        parent.addChild(e);
        log.push_back({sid, x, y, t, s, std::move(cb), e});
        return e;
    }
    void pauseResumeAnimation(plat::stage2d::DisplayObject&, bool) override {}
    void stopAnim(const std::string&) override {}
    // Empties the whole log whatever name is passed, and completions still waiting in it are
    // dropped without being called.
    void clearReset(const std::string&) override { log.clear(); }
    void destroy() override {}
    // Ends the last effect of that name (detached, then its completion).
    bool finish(const std::string& name) {
        // Searches from the newest entry and passes over those already finished, so two calls with
        // one name end the last two effects of that name, newest first. The entries stay in the
        // log; false means none was left to end.
        for (auto it = log.rbegin(); it != log.rend(); ++it)
            if (it->name == name && it->done) {
                it->effect->removeFromParent();
                // The completion is moved out and the field cleared before the call, because it
                // may start another effect. That would grow the log and could leave the iterator
                // dangling, so nothing touches the entry after cb() runs.
                auto cb = std::move(it->done);
                it->done = nullptr;
                cb();
                return true;
            }
        return false;
    }
};

// Members are constructed in the order written and destroyed in reverse. The clock therefore has
// to precede rt, and rt the stage, store and engine built from it; folders comes before the player
// that is given it.
struct MazeWorld : mazeGame {
    testsupport::ScratchFolder scratch;
    plat::VirtualClock clock;
    plat::Runtime rt{clock, plat::DeviceProfile::defaultProfile()};
    plat::stage2d::Juggler juggler;
    std::shared_ptr<plat::stage2d::Stage> stage = plat::stage2d::Stage::create(rt, 1280, 800);
    std::shared_ptr<plat::stage2d::Sprite> screen = std::make_shared<plat::stage2d::Sprite>();
    AssetStore store{rt, 4.0};
    // Answers 300.0 for any path without opening the file, so the recordings can be one-byte
    // files.
    plat::VirtualAudioEngine engine{rt, [](const std::filesystem::path&) -> std::optional<double> { return 300.0; }};
    std::unique_ptr<plat::Folders> folders;
    std::unique_ptr<audioXML> player;
    Effects effects;
    Settings settingsValue;
    plat::Random rnd{1};
    std::shared_ptr<tilesMazeController> grid;
    std::unique_ptr<dragDropController> panel;
    std::shared_ptr<caterPillarController> caterpillar;
    // Calls the parts made.
    int goPresses = 0, intros = 0;
    std::vector<std::string> decisions;

    MazeWorld() {
        rt.trace().setEchoToStderr(false);
        // These values outlive the world, so all of them are set again here instead of relying on
        // what an earlier test left. The sizes are assigned before updateScaleValue() runs.
        glintResizer::ifullscreenWidth = 1280;
        glintResizer::ifullscreenheight = 800;
        glintResizer::WIDTH = 480;
        glintResizer::HEIGHT = 320;
        glintResizer::updateScaleValue();
        glintResizer::b_iphonex = false;
        Scaffold_Mobile::scaleupdownfix = 1;
        Scaffold_Mobile::xOffset = Scaffold_Mobile::yOffset = 0;
        for (const auto& n : mazepictures::sceneNames()) addTexture(n, 160, 160);
        for (const auto& n : mazepictures::commandIconNames()) addTexture(n, 120, 120);
        stage->addChild(screen);
        stage->start();
        const auto root = scratch.path();
        // The folders have to exist before the recordings are written, since an ofstream does not
        // create missing directories and would fail without a word.
        std::filesystem::create_directories(root / "app/assets/glint/audio/game2/audio");
        std::filesystem::create_directories(root / "storage");
        for (const char* f : {"silence", "beep", "snd"})
            std::ofstream(root / "app/assets/glint/audio/game2/audio" / (std::string(f) + ".mp3")) << "x";
        folders = std::make_unique<plat::Folders>(root / "app", root / "storage");
    }
    ~MazeWorld() override {
        // The panel goes first because it holds the grid as its drop object. Both are taken down
        // in the destructor body, while the juggler, stage and store still exist and virtual calls
        // still reach the overrides below.
        if (panel) panel->destroy();
        if (grid) grid->destroy();
    }

    void addTexture(const std::string& name, int w, int h) {
        store.addTexture(name, plat::stage2d::Texture::fromImage(plat::Pixmap(w, h), 4.0, name));
    }

    // A game audio player whose list holds every event named, each with a recording of its own.
    void withAudio(const std::vector<std::string>& events) {
        std::string xml = "<xml>";
        for (std::size_t i = 0; i < events.size(); ++i) {
            // The file name carries the event's index, which is how played() finds the name again:
            // with "sfx_dance" third in the list, its recording is ev2.mp3 and a play of that file
            // reads back as eventNames[2].
            const std::string file = "ev" + std::to_string(i);
            std::ofstream(scratch.path() / "app/assets/glint/audio/game2/audio" / (file + ".mp3")) << "x";
            // The name goes into the XML unescaped, so it must not contain quotes, ampersands or
            // angle brackets.
            xml += "<event eventname=\"" + events[i] + "\"><audio file=\"" + file + "\"/></event>";
        }
        xml += "</xml>";
        // Replaces the former list, and played() reads all plays still recorded against the newest
        // one.
        eventNames = events;
        audioServices s{rt, engine, *folders, juggler, [] { return true; }, {}};
        player = std::make_unique<audioXML>(audioVariant::game, std::move(s), "audio", parseAudioList(xml, rt.trace()));
    }
    std::vector<std::string> eventNames;
    // The events played so far, in order.
    std::vector<std::string> played() const {
        std::vector<std::string> out;
        for (const auto& p : engine.plays()) {
            const std::string f = p.file.stem().string();
            // A stem starting with "ev" must continue with its index, otherwise stoul throws.
            // Other recordings, such as beep, are reported by their file name.
            if (f.rfind("ev", 0) == 0) out.push_back(eventNames[std::stoul(f.substr(2))]);
            else out.push_back(f);
        }
        return out;
    }
    bool playedEvent(const std::string& e) const {
        const auto p = played();
        return std::find(p.begin(), p.end(), e) != p.end();
    }

    // Builds a grid over an area from JSON rows.
    tilesMazeController& build(const std::string& rowsText, int R, int C, plat::Rect area = {0, 0, 400, 400}) {
        // The former grid is torn down and detached before its successor is made. Tile pointers
        // taken from it must not be used afterwards; look the tiles up again.
        if (grid) {
            grid->destroy();
            grid->removeFromParent();
        }
        grid = std::make_shared<tilesMazeController>(area, this);
        screen->addChild(grid);
        json rows = json::parse(rowsText);
        grid->buildMaze(rows, R, C);
        // Copied after buildMaze(), which rewrites the rows it is given: a cell written as 3 is
        // found here as ["block","tile1"].
        lastRows = rows;
        return *grid;
    }
    json lastRows;

    dragDropController& makePanel() {
        // The drop object is set once, when the panel is created, and is null if no grid has been
        // built by then. Later calls return the same panel unchanged.
        if (!panel) {
            panel = std::make_unique<dragDropController>(*this, plat::Rect{1152, 112, 128, 800});
            for (const auto& c : commandTable) panel->addDragItem(c.id, c.panelIcon, {0, 0, 30.9, 30.9});
            panel->setDropObject(grid.get());
        }
        return *panel;
    }
    dragItem& item(const std::string& id) {
        // The id must be one from commandTable, as the panel holds just those items. Repeated
        // calls give the same object, so tests can compare addresses.
        dragItem* d = makePanel().item(id);
        EXPECT_TRUE(d) << id;
        return *d;
    }

    // mazeGame.
    void onButtonTriggered() override { ++goPresses; }
    std::optional<std::string> caterPillarMakeDecision(caterpillarTile*, const std::string& h) override {
        // Keeps the heading it was asked about and gives no direction back, so the caterpillar
        // gets no decision from this world.
        decisions.push_back(h);
        return std::nullopt;
    }
    void startMazeintro() override { ++intros; }
    void resetCaterpillar(caterPillarSegment*) override {}
    dragDropController* thedragDropController() override { return panel.get(); }
    tilesMazeController* thetilesMazeController() override { return grid.get(); }
    caterPillarController* thecaterPillarController() override { return caterpillar.get(); }
    plat::stage2d::Container& scene() override { return *screen; }
    plat::stage2d::Juggler& animationClock() override { return juggler; }
    const AssetStore* assets() override { return &store; }
    // Null until withAudio() has been called; the grid, panel and caterpillar accessors are
    // likewise null until those objects exist.
    audioXML* audio() override { return player.get(); }
    particleRegistry* particles() override { return &effects; }
    commandHelpOverlay* help() override { return nullptr; }
    const stageSettings& settings() override { return settingsValue; }
    plat::Random& random() override { return rnd; }
    plat::Trace& trace() override { return rt.trace(); }

    // Runs the animation clock in 1/60 s frames.
    void run(double seconds) {
        // The small margin stops rounding in the running sum from adding a frame: 1/60 s gives
        // exactly one frame and 0.6 s gives 36. Other lengths round up, so 0.02 s runs two.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) {
            juggler.advanceTime(plat::Duration(1.0 / 60));
            // The stage takes its step with no elapsed time, leaving the juggler as the one source
            // of animation time here.
            stage->step(plat::Duration(0));
        }
    }
};

// A grid on the maze screen as the game shows it: built, a tile looked up, one frame, taken down.
inline void showGrid(MazeWorld& w, nlohmann::json rows, int R, int C) {
    // The shown grid stays local, so thetilesMazeController() answers null meanwhile and the
    // world's destructor has no grid to take down a second time.
    w.grid.reset();
    auto grid = std::make_shared<tilesMazeController>(plat::Rect{0, 0, 400, 300}, &w);
    w.screen->addChild(grid);
    // Zero or negative sizes from a levels file are raised to 1.
    grid->buildMaze(rows, std::max(1, R), std::max(1, C));
    grid->getTileOverRect({10, 10, 80, 80});
    w.run(1.0 / 60);
    grid->destroy();
    grid->removeFromParent();
}

// Every maze of a levels file, checked or not, whose grid text parses: solved with its tools
// and shown.
inline void showEveryGrid(MazeWorld& w, const pugi::xml_document& doc) {
    for (pugi::xml_node l : doc.document_element().children("level"))
        for (pugi::xml_node m : l.children("maze")) {
            nlohmann::json rows;
            try {
                // A maze whose text is refused with mazeDataError is skipped and the loop goes on;
                // any other exception leaves the function.
                rows = mazeLevels::parseGrid(m.child("data").text().as_string(""));
            } catch (const mazeDataError&) {
                continue;
            }
            // Neither the solution nor the lookup in showGrid() is checked: the point is that both
            // run to the end on this data.
            solveMaze(mazeCells(rows), panelCommands(mazeLevels::toolNames(m)));
            showGrid(w, rows, mazeLevels::wholeAttribute(m, "screenRow").value_or(1),
                     mazeLevels::wholeAttribute(m, "screenCol").value_or(1));
        }
}

// A path cell: 18 fields with the given exits, kinds and gap flag, and optional action flags.
inline std::string pathCell(const std::string& exits, const std::string& kinds, bool gap,
                            const std::string& graphic = "tile2",
                            const std::string& flags = "false,false,false,false,false,false", bool start = false,
                            bool target = false, const std::string& overlay = "") {
    // The gap flag is stored inverted, so a gap has false as its sixth field. The flags text is
    // pasted in as it stands and must hold exactly six comma-separated booleans, or the fields
    // behind it shift. With exits "up", kinds "forward" and gap true, the cell starts
    // "path","tile2","","up","forward",false.
    return "[\"path\",\"" + graphic + "\",\"" + overlay + "\",\"" + exits + "\",\"" + kinds + "\"," +
           (gap ? "false" : "true") + "," + (start ? "true" : "false") + "," + (target ? "true" : "false") +
           ",false,\"\",1," + flags + ",\"\"]";
}

} // namespace mazetest
