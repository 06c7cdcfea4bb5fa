/*
 * Turns a levels document into a report of errors, warnings and one solution per maze. One checker
 * object walks the document: run goes level by level, maze checks each grid and solves it, and
 * selectionRules compares what a level offers with what its rounds ask for. Meanwhile ids, grids
 * and picture names pile up in shared sets, because uniqueness, name prefixes and textures can be
 * judged only once every level has been read. Findings are collected rather than thrown, so one
 * pass reports as much as it can.
 */
#include "app/maze/mazeCheck.h"

#include <algorithm>
#include <cmath>

#include "app/common/cellOptions.h"
#include "app/maze/commandTable.h"
#include "app/maze/mazeCurriculum.h"
#include "app/maze/mazeLevels.h"
#include "platform/runtime/WholeNumber.h"

namespace quorbit {

namespace {

// Column first, then row, both counted from 0 as the callers' loop indexes are, so (0, 0) is the
// first cell of the first row.
std::string where(int c, int r) { return "(" + std::to_string(c) + ", " + std::to_string(r) + ")"; }

// State of a single check. It holds the caller's options by reference, so they must outlive it,
// and its sets only ever grow, so a second document run through the same object would clash with
// the ids and grids of the first.
struct checker {
    const mazeCheckOptions& options;
    mazeCheckReport report;
    // Ids are collected over the whole file, not per level: two mazes in different levels may not
    // share one.
    std::set<int> mazeIds;
    std::map<std::string, std::string> grids; // grid text -> the maze that has it

    void error(const std::string& e) { report.errors.push_back(e); }
    void warning(const std::string& w) { report.warnings.push_back(w); }
    // A rule of the curriculum: the game plays such a file all the same, so only an author's
    // check refuses it.
    void teachingFault(const std::string& e) { options.teaching ? error(e) : warning(e); }

    // Pictures of path cells and decorations: the game draws a path cell whose picture the atlas
    // lacks with its stand-in piece and leaves such a decoration out.
    std::map<std::string, std::set<std::string>> pathPictures; // picture -> the stand-ins it needs
    std::set<std::string> decorations;

    void cellPictures(const mazeCells& m) {
        for (const auto& row : m.cells)
            for (const auto& t : row) {
                if (!t || t->graphicId.empty()) continue;
                if (t->isPath()) pathPictures[t->graphicId].insert(standInPicture(*t));
                else decorations.insert(t->graphicId);
            }
    }

    // Counts the names made of s followed by digits only. The set is sorted, so all names
    // beginning with s stand together from lower_bound on and the loop may stop at the first that
    // does not. With "tile1", "tile10001" and "tile1a" loaded, framesOf for "tile1" is 1: the bare
    // name has no digits after it and "tile1a" ends in a letter. The size test is needed because
    // all_of is true for an empty rest.
    static int framesOf(const std::set<std::string>& have, const std::string& s) {
        int frames = 0;
        for (auto it = have.lower_bound(s); it != have.end() && it->rfind(s, 0) == 0; ++it)
            if (it->size() > s.size() && std::all_of(it->begin() + long(s.size()), it->end(), ::isdigit)) ++frames;
        return frames;
    }

    void pictureRules(const std::set<std::string>& have) {
        for (const auto& [picture, standIns] : pathPictures) {
            if (framesOf(have, picture) > 0) continue;
            std::string drawnAs, lacking;
            for (const auto& s : standIns) {
                std::string& list = framesOf(have, s) > 0 ? drawnAs : lacking;
                list += (list.empty() ? "\"" : ", \"") + s + "\"";
            }
            if (lacking.empty()) warning("no texture sequence \"" + picture + "\"; its cells are drawn as " + drawnAs);
            else if (lacking == "\"" + picture + "\"") error("no texture sequence \"" + picture + "\"");
            else
                error("no texture sequence \"" + picture + "\" nor the piece " + lacking +
                      " its cells would be drawn as");
        }
        for (const auto& d : decorations)
            if (framesOf(have, d) == 0) warning("no texture sequence \"" + d + "\"; the decoration is left out");
    }

    // The texture sequences and single textures a maze names.
    void textures(const mazeCells& m, const std::string& who, std::set<std::string>& sequences,
                  std::set<std::string>& singles, std::map<std::string, int>& needFrames) {
        for (const auto& row : m.cells)
            for (const auto& t : row) {
                if (!t) continue;
                if (!t->isPath()) {
                    // A pond brings in a second sequence that the cell itself does not name, so it
                    // has to be asked for here.
                    if (t->graphicId == "pond") sequences.insert("Fish1");
                    continue;
                }
                if (!t->s_animateGraphicObject.empty()) {
                    sequences.insert(t->s_animateGraphicObject);
                    // The entry is shared by all mazes and keeps the largest need: an overlay
                    // eaten in one maze (11) and dug in another (12) must have 12 frames. An
                    // overlay with neither flag gets 0, which asks for no particular number.
                    int& need = needFrames[t->s_animateGraphicObject];
                    if (t->b_dig) need = std::max(need, 12);
                    if (t->b_eat) need = std::max(need, 11);
                } else if (!t->b_Fillin && (t->b_eat || t->b_dig)) {
                    error(who + ": the " + std::string(t->b_dig ? "dig" : "eat") + " gap " +
                          where(t->xCellPos, t->yCellPos) + " has no overlay to eat or dig");
                }
                // Tunnel pictures are looked up by their full name, not as a name with digits
                // after it, so they go into the other set.
                if (!t->sTunnelGraphic.empty()) singles.insert(t->sTunnelGraphic);
            }
    }

    // Checks each cell by itself, against the commands of the panel. Whether the cells join up
    // into a route is left to solveMaze.
    void cellRules(const mazeCells& m, const std::string& who, const std::set<std::string>& panel) {
        for (int r = 0; r < m.rows; ++r)
            for (int c = 0; c < int(m.cells[std::size_t(r)].size()); ++c) {
                tileInfo* t = m.cells[std::size_t(r)][std::size_t(c)].get();
                // The position is written into the tile itself; textures reads it back for its
                // messages, so this method has to run first.
                t->xCellPos = c;
                t->yCellPos = r;
                const std::string at = who + ": cell " + where(c, r);
                if (t->type != tileInfo::PATH && t->type != tileInfo::BLOCKER) {
                    error(at + " is of the unknown kind \"" + t->type + "\"");
                    continue;
                }
                if (t->graphicId.empty()) error(at + " names no picture");
                // A blocker needs a known kind and a picture, nothing more. The rules below are
                // for path cells.
                if (!t->isPath()) continue;
                const cellOptions o(*t);
                const bool gap = !t->b_Fillin;
                // A pre-filled cell takes no command, so a turn on it could not be answered; the
                // gap rules below do not apply to it.
                if (!gap) {
                    for (const auto& k : o.kinds)
                        if (k.rfind("turn", 0) == 0)
                            error(at + " turns the caterpillar but needs no command (turns sit on gaps)");
                    continue;
                }
                if (o.kinds.size() != o.exits.size())
                    error(at + " has " + std::to_string(o.kinds.size()) + " option kinds for " +
                          std::to_string(o.exits.size()) + " exits");
                std::set<std::string> seen;
                for (std::size_t i = 0; i < o.kinds.size(); ++i) {
                    const std::string& k = o.kinds[i];
                    const std::string& e = o.exit(i);
                    if (!seen.insert(k).second)
                        error(at + " has the option kind " + k + " twice (the second never answers)");
                    if (!heading::isHeading(e)) error(at + " has the exit \"" + e + "\", not a heading");
                    // A turn's name must end in the heading it leaves by. The comparison covers
                    // the last e.size() characters: a kind of 10 characters with an exit of 2 is
                    // compared from index 8. Testing the sizes first keeps that subtraction from
                    // wrapping round.
                    const bool turn = isLeftTurn(k) || isRightTurn(k);
                    if (k != "forward" && !turn) error(at + " has the unknown option kind \"" + k + "\"");
                    if (turn && k.size() > e.size() && k.compare(k.size() - e.size(), e.size(), e) != 0)
                        error(at + ": the turn " + k + " does not end in its exit " + e);
                }
                if ((t->b_effectTile || t->b_Special) && o.exits.size() != 1)
                    error(at + " is an action or show gap with several exits (it can never be right)");
                if (t->b_tunnel && effectIdOf(*t).empty())
                    error(at + " is answered only by \"tunnel\", which no panel command is");
                // The command the gap wants must be in the panel.
                std::string needs;
                // The order matters: a show gap is satisfied by any special command, an action gap
                // by its own command only, and just the remaining gaps by the direction commands.
                // An empty needs means that the panel can answer.
                if (t->b_Special) {
                    bool any = false;
                    for (const auto& p : panel) any = any || isSpecialCommand(p);
                    if (!any) needs = "a show";
                } else if (t->b_effectTile) {
                    const std::string id = effectIdOf(*t);
                    if (!id.empty() && !panel.count(id)) needs = id;
                } else {
                    // One answerable option is enough. With the kinds forward and a left turn, a
                    // panel holding only "turnright" answers neither, and the message names the
                    // command of the first kind, "forward".
                    bool any = false;
                    for (const auto& k : o.kinds)
                        any = any || (k == "forward"  ? panel.count("forward")
                                      : isLeftTurn(k) ? panel.count("turnleft")
                                                      : panel.count("turnright"));
                    if (!any)
                        needs = isLeftTurn(o.kind(0)) ? "turnleft" : isRightTurn(o.kind(0)) ? "turnright" : "forward";
                }
                if (!needs.empty()) error(at + " needs " + needs + ", which the tools lack");
            }
    }

    // Checks one maze and adds its report to the level. Apart from a grid that cannot be parsed, a
    // fault does not end the method, so an author sees the attribute, cell and route errors of a
    // maze together.
    void maze(const pugi::xml_node& m, levelReport& level, std::set<std::string>& sequences,
              std::set<std::string>& singles, std::map<std::string, int>& needFrames) {
        mazeReport rep;
        const std::optional<int> id = plat::exactWhole<int>(mazeLevels::idOf(m));
        const std::string who = "level " + std::to_string(level.id) + " maze " + m.attribute("id").as_string("?");
        // An unreadable id never enters mazeIds, so two such mazes are not also called duplicates;
        // both are reported with id 0.
        if (!id) error(who + ": the id is not a whole number the game can hold");
        else if (!mazeIds.insert(*id).second) error(who + ": the id is used twice");
        rep.id = id.value_or(0);
        rep.platform = m.attribute("platform").as_string("");
        rep.type = m.attribute("type").as_string("");
        if (rep.platform != "0" && rep.platform != "2" && rep.platform != "3")
            warning(who + ": platform \"" + rep.platform + "\" is none of 0, 2, 3 (the maze is never chosen)");
        if (rep.type != "demo" && rep.type != "general" && rep.type != "bonus")
            error(who + ": type \"" + rep.type + "\" is none of demo, general, bonus");
        // Kept for the comparison with the grid further down. An attribute that cannot be read is
        // reported here and skips that comparison, so it is not reported twice.
        const std::optional<int> R = mazeLevels::wholeAttribute(m, "screenRow"),
                                 C = mazeLevels::wholeAttribute(m, "screenCol");
        if (!R || *R <= 0) error(who + ": screenRow is missing or not above 0");
        if (!C || *C <= 0) error(who + ": screenCol is missing or not above 0");
        if (!m.child("tools")) error(who + ": there is no tools element");
        const std::vector<std::string> names = mazeLevels::toolNames(m);
        for (const auto& n : names)
            if (!readToolName(n).command) warning(who + ": the tool \"" + n + "\" names no command (it is ignored)");
        const std::vector<std::string> panel = panelCommands(names);
        nlohmann::json rows;
        try {
            rows = mazeLevels::parseGrid(m.child("data").text().as_string(""));
        } catch (const std::exception& e) {
            error(who + ": " + e.what());
            // The maze stays in the level's list with 0 rows and columns, so the printed count
            // still includes it.
            level.mazes.push_back(rep);
            return;
        }
        // The first row sets the width that the others are measured against, so the parsed grid
        // must have at least one row.
        const std::size_t width = rows.front().size();
        bool cellsOk = true;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (rows[r].size() != width)
                error(who + ": row " + std::to_string(r) + " has " + std::to_string(rows[r].size()) +
                      " cells, the first " + std::to_string(width));
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                const auto& cell = rows[r][c];
                // An array cell needs two leading strings, and each of its fields must be a plain
                // value: ["a", "b", 3] passes, while ["a"] and ["a", "b", [3]] do not. The size is
                // tested before the fields are read.
                bool ok = cell.is_number() ||
                          (cell.is_array() && cell.size() >= 2 && cell[0].is_string() && cell[1].is_string());
                if (ok && cell.is_array())
                    for (const auto& field : cell) ok = ok && field.is_primitive();
                if (!ok) {
                    error(who + ": cell " + where(int(c), int(r)) +
                          " is neither a number nor a cell array of plain values");
                    cellsOk = false;
                }
            }
        }
        // Only plain cells are compared (a nested value could be nested deeper than is safe to write).
        if (cellsOk)
            if (auto [it, fresh] = grids.emplace(rows.dump(), who); !fresh)
                error(who + ": the same grid as " + it->second);
        rep.rows = int(rows.size());
        rep.cols = int(width);
        // 30 is still allowed, 31 is not. The maze is checked and solved all the same.
        if (rep.rows > 30 || rep.cols > 30)
            error(who + ": the grid has " + std::to_string(rep.cols) + " x " + std::to_string(rep.rows) +
                  " cells, more than 30 either way (too small to play)");
        if (R && *R != rep.rows)
            error(who + ": screenRow " + std::to_string(*R) + " but the grid has " + std::to_string(rep.rows) +
                  " rows");
        if (C && *C != rep.cols)
            error(who + ": screenCol " + std::to_string(*C) + " but the grid has " + std::to_string(rep.cols) +
                  " columns");
        // One set of cells serves all the steps below, and cellRules leaves the positions in it
        // for textures. The set of commands is for lookups; the solver gets the list.
        const mazeCells cells(rows);
        const std::set<std::string> panelSet(panel.begin(), panel.end());
        cellRules(cells, who, panelSet);
        if (cells.starts().size() != 1)
            error(who + ": " + std::to_string(cells.starts().size()) + " start cells (one is wanted)");
        if (cells.targets().size() != 1)
            error(who + ": " + std::to_string(cells.targets().size()) + " target cells (one is wanted)");
        textures(cells, who, sequences, singles, needFrames);
        cellPictures(cells);
        rep.solution = solveMaze(cells, panel);
        if (!rep.solution.found) error(who + ": no solution: " + rep.solution.why);
        for (const auto& e : teachingErrors(cells, names, rep.solution, who)) teachingFault(e);
        level.mazes.push_back(rep);
    }

    // Checks that each device class has enough mazes in each situation. Say a rule wants 1 demo, 0
    // bonus and 3 general mazes for 3 rounds, and the platform has 1 demo and 2 general: the
    // missing general maze is an error, yet 1 + 0 + 2 = 3 mazes are selected, so the rounds
    // themselves are filled.
    void selectionRules(const pugi::xml_node& l, levelReport& level) {
        const std::string who = "level " + std::to_string(level.id);
        const int rounds = mazeLevels::numToComplete(l);
        const struct {
            const char* situation;
            bool completed;
            int max, played;
        } situations[] = {
            {"on first play", false, 1, 1}, {"on a replay", false, 2, 1}, {"once the game is completed", true, 13, 13}};
        // The two codes stand for the device classes of the report: "2" fills smallScreens, "3"
        // fills otherScreens.
        for (const char* code : {"2", "3"}) {
            const auto base = mazeLevels::baseList(l, code);
            (std::string(code) == "2" ? level.smallScreens : level.otherScreens) = int(base.size());
            for (const auto& s : situations) {
                const std::string rule = mazeLevels::chooseRule(l, s.completed, s.max, s.played);
                // Without a rule the whole list of the platform is on offer, so this count stands.
                int selected = int(base.size());
                if (!rule.empty()) {
                    const mazeLevels::ruleCounts counts = mazeLevels::parseRule(rule);
                    selected = 0;
                    // Must keep the order of mazeLevels::kTypeOrder, because the loop uses one
                    // index for both; otherwise a wanted number would be compared with the mazes
                    // of another type.
                    const int wanted[3] = {counts.demo, counts.bonus, counts.general};
                    for (int t = 0; t < 3; ++t) {
                        int have = 0;
                        for (const auto& m : base)
                            if (std::string(m.attribute("type").as_string("")) == mazeLevels::kTypeOrder[t]) ++have;
                        if (wanted[t] > have)
                            error(who + ": the rule \"" + rule + "\" " + s.situation + " wants " +
                                  std::to_string(wanted[t]) + " " + mazeLevels::kTypeOrder[t] + " mazes, platform " +
                                  code + " has " + std::to_string(have));
                        selected += std::min(wanted[t], have);
                    }
                }
                if (selected < rounds)
                    error(who + " " + s.situation + " on platform " + code + " selects " + std::to_string(selected) +
                          " mazes for " + std::to_string(rounds) + " rounds");
            }
        }
    }

    // Reads all levels first and then applies the rules that span them. A wrong root element ends
    // the check at once, as there would be no levels to find below it.
    void run(const pugi::xml_document& doc) {
        const pugi::xml_node root = doc.document_element();
        if (std::string(root.name()) != "mazes") {
            error("the root element is <" + std::string(root.name()) + ">, not <mazes>");
            return;
        }
        std::set<std::string> sequences, singles;
        std::map<std::string, int> needFrames;
        // Asked for in every file, even if no cell names it.
        sequences.insert("tile1");
        std::set<int> levelIds;
        for (pugi::xml_node l : root.children("level")) {
            levelReport level;
            const std::optional<int> id = plat::exactWhole<int>(mazeLevels::idOf(l));
            if (!id) {
                error(std::string("a level id \"") + l.attribute("id").as_string("") +
                      "\" is not a whole number the game can hold");
                // Without an id the level cannot be named in messages or matched to 1 to 13, so
                // its mazes are not looked at.
                continue;
            }
            level.id = *id;
            if (!levelIds.insert(level.id).second) error("level " + std::to_string(level.id) + " is there twice");
            // Only an attribute that is present can be warned about; leaving it out is accepted
            // silently. "abc" cannot be read, counts as 0 and is warned about, while "4" passes.
            if (const pugi::xml_attribute n = l.attribute("numtoComplete");
                n && mazeLevels::wholeAttribute(l, "numtoComplete").value_or(0) <= 0)
                warning("level " + std::to_string(level.id) + ": numtoComplete \"" + n.value() +
                        "\" is not above 0 (it reads as 3)");
            for (pugi::xml_node m : l.children("maze")) maze(m, level, sequences, singles, needFrames);
            selectionRules(l, level);
            // Solutions of 5, 3 and 4 steps give 3. Unsolved mazes do not count, and with none
            // solved the value stays unset.
            for (const auto& m : level.mazes)
                if (m.solution.found && (!level.shortest || int(m.solution.steps.size()) < *level.shortest))
                    level.shortest = int(m.solution.steps.size());
            report.levels.push_back(std::move(level));
        }
        // Compares levels with one another, so it has to wait until the loop has delivered them
        // all.
        for (const auto& e : layoutErrors(report.levels)) teachingFault(e);
        if (options.requireAllLevels)
            for (int i = 1; i <= 13; ++i)
                if (!levelIds.count(i)) error("level " + std::to_string(i) + " is missing");
        // A sequence is every texture named by its name and digits, so no name may begin another.
        for (const auto& [picture, standIns] : pathPictures) sequences.insert(picture);
        sequences.insert(decorations.begin(), decorations.end());
        std::set<std::string> all = sequences;
        all.insert(singles.begin(), singles.end());
        // With "tile1" and "tile10" both in use, the frame "tile100" would count for either, as
        // "tile1" plus "00" or "tile10" plus "0". Single textures are tested only as the longer
        // name, since they are themselves looked up in full.
        for (const auto& a : sequences)
            for (const auto& b : all)
                if (a != b && b.rfind(a, 0) == 0)
                    error("the picture name \"" + a + "\" is the beginning of \"" + b + "\"");
        if (options.textures) {
            const auto& have = *options.textures;
            pictureRules(have);
            for (const auto& s : sequences) {
                // pictureRules has already judged these, and more mildly: without this skip, a
                // missing decoration would become an error as well as a warning.
                if (pathPictures.count(s) || decorations.count(s)) continue;
                // An overlay that is dug somewhere needs 12 frames; with 11 loaded it is reported
                // as having 11 where 12 are played.
                const int frames = framesOf(have, s);
                if (frames == 0) error("no texture sequence \"" + s + "\"");
                else if (needFrames.count(s) && frames < needFrames[s])
                    error("the overlay \"" + s + "\" has " + std::to_string(frames) + " frames, " +
                          std::to_string(needFrames[s]) + " are played");
            }
            for (const auto& s : singles)
                if (!have.count(s)) error("no texture \"" + s + "\"");
        }
    }
};

} // namespace

mazeCheckReport checkLevelsFile(const pugi::xml_document& doc, const mazeCheckOptions& options) {
    // The braces fill the members in the order of their declaration, so a member added or moved in
    // checker must be matched here.
    checker c{options, {}, {}, {}, {}, {}};
    c.run(doc);
    // A member of a local object is not moved by a plain return, so without std::move the whole
    // report would be copied.
    return std::move(c.report);
}

// Text that does not parse gives a report with that single error and no levels, so callers handle
// both kinds of failure through ok().
mazeCheckReport checkLevelsText(const std::string& text, const mazeCheckOptions& options) {
    pugi::xml_document doc;
    const pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size());
    if (!r) {
        mazeCheckReport rep;
        rep.errors.push_back(std::string("the file is not XML: ") + r.description() + " at offset " +
                             std::to_string(r.offset));
        return rep;
    }
    return checkLevelsFile(doc, options);
}

void printReport(const mazeCheckReport& report, std::ostream& out) {
    for (const auto& l : report.levels) {
        out << "level " << l.id << ": " << l.mazes.size() << " mazes (small screens " << l.smallScreens
            << ", other screens " << l.otherScreens << "), shortest solution ";
        if (l.shortest) out << *l.shortest << " commands\n";
        else out << "none\n";
        for (const auto& m : l.mazes) {
            out << "  maze " << m.id << " " << m.type << " platform " << m.platform << " " << m.cols << "x" << m.rows
                << ":";
            if (!m.solution.found) {
                out << " no solution\n";
                continue;
            }
            // Each step is shown as the gap's column and row, then the command laid there, in the
            // order the solver lists them.
            for (std::size_t i = 0; i < m.solution.steps.size(); ++i) {
                const auto& s = m.solution.steps[i];
                out << (i ? ", " : " ") << "(" << s.col << ", " << s.row << ") -> " << s.command;
            }
            out << "\n";
        }
    }
    for (const auto& w : report.warnings) out << "warning: " << w << "\n";
    for (const auto& e : report.errors) out << "error: " << e << "\n";
    // Warnings do not change the closing line: a report with warnings alone still ends in "ok".
    out << (report.ok() ? "ok\n" : std::to_string(report.errors.size()) + " errors\n");
}

// Only the teaching rules are relaxed. requireAllLevels keeps its default, so a copy that lacks
// one of the 13 levels is refused, and with textures unset no picture is looked up. Warnings never
// refuse a copy.
std::string downloadedLevelsFault(const std::string& text) {
    mazeCheckOptions options;
    options.teaching = false;
    const mazeCheckReport report = checkLevelsText(text, options);
    if (report.ok()) return "";
    // There is at least one error here, because ok() has returned above for an empty list; front()
    // depends on that.
    return std::to_string(report.errors.size()) + " faults, the first: " + report.errors.front();
}

} // namespace quorbit
