/*
 * Adds maze commands to the script runner, so a script can play and check the maze on screen. The
 * commands that play a move do not touch the game's state: they look up icons and cells, and
 * return "drag" or "tap" script lines that go through the same touch path as a finger. maze-open
 * jumps directly, maze-expect searches the text that describe writes, and maze-until returns a
 * condition to wait for. Handlers fetch the game through runningMaze each time and answer with a
 * failure text when it is not there. addTo is the entry point that registers them.
 */
#include "app/maze/mazeAutomation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "app/caterpillar/caterpillarState.h"
#include "app/maze/Game1.h"
#include "app/maze/commandTable.h"
#include "app/maze/dragDropController.h"
#include "app/maze/dragItem.h"
#include "app/maze/mazeSolver.h"
#include "app/maze/readXmlLevelData.h"
#include "app/maze/tile.h"
#include "app/maze/tilesMazeController.h"
#include "app/stage/GameCombined.h"
#include "app/stage/Root.h"

namespace quorbit::mazeAutomation {

namespace {

using plat::ExtensionArg;
using plat::ExtensionResult;

// Rounds to the nearest whole number, with halves away from zero: 12.4 gives 12 and 12.5 gives 13.
std::string number(double v) { return std::to_string(std::llround(v)); }

// The command id a script names: an id, or its name in a maze's tools.
std::string commandOf(const std::string& word) {
    // An id wins over a tools name, so a word that is both means the command with that id. An
    // empty result means neither matched.
    if (findCommand(word)) return word;
    for (const auto& c : commandTable)
        if (word == c.toolsName) return c.id;
    return "";
}

// Cell centres are kept in grid coordinates, while the script lines need stage coordinates.
plat::Point stagePoint(const plat::stage2d::DisplayObject& space, double x, double y) {
    return space.localToGlobal({x, y});
}

ExtensionResult place(const std::vector<std::string>& args) {
    Game1* g = runningMaze();
    if (!g || !g->thetilesMazeController() || !g->thedragDropController())
        return ExtensionResult::fail("no maze is shown");
    const std::string id = commandOf(args[0]);
    if (id.empty()) return ExtensionResult::fail("no command \"" + args[0] + "\"");
    dragItem* item = g->thedragDropController()->item(id);
    // A command this maze does not offer still has an item in the list, but it is hidden, so it is
    // refused like a missing one.
    if (!item || !item->theMc || item->b_isdone) return ExtensionResult::fail(id + " is not in the panel");
    const int col = std::stoi(args[1]), row = std::stoi(args[2]);
    tile* t = g->thetilesMazeController()->getTileFromMaze(col, row);
    if (!t) return ExtensionResult::fail("the maze has no cell " + args[1] + " " + args[2]);
    // Taken from the icon's present bounds, so a drag worked out during the slide-in starts from
    // wherever the icon is at that moment.
    const plat::Rect b = item->theMc->getBounds(nullptr);
    const plat::Point to = stagePoint(*g->thetilesMazeController(), t->xposCenter, t->yposCenter);
    return ExtensionResult::run("drag " + number(b.x + b.w / 2) + " " + number(b.y + b.h / 2) + " " + number(to.x) +
                                " " + number(to.y) + " 250\nadvance 300\n");
}

// A cell named by what it is: gapN (the N-th gap in reading order, from 1), block (the first
// cell that is no path), start or target.
tile* cellNamed(tilesMazeController& grid, const std::string& what) {
    int gaps = 0;
    // "gap3" gives 3. A bare "gap" or "gapx" gives 0, which matches no cell, so the caller reports
    // it as unknown.
    const int wanted = what.rfind("gap", 0) == 0 ? std::atoi(what.c_str() + 3) : 0;
    for (tile* t : grid.tiles()) {
        const tileInfo& i = *t->thetileInfo;
        if (what == "block" && !i.isPath()) return t;
        if (what == "start" && i.isPath() && i.b_startPosition) return t;
        if (what == "target" && i.isPath() && i.bDestination) return t;
        // The count goes up only for path cells that are not filled in, because the tests before
        // it stop the evaluation for the others. For "gap2" the first gap makes it 1 and the
        // second makes it 2, which is returned.
        if (wanted > 0 && i.isPath() && !i.b_Fillin && ++gaps == wanted) return t;
    }
    return nullptr;
}

ExtensionResult drop(const std::vector<std::string>& args) {
    Game1* g = runningMaze();
    if (!g || !g->thetilesMazeController()) return ExtensionResult::fail("no maze is shown");
    tile* t = cellNamed(*g->thetilesMazeController(), args[1]);
    if (!t)
        return ExtensionResult::fail("the maze has no cell \"" + args[1] +
                                     "\" (gap1, gap2, ..., block, start, target)");
    // The cell goes back through its column and row, so the checks on the panel and the command
    // stay in place alone.
    return place({args[0], std::to_string(t->getCellXPos()), std::to_string(t->getCellYPos())});
}

// The drags of the solution the check finds for the maze on screen.
ExtensionResult solve(const std::vector<std::string>&) {
    Game1* g = runningMaze();
    if (!g || !g->thetilesMazeController() || !g->thereadXmlLevelData())
        return ExtensionResult::fail("no maze is shown");
    readXmlLevelData& reader = *g->thereadXmlLevelData();
    // Rounds count from 1 and the list from 0: with the entries 4 and 7, round 2 reads index 1 and
    // gives 7. A round of 0 is held at the first entry, and an empty list means position 1.
    const int pos = g->lstRoundNum.empty() ? 1 : g->lstRoundNum[std::size_t(std::max(0, g->ilevelRound - 1))];
    try {
        const mazeCells cells(reader.getLevelMaze(g->icurrentLevel, pos));
        // The solver gets only the commands this maze offers, so a solution does not ask for one
        // that is not in the panel.
        const mazeSolution sol = solveMaze(cells, panelCommands(reader.gettools(g->icurrentLevel, pos)));
        if (!sol.found) return ExtensionResult::fail("the maze has no solution: " + sol.why);
        std::string script;
        for (const auto& step : sol.steps) {
            // All drags are worked out before the first one runs, so the icons and the grid have
            // to keep their places while the script plays.
            const ExtensionResult one = place({step.command, std::to_string(step.col), std::to_string(step.row)});
            // One impossible step fails the whole command, and the drags collected so far are not
            // played.
            if (!one.error.empty()) return one;
            script += one.script;
        }
        return ExtensionResult::run(script);
    } catch (const std::exception& e) {
        // Errors thrown while the level is read or solved become a failure text and do not reach
        // the script runner.
        return ExtensionResult::fail(e.what());
    }
}

// A finger presses the command on a cell and drags it to another cell.
ExtensionResult lift(const std::vector<std::string>& args) {
    Game1* g = runningMaze();
    if (!g || !g->thetilesMazeController()) return ExtensionResult::fail("no maze is shown");
    tilesMazeController& grid = *g->thetilesMazeController();
    tile* from = grid.getTileFromMaze(std::stoi(args[0]), std::stoi(args[1]));
    tile* to = grid.getTileFromMaze(std::stoi(args[2]), std::stoi(args[3]));
    if (!from || !to) return ExtensionResult::fail("the maze has no such cell");
    // Only the starting cell has to hold a command. The other cell just has to exist, so a script
    // can also try drops the game refuses.
    if (!from->thedragItem) return ExtensionResult::fail("the cell " + args[0] + " " + args[1] + " holds no command");
    const plat::Point a = stagePoint(grid, from->xposCenter, from->yposCenter);
    const plat::Point b = stagePoint(grid, to->xposCenter, to->yposCenter);
    return ExtensionResult::run("drag " + number(a.x) + " " + number(a.y) + " " + number(b.x) + " " + number(b.y) +
                                " 250\nadvance 300\n");
}

// Some line of the maze's state contains the text.
ExtensionResult expect(const std::vector<std::string>& args) {
    Game1* g = runningMaze();
    if (!g) return ExtensionResult::fail("no maze is shown");
    std::ostringstream state;
    // Searches the same text the dump prints, so a line copied from a dump can be used as the
    // expected text.
    describe(*g, state);
    // A text ending in "$" must end the line.
    const bool atEnd = !args[0].empty() && args[0].back() == '$';
    // "cell 2 3 path$" matches only a line that ends there. Without the sign any part of a line
    // will do, so "failures=1" also matches failures=12, while "failures=1 ended" does not.
    const std::string want = atEnd ? args[0].substr(0, args[0].size() - 1) : args[0];
    std::istringstream lines(state.str());
    for (std::string l; std::getline(lines, l);) {
        const std::size_t at = l.find(want);
        if (at != std::string::npos && (!atEnd || at + want.size() == l.size())) return ExtensionResult::run("");
    }
    std::string all = state.str();
    // Line breaks become semicolons so that the whole state fits in a one-line failure message.
    for (char& c : all)
        if (c == '\n') c = ';';
    return ExtensionResult::fail("no state line contains \"" + args[0] + "\" (" + all + ")");
}

// Plays a maze of any level as the current round (the tester's jump).
ExtensionResult open(const std::vector<std::string>& args) {
    Game1* g = runningMaze();
    if (!g || !g->thereadXmlLevelData()) return ExtensionResult::fail("no maze game is running");
    const int id = std::stoi(args[0]);
    g->jumpToMaze(id, true);
    // The jump reports nothing back, so its success is read from the maze that is current
    // afterwards.
    if (g->currentMazeId() != id) return ExtensionResult::fail("there is no maze " + args[0] + " for this device");
    return ExtensionResult::run("");
}

ExtensionResult go(const std::vector<std::string>&) {
    Game1* g = runningMaze();
    if (!g || !g->thetilesMazeController()) return ExtensionResult::fail("no maze is shown");
    for (tile* t : g->thetilesMazeController()->tiles())
        if (t->getIsDestination()) {
            const plat::Point p = stagePoint(*g->thetilesMazeController(), t->xposCenter, t->yposCenter);
            // Returns on the first target in tile order, so the script gets a single tap.
            return ExtensionResult::run("tap " + number(p.x) + " " + number(p.y) + "\n");
        }
    return ExtensionResult::fail("the maze has no target");
}

ExtensionResult until(const std::vector<std::string>& args) {
    const std::string what = args[0];
    const double ms = std::stod(args[1]);
    if (ms < 0) return ExtensionResult::fail("the time must not be negative");
    if (what == "ready")
        return ExtensionResult::wait(
            [] {
                // The game is looked up again on each check, because it can end or be replaced
                // while the script waits; a pointer captured at the start could dangle.
                Game1* g = runningMaze();
                // Both conditions are needed: input has to be enabled and the level must not have
                // ended.
                return g && g->b_enable && !g->levelEnded();
            },
            ms, "maze ready for the child");
    if (what == "target")
        return ExtensionResult::wait(
            [] {
                Game1* g = runningMaze();
                return g && g->b_levelEnded;
            },
            ms, "caterpillar on the target");
    if (what == "feeding")
        return ExtensionResult::wait(
            [] {
                // This condition looks at the combined game instead of the maze, so it can still
                // hold after the maze itself is gone.
                const GameCombined* f = Root::theGameCombined;
                return f && f->currentPhase() != GameCombined::phase::idle &&
                       f->currentPhase() != GameCombined::phase::maze;
            },
            ms, "request for the feeding game");
    return ExtensionResult::fail("\"" + what + "\" is not one of ready, target, feeding");
}

} // namespace

Game1* runningMaze() {
    GameCombined* f = Root::theGameCombined;
    if (!f || !f->thegame1()) return nullptr;
    // The cast gives null when the running game is of another type, and a maze already destroyed
    // counts as not running. The pointer is borrowed, so callers use it at once and do not keep
    // it.
    auto* g = dynamic_cast<Game1*>(f->thegame1().get());
    return g && !g->destroyed() ? g : nullptr;
}

void describe(Game1& g, std::ostream& out) {
    // Scripts match these words through maze-expect, so changing a label, the order of the fields
    // or the spacing changes which expectations hold.
    out << "maze-state maze=" << g.currentMazeId() << " round=" << g.ilevelRound << "/" << g.iMaxLevelRounds
        << " level=" << g.icurrentLevel << " enable=" << (g.b_enable ? 1 : 0) << " failures=" << g.inumIncorrect
        << " ended=" << (g.levelEnded() ? 1 : 0) << "\n";
    if (dragDropController* p = g.thedragDropController()) {
        out << "maze-state panel";
        // Follows the order of the controller's list, which is the order of the icons in the
        // panel, and leaves out hidden commands.
        for (const auto& d : p->lstDraggables)
            if (!d->b_isdone) out << " " << d->theID << (d->newItem ? "(new)" : "");
        out << "\n";
    }
    if (const caterPillarController* c = g.thecaterPillarController()) describeCaterpillar(*c, out);
    tilesMazeController* grid = g.thetilesMazeController();
    if (!grid) return;
    for (tile* t : grid->tiles()) {
        const tileInfo& i = *t->thetileInfo;
        // Cells that are no path get no line, so an expectation on such a cell fails.
        if (!i.isPath()) continue;
        out << "maze-state cell " << t->getCellXPos() << " " << t->getCellYPos() << " "
            << (i.b_startPosition ? "start"
                : i.bDestination  ? "target"
                : i.b_Fillin      ? "path"
                                  : "gap");
        // Depends on the fill flag and not on the label, so these details can follow any label
        // except path.
        if (!i.b_Fillin) {
            out << " wants=" << i.sCaterpillarDirection << ">" << i.idirection;
            if (t->thedragItem) out << " command=" << t->thedragItem->theID << " exit=" << t->getDirection();
            if (t->b_disableTile) out << " locked";
            if (t->thehintsprite && t->thehintsprite->visible()) out << " hint";
        }
        out << "\n";
    }
}

void addTo(plat::ScriptExtensions& ext) {
    // The handlers index their arguments without checking how many there are, so each list of
    // argument kinds has to cover every index its handler reads; place reads args[0] to args[2]
    // and lists three.
    ext.commands.push_back({"maze-place",
                            "maze-place CMD COL ROW",
                            {ExtensionArg::Word, ExtensionArg::Number, ExtensionArg::Number},
                            place});
    ext.commands.push_back({"maze-go", "maze-go", {}, go});
    ext.commands.push_back({"maze-open", "maze-open ID", {ExtensionArg::Number}, open});
    ext.commands.push_back({"maze-drop", "maze-drop CMD WHERE", {ExtensionArg::Word, ExtensionArg::Word}, drop});
    ext.commands.push_back({"maze-solve", "maze-solve", {}, solve});
    ext.commands.push_back({"maze-lift",
                            "maze-lift COL ROW TOCOL TOROW",
                            {ExtensionArg::Number, ExtensionArg::Number, ExtensionArg::Number, ExtensionArg::Number},
                            lift});
    ext.commands.push_back({"maze-expect", "maze-expect TEXT", {ExtensionArg::Text}, expect});
    ext.commands.push_back({"maze-until", "maze-until STATE MS", {ExtensionArg::Word, ExtensionArg::Number}, until});
    ext.dumps.push_back([](std::ostream& out) {
        // With no maze running the dump adds nothing, so it can be asked for at any time.
        if (Game1* g = runningMaze()) describe(*g, out);
    });
}

} // namespace quorbit::mazeAutomation
