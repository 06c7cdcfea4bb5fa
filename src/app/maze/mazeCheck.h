#pragma once
// The content check of a maze levels file: everything the game would read wrong, find no answer
// for or could not draw (docs/maze.md lists the rules): level and maze attributes, grids whose
// rows differ in length or disagree with screenRow / screenCol, cells of unknown kinds, mazes
// without exactly one start and one target, turns on pre-filled cells, gaps whose options cannot be
// answered (several exits on an action or show gap, the same option kind twice, a tunnel-only gap,
// a command the tools lack), texture names that are a prefix of another, selection rules the
// mazes of a device cannot fill, and routes from the start that do not reach the target. It also
// finds one solution per maze.
//
// `quorbit-maze check` prints its report; the game checks a downloaded copy with it and takes the
// packaged file when the copy fails. The check is never stricter than the game's reading: what the
// game reads in its own way is a warning.
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "app/maze/mazeSolver.h"

namespace quorbit {

struct mazeReport {
    int id = 0;
    std::string type, platform;
    int rows = 0, cols = 0;
    mazeSolution solution;
};

struct levelReport {
    int id = 0;
    std::vector<mazeReport> mazes;
    // Mazes playable on each device class (platform "0" counts for both).
    int smallScreens = 0, otherScreens = 0;
    std::optional<int> shortest; // fewest commands among its solved mazes
};

struct mazeCheckReport {
    std::vector<std::string> errors;
    // What the game reads its own way (a value it replaces, a name it ignores, a maze it never
    // chooses, a picture it draws with a stand-in or leaves out): reported, never a reason to refuse.
    std::vector<std::string> warnings;
    std::vector<levelReport> levels;
    bool ok() const { return errors.empty(); }
};

struct mazeCheckOptions {
    bool requireAllLevels = true; // levels 1 to 13, each once
    // The curriculum's rules (mazeCurriculum.h) are errors; off, warnings. A downloaded copy is
    // checked with them off: a level that teaches badly still plays.
    bool teaching = true;
    // The textures the game would have (names of every loaded texture); unset: not checked.
    std::optional<std::set<std::string>> textures;
};

mazeCheckReport checkLevelsFile(const pugi::xml_document& doc, const mazeCheckOptions& options = {});
// Reads and checks the text of a file (a parse error is an error of the report).
mazeCheckReport checkLevelsText(const std::string& text, const mazeCheckOptions& options = {});

// Why a downloaded levels file is refused ("N faults, the first: ..."); empty when it passes.
std::string downloadedLevelsFault(const std::string& text);

// The report as `quorbit-maze check` prints it: one line per maze with its solution (gap ->
// command), one per level with its shortest solution, then the warnings and the errors.
void printReport(const mazeCheckReport& report, std::ostream& out);

} // namespace quorbit
