#include "app/maze/mazeAutomation.h"

#include <cmath>
#include <sstream>

#include "app/maze/Game1.h"
#include "app/maze/commandTable.h"
#include "app/maze/dragDropController.h"
#include "app/maze/dragItem.h"
#include "app/maze/tile.h"
#include "app/maze/tilesMazeController.h"
#include "app/stage/GameCombined.h"
#include "app/stage/Root.h"

namespace quorbit::mazeAutomation {

namespace {

using plat::ExtensionArg;
using plat::ExtensionResult;

std::string number(double v) {
    std::ostringstream s;
    s << std::llround(v);
    return s.str();
}

// The command id a script names: an id, or its name in a maze's tools.
std::string commandOf(const std::string& word) {
    if (findCommand(word)) return word;
    for (const auto& c : commandTable)
        if (word == c.toolsName) return c.id;
    return "";
}

plat::Point stagePoint(const plat::stage2d::DisplayObject& space, double x, double y) {
    return space.localToGlobal({x, y});
}

ExtensionResult place(const std::vector<std::string>& args) {
    Game1* g = runningMaze();
    if (!g || !g->thetilesMazeController() || !g->thedragDropController()) return ExtensionResult::fail("no maze is shown");
    const std::string id = commandOf(args[0]);
    if (id.empty()) return ExtensionResult::fail("no command \"" + args[0] + "\"");
    dragItem* item = g->thedragDropController()->item(id);
    if (!item || !item->theMc || item->b_isdone) return ExtensionResult::fail(id + " is not in the panel");
    const int col = std::stoi(args[1]), row = std::stoi(args[2]);
    tile* t = g->thetilesMazeController()->getTileFromMaze(col, row);
    if (!t) return ExtensionResult::fail("the maze has no cell " + args[1] + " " + args[2]);
    const plat::Rect b = item->theMc->getBounds(nullptr);
    const plat::Point to = stagePoint(*g->thetilesMazeController(), t->xposCenter, t->yposCenter);
    return ExtensionResult::run("drag " + number(b.x + b.w / 2) + " " + number(b.y + b.h / 2) + " " + number(to.x) + " " +
                                number(to.y) + " 250\nadvance 300\n");
}

ExtensionResult go(const std::vector<std::string>&) {
    Game1* g = runningMaze();
    if (!g || !g->thetilesMazeController()) return ExtensionResult::fail("no maze is shown");
    for (tile* t : g->thetilesMazeController()->tiles())
        if (t->getIsDestination()) {
            const plat::Point p = stagePoint(*g->thetilesMazeController(), t->xposCenter, t->yposCenter);
            return ExtensionResult::run("tap " + number(p.x) + " " + number(p.y) + "\n");
        }
    return ExtensionResult::fail("the maze has no target");
}

ExtensionResult until(const std::vector<std::string>& args) {
    const std::string what = args[0];
    const double ms = std::stod(args[1]);
    if (ms < 0) return ExtensionResult::fail("the time must not be negative");
    if (what == "ready")
        return ExtensionResult::wait([] {
            Game1* g = runningMaze();
            return g && g->b_enable && !g->levelEnded();
        }, ms, "maze ready for the child");
    if (what == "feeding")
        return ExtensionResult::wait([] {
            const GameCombined* f = Root::theGameCombined;
            return f && f->currentPhase() != GameCombined::phase::idle && f->currentPhase() != GameCombined::phase::maze;
        }, ms, "request for the feeding game");
    return ExtensionResult::fail("\"" + what + "\" is not one of ready, feeding");
}

} // namespace

Game1* runningMaze() {
    GameCombined* f = Root::theGameCombined;
    if (!f || !f->thegame1()) return nullptr;
    auto* g = dynamic_cast<Game1*>(f->thegame1().get());
    return g && !g->destroyed() ? g : nullptr;
}

void describe(Game1& g, std::ostream& out) {
    out << "maze-state maze=" << g.currentMazeId() << " round=" << g.ilevelRound << "/" << g.iMaxLevelRounds
        << " level=" << g.icurrentLevel << " enable=" << (g.b_enable ? 1 : 0) << " failures=" << g.inumIncorrect
        << " ended=" << (g.levelEnded() ? 1 : 0) << "\n";
    if (dragDropController* p = g.thedragDropController()) {
        out << "maze-state panel";
        for (const auto& d : p->lstDraggables)
            if (!d->b_isdone) out << " " << d->theID << (d->newItem ? "(new)" : "");
        out << "\n";
    }
    tilesMazeController* grid = g.thetilesMazeController();
    if (!grid) return;
    for (tile* t : grid->tiles()) {
        const tileInfo& i = *t->thetileInfo;
        if (!i.isPath()) continue;
        out << "maze-state cell " << t->getCellXPos() << " " << t->getCellYPos() << " "
            << (i.b_startPosition ? "start" : i.bDestination ? "target" : i.b_Fillin ? "path" : "gap");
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
    ext.commands.push_back({"maze-place", "maze-place CMD COL ROW",
                            {ExtensionArg::Word, ExtensionArg::Number, ExtensionArg::Number}, place});
    ext.commands.push_back({"maze-go", "maze-go", {}, go});
    ext.commands.push_back({"maze-until", "maze-until STATE MS", {ExtensionArg::Word, ExtensionArg::Number}, until});
    ext.dumps.push_back([](std::ostream& out) {
        if (Game1* g = runningMaze()) describe(*g, out);
    });
}

} // namespace quorbit::mazeAutomation
