#pragma once
// The rules that make a levels file teach: a maze that introduces a command (its "new" tool) cannot
// be solved without it; an eat, climb or dig gap is never the last cell before the target (eating
// happens on the next cell, a climb comes down and a dig comes up there, and after the target the
// caterpillar only walks off); and a gap layout (grid size and gap cells in route order) is used
// at most twice in a file and never twice within a level.
//
// The content check (mazeCheck.h) calls these on every maze it solved and on the whole file.
#include <optional>
#include <string>
#include <vector>

#include "app/maze/mazeSolver.h"

namespace quorbit {

struct levelReport;

// The command a maze's tools introduce (the first tool marked "new"), if any.
std::optional<std::string> introducedCommand(const std::vector<std::string>& toolNames);

// Errors of one solved maze: its introduced command is not needed, or an action gap's effect
// cannot show. `who` starts every message.
std::vector<std::string> teachingErrors(const mazeCells& maze, const std::vector<std::string>& toolNames,
                                        const mazeSolution& solution, const std::string& who);

// The gap layout of a solved maze: "COLSxROWS" and its gaps in route order.
std::string gapLayout(int cols, int rows, const mazeSolution& solution);

// Errors for layouts used more than twice in the file or twice within one level.
std::vector<std::string> layoutErrors(const std::vector<levelReport>& levels);

} // namespace quorbit
