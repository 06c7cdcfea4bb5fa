/*
 * Checks how script text becomes a list of commands, and which line and message are reported when
 * it does not. One helper expects exactly one command and the other expects an error; both record
 * a failure and return an empty value when the parser does otherwise, so the tables run on to
 * their end. Parsing is tested on strings, loading on real files in a temporary folder. The last
 * test passes a set of extra commands to the parser and checks that they add to the built-in ones
 * without replacing them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <algorithm>

#include "platform/automation/Script.h"
#include "platform/automation/ScriptExtensions.h"

using namespace plat;

namespace {

// The command is returned by value because the script it belongs to is a local that ends with this
// call.
ScriptCommand only(const std::string& text) {
    auto parsed = parseScript(text);
    if (auto* err = std::get_if<ScriptError>(&parsed)) {
        ADD_FAILURE() << text << " -> line " << err->line << ": " << err->message;
        return {};
    }
    const auto& s = std::get<Script>(parsed);
    EXPECT_EQ(s.commands.size(), 1u) << text;
    // The size check above is not fatal, so an empty script still gets here, where front() would
    // be undefined.
    return s.commands.empty() ? ScriptCommand{} : s.commands.front();
}

// The reverse of only(): here a script that parses is the failure.
ScriptError errorOf(const std::string& text) {
    auto parsed = parseScript(text);
    if (auto* err = std::get_if<ScriptError>(&parsed)) return *err;
    ADD_FAILURE() << "parsed without error: " << text;
    return {};
}

} // namespace

TEST(ScriptParse, EveryCommandWithItsArguments) {
    struct Case {
        const char* line;
        CommandKind kind;
        std::vector<double> numbers;
        std::string name;
        std::string text;
    };
    // Free text keeps its inner spaces, and quotes are needed just for text that is empty or has
    // blanks at its ends. until-label takes its last word as the duration, so "level Menu 3000"
    // splits into "level Menu" and 3000. answer-alert fills both fields: its choice is kept as the
    // name "1" and as the number 1.
    const std::vector<Case> cases = {
        {"advance 250", CommandKind::Advance, {250}, "", ""},
        {"advance 0.5", CommandKind::Advance, {0.5}, "", ""},
        {"frames 3", CommandKind::Frames, {3}, "", ""},
        {"tap -4 12.5", CommandKind::Tap, {-4, 12.5}, "", ""},
        {"tap-name menu/playButton", CommandKind::TapName, {}, "", "menu/playButton"},
        {"drag 1 2 3 4 500", CommandKind::Drag, {1, 2, 3, 4, 500}, "", ""},
        {"type Ann Lee", CommandKind::Type, {}, "", "Ann Lee"},
        {"type \" \"", CommandKind::Type, {}, "", " "},
        {"erase 3", CommandKind::Erase, {3}, "", ""},
        {"key back", CommandKind::Key, {}, "back", ""},
        {"key home", CommandKind::Key, {}, "home", ""},
        {"lifecycle deactivate", CommandKind::Lifecycle, {}, "deactivate", ""},
        {"lifecycle activate", CommandKind::Lifecycle, {}, "activate", ""},
        {"lifecycle low-memory", CommandKind::Lifecycle, {}, "low-memory", ""},
        {"invoke pennowickdrumlet://open", CommandKind::Invoke, {}, "", "pennowickdrumlet://open"},
        {"screenshot out/menu shot.png", CommandKind::Screenshot, {}, "", "out/menu shot.png"},
        {"dump-tree tree.txt", CommandKind::DumpTree, {}, "", "tree.txt"},
        {"expect-label mommyMenu1", CommandKind::ExpectLabel, {}, "", "mommyMenu1"},
        {"expect-label \"\"", CommandKind::ExpectLabel, {}, "", ""},
        {"until-label level Menu 3000", CommandKind::UntilLabel, {3000}, "", "level Menu"},
        {"expect-setting maxLevel 3", CommandKind::ExpectSetting, {}, "maxLevel", "3"},
        {"expect-setting sLang \" en \"", CommandKind::ExpectSetting, {}, "sLang", " en "},
        {"expect-setting sLang \"\"", CommandKind::ExpectSetting, {}, "sLang", ""},
        {"expect-trace update: done", CommandKind::ExpectTrace, {}, "", "update: done"},
        {"expect-named caterpillar", CommandKind::ExpectNamed, {}, "", "caterpillar"},
        {"expect-not-blank", CommandKind::ExpectNotBlank, {}, "", ""},
        {"answer-alert 1", CommandKind::AnswerAlert, {1}, "1", ""},
        {"quit", CommandKind::Quit, {}, "", ""},
        {"   advance\t10   ", CommandKind::Advance, {10}, "", ""},
    };
    for (const auto& c : cases) {
        const ScriptCommand cmd = only(c.line);
        EXPECT_EQ(cmd.kind, c.kind) << c.line;
        EXPECT_EQ(cmd.numbers, c.numbers) << c.line;
        EXPECT_EQ(cmd.name, c.name) << c.line;
        EXPECT_EQ(cmd.text, c.text) << c.line;
        EXPECT_EQ(cmd.line, 1) << c.line;
    }
}

TEST(ScriptParse, CommentsAndBlankLinesKeepLineNumbers) {
    auto parsed = parseScript("# start\n\n   \nadvance 10\r\n  # indented comment\nquit");
    ASSERT_TRUE(std::holds_alternative<Script>(parsed));
    const auto& cmds = std::get<Script>(parsed).commands;
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].line, 4);
    EXPECT_EQ(cmds[1].line, 6);
    // An empty script is valid and simply has no commands.
    EXPECT_TRUE(std::get<Script>(parseScript("")).commands.empty());
}

TEST(ScriptParse, ErrorsNameTheLine) {
    struct Case {
        const char* script;
        int line;
        const char* fragment;
    };
    // 1e999 does not fit a double and so is "not a number", while 1e300 does fit and is refused by
    // the range check. A "#" starts a comment only at the beginning of a line, so after "advance
    // 1" it counts as surplus arguments. "until-label 3000" fails because its single word leaves
    // nothing for the text. An empty quoted string is fine for expect-label but not as a
    // screenshot file name.
    const std::vector<Case> cases = {
        {"advance 1\nfly away", 2, "unknown command \"fly\""},
        {"advance", 1, "usage: advance MS"},
        {"advance -5", 1, "must not be negative"},
        {"advance soon", 1, "\"soon\" is not a number"},
        {"advance 1e999", 1, "is not a number"},
        {"advance nan", 1, "is not a number"},
        {"frames 2.5", 1, "not a whole number"},
        {"frames 1e300", 1, "\"1e300\" is out of range"},
        {"erase 2000000000", 1, "out of range"},
        {"tap -1e10 0", 1, "\"-1e10\" is out of range"},
        {"drag 0 0 1 1 1e12", 1, "out of range"},
        {"until-label menu 1e300", 1, "out of range"},
        {"tap 1", 1, "usage: tap X Y"},
        {"tap 1 2 3", 1, "usage: tap X Y"},
        {"drag 1 2 3 4", 1, "usage: drag X1 Y1 X2 Y2 MS"},
        {"drag 1 2 3 4 -1", 1, "must not be negative"},
        {"key menu", 1, "not one of the choices"},
        {"key", 1, "usage: key back|home"},
        {"lifecycle pause", 1, "not one of the choices"},
        {"answer-alert 2", 1, "not one of the choices"},
        {"tap-name", 1, "usage: tap-name NAME"},
        {"screenshot \"\"", 1, "usage: screenshot FILE"},
        {"until-label 3000", 1, "usage: until-label TEXT MS"},
        {"until-label menu soon", 1, "not a duration"},
        {"expect-setting maxLevel", 1, "usage: expect-setting NAME VALUE"},
        {"quit now", 1, "usage: quit"},
        {"# ok\n\nADVANCE 5", 3, "unknown command \"ADVANCE\""},
        {"advance 1 # no trailing comments", 1, "usage: advance MS"},
    };
    for (const auto& c : cases) {
        const ScriptError e = errorOf(c.script);
        EXPECT_EQ(e.line, c.line) << c.script;
        EXPECT_NE(e.message.find(c.fragment), std::string::npos) << c.script << " -> " << e.message;
    }
}

TEST(ScriptParse, UnreadableScriptsAreErrorsOfTheWholeScript) {
    const auto dir = std::filesystem::temp_directory_path() / "quorbit-script-parse-test";
    std::filesystem::create_directories(dir);
    // Two ways to fail: a path that does not exist, and one that exists but is a folder.
    for (const auto& path : {dir / "missing.qs", dir}) {
        auto parsed = loadScript(path);
        ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed)) << path;
        // Line numbers of commands start at 1, so 0 marks an error that belongs to no line.
        EXPECT_EQ(std::get<ScriptError>(parsed).line, 0);
    }
    { std::ofstream(dir / "ok.qs") << "advance 5\nquit\n"; }
    // The temporary stream above is closed at the end of its own statement, so both lines are on
    // disk before they are read back.
    auto parsed = loadScript(dir / "ok.qs");
    ASSERT_TRUE(std::holds_alternative<Script>(parsed));
    EXPECT_EQ(std::get<Script>(parsed).commands.size(), 2u);
    std::filesystem::remove_all(dir);
}

// The game's commands parse with their argument kinds; a built-in name stays built-in.
TEST(ScriptParse, ExtensionCommandsTakeTheirArguments) {
    ScriptExtensions ext;
    // A command is given by its name, its usage line and the kinds of its arguments. Parsing works
    // with the last member null.
    ext.commands.push_back({"maze-place",
                            "maze-place CMD COL ROW",
                            {ExtensionArg::Word, ExtensionArg::Number, ExtensionArg::Number},
                            nullptr});
    // Clashes with the built-in advance on purpose. Were it to win, "advance 10" below would come
    // out as an Extension command.
    ext.commands.push_back({"advance", "advance WORD", {ExtensionArg::Word}, nullptr});
    const auto parsed = parseScript("maze-place forward 2 -1\nadvance 10", &ext);
    ASSERT_TRUE(std::holds_alternative<Script>(parsed));
    const auto& c = std::get<Script>(parsed).commands;
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].kind, CommandKind::Extension);
    EXPECT_EQ(c[0].name, "maze-place");
    // Arguments stay as written, even those checked to be numbers: "2" and "-1" arrive as strings.
    EXPECT_EQ(c[0].words, (std::vector<std::string>{"forward", "2", "-1"}));
    EXPECT_EQ(c[1].kind, CommandKind::Advance);
    // Whole messages are compared here, not fragments. Too few arguments give the usage alone, and
    // a word that is no number is quoted with the usage after it. The limit is 1000000000 in
    // either direction, so 2000000000 is refused.
    const std::pair<const char*, const char*> errors[] = {
        {"maze-place forward 2", "usage: maze-place CMD COL ROW"},
        {"maze-place forward two 1", "\"two\" is not a number (usage: maze-place CMD COL ROW)"},
        {"maze-place a 1 2000000000", "\"2000000000\" is out of range (at most 1000000000 either way)"},
    };
    for (const auto& [text, message] : errors) {
        const auto r = parseScript(text, &ext);
        ASSERT_TRUE(std::holds_alternative<ScriptError>(r)) << text;
        EXPECT_EQ(std::get<ScriptError>(r).message, message);
    }
    EXPECT_TRUE(std::holds_alternative<ScriptError>(parseScript("maze-place forward 1 1"))); // not without them
    // Extension usages follow the built-in ones. The clashing advance was added last, yet
    // maze-place ends the list, because a command hidden by a built-in name is not offered.
    const auto usages = commandUsages(&ext);
    EXPECT_EQ(usages.back(), "maze-place CMD COL ROW");
    EXPECT_EQ(std::count(usages.begin(), usages.end(), "advance WORD"), 0);
}
