#pragma once
// Finds the commands a maze wants: the caterpillar's route from its start in the start's exit
// heading, straight across plain path cells, judged at every gap by the tile's own rule
// (cellOptions.h) with the commands of the maze's tools, to the target. Several answers at a gap
// are tried in the tools' order; a gap the route crosses twice keeps its command. The first
// solution found is given, and why there is none otherwise.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/common/tileInfo.h"

namespace quorbit {

// A maze's cells in rows (missing cells of short rows are null).
struct mazeCells {
    int rows = 0, cols = 0; // cols: the first row's length
    std::vector<std::vector<std::unique_ptr<tileInfo>>> cells;
    explicit mazeCells(const nlohmann::json& rows);
    const tileInfo* at(int col, int row) const;
    // The start cells and target cells, in reading order.
    std::vector<std::pair<int, int>> starts() const;
    std::vector<std::pair<int, int>> targets() const;
};

struct placement {
    int col = 0, row = 0;
    std::string command;
};

struct mazeSolution {
    bool found = false;
    std::vector<placement> steps; // in the order the route meets its gaps
    std::string why; // when none was found
};

// `commands`: command ids the child can drop (the panel of that maze).
mazeSolution solveMaze(const mazeCells& maze, const std::vector<std::string>& commands);

// The command ids a maze's tools show, in panel order (each once).
std::vector<std::string> panelCommands(const std::vector<std::string>& toolNames);

} // namespace quorbit
