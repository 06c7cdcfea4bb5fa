/*
 * Feeds argument lists to parseOptions and checks which of three outcomes comes back: filled
 * ProgramOptions, a help request or an OptionError with its message. The tests go through two
 * small helpers, one that returns the raw result and one that expects options and reports anything
 * the parser complains about. Most cases sit in tables, so a new option or message usually means a
 * new row. The last two tests compare the help text with the device profiles and with the README,
 * so adding an option or a profile means changing those texts too.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "platform/ProgramOptions.h"

using namespace plat;

namespace {
// Puts a program name in front because parseOptions takes the list in argv form and does not read
// the first element as an option. The list is passed by value, so the insert leaves the caller's
// table row as it was.
ParseResult parse(std::vector<std::string> args) {
    args.insert(args.begin(), "quorbit");
    return parseOptions(args);
}

// For lists that must parse. It returns a value, so gtest's fatal assertions cannot be used here:
// an error is recorded with ADD_FAILURE, and default options go back so that the caller can carry
// on.
ProgramOptions ok(std::vector<std::string> args) {
    auto r = parse(args);
    if (auto* e = std::get_if<OptionError>(&r)) ADD_FAILURE() << e->message;
    if (!std::holds_alternative<ProgramOptions>(r)) return {};
    return std::get<ProgramOptions>(r);
}
} // namespace

TEST(ProgramOptions, DefaultsPlayTheTabletInAWindow) {
    const ProgramOptions o = ok({});
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.device.name, "tablet");
    EXPECT_EQ(o.device.screenWidth, 1280);
    EXPECT_EQ(o.device.screenHeight, 800);
    EXPECT_NE(o.device.manufacturer.find("Android"), std::string::npos);
    EXPECT_FALSE(o.device.desktopRuntime);
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_FALSE(o.crossSells) << "the packaged game shows no cross-sell ads";
    EXPECT_EQ(o.appDir, std::filesystem::path(QUORBIT_DEFAULT_APP_DIR));
    // Only the last folder name is compared, which keeps the check independent of where the
    // storage folder lies on the machine.
    EXPECT_EQ(o.storageDir.filename(), "quorbit");
}

TEST(ProgramOptions, ValuesInBothSpellings) {
    // The first list gives each value as a separate argument, the second joins it with "=". Only
    // the first has --headless, so the second pass is the one that proves a script turns it on.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--device", "phone", "--lang", "fr", "--seed", "42", "--storage", "/tmp/s", "--app-dir", "/tmp/a",
              "--content-server", "https://updates.example", "--headless", "--script", "x.qs"},
             {"--device=phone", "--lang=fr", "--seed=42", "--storage=/tmp/s", "--app-dir=/tmp/a",
              "--content-server=https://updates.example", "--script=x.qs"}}) {
        const ProgramOptions o = ok(args);
        EXPECT_EQ(o.device.name, "phone");
        EXPECT_EQ(o.device.screenWidth, 480);
        EXPECT_EQ(o.device.languages.front(), "fr");
        EXPECT_EQ(o.seed, 42u);
        EXPECT_EQ(o.storageDir, "/tmp/s");
        EXPECT_EQ(o.appDir, "/tmp/a");
        EXPECT_EQ(o.contentServer, "https://updates.example");
        EXPECT_TRUE(o.headless); // --script implies it
        EXPECT_EQ(o.script, "x.qs");
    }
    EXPECT_TRUE(ok({"--cross-sells"}).crossSells);
}

TEST(ProgramOptions, DeviceProfilesAndTheDesktopRuntime) {
    struct Case {
        std::vector<std::string> args;
        std::string name;
        int w, h;
        bool desktop;
    };
    // The last two rows show that --desktop-runtime picks the desktop profile by itself and may be
    // repeated by naming that same device. Naming a different one is an error, covered in
    // HelpAndErrors.
    const std::vector<Case> cases = {
        {{"--device", "tablet"}, "tablet", 1280, 800, false},
        {{"--device", "phone"}, "phone", 480, 320, false},
        {{"--device", "tallphone"}, "tallphone", 2436, 1125, false},
        {{"--device", "ipad"}, "ipad", 2048, 1536, false},
        {{"--device", "desktop"}, "desktop", 704, 320, true},
        {{"--desktop-runtime"}, "desktop", 704, 320, true},
        {{"--desktop-runtime", "--device", "desktop"}, "desktop", 704, 320, true},
    };
    for (const auto& c : cases) {
        const ProgramOptions o = ok(c.args);
        EXPECT_EQ(o.device.name, c.name);
        EXPECT_EQ(o.device.screenWidth, c.w);
        EXPECT_EQ(o.device.screenHeight, c.h);
        EXPECT_EQ(o.device.desktopRuntime, c.desktop);
    }
    EXPECT_NE(ok({"--device", "ipad"}).device.osName.find("iPad"), std::string::npos);
    EXPECT_NE(ok({"--device", "phone"}).device.manufacturer.find("android1"), std::string::npos);
}

TEST(ProgramOptions, LangBecomesThePreferredLanguage) {
    // The chosen language goes in front of en-US, which stays as the fallback. Choosing en-US
    // itself must not list it twice.
    EXPECT_EQ(ok({"--lang", "de"}).device.languages, (std::vector<std::string>{"de", "en-US"}));
    EXPECT_EQ(ok({"--lang", "en-US"}).device.languages, (std::vector<std::string>{"en-US"}));
    // A short code of letters may be followed by "-" or "_" and a further part, which may be
    // digits as in es-419. That part can be neither empty ("en-") nor a single character ("en-U").
    for (const char* good : {"en", "fr", "en-US", "zh_Hans", "es-419"}) EXPECT_TRUE(isLanguageCode(good)) << good;
    for (const char* bad : {"", "e", "english", "en-", "en-U", "../x", "en US", "12"})
        EXPECT_FALSE(isLanguageCode(bad)) << bad;
}

TEST(ProgramOptions, ArgumentsAfterTheSeparatorAreStartArguments) {
    // Before the separator a trailing --device would fail for lack of a value. After it the word
    // is passed on untouched, and the "--" itself is dropped.
    const ProgramOptions o = ok({"--seed", "3", "--", "pennowick://drumlet", "--device"});
    EXPECT_EQ(o.arguments, (std::vector<std::string>{"pennowick://drumlet", "--device"}));
}

TEST(ProgramOptions, HelpAndErrors) {
    EXPECT_TRUE(std::holds_alternative<HelpRequested>(parse({"--help"})));
    EXPECT_TRUE(std::holds_alternative<HelpRequested>(parse({"--device", "phone", "-h"})));
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    // A missing value and an empty one ("--device=") give different messages. "-1" after --seed is
    // taken as its value and then refused, and the seed of 23 digits is refused because it exceeds
    // 64 bits rather than being wrapped or cut.
    const std::vector<Case> cases = {
        {{"--fly"}, "unknown option \"--fly\""},
        {{"game.swf"}, "unknown option \"game.swf\""},
        {{"--device"}, "--device needs a value"},
        {{"--device="}, "--device needs a non-empty value"},
        {{"--device", "toaster"}, "unknown device \"toaster\"; known devices: tablet, phone"},
        {{"--desktop-runtime", "--device", "phone"}, "contradict"},
        {{"--headless=1", "--script", "x"}, "--headless takes no value"},
        {{"--cross-sells=yes"}, "--cross-sells takes no value"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--seed", "12abc"}, "--seed needs a whole number"},
        {{"--seed", "99999999999999999999999"}, "--seed needs a whole number"},
        {{"--lang", "klingon!"}, "--lang needs a language code"},
        {{"--content-server", "ftp://x"}, "http:// or https://"},
        {{"--headless"}, "--headless runs an automation script"},
        {{"--script"}, "--script needs a value"},
    };
    for (const auto& c : cases) {
        auto r = parse(c.args);
        // Must be fatal: std::get on the next line would throw if the variant held something else.
        ASSERT_TRUE(std::holds_alternative<OptionError>(r)) << c.args.front();
        EXPECT_NE(std::get<OptionError>(r).message.find(c.fragment), std::string::npos)
            << c.args.front() << " -> " << std::get<OptionError>(r).message;
    }
}

TEST(ProgramOptions, UsageListsEveryProfile) {
    const std::string usage = usageText();
    // The spaces around the name make it match as a whole word, so "phone" is not found inside
    // "tallphone".
    for (const auto& p : DeviceProfile::all()) EXPECT_NE(usage.find("  " + p.name + " "), std::string::npos) << p.name;
    EXPECT_NE(usage.find("--script FILE"), std::string::npos);
}

// The README's options part is the --help text for readers of the repository: every option and
// every device profile of one is in the other.
TEST(ProgramOptions, TheReadmeListsWhatHelpLists) {
    std::ifstream in(std::filesystem::path(QUORBIT_SOURCE_ROOT) / "README.md");
    std::stringstream s;
    s << in.rdbuf();
    const std::string whole = s.str(), usage = usageText();
    const auto from = whole.find("\nOptions"), to = whole.find("\n## Automation mode");
    // An unreadable README leaves the text empty, so both searches fail and the test stops here,
    // before substr could throw on a start position of npos.
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos && from < to);
    const std::string readme = whole.substr(from, to - from);
    // Needs a lower-case letter after the dashes, so a bare "--" is not taken for an option, and
    // the match ends at "=" or a space: "--seed=42" yields "--seed".
    const std::regex option("--[a-z][a-z-]*");
    std::set<std::string> helpOptions, readmeOptions;
    for (std::sregex_iterator it(usage.begin(), usage.end(), option), end; it != end; ++it)
        helpOptions.insert(it->str());
    for (std::sregex_iterator it(readme.begin(), readme.end(), option), end; it != end; ++it)
        readmeOptions.insert(it->str());
    helpOptions.erase("--help"); // the README points at it rather than listing it
    readmeOptions.erase("--help");
    readmeOptions.erase("--name"); // in "--name=VALUE"
    EXPECT_EQ(readmeOptions, helpOptions);
    for (const auto& p : DeviceProfile::all()) {
        // A phone profile of 480x320 that is not the default gives "`phone` (480x320". The closing
        // bracket is left out so the README may say more after the size. The default is recognised
        // by address, which works only if defaultProfile() refers to an element of all().
        const std::string entry = "`" + p.name + "` (" +
                                  (&p == &DeviceProfile::defaultProfile() ? "the default: " : "") +
                                  std::to_string(p.screenWidth) + "x" + std::to_string(p.screenHeight);
        EXPECT_NE(readme.find(entry), std::string::npos) << entry;
    }
}
