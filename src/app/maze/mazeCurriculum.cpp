/*
 * Checks solved mazes and words what is wrong with them as messages. teachingErrors takes one maze
 * and its solution, solves the maze again with one command fewer, then looks at the cell after
 * each action gap. layoutErrors takes the reports of the levels and compares the texts that
 * gapLayout makes of their solutions. Mazes without a solution are passed over in both, and an
 * empty list means no error was found.
 */
#include "app/maze/mazeCurriculum.h"

#include <algorithm>
#include <map>

#include "app/common/cellOptions.h"
#include "app/maze/commandTable.h"
#include "app/maze/mazeCheck.h"
#include "app/common/tileInfo.h"

namespace quorbit {

namespace {

std::string where(int c, int r) { return "(" + std::to_string(c) + ", " + std::to_string(r) + ")"; }

} // namespace

std::optional<std::string> introducedCommand(const std::vector<std::string>& toolNames) {
    for (const auto& n : toolNames) {
        const toolReading r = readToolName(n);
        if (r.command && r.marksNew) return r.command->id;
    }
    return std::nullopt;
}

std::vector<std::string> teachingErrors(const mazeCells& maze, const std::vector<std::string>& toolNames,
                                        const mazeSolution& solution, const std::string& who) {
    std::vector<std::string> out;
    if (!solution.found) return out;
    if (const auto fresh = introducedCommand(toolNames)) {
        std::vector<std::string> without = panelCommands(toolNames);
        // The other commands keep their panel order, so the second search tries them in the same
        // order as a full one would.
        without.erase(std::remove(without.begin(), without.end(), *fresh), without.end());
        if (const mazeSolution other = solveMaze(maze, without); other.found) {
            std::string how;
            for (const auto& s : other.steps) how += (how.empty() ? "" : ", ") + s.command;
            out.push_back(who + " introduces " + *fresh + " but is solved without it (" + how + ")");
        }
    }
    for (const auto& s : solution.steps) {
        const tileInfo* t = maze.at(s.col, s.row);
        if (!t || !(t->b_eat || t->b_climb || t->b_dig)) continue;
        int dc = 0, dr = 0;
        // The exit of the tile's first option gives the direction, whatever command the step
        // holds.
        heading::step(cellOptions(*t).exit(0), dc, dr);
        const tileInfo* next = maze.at(s.col + dc, s.row + dr);
        if (next && next->isPath() && next->bDestination)
            out.push_back(who + ": the " + effectIdOf(*t) + " gap " + where(s.col, s.row) +
                          " is right before the target, where its effect cannot show");
    }
    return out;
}

std::string gapLayout(int cols, int rows, const mazeSolution& solution) {
    std::string out = std::to_string(cols) + "x" + std::to_string(rows);
    // Commands are left out, so equal gaps with different commands are one layout, such as "5x4
    // (1, 2) (3, 2)".
    for (const auto& s : solution.steps) out += " " + where(s.col, s.row);
    return out;
}

std::vector<std::string> layoutErrors(const std::vector<levelReport>& levels) {
    std::vector<std::string> out;
    std::map<std::string, std::vector<std::string>> users; // layout -> "level L maze M"
    for (const auto& l : levels) {
        std::map<std::string, int> inLevel;
        for (const auto& m : l.mazes) {
            if (!m.solution.found) continue;
            const std::string layout = gapLayout(m.cols, m.rows, m.solution);
            const std::string who = "level " + std::to_string(l.id) + " maze " + std::to_string(m.id);
            // emplace keeps the first maze, so a third one with the same layout is reported
            // against the first too.
            if (auto [it, fresh] = inLevel.emplace(layout, m.id); !fresh)
                out.push_back(who + " has the gap layout of maze " + std::to_string(it->second) + " (" + layout + ")");
            // Repeats within a level count here as well: three in one level give two messages
            // above and one below.
            users[layout].push_back(who);
        }
    }
    for (const auto& [layout, who] : users)
        if (who.size() > 2) {
            std::string list;
            for (const auto& w : who) list += (list.empty() ? "" : ", ") + w;
            out.push_back("the gap layout " + layout + " is used " + std::to_string(who.size()) +
                          " times (twice at most): " + list);
        }
    return out;
}

} // namespace quorbit
