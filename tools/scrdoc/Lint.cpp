/*
 * Turns the text of a requirements table into rows, reads the screen documents of a folder, and
 * returns one line of text for each point where they fall short. parseTable and readAll come first
 * and collect their own errors instead of stopping. check needs both results, while checkLabels
 * and checkClashes need the document set alone. Nothing is kept between calls. A row finds its
 * document by the relative path, which readAll writes with forward slashes, so the table must
 * spell it the same way.
 */
#include "Lint.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <set>
#include <sstream>

#include <pugixml.hpp>

#include "app/common/scrdocLoader/labelCommand.h"
#include "platform/storage/Folders.h"
#include "platform/timeline/SymbolLibrary.h"
#include "platform/timeline/scrdoc/DocumentReader.h"

namespace scrdoclint {

using namespace plat::timeline;

namespace {

// A name added here also needs a branch in check, and one in parseTable if it takes fields.
// Without the first, its rows would pass through check with no test of their value.
const std::set<std::string> kChecks = {"exists", "child", "frames", "label", "symbol"};

// Splits off the next field (tabs or runs of spaces); returns "" at the end.
std::string nextField(std::string_view& rest) {
    const auto start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(start);
    const auto end = rest.find_first_of(" \t");
    std::string f(rest.substr(0, end));
    // The separator stays at the front of rest and the next call skips it: "a  b" returns "a" and
    // leaves "  b".
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    return f;
}

std::string trimmed(std::string_view s) {
    // Carriage returns count as blanks, because getline leaves them on the lines of a table saved
    // with CRLF endings.
    const auto a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return {};
    const auto b = s.find_last_not_of(" \t\r");
    return std::string(s.substr(a, b - a + 1));
}

// The symbol standing under a path of instance names inside a clip symbol (any frame).
SymbolPtr findChild(const Document& doc, const SymbolLibrary& all, SymbolPtr from, std::string_view path) {
    // An empty path skips the loop and returns the starting symbol itself, which is how a row for
    // the root is resolved. For "a/b", a must be a clip, while b may be a symbol of another kind.
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
        if (!from || !from->isClip()) return nullptr;
        SymbolPtr found;
        // The first match in layer order, then key order, wins. A placement whose symbol is in
        // neither library does not count, so a later one with the same name can still match.
        for (const Layer& l : from->clip()->timeline.layers)
            for (const Keyframe& k : l.keys)
                for (const Placement& p : k.placements)
                    if (!found && p.name == name) {
                        // The document's own definition goes before one of the same class name
                        // from another document.
                        found = doc.library.find(p.symbol);
                        if (!found) found = all.find(p.symbol);
                    }
        if (!found) return nullptr;
        from = found;
    }
    return from;
}

} // namespace

// A bad row adds an error and is left out, and parsing goes on, so one run names the bad rows
// together.
Table parseTable(const std::string& text, const std::string& name) {
    Table t;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines are counted too, so that messages give the line number an editor
        // shows.
        ++lineNo;
        const std::string line = trimmed(raw);
        if (line.empty() || line[0] == '#') continue;
        std::string_view rest = line;
        Requirement r;
        r.line = lineNo;
        r.document = nextField(rest);
        r.check = nextField(rest);
        auto bad = [&](const std::string& why) {
            t.errors.push_back(name + ":" + std::to_string(lineNo) + ": " + why);
        };
        if (!kChecks.count(r.check)) {
            bad("unknown check '" + r.check + "' (exists, child, frames, label, symbol)");
            continue;
        }
        if (r.check == "child" || r.check == "symbol") {
            r.value = nextField(rest);
            if (r.value.empty()) {
                bad(r.check + " needs a name");
                continue;
            }
        } else if (r.check == "frames" || r.check == "label") {
            r.clip = nextField(rest);
            // A label's text may hold spaces, so it takes the rest of the line: after "label",
            // "a/b go on" gives the clip "a/b" and the value "go on".
            r.value = r.check == "label" ? trimmed(rest) : nextField(rest);
            int n = 0;
            const auto res = std::from_chars(r.value.data(), r.value.data() + r.value.size(), n);
            // A frame count must be a number to its last character and at least 1: "12x" stops the
            // conversion at the x and is refused, as is "0". The conversion also runs for labels,
            // but its result is not looked at there.
            if (r.clip.empty() || r.value.empty() ||
                (r.check == "frames" &&
                 (res.ec != std::errc() || res.ptr != r.value.data() + r.value.size() || n < 1))) {
                bad(r.check == "frames" ? "frames needs a clip and a frame count"
                                        : "label needs a clip and a label text");
                continue;
            }
        }
        // Labels are exempt because trimmed works on a copy of the view, so their text is still in
        // rest at this point.
        if (r.check != "label" && !trimmed(rest).empty()) {
            bad("unexpected text after the row");
            continue;
        }
        t.rows.push_back(std::move(r));
    }
    return t;
}

DocumentSet readAll(const std::filesystem::path& appDir) {
    DocumentSet out;
    std::vector<std::pair<std::filesystem::path, std::string>> files;
    std::error_code ec;
    // An error ends the listing and gives one message. The files found up to then are still read.
    for (auto it = std::filesystem::recursive_directory_iterator(appDir, ec); !ec && it != std::filesystem::end(it);
         it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".scrdoc")
            files.emplace_back(it->path(), std::filesystem::relative(it->path(), appDir).generic_string());
    if (ec) out.errors.push_back(appDir.string() + ": cannot be listed");
    // Directory order is not specified. Sorting makes the reading order, and with it the order of
    // messages, the same from run to run.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.second < b.second; });

    // Documents may place each other's symbols: read until no more documents come in.
    SymbolLibrary known;
    std::map<std::string, plat::scrdoc::ReadError> failures;
    // Say a.scrdoc places a symbol of b.scrdoc: round one fails on a and reads b, round two reads
    // a, round three adds nothing and ends the loop.
    for (bool progress = true; progress;) {
        progress = false;
        // Only the last round's failures are kept. That round read no new document, so each of its
        // files was tried with all the readable symbols known, and a document that failed early
        // but was read later leaves no error.
        failures.clear();
        for (const auto& [file, rel] : files) {
            if (out.documents.count(rel)) continue;
            plat::scrdoc::ReadOptions opt;
            opt.known = &known;
            plat::scrdoc::ReadResult r = plat::scrdoc::readDocumentFile(file, rel, opt);
            if (r.ok()) {
                // The library must be taken over before the next line moves the document out of
                // the result.
                known.addAll(r.document->library);
                out.documents[rel] = std::move(r.document);
                // This reads the file a second time. If that fails, the document stays in the set
                // without a source, and checkClashes passes over it.
                if (auto text = plat::readFile(file)) out.sources[rel] = std::move(*text);
                progress = true;
            } else {
                failures.emplace(rel, *r.error);
            }
        }
    }
    for (const auto& [rel, e] : failures) out.errors.push_back(e.text());
    return out;
}

std::vector<std::string> check(const Table& table, const DocumentSet& docs) {
    std::vector<std::string> out;
    SymbolLibrary all;
    for (const auto& [rel, d] : docs.documents) all.addAll(d->library);
    for (const Requirement& r : table.rows) {
        auto fail = [&](const std::string& why) {
            out.push_back(r.document + ": " + why + " (table line " + std::to_string(r.line) + ")");
        };
        const auto it = docs.documents.find(r.document);
        if (it == docs.documents.end()) {
            fail("missing or unreadable");
            continue;
        }
        const Document& doc = *it->second;
        // Finding the document above was the whole check.
        if (r.check == "exists") continue;
        if (r.check == "symbol") {
            // Only the document's own library counts here, unlike the search for children, which
            // falls back on the other documents.
            if (!doc.library.has(r.value)) fail("the library does not define '" + r.value + "'");
            continue;
        }
        // The clip "." becomes the empty path, which findChild resolves to the root.
        const std::string path = r.check == "child" ? r.value : (r.clip == "." ? "" : r.clip);
        const SymbolPtr sym = findChild(doc, all, doc.root, path);
        if (!sym) {
            fail("no child '" + path + "'");
            continue;
        }
        // A child may be a symbol of any kind. The checks below read a timeline and so need a
        // clip.
        if (r.check == "child") continue;
        if (!sym->isClip()) {
            fail("'" + r.clip + "' is not a clip");
            continue;
        }
        const TimelineDef& tl = sym->clip()->timeline;
        if (r.check == "frames") {
            if (std::to_string(tl.totalFrames) != r.value)
                fail("'" + r.clip + "' has " + std::to_string(tl.totalFrames) + " frames, expected " + r.value);
        } else if (r.check == "label") {
            const bool has =
                std::any_of(tl.labels.begin(), tl.labels.end(), [&](const FrameLabel& l) { return l.name == r.value; });
            if (!has) fail("'" + r.clip + "' has no label '" + r.value + "'");
        }
    }
    // A packaged document without a row is one whose screen relies on nothing checked.
    std::set<std::string> listed;
    // Rows that parseTable refused are not in the table, so a document whose only row is malformed
    // is reported here as well.
    for (const Requirement& r : table.rows) listed.insert(r.document);
    for (const auto& [rel, d] : docs.documents)
        if (!listed.count(rel)) out.push_back(rel + ": has no row in the lint table (add at least an 'exists' row)");
    return out;
}

std::vector<std::string> checkLabels(const DocumentSet& docs) {
    std::vector<std::string> out;
    auto timeline = [&](const std::string& doc, const std::string& clip, const TimelineDef& tl) {
        // A label can hold several commands. Each piece is judged alone, so one label may give
        // several lines.
        for (const FrameLabel& l : tl.labels)
            for (const std::string& piece : quorbit::labelgrammar::pieces(l.name))
                if (const auto problem = quorbit::labelgrammar::pieceProblem(piece))
                    out.push_back(doc + ": " + clip + " frame " + std::to_string(l.frame) + " label '" + l.name +
                                  "': " + *problem);
    };
    for (const auto& [rel, d] : docs.documents) {
        if (d->root && d->root->isClip()) timeline(rel, "the root", d->root->clip()->timeline);
        for (const std::string& cls : d->library.classNames()) {
            const SymbolPtr s = d->library.find(cls);
            if (s && s->isClip()) timeline(rel, "clip '" + cls + "'", s->clip()->timeline);
        }
    }
    return out;
}

std::vector<std::string> checkClashes(const DocumentSet& docs) {
    struct Definition {
        std::string document, xml;
    };
    // Sources are visited in path order, so the definition kept is the one from the first path.
    // Later ones are compared with it and not with each other: if b and c both differ from a, two
    // lines come out and both name a.
    std::map<std::string, Definition> first; // by class name
    std::set<std::string> reported;
    std::vector<std::string> out;
    for (const auto& [rel, text] : docs.sources) {
        pugi::xml_document x;
        if (!x.load_string(text.c_str())) continue;
        for (pugi::xml_node sym : x.document_element().child("library").children()) {
            const std::string cls = sym.attribute("class").value();
            if (cls.empty()) continue;
            std::ostringstream xml;
            sym.print(xml, "", pugi::format_raw);
            // try_emplace leaves an existing entry untouched, so the iterator points to the first
            // definition whether or not this one was added.
            const auto [it, fresh] = first.try_emplace(cls, Definition{rel, xml.str()});
            // The order of the tests matters: the class and document pair is recorded only once a
            // difference is found, so a document that repeats a class gets a single line for it.
            if (fresh || it->second.xml == xml.str() || !reported.insert(cls + "\n" + rel).second) continue;
            out.push_back(rel + ": defines the class '" + cls + "' otherwise than " + it->second.document);
        }
    }
    return out;
}

} // namespace scrdoclint
