/*
 * Holds docs/automation.md to the script parser in both directions of drift. Each test reads the
 * document afresh through readDoc, cuts out one section by its heading and compares it with what
 * the parser reports. Both hand the parser the game's own commands as an extension, so those are
 * held to the same rule as the built-in ones.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/shell/automationCommands.h"
#include "platform/automation/Script.h"

namespace {

std::string readDoc() {
    std::ifstream in(std::filesystem::path(QUORBIT_SOURCE_ROOT) / "docs/automation.md");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// "key back|home" -> "key back", "key home"; other usages stand as they are.
std::set<std::string> expanded(const std::vector<std::string>& usages) {
    std::set<std::string> out;
    for (const auto& u : usages) {
        // Only the last word of a usage is split: a bar before the last space leaves the usage
        // whole.
        const std::size_t space = u.rfind(' ');
        if (space == std::string::npos || u.find('|', space) == std::string::npos) {
            out.insert(u);
            continue;
        }
        std::stringstream choices(u.substr(space + 1));
        for (std::string c; std::getline(choices, c, '|');) out.insert(u.substr(0, space + 1) + c);
    }
    return out;
}

} // namespace

// The command table of docs/automation.md is the parser's own list of commands, form by form, the
// game's own commands included.
TEST(AutomationDoc, TheCommandTableIsTheLanguage) {
    const std::string doc = readDoc();
    // With no later heading, to is npos and the section runs to the end of the document.
    const auto from = doc.find("## Commands"), to = doc.find("\n## ", from + 1);
    ASSERT_NE(from, std::string::npos);
    const std::string table = doc.substr(from, to - from);
    std::set<std::string> documented;
    // Matches the first cell of a row: one or more code spans joined by " / ". A span cannot hold
    // a bar, which would end the table cell, so the document writes each choice out and the
    // parser's usages are expanded before comparing.
    const std::regex row(R"(\n\| (`[^|]*`(?: / `[^|]*`)*) \|)");
    const std::regex code("`([^`]*)`");
    for (std::sregex_iterator it(table.begin(), table.end(), row), end; it != end; ++it) {
        const std::string cell = (*it)[1].str();
        for (std::sregex_iterator c(cell.begin(), cell.end(), code); c != std::sregex_iterator(); ++c)
            documented.insert((*c)[1].str());
    }
    const plat::ScriptExtensions game = quorbit::automationCommands();
    EXPECT_EQ(documented, expanded(plat::commandUsages(&game)));
}

// The documented example is a script that parses.
TEST(AutomationDoc, TheExampleParses) {
    const std::string doc = readDoc();
    const auto heading = doc.find("## Example");
    ASSERT_NE(heading, std::string::npos);
    const auto open = doc.find("```\n", heading);
    // The 4 skips the three backticks and the newline of the opening fence, so the search finds
    // the closing one.
    const auto close = doc.find("\n```", open + 4);
    ASSERT_TRUE(open != std::string::npos && close != std::string::npos);
    const std::string example = doc.substr(open + 4, close - open - 4);
    const plat::ScriptExtensions game = quorbit::automationCommands();
    const auto parsed = plat::parseScript(example, &game);
    if (const auto* err = std::get_if<plat::ScriptError>(&parsed))
        FAIL() << "line " << err->line << ": " << err->message;
}
