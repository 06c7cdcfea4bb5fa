#pragma once
// The maze screen on a real game stage (virtual clock, 60 frames a second): an application
// folder with a levels file of the test's own, one atlas that names every picture the maze shows
// (all one plain square), an audio list whose sounds do not decode (every sound ends on the next
// frame), no help overlay (the help step then goes on at once) and the stage fixture's recording
// shell, settings and effects.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/caterpillar/caterPillarController.h"
#include "app/maze/Game1.h"
#include "app/maze/commandTable.h"
#include "app/maze/dragDropController.h"
#include "app/maze/dragItem.h"
#include "app/maze/tile.h"
#include "app/maze/tilesMazeController.h"
#include "app/common/resizeForAndroid.h"
#include "app/stage/fixture.h"
#include "app/maze/maze_pictures.h"

namespace gametest {

using namespace quorbit;
using plat::stage2d::TouchPhase;

inline std::string atlasXml(const std::vector<std::string>& names) {
    std::string xml = "<TextureAtlas imagePath=\"game10.png\">";
    for (const auto& n : names) xml += "<SubTexture name=\"" + n + "\" x=\"0\" y=\"0\" width=\"160\" height=\"160\"/>";
    return xml + "</TextureAtlas>";
}

inline std::vector<std::string> pictureNames() {
    std::vector<std::string> n = mazepictures::sceneNames();
    const auto& icons = mazepictures::commandIconNames();
    n.insert(n.end(), icons.begin(), icons.end());
    return n;
}

// A row of cells: S start (exit right), > a forward gap to the right, ^ a left turn from the
// right into up, T target, . ground, E an eat gap to the right, # plain path to the right,
// U a forward gap upwards.
inline std::string rowOf(const std::string& cells) {
    std::string out = "[";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i) out += ",";
        const char* f = "false,false,false,false,false,false";
        auto path = [&](const char* g, const char* ov, const char* exit, const char* kind, bool gap, bool s, bool t,
                        const char* flags) {
            return std::string("[\"path\",\"") + g + "\",\"" + ov + "\",\"" + exit + "\",\"" + kind + "\"," +
                   (gap ? "false" : "true") + "," + (s ? "true" : "false") + "," + (t ? "true" : "false") +
                   ",false,\"\",1," + flags + ",\"\"]";
        };
        switch (cells[i]) {
        case 'S':
            out += path("tileoriginTile", "", "right", "forward", false, true, false, f);
            break;
        case '>':
            out += path("tile2", "", "right", "forward", true, false, false, f);
            break;
        case '#':
            out += path("tile2", "", "right", "forward", false, false, false, f);
            break;
        case '^':
            out += path("tile2", "", "up", "turnrightup", true, false, false, f);
            break;
        case 'U':
            out += path("tile2", "", "up", "forward", true, false, false, f);
            break;
        case 'T':
            out += path("tiledestinationTile", "", "up", "forward", false, false, true, f);
            break;
        case 'E':
            out +=
                path("tile2", "leafpile", "right", "forward", true, false, false, "false,true,false,false,false,false");
            break;
        default:
            out += "2";
        }
    }
    return out + "]";
}

inline std::string mazeXml(int id, const std::string& type, const std::string& tools,
                           const std::vector<std::string>& rows, const std::string& platform = "0") {
    std::string data = "[";
    for (std::size_t r = 0; r < rows.size(); ++r) data += (r ? "," : "") + rowOf(rows[r]);
    data += "]";
    return "<maze id='" + std::to_string(id) + "' screenRow='" + std::to_string(rows.size()) + "' screenCol='" +
           std::to_string(rows.front().size()) + "' platform='" + platform + "' type='" + type + "'><tools " + tools +
           "/><data><![CDATA[" + data + "]]></data></maze>";
}

// Level 1: a straight demo maze, a demo maze with a left turn, a general maze with an eat gap.
// Level 2: one bonus maze. Level 3: a broken second maze. Level 4: nothing for any device. Level 5:
// a maze without a target.
inline std::string testLevels() {
    return std::string("<mazes>") +
           "<level id='1' bodylen='1' demoIconOnhud='allMazes' numtoComplete='3' levelincompleted='' "
           "levelcompletedGamenotCompleted='' levelcompletedGameCompleted=''>" +
           mazeXml(101, "demo", "newforward=\"1\"", {"S>>T"}) +
           mazeXml(102, "demo", "forward=\"1\" newleft=\"1\"", {"...T", "S>#^"}) +
           mazeXml(103, "general", "forward=\"1\" left=\"1\" neweat=\"1\"", {"SE>T"}) + "</level>" +
           "<level id='2' bodylen='3' demoIconOnhud='demoMazes' numtoComplete='2'>" +
           mazeXml(201, "demo", "forward=\"1\"", {"S>T"}) + mazeXml(202, "bonus", "forward=\"1\"", {"S>T"}) +
           "</level>" + "<level id='3' bodylen='1' numtoComplete='2'>" +
           mazeXml(301, "demo", "forward=\"1\"", {"S>T"}) +
           "<maze id='302' screenRow='1' screenCol='3' platform='0' type='demo'><tools "
           "forward='1'/><data>[[1,2</data></maze>" +
           "</level>" + "<level id='4'><maze id='401' screenRow='1' screenCol='1' platform='7' type='demo'/></level>" +
           "<level id='5' numtoComplete='1'>" + mazeXml(501, "demo", "forward=\"1\"", {"S>>"}) + "</level>" +
           "</mazes>";
}

struct GameWorld : stt::StageFixture {
    Game1* game = nullptr;

    explicit GameWorld(int w = 1280, int h = 800, const std::string& levels = testLevels()) : stt::StageFixture(w, h) {
        resizeForAndroid::b_AndroidLabel = "android2";
        const auto folder = dir / "app/assets/glint/textures/game1";
        for (const char* n : {"1x", "2x", "3x"}) {
            std::filesystem::remove(folder / n / "one.bin");
            plat::Pixmap(160, 160).savePng((folder / n / "game10.png").string());
            stt::writeText(folder / n / "game10.xml", atlasXml(pictureNames()));
        }
        stt::writeText(folder / "mazes.xml", levels);
    }
    ~GameWorld() {
        scaffold.reset();
        resizeForAndroid::b_AndroidLabel = "android";
    }

    void start(int level = 1, int max = 1) {
        settings.level = level;
        settings.max = max;
        Scaffold_Mobile::b_loadGame2Content = true;
        gameStageServices s = services();
        s.games.game1 = [this](Root& r) {
            auto g = std::make_shared<Game1>(r);
            game = g.get();
            log.add("new Game1");
            return g;
        };
        scaffold = std::make_unique<Scaffold_Mobile>(s, 480, 320, true, false, 1, nullptr);
        run(100);
    }

    // Runs frame by frame until the condition holds; false after `ms` without it.
    bool until(const std::function<bool()>& condition, double ms = 20000) {
        for (double t = 0; t < ms; t += 1000.0 / 60) {
            if (condition()) return true;
            run(1000.0 / 60);
        }
        return condition();
    }
    // Runs until the child may act, finishing every new command's sparkle on the way.
    bool untilReady(double ms = 20000) {
        return until(
            [this] {
                if (registry && registry->last && registry->last->name() == "sparkleontile" && registry->last->parent())
                    registry->last->finish();
                return game && game->b_enable;
            },
            ms);
    }

    tilesMazeController& grid() { return *game->thetilesMazeController(); }
    tile& cell(int c, int r) { return *grid().getTileFromMaze(c, r); }
    plat::Point centreOf(const tile& t) { return {grid().x() + t.xposCenter, grid().y() + t.yposCenter}; }
    plat::Point itemAt(const std::string& id) {
        dragItem* d = game->thedragDropController()->item(id);
        const plat::Rect b = d->theMc->getBounds(nullptr);
        return {b.x + b.w / 2, b.y + b.h / 2};
    }
    // A finger drags the panel item to the cell's centre and lets go; the fly-in lands.
    void place(const std::string& id, int c, int r, int finger = 0) {
        const plat::Point from = itemAt(id), to = centreOf(cell(c, r));
        plat::stage2d::Stage& st = *scaffold->mGlint();
        st.injectTouch(finger, TouchPhase::Began, from.x, from.y);
        run(17);
        st.injectTouch(finger, TouchPhase::Moved, (from.x + to.x) / 2, (from.y + to.y) / 2);
        run(17);
        st.injectTouch(finger, TouchPhase::Moved, to.x, to.y);
        run(17);
        st.injectTouch(finger, TouchPhase::Ended, to.x, to.y);
        run(300);
    }
    void press(const plat::Point& p, int finger = 0) {
        scaffold->mGlint()->injectTouch(finger, TouchPhase::Began, p.x, p.y);
        run(17);
        scaffold->mGlint()->injectTouch(finger, TouchPhase::Ended, p.x, p.y);
        run(17);
    }
    void go() { press(centreOf(*targetTile())); }
    tile* targetTile() {
        for (tile* t : grid().tiles())
            if (t->getIsDestination()) return t;
        return nullptr;
    }
    bool requestedFeeding() { return flow().currentPhase() != GameCombined::phase::maze; }
};

} // namespace gametest
