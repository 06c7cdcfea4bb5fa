/*
 * Solves a maze by walking its route cell by cell and backtracking at the gaps. mazeCells turns
 * the JSON rows into tiles, and solveMaze starts a search one cell after the start. The walk goes
 * straight on until a gap, tries a command there and calls itself for the rest of the route. The
 * commands set so far sit in two records, assigned and order, which change together and are undone
 * when a try fails.
 */
#include "app/maze/mazeSolver.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "app/common/cellOptions.h"
#include "app/maze/commandTable.h"

namespace quorbit {

mazeCells::mazeCells(const nlohmann::json& rowsJson) {
    if (!rowsJson.is_array()) return;
    for (const auto& r : rowsJson) {
        cells.emplace_back();
        // The empty row stays, so the rows below it keep their numbers.
        if (!r.is_array()) continue;
        // A cell that is not a list becomes a block, which ends any route that reaches it.
        for (const auto& c : r)
            cells.back().push_back(
                std::make_unique<tileInfo>(c.is_array() ? c : nlohmann::json::array({"block", "tile1"})));
    }
    rows = int(cells.size());
    // at() refuses columns past the first row's length, so extra cells of longer rows are not seen
    // by starts, targets or the walk.
    cols = cells.empty() ? 0 : int(cells.front().size());
}

const tileInfo* mazeCells::at(int col, int row) const {
    if (row < 0 || row >= rows || col < 0 || col >= cols) return nullptr;
    const auto& line = cells[std::size_t(row)];
    return std::size_t(col) < line.size() ? line[std::size_t(col)].get() : nullptr;
}

std::vector<std::pair<int, int>> mazeCells::starts() const {
    std::vector<std::pair<int, int>> out;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < int(cells[std::size_t(r)].size()); ++c)
            if (const tileInfo* t = at(c, r); t && t->isPath() && t->b_startPosition) out.emplace_back(c, r);
    return out;
}

std::vector<std::pair<int, int>> mazeCells::targets() const {
    std::vector<std::pair<int, int>> out;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < int(cells[std::size_t(r)].size()); ++c)
            if (const tileInfo* t = at(c, r); t && t->isPath() && t->bDestination) out.emplace_back(c, r);
    return out;
}

std::vector<std::string> panelCommands(const std::vector<std::string>& toolNames) {
    std::vector<std::string> out;
    for (const auto& n : toolNames) {
        const toolReading r = readToolName(n);
        if (r.command && std::find(out.begin(), out.end(), r.command->id) == out.end()) out.push_back(r.command->id);
    }
    return out;
}

namespace {

// Depth-first search over the gaps. It holds references, so the maze and the command list must
// outlive it.
struct search {
    const mazeCells& maze;
    const std::vector<std::string>& commands;
    std::map<std::pair<int, int>, std::string> assigned;
    std::vector<placement> order;
    std::string why;

    std::string where(int c, int r) { return "(" + std::to_string(c) + ", " + std::to_string(r) + ")"; }

    // Walks on from (c, r) entered with heading h.
    bool walk(int c, int r, std::string h, std::set<std::tuple<int, int, std::string>> seen) {
        // seen came by value, so each try has its own copy and a failed one leaves no marks. The
        // guard counts the cells of this call; a nested call starts its own count.
        for (int guard = 0; guard < 10000; ++guard) {
            const tileInfo* t = maze.at(c, r);
            if (!t) {
                why = "the route leaves the maze at " + where(c, r);
                return false;
            }
            if (!t->isPath()) {
                why = "the route runs into the block at " + where(c, r);
                return false;
            }
            // The heading is part of the key: entering (2, 2) first "right" and later "down" is a
            // crossing, "right" a second time is a circle.
            if (!seen.insert({c, r, h}).second) {
                why = "the route goes round in a circle at " + where(c, r);
                return false;
            }
            if (t->bDestination) return true;
            if (!t->b_Fillin) {
                const cellOptions o(*t);
                auto tryCommand = [&](const std::string& id, std::string& exit) {
                    const optionChoice ch = chooseOption(*t, o, id);
                    if (!judge(*t, o, ch.option, ch.label, id, h).ok) return false;
                    exit = o.exit(ch.option);
                    return heading::isHeading(exit);
                };
                const auto key = std::make_pair(c, r);
                if (auto it = assigned.find(key); it != assigned.end()) {
                    std::string exit;
                    // No other command is tried on a second crossing; the failure goes back to the
                    // earlier gaps, which move on to their next commands.
                    if (!tryCommand(it->second, exit)) {
                        why = "the gap " + where(c, r) + " is crossed twice and its command fits only once";
                        return false;
                    }
                    h = exit;
                } else {
                    std::string firstWhy;
                    for (const std::string& id : commands) {
                        std::string exit;
                        if (!tryCommand(id, exit)) continue;
                        // Set before the walk goes on, so a second crossing further along finds
                        // it.
                        assigned[key] = id;
                        order.push_back({c, r, id});
                        int dc = 0, dr = 0;
                        heading::step(exit, dc, dr);
                        if (walk(c + dc, r + dr, exit, seen)) return true;
                        // Keeps the reason of the first command that fitted this gap, not that of
                        // the last try.
                        if (firstWhy.empty()) firstWhy = why;
                        // If the first command leads into a block, it leaves both records before
                        // the second is tried; after a success it stays in both.
                        assigned.erase(key);
                        order.pop_back();
                    }
                    why = firstWhy.empty() ? "no command of the panel fits the gap " + where(c, r) + " arriving " + h
                                           : firstWhy;
                    return false;
                }
            }
            int dc = 0, dr = 0;
            heading::step(h, dc, dr);
            c += dc;
            r += dr;
        }
        why = "the route is too long";
        return false;
    }
};

} // namespace

mazeSolution solveMaze(const mazeCells& maze, const std::vector<std::string>& commands) {
    mazeSolution out;
    const auto starts = maze.starts();
    if (starts.empty()) {
        out.why = "the maze has no start";
        return out;
    }
    const auto [sc, sr] = starts.back(); // the last start counts, as in the grid
    const tileInfo* start = maze.at(sc, sr);
    // The start gives only the heading; its cell is not judged as a gap.
    const std::string h = cellOptions(*start).exit(0);
    if (!heading::isHeading(h)) {
        out.why = "the start has no exit heading";
        return out;
    }
    search s{maze, commands, {}, {}, {}};
    int dc = 0, dr = 0;
    heading::step(h, dc, dr);
    out.found = s.walk(sc + dc, sr + dr, h, {});
    // A failed search has taken its placements off again, so steps are filled only on success.
    if (out.found) out.steps = s.order;
    else out.why = s.why;
    return out;
}

} // namespace quorbit
