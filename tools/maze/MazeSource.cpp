/*
 * Compiles the text form of the maze levels into the XML levels file. build takes the source line
 * by line: level and maze lines open containers, the lines after a maze line become rows of cells
 * through parseCell, and a lone end closes the maze and has Builder::route walk it from start to
 * target. The walk writes arrival, out and onRoute into the cells; cellJson derives tile names and
 * turn kinds from them, so it has to run before mazeXml. Problems collect in Builder::errors, and
 * a single one withholds the XML.
 */
#include "MazeSource.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "app/maze/commandTable.h"

namespace mazesource {

namespace {

// One square of the grid. With path false and block empty it is plain ground, which is what a
// default Cell means.
struct Cell {
    // Path cells.
    bool path = false;
    char role = 0; // 'S' start, 'E' target, '=' plain, '?' gap, '~' water, ':' cave
    // Stays 0 for a gap written without a letter and for path cells that are no gap.
    char action = 0; // e c d w h * on gaps
    std::string exit; // explicit exit heading, or ""
    // Block cells ("" for plain ground).
    std::string block;
    // Kept as typed; parseCell checks that the pieces are numbers and cellJson splits them again
    // at the commas.
    std::string blockArgs; // x,y,rotation,scale
    // Worked out by the route.
    std::string arrival, out;
    // Set as the walk enters the cell, so it also tells the walk where it has already been.
    bool onRoute = false;
};

// line is where the maze line stands, and route's errors point there. Cells are addressed as
// rows[r][c], row first.
struct Maze {
    int line = 0;
    std::string id, type, platform;
    std::vector<std::string> tools;
    std::vector<std::vector<Cell>> rows;
};

// attrs is keyed by the XML attribute names, not by the shorter keys of the source.
struct Level {
    int line = 0;
    std::string id;
    std::map<std::string, std::string> attrs;
    std::vector<Maze> mazes;
};

// Splits at runs of whitespace, so indentation, aligned columns and a carriage return at the
// line's end leave no trace, and no word is empty.
std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// An empty result means the character is no arrow; parseCell turns that into an error.
std::string headingOf(char arrow) {
    switch (arrow) {
    case '^':
        return "up";
    case 'v':
        return "down";
    case '<':
        return "left";
    case '>':
        return "right";
    default:
        return "";
    }
}

// Rows count downwards, so up is -1. An unknown heading gives no step at all.
void stepOf(const std::string& h, int& dc, int& dr) {
    dc = h == "left" ? -1 : h == "right" ? 1 : 0;
    dr = h == "up" ? -1 : h == "down" ? 1 : 0;
}

std::string opposite(const std::string& h) {
    if (h == "up") return "down";
    if (h == "down") return "up";
    if (h == "left") return "right";
    return "left";
}

// The edge letter of a heading: the side a path leaves by.
char edgeOf(const std::string& h) { return h == "up" ? 'n' : h == "down" ? 's' : h == "left" ? 'w' : 'e'; }

// Names the tile shape by the edges it joins. Arriving right and leaving down touches w and s,
// giving "sw"; arriving up and leaving left touches the same two edges and gives "sw" as well.
std::string shapeOf(const std::string& arrival, const std::string& out) {
    // The two edges the path touches: where it came in (opposite of arrival) and where it leaves.
    const char a = edgeOf(opposite(arrival)), b = edgeOf(out);
    // A set forgets which edge came first, so both directions of travel share one shape.
    const std::set<char> e{a, b};
    if (e == std::set<char>{'w', 'e'}) return "h";
    if (e == std::set<char>{'n', 's'}) return "v";
    std::string s;
    // The n or s letter goes before the e or w letter, which keeps corner names to ne, nw, se and
    // sw.
    for (char c : {'n', 's'})
        if (e.count(c)) s += c;
    for (char c : {'e', 'w'})
        if (e.count(c)) s += c;
    return s;
}

// Reads one word of a row; w must not be empty. On failure it returns nothing and puts the reason
// in why. The first character decides: S and E are taken as start and target, so a block name
// cannot begin with either capital.
std::optional<Cell> parseCell(const std::string& w, std::string& why) {
    Cell c;
    if (w == ".") return c;
    const char first = w[0];
    if (first == 'S' || first == 'E' || first == '=' || first == '?' || first == '~' || first == ':') {
        c.path = true;
        c.role = first;
        std::size_t i = 1;
        // The action letter is optional and comes before the arrow: "?e>" is a gap with action e
        // leaving right, "?>" one without an action.
        if (first == '?' && i < w.size() && std::string("ecdwh*").find(w[i]) != std::string::npos) c.action = w[i++];
        if (i < w.size()) {
            c.exit = headingOf(w[i++]);
            if (c.exit.empty()) {
                why = "\"" + w + "\": after the cell comes at most an exit arrow ^ v < >";
                return std::nullopt;
            }
        }
        // Whatever is left after the arrow makes the word invalid, as in "=>>".
        if (i != w.size()) {
            why = "\"" + w + "\" is not a cell";
            return std::nullopt;
        }
        if (first == 'S' && c.exit.empty()) {
            why = "the start needs its exit arrow (S^ Sv S< S>)";
            return std::nullopt;
        }
        if (first == 'E' && !c.exit.empty()) {
            why = "the target leaves the way the caterpillar arrives; it takes no arrow";
            return std::nullopt;
        }
        return c;
    }
    const std::size_t at = w.find('@');
    // Without an @ the position is npos, and substr then takes the whole word.
    c.block = w.substr(0, at);
    if (at != std::string::npos) c.blockArgs = w.substr(at + 1);
    // Only letters and digits pass, which lets cellJson quote the name without escaping.
    for (char ch : c.block)
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
            why = "\"" + w + "\" is not a cell";
            return std::nullopt;
        }
    if (c.block.empty() || (at != std::string::npos && c.blockArgs.empty())) {
        why = "\"" + w + "\": a block is written name or name@x,y,rotation,scale";
        return std::nullopt;
    }
    std::istringstream args(c.blockArgs);
    for (std::string v; std::getline(args, v, ',');) {
        char* end = nullptr;
        std::strtod(v.c_str(), &end);
        // The empty test is needed on its own: strtod stops at the terminator of an empty string,
        // so "1,,2" would otherwise pass. Text left after the number, as in "2x", is refused too.
        if (v.empty() || *end != '\0') {
            why = "\"" + w + "\": x, y, rotation and scale are numbers";
            return std::nullopt;
        }
    }
    return c;
}

// Works character by character, so the & of an entity it has just written is not escaped again.
std::string esc(const std::string& s) {
    std::string o;
    for (char c : s) {
        if (c == '&') o += "&amp;";
        else if (c == '<') o += "&lt;";
        else if (c == '\'') o += "&apos;";
        else if (c == '"') o += "&quot;";
        else o += c;
    }
    return o;
}

// Adds quotes but no escapes. It relies on its callers passing tile names and headings made here,
// or block names and numbers that parseCell has checked.
std::string str(const std::string& s) { return "\"" + s + "\""; }

// Gathers errors instead of stopping at the first, so one run can report several.
struct Builder {
    std::vector<std::string> errors;
    void error(int line, const std::string& e) { errors.push_back("line " + std::to_string(line) + ": " + e); }

    // Tests against the length of the row itself, because rows of unequal length are reported but
    // still kept and walked.
    bool isPath(const Maze& m, int c, int r) const {
        return r >= 0 && r < int(m.rows.size()) && c >= 0 && c < int(m.rows[std::size_t(r)].size()) &&
               m.rows[std::size_t(r)][std::size_t(c)].path;
    }

    // Traces the route from the start and works out every path cell's exit.
    void route(Maze& m) {
        int sc = -1, sr = -1, starts = 0, targets = 0;
        for (int r = 0; r < int(m.rows.size()); ++r)
            for (int c = 0; c < int(m.rows[std::size_t(r)].size()); ++c) {
                const Cell& cell = m.rows[std::size_t(r)][std::size_t(c)];
                if (cell.role == 'S') sc = c, sr = r, ++starts;
                if (cell.role == 'E') ++targets;
            }
        // sc and sr hold the last start seen, so they can be used only once the count is known to
        // be one.
        if (starts != 1 || targets != 1) {
            error(m.line, "maze " + m.id + " needs one start and one target");
            return;
        }
        Cell& s = m.rows[std::size_t(sr)][std::size_t(sc)];
        s.out = s.exit;
        // The start counts as entered in the direction it leaves, which makes its shape and kind
        // those of a straight cell.
        s.arrival = s.exit;
        s.onRoute = true;
        int c = sc, r = sr;
        std::string h = s.exit;
        // Caps the walk at 1000 steps; a longer route ends in the error below the loop.
        for (int guard = 0; guard < 1000; ++guard) {
            int dc = 0, dr = 0;
            stepOf(h, dc, dr);
            // The message about leaving the path names the cell the step came from, not the one
            // outside.
            const int pc = c, pr = r;
            c += dc;
            r += dr;
            if (!isPath(m, c, r)) {
                error(m.line, "maze " + m.id + ": the route from (" + std::to_string(pc) + ", " + std::to_string(pr) +
                                  ") going " + h + " leaves the path");
                return;
            }
            Cell& cell = m.rows[std::size_t(r)][std::size_t(c)];
            // The start was marked before the loop, so a route returning to it is caught here as
            // well.
            if (cell.onRoute) {
                error(m.line, "maze " + m.id + ": the route crosses (" + std::to_string(c) + ", " + std::to_string(r) +
                                  ") twice");
                return;
            }
            cell.onRoute = true;
            cell.arrival = h;
            if (cell.role == 'E') {
                cell.out = h;
                return;
            }
            // The arrow is taken without looking where it leads. If that is no path cell, the next
            // step reports it.
            if (!cell.exit.empty()) {
                cell.out = cell.exit;
            } else {
                // Candidates are neighbouring path cells not yet visited, leaving out the way
                // back. Arriving right with fresh path both right and down gives two ways, so the
                // cell needs an arrow; with only one of them the exit is found without it.
                std::vector<std::string> ways;
                for (const char* w : {"up", "down", "left", "right"}) {
                    if (w == opposite(h)) continue;
                    int ec = 0, er = 0;
                    stepOf(w, ec, er);
                    if (isPath(m, c + ec, r + er) && !m.rows[std::size_t(r + er)][std::size_t(c + ec)].onRoute)
                        ways.push_back(w);
                }
                if (ways.size() != 1) {
                    error(m.line, "maze " + m.id + ": at (" + std::to_string(c) + ", " + std::to_string(r) +
                                      ") the route " + (ways.empty() ? "ends" : "can go several ways") +
                                      "; give the cell an exit arrow");
                    return;
                }
                cell.out = ways.front();
            }
            // Does not return, so the walk goes on and further wrong turns are reported in the
            // same run.
            if (cell.role != '?' && cell.out != cell.arrival)
                error(m.line, "maze " + m.id + ": the route turns at (" + std::to_string(c) + ", " + std::to_string(r) +
                                  "), which is no gap (turns sit on gaps)");
            h = cell.out;
        }
        error(m.line, "maze " + m.id + ": the route is too long");
    }

    std::string cellJson(const Maze& m, int c, int r) const {
        const Cell& cell = m.rows[std::size_t(r)][std::size_t(c)];
        if (!cell.path) {
            // Gives ground a number from 1 to 4 that differs from its neighbours: row 0 runs 1 2 3
            // 4 1, row 1 runs 3 4 1 2 3.
            if (cell.block.empty()) return std::to_string((c + 2 * r) % 4 + 1);
            std::string j = "[\"block\"," + str(cell.block);
            if (!cell.blockArgs.empty()) {
                std::istringstream in(cell.blockArgs);
                for (std::string v; std::getline(in, v, ',');) j += "," + str(v);
            }
            return j + "]";
        }
        // A path cell the walk never reached has no arrival or exit, so it gets the flat shape;
        // its empty headings are equal, which makes its kind "forward".
        const std::string shape = cell.onRoute ? shapeOf(cell.arrival, cell.out) : "h";
        std::string graphic, overlay, tunnel;
        // A cell entered going right and left going down gives "turnrightdown".
        const std::string kind = cell.arrival == cell.out ? "forward" : "turn" + cell.arrival + cell.out;
        switch (cell.role) {
        case 'S':
            graphic = "tileoriginTile";
            break;
        case 'E':
            graphic = "tiledestinationTile";
            break;
        case '=':
            graphic = "road" + shape;
            break;
        case '~':
            graphic = "water" + shape;
            break;
        case ':':
            graphic = "cave" + shape;
            break;
        default:
            // Only w and h change the base tile; the other letters keep "gap" and are shown by an
            // overlay. A "?w" crossed from left to right becomes "wgaph".
            graphic = (cell.action == 'w' ? "wgap" : cell.action == 'h' ? "cgap" : "gap") + shape;
            if (cell.action == 'e') overlay = "leafpile";
            if (cell.action == 'd') overlay = "dirtmound";
            if (cell.action == 'c') overlay = "rock";
            if (cell.action == '*') overlay = "showstage";
            if (cell.action == 'h') tunnel = "cavearch";
        }
        const bool gap = cell.role == '?';
        auto flag = [&](char a) { return std::string(cell.action == a ? "true" : "false"); };
        const std::string exit = cell.role == 'S' ? cell.exit : cell.out;
        // The entries have no names, so their order is their meaning and must not shift. The six
        // action flags run w, e, d, c, h, *, and one at most is true: for "?e" the second is.
        return "[\"path\"," + str(graphic) + "," + str(overlay) + "," + str(exit) + "," + str(kind) + "," +
               (gap ? "false" : "true") + "," + (cell.role == 'S' ? "true" : "false") + "," +
               (cell.role == 'E' ? "true" : "false") + ",false,\"\",1," + flag('w') + "," + flag('e') + "," +
               flag('d') + "," + flag('c') + "," + flag('h') + "," + flag('*') + "," + str(tunnel) + "]";
    }

    // Needs at least one row because of front(). build reports a maze without rows as an error, so
    // none arrives here.
    std::string mazeXml(const Level& l, const Maze& m) const {
        std::ostringstream x;
        x << "    <maze id='" << esc(m.id) << "' screenRow='" << m.rows.size() << "' screenCol='"
          << m.rows.front().size() << "' level='" << esc(l.id) << "' platform='" << esc(m.platform) << "' type='"
          << esc(m.type) << "'>\n";
        x << "      <tools";
        // Tool names become attribute names unescaped; build has already required readToolName to
        // find a command for each.
        for (const auto& t : m.tools) x << " " << t << "=\"1\"";
        x << "/>\n      <data><![CDATA[\n[\n";
        for (int r = 0; r < int(m.rows.size()); ++r) {
            x << " [";
            for (int c = 0; c < int(m.rows[std::size_t(r)].size()); ++c) x << (c ? ", " : "") << cellJson(m, c, r);
            // JSON allows no comma after the last element, hence the test for a following row.
            x << "]" << (r + 1 < int(m.rows.size()) ? "," : "") << "\n";
        }
        x << "]\n]]></data>\n    </maze>\n";
        return x.str();
    }
};

} // namespace

// Returns either errors or XML, not both.
BuildResult build(const std::string& source, const std::string& sourceName) {
    Builder b;
    std::vector<Level> levels;
    // The maze being filled, or null between mazes. It points into the last level's vector, which
    // stays valid because no level or maze is added while one is open.
    Maze* maze = nullptr;
    std::istringstream in(source);
    int lineNo = 0;
    static const std::map<std::string, std::string> levelKeys = {{"bodylen", "bodylen"},
                                                                 {"background", "mazebg"},
                                                                 {"hud", "demoIconOnhud"},
                                                                 {"rounds", "numtoComplete"},
                                                                 {"first", "levelincompleted"},
                                                                 {"replay", "levelcompletedGamenotCompleted"},
                                                                 {"completed", "levelcompletedGameCompleted"}};
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        // A # starts a comment anywhere in the line, so no value can contain one.
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        // What is written out goes into XML attributes and JSON strings: no control characters.
        const auto bad = std::find_if(line.begin(), line.end(),
                                      [](unsigned char c) { return (c < 0x20 || c == 0x7f) && !std::isspace(c); });
        if (bad != line.end()) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(*bad));
            b.error(lineNo, std::string("the control character 0x") + hex + " is not text");
            continue;
        }
        const std::vector<std::string> w = words(line);
        if (w.empty()) continue;
        // While a maze is open, everything except a lone "end" is read as a row, even a line
        // beginning with level or maze.
        if (maze) {
            if (w.size() == 1 && w[0] == "end") {
                if (maze->rows.empty()) b.error(lineNo, "maze " + maze->id + " has no rows");
                else b.route(*maze);
                maze = nullptr;
                continue;
            }
            std::vector<Cell> row;
            for (const auto& word : w) {
                std::string why;
                // A refused word adds no cell, so the same row can also be reported for its
                // length.
                if (auto c = parseCell(word, why)) row.push_back(*c);
                else b.error(lineNo, why);
            }
            if (!maze->rows.empty() && row.size() != maze->rows.front().size())
                b.error(lineNo, "the row has " + std::to_string(row.size()) + " cells, the first " +
                                    std::to_string(maze->rows.front().size()));
            maze->rows.push_back(std::move(row));
            continue;
        }
        if (w[0] == "level") {
            if (w.size() < 2) {
                b.error(lineNo, "usage: level ID key=value ...");
                continue;
            }
            Level l;
            l.line = lineNo;
            l.id = w[1];
            for (std::size_t i = 2; i < w.size(); ++i) {
                const std::size_t eq = w[i].find('=');
                // A word without = is sent to the same error as an unknown key.
                const auto key = eq == std::string::npos ? levelKeys.end() : levelKeys.find(w[i].substr(0, eq));
                if (key == levelKeys.end()) {
                    b.error(lineNo,
                            "\"" + w[i] +
                                "\" is none of bodylen=, background=, hud=, rounds=, first=, replay=, completed=");
                    continue;
                }
                // The value starts after the first =, so it may hold more of them; a repeated key
                // keeps the last value.
                l.attrs[key->second] = w[i].substr(eq + 1);
            }
            levels.push_back(std::move(l));
        } else if (w[0] == "maze") {
            // ID, TYPE and PLATFORM are required, while the tool list may be empty. After a
            // refusal no maze is open, so the rows that follow are reported as neither level nor
            // maze.
            if (levels.empty() || w.size() < 4) {
                b.error(lineNo, levels.empty() ? "a maze before its level" : "usage: maze ID TYPE PLATFORM TOOL ...");
                continue;
            }
            Maze m;
            m.line = lineNo;
            m.id = w[1];
            m.type = w[2];
            m.platform = w[3];
            m.tools.assign(w.begin() + 4, w.end());
            // An unknown tool is reported but the maze still opens, so its rows are checked in the
            // same run.
            for (const auto& t : m.tools)
                if (!quorbit::readToolName(t).command)
                    b.error(lineNo, "maze " + m.id + ": the tool \"" + t + "\" names no command");
            levels.back().mazes.push_back(std::move(m));
            // Taken after the push_back, since the vector's own element is the one to fill, not
            // the moved-from m.
            maze = &levels.back().mazes.back();
        } else {
            b.error(lineNo, "\"" + w[0] + "\" is neither level nor maze");
        }
    }
    // The source ran out inside a maze; lineNo is then its last line.
    if (maze) b.error(lineNo, "maze " + maze->id + " has no end");
    BuildResult out;
    out.errors = b.errors;
    if (!out.errors.empty()) return out;
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- The maze levels file, made by quorbit-maze build from "
      << esc(sourceName) << ": edit that file (docs/maze.md). -->\n<mazes>\n";
    for (const auto& l : levels) {
        x << "  <level id='" << esc(l.id) << "'";
        // Writes the full set in a fixed order; an attribute the level did not give comes out
        // empty instead of missing.
        for (const char* k : {"bodylen", "mazebg", "demoIconOnhud", "numtoComplete", "levelincompleted",
                              "levelcompletedGamenotCompleted", "levelcompletedGameCompleted"}) {
            auto it = l.attrs.find(k);
            x << " " << k << "='" << esc(it == l.attrs.end() ? "" : it->second) << "'";
        }
        x << ">\n";
        for (const auto& m : l.mazes) x << b.mazeXml(l, m);
        x << "  </level>\n";
    }
    x << "</mazes>\n";
    out.xml = x.str();
    return out;
}

} // namespace mazesource
