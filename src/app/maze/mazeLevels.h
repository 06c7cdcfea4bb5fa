#pragma once
// Reading the maze levels file (docs/formats/mazes.md): its levels and mazes, the selection
// rules and a maze's grid. Plain functions over the parsed document, shared by the maze game's
// reader (readXmlLevelData), the content check and the tests.
#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

namespace quorbit {

// A lookup the file cannot answer (a missing level, a round outside the selection, a grid text
// that is not a list of rows).
class mazeDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace mazeLevels {

// An id attribute read as a number ("01" is 1); NaN when it is not one.
double idOf(const pugi::xml_node& node);
bool sameId(const pugi::xml_node& node, double id);
// The first level with that id, or an empty node.
pugi::xml_node findLevel(const pugi::xml_document& doc, int level);
// A whole-number attribute cut toward zero; nothing when missing, empty or unreadable.
std::optional<int> wholeAttribute(const pugi::xml_node& node, const char* name);

// The level's mazes for a platform code ("2" or "3"): `platform` exactly "0" or the code.
std::vector<pugi::xml_node> baseList(const pugi::xml_node& level, const std::string& platformCode);

// The rule for the player's progress: levelincompleted while the level is the furthest one,
// levelcompletedGamenotCompleted on a replay, levelcompletedGameCompleted once the game is done,
// each falling back to the one before when empty.
std::string chooseRule(const pugi::xml_node& level, bool gameCompleted, int maxLevel, int gameLevel);

// The counts of a rule in the order demo, bonus, general: the digit just before each word's first
// occurrence (0 for any other character, a word at the start or a missing word).
struct ruleCounts {
    int demo = 0, bonus = 0, general = 0;
};
ruleCounts parseRule(const std::string& rule);
inline constexpr std::array<const char*, 3> kTypeOrder = {"demo", "bonus", "general"};

// `numtoComplete`: missing, empty, unreadable or not above 0 gives 3.
int numToComplete(const pugi::xml_node& level);

// The attribute names of a maze's `tools`, in document order.
std::vector<std::string> toolNames(const pugi::xml_node& maze);

// The grid of a maze's `data` text: an array of rows, each an array of cells. Throws
// mazeDataError when the text is not JSON, not an array of arrays, or has no row or no column.
nlohmann::json parseGrid(const std::string& text);

} // namespace mazeLevels

} // namespace quorbit
