#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = QUORBIT_SOURCE_ROOT;

// The folders named in the first code block after "## Folders" of docs/architecture.md: a line
// "  name/" two spaces deeper than "parent/" is parent/name.
std::set<std::string> documentedFolders() {
    std::ifstream in(kRoot / "docs/architecture.md");
    std::string line;
    while (std::getline(in, line) && line != "## Folders") {}
    while (std::getline(in, line) && line.rfind("```", 0) != 0) {}
    std::set<std::string> out;
    std::vector<std::string> parents; // the folder path at each depth so far
    while (std::getline(in, line) && line.rfind("```", 0) != 0) {
        const std::size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos || indent % 2 != 0) continue;
        const std::string word = line.substr(indent, line.find(' ', indent) - indent);
        if (word.size() < 2 || word.back() != '/') continue;
        const std::size_t depth = indent / 2;
        if (depth > parents.size()) continue;
        parents.resize(depth);
        const std::string name = word.substr(0, word.size() - 1);
        parents.push_back(depth == 0 ? name : parents.back() + "/" + name);
        out.insert(parents.back());
    }
    return out;
}

} // namespace

// Every folder of the program's sources has its line in the architecture document, and every
// source folder named there exists.
TEST(ArchitectureDoc, NamesEverySourceFolder) {
    const std::set<std::string> documented = documentedFolders();
    ASSERT_TRUE(documented.count("src/platform")) << "the folder list of docs/architecture.md was not found";
    for (const auto& e : fs::recursive_directory_iterator(kRoot / "src")) {
        if (!e.is_directory()) continue;
        const std::string rel = fs::relative(e.path(), kRoot).generic_string();
        EXPECT_TRUE(documented.count(rel)) << rel << " has no line in docs/architecture.md";
    }
    for (const auto& d : documented) {
        if (d.rfind("src/", 0) == 0) {
            EXPECT_TRUE(fs::is_directory(kRoot / d)) << d << " is listed but does not exist";
        }
    }
}
