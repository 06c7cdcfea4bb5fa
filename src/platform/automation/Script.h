#pragma once
// The automation script language (docs/automation.md): one command a line, "#" starts a comment
// line, blank lines are ignored. A script is parsed completely before it runs, so a script with an
// unknown command or bad arguments does nothing at all.
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace plat {

enum class CommandKind {
    Advance, // advance MS
    Frames, // frames N
    Tap, // tap X Y
    TapName, // tap-name NAME
    Drag, // drag X1 Y1 X2 Y2 MS
    Type, // type TEXT
    Erase, // erase N
    Key, // key back|home
    Lifecycle, // lifecycle deactivate|activate
    Invoke, // invoke ARGUMENT
    Screenshot, // screenshot FILE
    DumpTree, // dump-tree FILE
    ExpectLabel, // expect-label TEXT
    UntilLabel, // until-label TEXT MS
    ExpectSetting, // expect-setting NAME VALUE
    ExpectTrace, // expect-trace TEXT
    ExpectNamed, // expect-named NAME
    ExpectNotBlank, // expect-not-blank
    AnswerAlert, // answer-alert 0|1
    Quit, // quit
    Extension, // a command the game added (ScriptExtensions.h)
};

struct ScriptCommand {
    int line = 0; // 1-based line in the script
    CommandKind kind = CommandKind::Quit;
    std::vector<double> numbers; // the numeric arguments, in order
    std::string name; // NAME of expect-setting; the word of key / lifecycle
    std::string text; // TEXT, NAME, FILE or VALUE (surrounding double quotes removed)
    std::vector<std::string> words; // an extension's arguments as written (`name` is its command)
};

struct Script {
    std::vector<ScriptCommand> commands;
};

struct ScriptError {
    int line = 0; // 0: the script as a whole (it could not be read)
    std::string message;
};

using ScriptParse = std::variant<Script, ScriptError>;

struct ScriptExtensions;

// `extensions`: the game's own commands, taken besides the built-in ones (may be null).
ScriptParse parseScript(std::string_view text, const ScriptExtensions* extensions = nullptr);
ScriptParse loadScript(const std::filesystem::path& file, const ScriptExtensions* extensions = nullptr);

// The usage line of every command, the game's ones last, for error messages and the docs
// ("advance MS", ...).
std::vector<std::string> commandUsages(const ScriptExtensions* extensions = nullptr);
// A name of the built-in language (extensions cannot take it).
bool isBuiltIn(std::string_view name);

} // namespace plat
