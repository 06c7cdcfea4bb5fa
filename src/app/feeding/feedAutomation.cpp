/*
 * Lets a script play the feeding game through touch input and read its state as text. The feed
 * command answers with a drag for the script to run, while the round command injects its own
 * touches from a condition that is polled as frames pass. Both choose leaves by asking the referee
 * through takes(). The state lines come from describe(), which serves the dump and the text check
 * alike, and ready() decides when a new drag may start.
 */
#include "app/feeding/feedAutomation.h"

#include <cmath>
#include <sstream>

#include "app/feeding/Game2.h"
#include "app/feeding/caterpillarFeeder.h"
#include "app/feeding/foodItem.h"
#include "app/feeding/game2Controller.h"
#include "app/feeding/makeDecisions.h"
#include "app/feeding/quorbit.h"
#include "app/stage/GameCombined.h"
#include "app/stage/Root.h"
#include "platform/stage2d/Stage.h"

namespace quorbit::feedAutomation {

namespace {

using plat::ExtensionArg;
using plat::ExtensionResult;

std::string whole(double v) { return std::to_string(std::llround(v)); }

// A probe of the referee that leaves its hint offer as it was.
bool takes(makeDecisions& referee, const foodItem& item) {
    // State dumps probe every leaf, so without saving and restoring the offer, merely printing the
    // state could change the game.
    const bool offer = referee.b_OfferHint;
    const bool yes = referee.acceptFoodItem(item, false);
    referee.b_OfferHint = offer;
    return yes;
}

// Walks the leaves in list order until one matches, then returns a script that drags from the
// centre of the leaf's bounds to the centre of the caterpillar's. Nothing is touched until that
// script runs.
ExtensionResult feed(const std::vector<std::string>& args) {
    game2Controller* g = runningFeeding();
    if (!g || !g->thefoodItems || !g->themakeDecisions || !g->thequorbit)
        return ExtensionResult::fail("no feeding game is shown");
    const std::string kind = args[0];
    // The number is rounded to a whole one, so 2.6 asks for 3.
    const int n = int(std::lround(std::stod(args[1])));
    foodItem* chosen = nullptr;
    int seen = 0;
    for (auto& it : g->thefoodItems->lstFoodItems) {
        if (kind == "place" || kind == "leaf" || kind == "clump") {
            if (it->vineID == n) chosen = it.get();
        } else if (kind == "number") {
            if (it->getItemNumber() == n) chosen = it.get();
        } else if (kind == "right" || kind == "wrong") {
            // The count rises only when the referee's verdict fits the kind. For "wrong 2" the
            // first refused leaf makes seen 1, which does not match, and the second makes it 2 and
            // is chosen. An N below 1 never matches.
            if (takes(*g->themakeDecisions, *it) == (kind == "right") && ++seen == n) chosen = it.get();
        } else {
            return ExtensionResult::fail("\"" + kind + "\" is not one of place, leaf, clump, right, wrong, number");
        }
        if (chosen) break;
    }
    if (!chosen) return ExtensionResult::fail("no leaf for \"" + kind + " " + args[1] + "\" on the tree");
    // A leaf zoomed down to scale 0 has no area to grab, so the command fails here instead of
    // dragging from an empty spot.
    if (!chosen->containerWithNumber || !chosen->containerWithNumber->visible() ||
        chosen->containerWithNumber->scaleX() <= 0)
        return ExtensionResult::fail("the leaf on place " + std::to_string(chosen->vineID) + " is not shown");
    const plat::Rect from = chosen->containerWithNumber->getBounds(nullptr);
    const plat::Rect to = g->thequorbit->getMc()->getBounds(nullptr);
    return ExtensionResult::run("drag " + whole(from.x + from.w / 2) + " " + whole(from.y + from.h / 2) + " " +
                                whole(to.x + to.w / 2) + " " + whole(to.y + to.h / 2) + " 400\nadvance 100\n");
}

ExtensionResult until(const std::vector<std::string>& args) {
    const std::string what = args[0];
    const double ms = std::stod(args[1]);
    if (ms < 0) return ExtensionResult::fail("the time must not be negative");
    if (what == "ready")
        return ExtensionResult::wait(
            [] {
                // The controller is looked up again on every poll, because the scene can change
                // while frames run. No controller counts as not ready.
                game2Controller* g = runningFeeding();
                return g && ready(*g);
            },
            ms, "feeding game ready for the child");
    if (what == "ended")
        return ExtensionResult::wait(
            [] {
                // A level that is gone altogether counts as ended, just like one in its ending or
                // left phase.
                const GameCombined* f = Root::theGameCombined;
                return !f || f->currentPhase() == GameCombined::phase::ending ||
                       f->currentPhase() == GameCombined::phase::left;
            },
            ms, "end of the level");
    return ExtensionResult::fail("\"" + what + "\" is not one of ready, ended");
}

// Feeds every leaf the caterpillar takes, one after another, until the round is complete: each a
// finger's drag from the leaf to the mouth (touch down, 12 moves a frame apart, up), started once
// the child may feed again.
ExtensionResult round(const std::vector<std::string>& args) {
    game2Controller* g = runningFeeding();
    if (!g) return ExtensionResult::fail("no feeding game is shown");
    const double ms = std::stod(args[0]);
    if (ms < 0) return ExtensionResult::fail("the time must not be negative");
    struct Drag {
        int round = -1;
        int step = -1; // -1 no drag; 0..12 moves; 13 up
        plat::Point from, to;
    };
    // The condition is polled after this function has returned, so the drag's progress lives in a
    // shared object that the lambda keeps alive.
    auto d = std::make_shared<Drag>();
    d->round = g->CURRENTROUND;
    return ExtensionResult::wait(
        [d] {
            game2Controller* g = runningFeeding();
            // The starting round number was stored because the game may move on to the next round
            // between two polls; a different number, a closed game or an ended level all finish
            // the wait.
            if (!g || g->CURRENTROUND != d->round || g->levelEnded()) return true;
            // Asked only between drags, so a finger that is down gets lifted before the wait can
            // finish here.
            if (d->step < 0 && g->themakeDecisions && g->themakeDecisions->isRoundDone()) return true;
            plat::stage2d::Stage& stage = g->root().glintStage();
            if (d->step < 0) {
                if (!ready(*g)) return false;
                foodItem* leaf = nullptr;
                for (auto& it : g->thefoodItems->lstFoodItems)
                    if (takes(*g->themakeDecisions, *it)) {
                        leaf = it.get();
                        break;
                    }
                // The game is ready but the referee takes none of the leaves, so waiting longer
                // would bring nothing and the wait ends.
                if (!leaf) return true;
                const plat::Rect a = leaf->containerWithNumber->getBounds(nullptr),
                                 b = g->thequorbit->getMc()->getBounds(nullptr);
                // Both ends are whole numbers because foodItem truncates touch positions; a whole
                // start point reaches it unchanged.
                d->from = {std::round(a.x + a.w / 2), std::round(a.y + a.h / 2)};
                d->to = {std::round(b.x + b.w / 2), std::round(b.y + b.h / 2)};
                stage.injectTouch(0, plat::stage2d::TouchPhase::Began, d->from.x, d->from.y);
                d->step = 0;
                return false;
            }
            if (d->step < 12) {
                ++d->step;
                // Step 12 gives exactly 1, so the last move lands on the target. From x 100 to x
                // 340, step 3 gives 0.25 and x 160. The release follows on the next poll.
                const double f = d->step / 12.0;
                stage.injectTouch(0, plat::stage2d::TouchPhase::Moved, d->from.x + (d->to.x - d->from.x) * f,
                                  d->from.y + (d->to.y - d->from.y) * f);
                return false;
            }
            stage.injectTouch(0, plat::stage2d::TouchPhase::Ended, d->to.x, d->to.y);
            // Back to no drag: the next poll looks for another leaf, but ready() holds it back
            // until the caterpillar's reaction is over.
            d->step = -1;
            return false;
        },
        ms, "complete round");
}

// Joins the words with single blanks and looks for them inside one line of describe()'s output, so
// text spread over two lines is not found. A match returns an empty script; a failure prints the
// whole state.
ExtensionResult expect(const std::vector<std::string>& args) {
    game2Controller* g = runningFeeding();
    if (!g) return ExtensionResult::fail("no feeding game is shown");
    std::string text;
    for (const auto& a : args) text += (text.empty() ? "" : " ") + a;
    std::ostringstream lines;
    describe(*g, lines);
    std::istringstream in(lines.str());
    for (std::string line; std::getline(in, line);)
        if (line.find(text) != std::string::npos) return ExtensionResult::run("");
    return ExtensionResult::fail("no feed-state line holds \"" + text + "\":\n" + lines.str());
}

} // namespace

game2Controller* runningFeeding() {
    GameCombined* f = Root::theGameCombined;
    if (!f || !f->thegame2()) return nullptr;
    // The cast gives null when the scene in that slot is not a Game2, so callers see the same
    // result as with no game.
    auto* scene = dynamic_cast<Game2*>(f->thegame2().get());
    return scene ? scene->controller() : nullptr;
}

bool ready(game2Controller& g) {
    if (!g.thefoodItems || !g.thequorbit || g.levelEnded()) return false;
    const auto& items = g.thefoodItems->lstFoodItems;
    // An empty tree would pass the loop below without a single check, so it is ruled out first.
    if (items.empty()) return false;
    // A scale below 1 means the zoom-in from 0 is still running. One leaf that is hidden, flying
    // or closed to touches makes the whole tree not ready.
    for (const auto& it : items)
        if (!it->eventsOn() || !it->containerWithNumber->visible() || it->containerWithNumber->scaleX() < 1 ||
            it->flying())
            return false;
    return !g.anythingHappening();
}

void describe(game2Controller& g, std::ostream& out) {
    makeDecisions* referee = g.themakeDecisions.get();
    // CURRENTROUND counts from 0, hence the + 1; the cap keeps the line from reading 11/10 once
    // the counter has reached a MAXROUND of 10.
    out << "feed-state level=" << g.gameLevel() << " round=" << std::min(g.CURRENTROUND + 1, g.MAXROUND) << "/"
        << g.MAXROUND << " wrong=" << g.inumIncorrect << " ready=" << (ready(g) ? 1 : 0)
        << " ended=" << (g.levelEnded() ? 1 : 0);
    if (referee && referee->activeRound) {
        const roundRecord& r = *referee->activeRound;
        out << " kind=" << r.game << " board=" << r.gameType;
        // The colour is printed only when the round cares about it. In the line kind, next=0
        // stands for no next number being set.
        if (r.game == roundKind::clumps) out << " asks=size " << r.numLeaves << (r.ignoreColor ? "" : " " + r.color);
        else if (r.game == roundKind::dragleaveswithnumber) out << " asks=number " << r.num;
        else out << " asks=line " << r.num << " next=" << r.nextnumCorrect.value_or(0);
        out << " done=" << (referee->isRoundDone() ? 1 : 0);
    }
    if (g.thefoodItems) {
        out << " leaves=" << g.thefoodItems->lstFoodItems.size() << "\n";
        for (const auto& it : g.thefoodItems->lstFoodItems)
            out << "feed-state leaf place=" << it->vineID << " leaves=" << it->getNumberOfLeaves()
                << " colour=" << it->thecolor << " number=" << it->getItemNumber()
                << " takes=" << (referee && takes(*referee, *it) ? 1 : 0) << " shown="
                << (it->containerWithNumber && it->containerWithNumber->visible() &&
                            it->containerWithNumber->scaleX() > 0
                        ? 1
                        : 0)
                << "\n";
    } else {
        // Ends the first state line, which the other branch ends after its leaf count.
        out << "\n";
    }
}

void addTo(plat::ScriptExtensions& ext) {
    // The handlers index args directly, so each argument list here must keep matching what its
    // handler reads.
    ext.commands.push_back({"feed", "feed KIND N", {ExtensionArg::Word, ExtensionArg::Number}, feed});
    ext.commands.push_back({"feed-until", "feed-until STATE MS", {ExtensionArg::Word, ExtensionArg::Number}, until});
    ext.commands.push_back({"feed-round", "feed-round MS", {ExtensionArg::Number}, round});
    ext.commands.push_back({"feed-expect", "feed-expect TEXT", {ExtensionArg::Text}, expect});
    // Adds nothing to the dump while no feeding game is running.
    ext.dumps.push_back([](std::ostream& out) {
        if (game2Controller* g = runningFeeding()) describe(*g, out);
    });
}

} // namespace quorbit::feedAutomation
