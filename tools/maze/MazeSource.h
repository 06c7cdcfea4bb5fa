#pragma once
// The source of the packaged maze levels file: a plain text that draws each maze as a grid of
// words (docs/maze.md, "The levels source"), from which `quorbit-maze build` writes mazes.xml.
// The caterpillar's route is traced from the start; each path cell gets its exit, its option
// kind ("forward" or "turn" + arrival + exit) and the picture of its shape.
#include <string>
#include <vector>

namespace mazesource {

struct BuildResult {
    std::string xml; // the levels file, when there are no errors
    std::vector<std::string> errors; // "line N: ..."
};

BuildResult build(const std::string& source, const std::string& sourceName);

} // namespace mazesource
