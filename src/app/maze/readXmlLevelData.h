#pragma once
// The maze game's reader of the levels file: it chooses which mazes of a level are played, in
// which order, from the player's progress, the screen class and the level's selection rules, and
// answers the per-round lookups. The parsed file is fetched from the stage's asset store ("mazes")
// at each lookup; the selection keeps copies of its maze elements.
//
// Lookups that the file cannot answer (a level it lacks, a round outside the selection, a grid
// text that is not a list of rows) throw mazeDataError; the others answer -1, 0 or "" as noted.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "app/maze/mazeLevels.h"

namespace quorbit {

class mazeGame;

class readXmlLevelData {
public:
    // Fixes the platform code: "2" when the density label is "android1", else "3".
    explicit readXmlLevelData(mazeGame& game);

    // ICONSHOW from the level, then the selection (the count is not used).
    void setMazeRoundData(int level, int count = 3);
    // The whole base list of a level, in file order (as the version-info mode selects).
    void selectWholeLevel(int level);
    int getNumMazesToComplete(int level) const;
    int getBodyLengths(int level) const; // throws for a missing level
    nlohmann::json getLevelMaze(int level, int round); // throws (see above)
    int getScreenRows(int level, int round) const; // -1 outside the selection, 0 missing
    int getScreenCols(int level, int round) const;
    std::vector<std::string> gettools(int level, int round) const; // throws outside the selection
    int getLevelMazeNumber(int level, int round) const; // 0 outside the selection
    std::string getMazeType(int round) const; // "" outside the selection
    int getLevelFromMaze(int mazeId) const; // 1 when no level holds it
    int getRoundFromMaze(int level, int mazeId) const;
    void clearXml();
    void destroy();

    const std::string& platformCode() const { return platform_; }
    // `xmlRoundData`: the selected maze elements, in play order.
    const std::vector<pugi::xml_node>& xmlRoundData() const { return selection_; }

private:
    const pugi::xml_document* document() const;
    pugi::xml_node maze(int round) const;
    void select(int level, bool whole);

    mazeGame* game_;
    std::string platform_;
    pugi::xml_document copies_;
    std::vector<pugi::xml_node> selection_;
};

} // namespace quorbit
