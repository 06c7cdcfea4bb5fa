#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "declared_modules.h"

namespace fs = std::filesystem;

namespace {

using docmodules::kRoot;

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

namespace {

// The rows "| module | uses | outside libraries |" of the tables under "## Layers", table by
// table (the platform's first, the app's second): module -> (uses, outside libraries).
using LayerTable = std::map<std::string, std::pair<std::set<std::string>, std::set<std::string>>>;

std::set<std::string> listed(const std::string& cell) {
    std::set<std::string> out;
    std::string plain;
    int depth = 0; // remarks in parentheses are not names
    for (char c : cell) {
        if (c == '(') ++depth;
        else if (c == ')') --depth;
        else if (depth == 0) plain += c;
    }
    std::istringstream parts(plain);
    std::string part;
    while (std::getline(parts, part, ',')) {
        const auto b = part.find_first_not_of(' '), e = part.find_last_not_of(' ');
        if (b != std::string::npos) out.insert(part.substr(b, e - b + 1));
    }
    return out;
}

std::vector<LayerTable> documentedLayers() {
    std::ifstream in(kRoot / "docs/architecture.md");
    std::string line;
    while (std::getline(in, line) && line != "## Layers") {}
    std::vector<LayerTable> tables;
    bool inTable = false;
    while (std::getline(in, line) && line.rfind("## ", 0) != 0) {
        if (line.rfind("| module | uses | outside libraries |", 0) == 0) {
            tables.emplace_back();
            inTable = true;
            continue;
        }
        if (!inTable || line.rfind("|---", 0) == 0) continue;
        if (line.rfind("| ", 0) != 0) {
            inTable = false;
            continue;
        }
        std::vector<std::string> cells;
        std::istringstream row(line.substr(1));
        std::string cell;
        while (std::getline(row, cell, '|')) cells.push_back(cell);
        if (cells.size() < 3) continue;
        const std::set<std::string> name = listed(cells[0]);
        if (name.size() == 1) tables.back()[*name.begin()] = {listed(cells[1]), listed(cells[2])};
    }
    return tables;
}

// The name the document gives an outside library of the build ("" for one it does not list).
std::string documentedName(const std::string& lib) {
    static const std::map<std::string, std::string> names = {
        {"PkgConfig::SDL2", "SDL2"},
        {"PkgConfig::SDL2_IMAGE", "SDL2_image"},
        {"PkgConfig::SDL2_TTF", "SDL2_ttf"},
        {"PkgConfig::SDL2_MIXER", "SDL2_mixer"},
        {"PkgConfig::MPG123", "libmpg123"},
        {"CURL::libcurl", "libcurl"},
        {"pugixml::pugixml", "pugixml"},
        {"PkgConfig::GUMBO", "gumbo"},
        {"nlohmann_json::nlohmann_json", "nlohmann/json"},
        {"litehtml", "litehtml"},
        {"Threads::Threads", ""},
        {"quorbit_platform", ""},
    };
    const auto it = names.find(lib);
    return it == names.end() ? lib : it->second;
}

} // namespace

// The layer tables of the architecture document name each module of the build with the modules
// and outside libraries it declares, no more and no fewer.
TEST(ArchitectureDoc, TheLayerTablesAreTheBuildsModules) {
    const std::vector<LayerTable> tables = documentedLayers();
    ASSERT_EQ(tables.size(), 2u) << "docs/architecture.md, \"## Layers\": a table for each layer";
    const docmodules::Layer layers[] = {docmodules::kPlatform, docmodules::kApp};
    for (int i = 0; i < 2; ++i) {
        const auto declared = docmodules::declaredModules(layers[i]);
        const LayerTable& table = tables[std::size_t(i)];
        for (const auto& [name, mod] : declared) {
            const auto row = table.find(name);
            if (row == table.end()) {
                ADD_FAILURE() << layers[i].folder << " module " << name << " has no row";
                continue;
            }
            EXPECT_EQ(row->second.first, mod.modules) << layers[i].folder << " module " << name << ": uses";
            std::set<std::string> libs;
            for (const auto& l : mod.libs)
                if (!documentedName(l).empty()) libs.insert(documentedName(l));
            EXPECT_EQ(row->second.second, libs) << layers[i].folder << " module " << name << ": outside libraries";
        }
        for (const auto& [name, row] : table)
            EXPECT_TRUE(declared.count(name)) << layers[i].folder << " module " << name << " is documented, not built";
    }
}
