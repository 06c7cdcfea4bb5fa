// The platform layer is one library per module, declared in src/CMakeLists.txt with the modules
// and outside libraries it links. These tests hold the sources to those declarations: a module
// includes the headers of its own module and of the modules it declares (directly or through
// them), and the headers of an outside library only when it links that library.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = QUORBIT_SOURCE_ROOT;

struct Module {
    std::set<std::string> modules; // declared, direct
    std::set<std::string> libs; // declared, direct
};

// The quorbit_platform_module(name MODULES ... LIBS ...) lines of src/CMakeLists.txt.
std::map<std::string, Module> declaredModules() {
    std::ifstream in(kRoot / "src/CMakeLists.txt");
    const std::regex call(R"(^quorbit_platform_module\(([a-z0-9]+)(.*)\)\s*$)");
    std::map<std::string, Module> out;
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        if (!std::regex_match(line, m, call)) continue;
        Module mod;
        std::istringstream words(m[2].str());
        std::string w, section;
        while (words >> w) {
            if (w == "MODULES" || w == "LIBS") section = w;
            else if (section == "MODULES") mod.modules.insert(w);
            else if (section == "LIBS") mod.libs.insert(w);
        }
        out[m[1].str()] = mod;
    }
    return out;
}

// Everything a module reaches: itself and, transitively, what it declares (PUBLIC links).
void reach(const std::map<std::string, Module>& all, const std::string& name, std::set<std::string>& modules,
           std::set<std::string>& libs) {
    if (!modules.insert(name).second) return;
    const auto it = all.find(name);
    if (it == all.end()) return;
    libs.insert(it->second.libs.begin(), it->second.libs.end());
    for (const auto& m : it->second.modules) reach(all, m, modules, libs);
}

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

} // namespace

TEST(Layering, EveryPlatformFolderIsADeclaredModule) {
    const auto modules = declaredModules();
    ASSERT_GE(modules.size(), 10u) << "the module lines of src/CMakeLists.txt were not found";
    for (const auto& e : fs::directory_iterator(kRoot / "src/platform")) {
        if (!e.is_directory()) continue;
        EXPECT_TRUE(modules.count(e.path().filename().string()))
            << "src/platform/" << e.path().filename().string() << " is not a module of src/CMakeLists.txt";
    }
    for (const auto& [name, m] : modules) {
        EXPECT_TRUE(fs::is_directory(kRoot / "src/platform" / name)) << name << " is declared but has no folder";
        for (const auto& dep : m.modules) EXPECT_TRUE(modules.count(dep)) << name << " declares unknown module " << dep;
    }
}

TEST(Layering, ModulesIncludeOnlyWhatTheyDeclare) {
    const auto all = declaredModules();
    for (const auto& [name, mod] : all) {
        std::set<std::string> modules, libs;
        reach(all, name, modules, libs);
        for (const Include& inc : includesOf(kRoot / "src/platform" / name)) {
            const std::string where = fs::relative(inc.file, kRoot).string() + ":" + std::to_string(inc.line);
            if (inc.quoted) {
                ASSERT_EQ(inc.target.rfind("platform/", 0), 0u) << where << " includes " << inc.target;
                const std::string rest = inc.target.substr(9);
                const auto slash = rest.find('/');
                EXPECT_NE(slash, std::string::npos)
                    << where << ": a module does not include the program's own headers (" << inc.target << ")";
                if (slash == std::string::npos) continue;
                const std::string used = rest.substr(0, slash);
                EXPECT_TRUE(modules.count(used))
                    << where << ": module " << name << " includes " << inc.target << " but does not declare " << used;
                continue;
            }
            for (const auto& [header, lib] : kLibraryHeaders) {
                if (inc.target.rfind(header, 0) != 0) continue;
                EXPECT_TRUE(libs.count(lib))
                    << where << ": module " << name << " includes <" << inc.target << "> but does not link " << lib;
            }
        }
    }
}

// The modules form layers: no module reaches itself through what it declares.
TEST(Layering, ModulesDoNotDependOnEachOtherInACircle) {
    const auto all = declaredModules();
    for (const auto& [name, mod] : all) {
        for (const auto& dep : mod.modules) {
            std::set<std::string> modules, libs;
            reach(all, dep, modules, libs);
            EXPECT_FALSE(modules.count(name)) << name << " depends on itself through " << dep;
        }
    }
}
