/*
 * Turns script text into a list of commands, or into one error with its line number. parseScript
 * cuts the text into lines, looks up each first word in the specs table and then among the
 * extensions, and hands the rest of the line to parseCommand or parseExtension. Both return either
 * a command or a message. The first message ends the parse and drops the commands gathered so far,
 * so a caller gets a whole script or none of it. loadScript feeds a file through the same path.
 */
#include "platform/automation/Script.h"

#include "platform/automation/ScriptExtensions.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace plat {

namespace {

enum class Shape {
    None, // no arguments
    Numbers, // n numbers
    Word, // one of a fixed set of words
    Text, // the rest of the line
    TextThenNumber, // the rest of the line but its last word, which is a number
    NameThenText, // one word, then the rest of the line
};

// One row of the command table. The shape decides which fields count: numbers, lastNonNegative and
// whole are read for Shape::Numbers alone, words for Shape::Word alone.
struct Spec {
    const char* name;
    CommandKind kind;
    const char* usage;
    Shape shape;
    int numbers = 0; // Shape::Numbers
    bool lastNonNegative = false; // the last number is a duration or a count
    bool whole = false; // the numbers are whole numbers
    std::vector<std::string> words{}; // Shape::Word, or the allowed numbers of answer-alert
};

// Built on the first call and shared from then on. The order of the rows is the order in which
// commandUsages lists them.
const std::vector<Spec>& specs() {
    static const std::vector<Spec> table = {
        {"advance", CommandKind::Advance, "advance MS", Shape::Numbers, 1, true},
        {"frames", CommandKind::Frames, "frames N", Shape::Numbers, 1, true, true},
        {"tap", CommandKind::Tap, "tap X Y", Shape::Numbers, 2},
        {"tap-name", CommandKind::TapName, "tap-name NAME", Shape::Text},
        {"drag", CommandKind::Drag, "drag X1 Y1 X2 Y2 MS", Shape::Numbers, 5, true},
        {"type", CommandKind::Type, "type TEXT", Shape::Text},
        {"erase", CommandKind::Erase, "erase N", Shape::Numbers, 1, true, true},
        {"key", CommandKind::Key, "key back|home", Shape::Word, 0, false, false, {"back", "home"}},
        {"lifecycle",
         CommandKind::Lifecycle,
         "lifecycle deactivate|activate|low-memory",
         Shape::Word,
         0,
         false,
         false,
         {"deactivate", "activate", "low-memory"}},
        {"invoke", CommandKind::Invoke, "invoke ARGUMENT", Shape::Text},
        {"screenshot", CommandKind::Screenshot, "screenshot FILE", Shape::Text},
        {"dump-tree", CommandKind::DumpTree, "dump-tree FILE", Shape::Text},
        {"expect-label", CommandKind::ExpectLabel, "expect-label TEXT", Shape::Text},
        {"until-label", CommandKind::UntilLabel, "until-label TEXT MS", Shape::TextThenNumber},
        {"expect-setting", CommandKind::ExpectSetting, "expect-setting NAME VALUE", Shape::NameThenText},
        {"expect-trace", CommandKind::ExpectTrace, "expect-trace TEXT", Shape::Text},
        {"expect-named", CommandKind::ExpectNamed, "expect-named NAME", Shape::Text},
        {"expect-not-blank", CommandKind::ExpectNotBlank, "expect-not-blank", Shape::None},
        {"answer-alert", CommandKind::AnswerAlert, "answer-alert 0|1", Shape::Word, 0, false, false, {"0", "1"}},
        {"quit", CommandKind::Quit, "quit", Shape::None},
    };
    return table;
}

// A newline is not among them because parseScript has already cut the text there. The '\r'
// matters: it lets trim remove what a CRLF line end leaves behind.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Splits off the first word; `rest` is what follows it, trimmed.
std::string_view firstWord(std::string_view s, std::string_view& rest) {
    s = trim(s);
    std::size_t i = 0;
    while (i < s.size() && !isSpace(s[i])) ++i;
    rest = trim(s.substr(i));
    return s.substr(0, i);
}

// The views point into the text behind s and last only as long as that text does.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::string_view rest;
    // rest can be input and output at once because firstWord takes its input by value. An empty
    // word means that nothing is left.
    for (std::string_view w = firstWord(s, rest); !w.empty(); w = firstWord(rest, rest)) out.push_back(w);
    return out;
}

// "TEXT" -> TEXT, so that a text may be empty or keep outer spaces; anything else as it stands.
std::string unquote(std::string_view s) {
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    // Only the outer pair goes: "a"b" becomes a"b.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return std::string(s);
}

// No number of a script goes beyond this either way: far beyond any screen or test length, and
// well inside what the runner turns into whole microseconds, frame counts and drag steps.
constexpr double kLargestNumber = 1e9;

std::string outOfRange(std::string_view w) {
    return "\"" + std::string(w) + "\" is out of range (at most 1000000000 either way)";
}

bool parseNumber(std::string_view w, double& out) {
    const char* b = w.data();
    const char* e = b + w.size();
    // std::from_chars takes a leading minus but no plus, so "+5" needs its sign skipped.
    if (b != e && *b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, out);
    // p == e refuses trailing characters, as in "12px". The finite test refuses "inf" and "nan",
    // which from_chars reads as numbers.
    return ec == std::errc() && p == e && std::isfinite(out);
}

// Parses one non-comment line with its command word already split off.
std::variant<ScriptCommand, std::string> parseCommand(const Spec& spec, std::string_view rest) {
    ScriptCommand c;
    c.kind = spec.kind;
    const std::string usage = std::string("usage: ") + spec.usage;
    switch (spec.shape) {
    case Shape::None:
        if (!rest.empty()) return usage;
        return c;
    case Shape::Numbers: {
        const auto w = words(rest);
        if (static_cast<int>(w.size()) != spec.numbers) return usage;
        for (std::size_t i = 0; i < w.size(); ++i) {
            double v = 0;
            if (!parseNumber(w[i], v)) return "\"" + std::string(w[i]) + "\" is not a number (" + usage + ")";
            if (std::fabs(v) > kLargestNumber) return outOfRange(w[i]);
            const bool last = i + 1 == w.size();
            // Only the last number is held to this: in a drag the coordinates may be negative, the
            // duration may not.
            if (last && spec.lastNonNegative && v < 0) return "\"" + std::string(w[i]) + "\" must not be negative";
            // The value is tested, not its spelling: "2.0" and "1e3" pass as whole numbers, "2.5"
            // does not.
            if (spec.whole && v != std::floor(v)) return "\"" + std::string(w[i]) + "\" is not a whole number";
            c.numbers.push_back(v);
        }
        return c;
    }
    case Shape::Word: {
        const auto w = words(rest);
        if (w.size() != 1) return usage;
        for (const auto& allowed : spec.words)
            if (w[0] == allowed) {
                c.name = allowed;
                // The runner reads the button from numbers[0], so the word is stored as a number
                // too.
                if (spec.kind == CommandKind::AnswerAlert) c.numbers.push_back(allowed == "1" ? 1 : 0);
                return c;
            }
        return "\"" + std::string(w[0]) + "\" is not one of the choices (" + usage + ")";
    }
    case Shape::Text:
        // Only a label may be the empty text (a frame without label), written "".
        c.text = unquote(rest);
        // rest tells a missing argument from a written empty one: expect-label alone fails, while
        // expect-label "" passes with an empty text.
        if (rest.empty() || (c.text.empty() && spec.kind != CommandKind::ExpectLabel)) return usage;
        return c;
    case Shape::TextThenNumber: {
        // rest comes in trimmed, so its last blank stands right before the last word. "Main Menu
        // 5000" is cut into the text "Main Menu" and the number 5000; a single word has no blank
        // and gets the usage line.
        const std::size_t cut = rest.find_last_of(" \t");
        if (cut == std::string_view::npos) return usage;
        double v = 0;
        const std::string_view last = rest.substr(cut + 1);
        if (!parseNumber(last, v) || v < 0)
            return "\"" + std::string(last) + "\" is not a duration in milliseconds (" + usage + ")";
        if (v > kLargestNumber) return outOfRange(last);
        c.text = unquote(trim(rest.substr(0, cut)));
        if (trim(rest.substr(0, cut)).empty()) return usage;
        c.numbers.push_back(v);
        return c;
    }
    case Shape::NameThenText: {
        std::string_view value;
        const std::string_view name = firstWord(rest, value);
        // value is tested before its quotes come off, so expect-setting NAME "" is accepted and
        // expects an empty value.
        if (name.empty() || value.empty()) return usage;
        c.name = std::string(name);
        c.text = unquote(value);
        return c;
    }
    }
    return usage;
}

// Parses the arguments of a command the game added.
std::variant<ScriptCommand, std::string> parseExtension(const ScriptExtension& ext, std::string_view rest) {
    const std::string usage = "usage: " + ext.usage;
    ScriptCommand c;
    c.kind = CommandKind::Extension;
    c.name = ext.name;
    std::vector<std::string_view> w;
    if (!ext.args.empty() && ext.args.back() == ExtensionArg::Text) {
        // The words before the text, then the rest of the line.
        std::string_view left = rest;
        // Stops one short of the last argument, which is the text and keeps its inner spaces. With
        // the kinds Word, Number, Text, the line "a 3 hello there" gives "a", "3" and "hello
        // there".
        for (std::size_t i = 0; i + 1 < ext.args.size(); ++i) {
            std::string_view after;
            const std::string_view word = firstWord(left, after);
            if (word.empty()) return usage;
            w.push_back(word);
            left = after;
        }
        const std::string text = unquote(trim(left));
        // An extension's text may not be empty, not even when written as "".
        if (trim(left).empty() || text.empty()) return usage;
        for (std::size_t i = 0; i < w.size(); ++i)
            if (ext.args[i] == ExtensionArg::Number) {
                double v = 0;
                if (!parseNumber(w[i], v)) return "\"" + std::string(w[i]) + "\" is not a number (" + usage + ")";
            }
        for (auto word : w) c.words.emplace_back(word);
        c.words.push_back(text);
        return c;
    }
    w = words(rest);
    if (w.size() != ext.args.size()) return usage;
    for (std::size_t i = 0; i < w.size(); ++i) {
        if (ext.args[i] == ExtensionArg::Number) {
            double v = 0;
            if (!parseNumber(w[i], v)) return "\"" + std::string(w[i]) + "\" is not a number (" + usage + ")";
            if (std::fabs(v) > kLargestNumber) return outOfRange(w[i]);
        }
        // A number is parsed only to check it. The extension receives the word as written and has
        // to convert it itself.
        c.words.emplace_back(w[i]);
    }
    return c;
}

} // namespace

ScriptParse parseScript(std::string_view text, const ScriptExtensions* extensions) {
    Script script;
    int lineNo = 0;
    std::size_t pos = 0;
    // pos may equal the size, which gives a text ending in a newline one last empty line that is
    // skipped below. For "quit" (size 4) end is 4 and pos becomes 5, which ends the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trim(text.substr(pos, end - pos));
        // Counted before blank and comment lines are skipped, so the number matches the line in
        // the file.
        ++lineNo;
        pos = end + 1;
        if (line.empty() || line.front() == '#') continue;
        if (line.find('\0') != std::string_view::npos) return ScriptError{lineNo, "the line holds a NUL character"};
        std::string_view rest;
        const std::string_view word = firstWord(line, rest);
        const Spec* spec = nullptr;
        for (const auto& s : specs())
            if (word == s.name) spec = &s;
        // Extensions are asked only when the table has no such name, so a built-in command wins
        // over an extension of the same name.
        const ScriptExtension* ext = (!spec && extensions) ? extensions->find(std::string(word)) : nullptr;
        if (!spec && !ext) return ScriptError{lineNo, "unknown command \"" + std::string(word) + "\""};
        auto parsed = spec ? parseCommand(*spec, rest) : parseExtension(*ext, rest);
        if (auto* err = std::get_if<std::string>(&parsed)) return ScriptError{lineNo, *err};
        auto& cmd = std::get<ScriptCommand>(parsed);
        cmd.line = lineNo;
        script.commands.push_back(std::move(cmd));
    }
    return script;
}

ScriptParse loadScript(const std::filesystem::path& file, const ScriptExtensions* extensions) {
    std::error_code ec;
    // On some systems a folder opens as a stream and fails only when read, so it is ruled out
    // first. The error_code overload does not throw for a missing path; that case falls through to
    // the open check.
    if (std::filesystem::is_directory(file, ec)) return ScriptError{0, "the script " + file.string() + " is a folder"};
    std::ifstream in(file, std::ios::binary);
    if (!in) return ScriptError{0, "cannot read the script " + file.string()};
    std::ostringstream s;
    // An empty file inserts nothing and sets the fail bit of s, yet s.str() still returns the
    // empty text, which parses to a script without commands.
    s << in.rdbuf();
    if (in.bad()) return ScriptError{0, "cannot read the script " + file.string()};
    return parseScript(s.str(), extensions);
}

std::vector<std::string> commandUsages(const ScriptExtensions* extensions) {
    std::vector<std::string> out;
    for (const auto& s : specs()) out.emplace_back(s.usage);
    if (extensions)
        for (const auto& e : extensions->commands)
            if (!isBuiltIn(e.name)) out.push_back(e.usage);
    return out;
}

bool isBuiltIn(std::string_view name) {
    for (const auto& s : specs())
        if (name == s.name) return true;
    return false;
}

} // namespace plat
