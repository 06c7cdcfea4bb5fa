// Both layers are one library per module (folder), declared in src/CMakeLists.txt with the modules
// and outside libraries it links: quorbit_platform_module for src/platform, quorbit_app_module for
// src/app. These tests hold the sources to those declarations: a module includes the headers of
// its own module and of the modules it declares (directly or through them), and the headers of an
// outside library only when it links that library. An app module may include any platform header
// (every app module links the platform); a platform module includes nothing of the app.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "declared_modules.h"

namespace fs = std::filesystem;

namespace {

using namespace docmodules;

// The outside headers the modules use, and the library each belongs to.
const std::vector<std::pair<std::string, std::string>> kLibraryHeaders = {
    {"SDL.h", "PkgConfig::SDL2"},
    {"SDL_image.h", "PkgConfig::SDL2_IMAGE"},
    {"SDL_ttf.h", "PkgConfig::SDL2_TTF"},
    {"SDL_mixer.h", "PkgConfig::SDL2_MIXER"},
    {"mpg123.h", "PkgConfig::MPG123"},
    {"curl/", "CURL::libcurl"},
    {"pugixml.hpp", "pugixml::pugixml"},
    {"gumbo.h", "PkgConfig::GUMBO"},
    {"nlohmann/", "nlohmann_json::nlohmann_json"},
};

struct Include {
    fs::path file;
    int line;
    std::string target; // what stands between the quotes or angle brackets
    bool quoted;
};

std::vector<Include> includesOf(const fs::path& folder) {
    std::vector<Include> out;
    const std::regex inc(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const auto ext = e.path().extension();
        if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(e.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            std::smatch m;
            if (std::regex_search(line, m, inc)) out.push_back({e.path(), n, m[2].str(), m[1].str() == "\""});
        }
    }
    return out;
}

// The faults of one layer's sources against its declarations, one line each.
std::vector<std::string> includeFaults(const Layer& layer) {
    std::vector<std::string> faults;
    const auto all = declaredModules(layer);
    for (const auto& [name, mod] : all) {
        std::set<std::string> modules, libs;
        reach(all, name, modules, libs);
        for (const Include& inc : includesOf(kRoot / "src" / layer.folder / name)) {
            const std::string where = fs::relative(inc.file, kRoot).string() + ":" + std::to_string(inc.line);
            if (inc.quoted) {
                if (layer.folder == "app" && inc.target.rfind("platform/", 0) == 0) continue;
                const std::string prefix = layer.folder + "/";
                const auto slash = inc.target.find('/', prefix.size());
                if (inc.target.rfind(prefix, 0) != 0 || slash == std::string::npos) {
                    faults.push_back(where + ": module " + name + " includes \"" + inc.target +
                                     "\", which is no header of a module of its layer");
                    continue;
                }
                const std::string used = inc.target.substr(prefix.size(), slash - prefix.size());
                if (!modules.count(used))
                    faults.push_back(where + ": module " + name + " includes " + inc.target + " but does not declare " +
                                     used);
                continue;
            }
            for (const auto& [header, lib] : kLibraryHeaders) {
                if (inc.target.rfind(header, 0) != 0) continue;
                if (!libs.count(lib))
                    faults.push_back(where + ": module " + name + " includes <" + inc.target + "> but does not link " +
                                     lib);
            }
        }
    }
    return faults;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

} // namespace

TEST(Layering, EveryFolderIsADeclaredModule) {
    for (const Layer& layer : {kPlatform, kApp}) {
        const auto modules = declaredModules(layer);
        ASSERT_FALSE(modules.empty()) << "the " << layer.call << " lines of src/CMakeLists.txt were not found";
        for (const auto& e : fs::directory_iterator(kRoot / "src" / layer.folder)) {
            if (!e.is_directory()) continue;
            EXPECT_TRUE(modules.count(e.path().filename().string()))
                << "src/" << layer.folder << "/" << e.path().filename().string()
                << " is not a module of src/CMakeLists.txt";
        }
        for (const auto& [name, m] : modules) {
            EXPECT_TRUE(fs::is_directory(kRoot / "src" / layer.folder / name))
                << name << " is declared but has no folder";
            for (const auto& dep : m.modules)
                EXPECT_TRUE(modules.count(dep)) << name << " declares unknown module " << dep;
        }
    }
}

TEST(Layering, ModulesIncludeOnlyWhatTheyDeclare) {
    for (const Layer& layer : {kPlatform, kApp}) EXPECT_EQ(joined(includeFaults(layer)), "") << layer.folder;
}

// The modules form layers: no module reaches itself through what it declares.
TEST(Layering, ModulesDoNotDependOnEachOtherInACircle) {
    for (const Layer& layer : {kPlatform, kApp}) {
        const auto all = declaredModules(layer);
        for (const auto& [name, mod] : all) {
            for (const auto& dep : mod.modules) {
                std::set<std::string> modules, libs;
                reach(all, dep, modules, libs);
                EXPECT_FALSE(modules.count(name))
                    << layer.folder << ": " << name << " depends on itself through " << dep;
            }
        }
    }
}
