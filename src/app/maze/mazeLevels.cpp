/*
 * Reads levels, mazes and their settings out of the parsed file and keeps nothing between calls.
 * Bad or absent attributes turn into NaN, nothing or a default, while parseGrid throws for a text
 * that is no grid. A reader finds a level, takes its mazes for the platform with baseList, and
 * turns the text from chooseRule into counts with parseRule.
 */
#include "app/maze/mazeLevels.h"

#include "platform/runtime/WholeNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace quorbit::mazeLevels {

double idOf(const pugi::xml_node& node) {
    const char* s = node.attribute("id").as_string("");
    char* end = nullptr;
    // The whole text has to be a number, apart from blanks around it: "7 " is 7, "7a" is NaN.
    const double v = std::strtod(s, &end);
    if (end == s) return std::numeric_limits<double>::quiet_NaN();
    while (*end == ' ' || *end == '\t') ++end;
    return *end == '\0' ? v : std::numeric_limits<double>::quiet_NaN();
}

// NaN equals nothing, so a node with an unreadable id matches no id at all.
bool sameId(const pugi::xml_node& node, double id) { return idOf(node) == id; }

pugi::xml_node findLevel(const pugi::xml_document& doc, int level) {
    for (pugi::xml_node l : doc.document_element().children("level"))
        if (sameId(l, level)) return l;
    return {};
}

std::optional<int> wholeAttribute(const pugi::xml_node& node, const char* name) {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) return std::nullopt;
    const char* s = a.value();
    char* end = nullptr;
    const double v = std::strtod(s, &end);
    // strtod also reads "inf" and "nan", which have no whole number to be cut to.
    if (end == s || !std::isfinite(v)) return std::nullopt;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end != '\0') return std::nullopt;
    return plat::truncatedWhole<int>(v);
}

std::vector<pugi::xml_node> baseList(const pugi::xml_node& level, const std::string& code) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node m : level.children("maze")) {
        const std::string p = m.attribute("platform").as_string("");
        // Compared as text, so "02" does not match the code "2".
        if (p == "0" || p == code) out.push_back(m);
    }
    return out;
}

std::string chooseRule(const pugi::xml_node& level, bool gameCompleted, int maxLevel, int gameLevel) {
    const std::string first = level.attribute("levelincompleted").as_string("");
    const std::string replay = level.attribute("levelcompletedGamenotCompleted").as_string("");
    const std::string done = level.attribute("levelcompletedGameCompleted").as_string("");
    // With only levelincompleted filled in, all three cases end at that rule.
    if (gameCompleted) return !done.empty() ? done : (!replay.empty() ? replay : first);
    if (maxLevel <= gameLevel) return first;
    return !replay.empty() ? replay : first;
}

ruleCounts parseRule(const std::string& rule) {
    auto count = [&](const char* word) {
        const std::size_t at = rule.find(word);
        // "1demo2general" gives 1, 0, 2; of "12demo" only the 2 counts.
        if (at == std::string::npos || at == 0) return 0;
        const char c = rule[at - 1];
        return c >= '0' && c <= '9' ? c - '0' : 0;
    };
    return {count("demo"), count("bonus"), count("general")};
}

int numToComplete(const pugi::xml_node& level) {
    const std::optional<int> n = wholeAttribute(level, "numtoComplete");
    // The empty node of a missing level also ends here with 3.
    return n && *n > 0 ? *n : 3;
}

std::vector<std::string> toolNames(const pugi::xml_node& maze) {
    std::vector<std::string> out;
    for (pugi::xml_attribute a : maze.child("tools").attributes()) out.emplace_back(a.name());
    return out;
}

namespace {
// The deepest nesting of brackets outside strings (a grid needs 3: rows, cells, fields).
int nesting(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // Brackets inside strings are text, and a backslash keeps the quote after it from
            // ending the string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
        else if (c == ']' || c == '}') --depth;
    }
    return deepest;
}
} // namespace

nlohmann::json parseGrid(const std::string& text) {
    // Deeper documents are no grid, and values nested without bound are never built.
    if (nesting(text) > 4) throw mazeDataError("the grid is nested deeper than rows of cells");
    // With exceptions off, bad JSON comes back as a discarded value, which the next line turns
    // into mazeDataError.
    nlohmann::json rows = nlohmann::json::parse(text, nullptr, false);
    if (rows.is_discarded()) throw mazeDataError("the grid is not JSON");
    if (!rows.is_array() || rows.empty()) throw mazeDataError("the grid has no rows");
    for (const auto& r : rows)
        if (!r.is_array()) throw mazeDataError("a grid row is not a list of cells");
    // Only the first row must have cells; later rows may be empty or of another length.
    if (rows.front().empty()) throw mazeDataError("the grid has no columns");
    return rows;
}

} // namespace quorbit::mazeLevels
