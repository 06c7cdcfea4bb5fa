#pragma once
// The modules src/CMakeLists.txt declares, one call per line:
// quorbit_platform_module(name MODULES ... LIBS ...) for src/platform and quorbit_app_module for
// src/app (the layering test and the architecture document's test read them).
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace docmodules {

inline const std::filesystem::path kRoot = QUORBIT_SOURCE_ROOT;

struct Module {
    std::set<std::string> modules; // declared, direct
    std::set<std::string> libs; // declared, direct
};

// One layer: its folder, the prefix of its include paths and the CMake call that declares a module.
struct Layer {
    std::string folder; // "platform"
    std::string call; // "quorbit_platform_module"
};
inline const Layer kPlatform{"platform", "quorbit_platform_module"};
inline const Layer kApp{"app", "quorbit_app_module"};

// The <call>(name MODULES ... LIBS ...) lines of src/CMakeLists.txt.
inline std::map<std::string, Module> declaredModules(const Layer& layer) {
    std::ifstream in(kRoot / "src/CMakeLists.txt");
    const std::regex call("^" + layer.call + R"(\(([a-z0-9]+)(.*)\)\s*$)");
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
inline void reach(const std::map<std::string, Module>& all, const std::string& name, std::set<std::string>& modules,
                  std::set<std::string>& libs) {
    if (!modules.insert(name).second) return;
    const auto it = all.find(name);
    if (it == all.end()) return;
    libs.insert(it->second.libs.begin(), it->second.libs.end());
    for (const auto& m : it->second.modules) reach(all, m, modules, libs);
}

} // namespace docmodules
