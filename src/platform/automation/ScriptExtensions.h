#pragma once
// Commands the game adds to the automation script language, without the platform knowing the
// game: each has a name, a usage line and the kinds of its arguments, and runs by returning the
// built-in commands that do what it means (for example the drag of a finger from a panel item to
// a maze cell) as script text, which the runner then runs in its place under the same line
// number. Dump contributors add lines of the game's own state to dump-tree.
//
// The program is handed the game's extensions at start (plat::runProgram), so a script using them
// parses before the game runs. A name may not be one of the built-in commands.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace plat {

enum class ExtensionArg {
    Word, // a word without spaces
    Number, // a number as the built-in commands take them
    Text, // the rest of the line (surrounding double quotes removed); last only
};

struct ExtensionResult {
    std::string error; // non-empty: the command failed with this message
    std::string script; // otherwise: built-in commands to run in its place ("" runs nothing)
    // Or a wait: the runner steps frame by frame until `until` holds, failing with "no <what>
    // within N ms" when `withinMs` pass first.
    std::function<bool()> until;
    double withinMs = 0;
    std::string what;
    static ExtensionResult fail(std::string message) { return {std::move(message), {}, {}, 0, {}}; }
    static ExtensionResult run(std::string script) { return {{}, std::move(script), {}, 0, {}}; }
    static ExtensionResult wait(std::function<bool()> until, double withinMs, std::string what) {
        return {{}, {}, std::move(until), withinMs, std::move(what)};
    }
};

struct ScriptExtension {
    std::string name; // "maze-place"
    std::string usage; // "maze-place CMD COL ROW"
    std::vector<ExtensionArg> args;
    // Called when the command's turn comes, with its arguments as written.
    std::function<ExtensionResult(const std::vector<std::string>& args)> run;
};

struct ScriptExtensions {
    std::vector<ScriptExtension> commands;
    // Each writes lines of its own after both display trees in dump-tree.
    std::vector<std::function<void(std::ostream&)>> dumps;

    const ScriptExtension* find(const std::string& name) const {
        for (const auto& c : commands)
            if (c.name == name) return &c;
        return nullptr;
    }
};

} // namespace plat
