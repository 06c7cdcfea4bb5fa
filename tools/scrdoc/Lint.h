#pragma once
// The document lint: reads every packaged screen document and checks the requirements table
// (tests/data/scrdoc-lint.txt; docs/scrdoc.md describes its rows). Screens add rows for the
// children, labels and frame counts their code relies on.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/timeline/Document.h"

namespace scrdoclint {

struct Requirement {
    int line = 0; // in the table file
    std::string document; // relative path, "assets/x.scrdoc"
    std::string check; // exists, child, frames, label, symbol
    std::string clip; // "." = the root, or a path of instance names "a/b"
    std::string value; // frame count, label text, class name
};

struct Table {
    std::vector<Requirement> rows;
    std::vector<std::string> errors; // "table:line: reason"
};

Table parseTable(const std::string& text, const std::string& name);

// Documents by relative path ("assets/x.scrdoc"), read with the symbols of all the others known
// (a document may place symbols another packaged document defines). Unreadable ones give an
// error line each.
struct DocumentSet {
    std::map<std::string, std::shared_ptr<plat::timeline::Document>> documents;
    std::map<std::string, std::string> sources; // the text of each document read
    std::vector<std::string> errors;
};
DocumentSet readAll(const std::filesystem::path& appDir);

// One line per unmet requirement, and one per document read that no row names.
std::vector<std::string> check(const Table& table, const DocumentSet& docs);

// One line per label command of any clip of any document that cannot run as written (no "(",
// no operation name, more than 9 arguments). Table-independent.
std::vector<std::string> checkLabels(const DocumentSet& docs);

// One line per class name that two documents define differently (each document draws its own,
// but code that makes the class by name gets whichever was loaded last). Definitions are
// compared as XML, attributes and children in order, white space between elements ignored.
std::vector<std::string> checkClashes(const DocumentSet& docs);

} // namespace scrdoclint
