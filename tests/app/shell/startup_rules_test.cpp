// Language mapping and the language reset rule, the one-time migrations, launch counting, the
// key table by state and the start arguments.
#include <gtest/gtest.h>

#include <optional>

#include "app/shell/contentLanguage.h"
#include "app/shell/keyRule.h"
#include "app/shell/qualityRule.h"
#include "app/shell/startupCounters.h"

using namespace quorbit;

// Only the first entry of the preferred list counts: {"de-DE", "fr"} gives us, not fr. The region
// makes no difference, so pt-PT lands on bpo just as pt-BR does. An empty list, an empty string
// and a one-letter tag fall back to us with id 1, so the mapping has to cope with input shorter
// than a language code.
TEST(ContentLanguage, DeviceLanguageTable) {
    struct Case {
        std::vector<std::string> preferred;
        const char* code;
        int id;
    };
    const Case cases[] = {
        {{"en-US"}, "us", 1}, {{"en"}, "us", 1},       {{"pt-BR"}, "bpo", 2}, {{"pt-PT", "en"}, "bpo", 2},
        {{"fr-CA"}, "fr", 3}, {{"es-419"}, "laam", 4}, {{"es"}, "laam", 4},   {{"de-DE", "fr"}, "us", 1},
        {{"f"}, "us", 1},     {{""}, "us", 1},         {{}, "us", 1},
    };
    for (const auto& c : cases) {
        const auto l = contentLanguage::fromDevice(c.preferred);
        // The list may be empty, and front() on an empty vector is undefined, hence the guard in
        // the failure text.
        EXPECT_EQ(l.code, c.code) << (c.preferred.empty() ? "<none>" : c.preferred.front());
        EXPECT_EQ(l.id, c.id);
    }
}

// The input holds the stored language, the device language, the downloaded marker, the forced-us
// flag and the first-time flag, in that order. A reset follows when stored and device language
// differ, or while the marker is still "ppp". The event goes out on a reset or on the first-time
// flag.
TEST(LanguageRule, ResetMarkerAndEventTable) {
    struct Case {
        const char* what;
        languageRule::input in;
        const char* language;
        const char* downloaded;
        bool reset, event;
    };
    // A reset fills only an empty marker: {"us", "fr", ""} ends with "ppp", while {"fr", "laam",
    // "fr"} keeps "fr". That "ppp" makes the next start reset again even though the language is
    // unchanged.
    const Case cases[] = {
        {"fresh install: marker, reset, event", {"", "us", "", false, true}, "us", "ppp", true, true},
        {"second start before new content: reset again", {"us", "us", "ppp", false, false}, "us", "ppp", true, true},
        {"content installed for fr, still fr", {"fr", "fr", "fr", false, false}, "fr", "fr", false, false},
        {"fr content installed, device now es", {"fr", "laam", "fr", false, false}, "laam", "fr", true, true},
        {"us content (marker cleared), same language", {"us", "us", "", false, false}, "us", "", false, false},
        {"us, device changed to fr: marker", {"us", "fr", "", false, false}, "fr", "ppp", true, true},
        {"forced us when no reset", {"fr", "fr", "fr", true, false}, "us", "fr", false, false},
        {"a reset wins over forced us", {"", "fr", "", true, false}, "fr", "ppp", true, true},
        {"first-time flag alone sends the event", {"us", "us", "", false, true}, "us", "", false, true},
    };
    for (const auto& c : cases) {
        const auto out = languageRule::decide(c.in);
        EXPECT_EQ(out.Language, c.language) << c.what;
        EXPECT_EQ(out.LanguageDownloaded, c.downloaded) << c.what;
        EXPECT_EQ(out.reset, c.reset) << c.what;
        EXPECT_EQ(out.sendLanguageEvent, c.event) << c.what;
    }
}

// The two migrations are judged separately, each by its own number: the first is due at 3 but not
// at 4 or 5, the second at 1 but not at 2.
TEST(StartupCounters, MigrationsAndLaunchCount) {
    EXPECT_TRUE(settingsMigrations::due(3, 1).first);
    EXPECT_TRUE(settingsMigrations::due(3, 1).second);
    EXPECT_FALSE(settingsMigrations::due(4, 2).first);
    EXPECT_FALSE(settingsMigrations::due(4, 2).second);
    EXPECT_TRUE(settingsMigrations::due(4, 1).second);
    EXPECT_FALSE(settingsMigrations::due(5, 1).first);

    // A start raises the count only below 3. The step from 3 to 4 belongs to the main menu, so a
    // count of 2 becomes 3 at start, 4 at the menu, and then stays.
    const int atStart[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 3}, {4, 4}, {17, 17}};
    for (const auto& c : atStart) EXPECT_EQ(launchCounter::atStart(c[0]), c[1]) << c[0];
    const int atMenu[][2] = {{2, 2}, {3, 4}, {4, 4}};
    for (const auto& c : atMenu) EXPECT_EQ(launchCounter::atMainMenu(c[0]), c[1]) << c[0];
}

TEST(KeyRule, ByScreenState) {
    using A = keyRule::action;
    struct Case {
        const char* what;
        keyRule::state s;
        A expected;
    };
    // The three flags are dialog switched on, dialog loaded and menu controller present. With the
    // dialog on, a missing load means the key is ignored; with it off, the game frame ignores the
    // key but a preload still exits.
    const Case cases[] = {
        {"start-up", {1, "", false, false, false}, A::exitUnlessPinned},
        {"developer screen", {2, "", false, false, false}, A::exitUnlessPinned},
        {"partner query", {4, "startappiphone", false, false, false}, A::exitUnlessPinned},
        {"intro", {5, "", false, false, false}, A::exitUnlessPinned},
        {"update", {10, "update", false, false, false}, A::exitUnlessPinned},
        {"menu preload", {16, "preloadmommyMenu1", false, false, false}, A::exitUnlessPinned},
        {"main menu with controller", {17, "mommyMenu1", false, false, true}, A::offerToMainMenu},
        {"main menu before its controller", {17, "mommyMenu1", false, false, false}, A::exitUnlessPinned},
        {"level menu, dialog not loaded", {22, "levelMenu", true, false, false}, A::ignore},
        {"level menu, dialog loaded", {22, "levelMenu", true, true, false}, A::playExitDialog},
        {"game, dialog loaded", {29, "game", true, true, false}, A::playExitDialog},
        {"lost-context cover", {31, "contextlost", true, true, false}, A::playExitDialog},
        {"game frame with the dialog switched off", {29, "game", false, true, false}, A::ignore},
        {"preload while returning (switch off)", {16, "preloadmommyMenu1", false, true, false}, A::exitUnlessPinned},
    };
    for (const auto& c : cases) EXPECT_EQ(keyRule::forState(c.s), c.expected) << c.what;
    // False gives the same action as a main menu without its controller.
    EXPECT_EQ(keyRule::afterMainMenu(true), A::ignore);
    EXPECT_EQ(keyRule::afterMainMenu(false), A::exitUnlessPinned);
}

TEST(LaunchArguments, SiblingAppLinkTable) {
    struct Case {
        std::vector<std::string> args;
        bool expected;
    };
    // The match is anchored at the start of the first argument and is case-sensitive, with an
    // optional X before the colon. Text after drumlet is accepted, as in drumlet/level?x=1, but a
    // matching link in second place is not looked at.
    const Case cases[] = {
        {{"pennowickX://drumlet"}, true},     {{"pennowick://drumlet/level?x=1"}, true},
        {{"xpennowick://drumlet"}, false},    {{"pennowickX://other"}, false},
        {{"Pennowick://drumlet"}, false},     {{""}, false},
        {{"", "pennowick://drumlet"}, false}, {{}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(launchArguments::fromSiblingApp(c.args), c.expected) << (c.args.empty() ? "<none>" : c.args.front());
}

TEST(QualityRule, MenusAskHighTheGameLow) {
    struct Case {
        bool high, lowSpec, force;
        std::optional<std::string> expected;
    };
    // A request for high wins even when force is set. Without it, low-spec or force gives medium,
    // and nullopt means that no change is asked for.
    const Case cases[] = {
        {true, false, false, "high"},   {false, false, false, std::nullopt}, // an ordinary device keeps its quality
        {true, true, false, "high"},    {false, true, false, "medium"}, // a low-spec device drops in the game
        {false, false, true, "medium"}, {true, false, true, "high"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qualityRule::forRequest(c.high, c.lowSpec, c.force), c.expected) << c.high << c.lowSpec << c.force;
}
