/*
 * Checks the static settings store against a hand-kept table of its members, then checks how
 * values get in and out of it. Members are reached in two ways, directly as static fields and by
 * name through info, value, valueText and the setters, and the tests mix both to show that they
 * meet in the same storage. As that storage is shared by the whole process, the fixture restores
 * the defaults before and after each test. Conversions follow the type of the member, not that of
 * the value given.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "app/common/globalSettings.h"
#include "platform/storage/Value.h"

using namespace quorbit;
using plat::Value;

namespace {

// One expected row for a member of the store. A new setting needs a row here, or the comparison of
// name sets fails.
struct Default {
    const char* name;
    SettingType type;
    // Null skips the comparison of values: the update addresses and the analytics keys are checked
    // by their form in tests of their own.
    const char* text; // valueText of the default
    bool saved;
};

// One-letter names keep the table below to one short line per setting.
constexpr auto T = SettingType::Text;
constexpr auto F = SettingType::Flag;
constexpr auto I = SettingType::Int;
constexpr auto U = SettingType::UInt;
constexpr auto R = SettingType::Real;

// The texts are what valueText returns, so a Real default of one reads "1" and not "1.0", and
// flags read "true" or "false".
const Default kDefaults[] = {
    {"gameLevel", I, "1", false},
    {"maxLevel", I, "1", true},
    {"newLevel", F, "false", false},
    {"gameCompleted", F, "false", true},
    {"playRewardCelebration", F, "false", false},
    {"Language", T, "", true},
    {"LanguageDownloaded", T, "", true},
    {"videosVersion", R, "1", true},
    {"videosVersionDownloaded", R, "1", true},
    {"b_showUSLanguage", F, "false", true},
    {"b_forceLoadingFromInsideApp", F, "false", true},
    {"g_VideoDownloadFeatureOn", F, "true", false},
    {"adUpdated", R, "1", true},
    {"playTipsUpdated", R, "1", true},
    {"adRandomNumber", I, "-1", true},
    {"launchNum", I, "0", true},
    {"theURL", T, nullptr, false},
    {"orginaltheURL", T, nullptr, false},
    {"testURL", T, nullptr, false},
    {"nameAppUpdateFolder", T, "quorbit", false},
    {"AppID", T, "quorbit_android", false},
    {"AcceptLicence", I, "0", true},
    {"licenceVersion", R, "1", true},
    {"b_showLienceAgreement", F, "true", false},
    {"b_firstTimeStarted", F, "true", true},
    {"BG_Ground_Music_ON", F, "true", true},
    {"b_MuteAudio", F, "false", false},
    {"b_showHomeButton", F, "true", true},
    {"iPhoneOnly", F, "false", false},
    {"Age", T, "6", true},
    {"theDate", T, "", true},
    {"autoPlay_levels", T, "auto", true},
    {"b_varnelSelected", F, "false", true},
    {"UserName", T, "Child's Name", true},
    {"b_autoPlay_ReadMode", F, "false", true},
    {"irandLevel3Scene", R, "0", true},
    {"KindleDeviceModelsForcameraUpdated", R, "1", true},
    {"pondleVariable", T, "ok", true},
    {"bShowPondle", F, "true", false},
    {"b_LaunchedFromDrumlet", F, "false", false},
    {"pondleAppLink", T, "https://pondle.app.link/quorbit", false},
    {"playStoreWebAddress", T, "https://play.google.com/store/apps/", false},
    {"amazonWebAddress", T, "http://www.amazon.com/", false},
    {"privacyPageLink", T, "https://www.quorbit-games.example/en_US/privacy/index.html", false},
    {"b_showVersionInfo", F, "false", true},
    {"sversion", T, "5.0", false},
    {"Development_build", T, "RC 2", false},
    {"TallyHubMode", T, "production", false},
    {"TallyHubAndroid", T, nullptr, false},
    {"timebeforepowerOff", I, "5", false},
    {"b_disableCrossSells", F, "true", false},
    {"b_showSettings", F, "false", false},
    {"b_showGesturesInfoPlayTips", F, "false", false},
    {"b_showGesturesInfoPlayTipsPopUps", F, "false", false},
    {"b_resetSettingsVersion", I, "3", true},
    {"b_resetSettingsVersionNewVariable", I, "1", true},
    {"assetScale", U, "0", false},
    {"bookToPlay", T, "menu", false},
    {"MODE", T, "ReadToMe", false},
    {"timeBeforeAnimationWhenClosed", I, "10", false},
    {"timeToPlayIdles", I, "10", false},
    {"UserNameOrginal", T, "Child's Name", false},
    {"b_showArrows", F, "true", false},
    {"fadeonClose", F, "false", false},
    {"gameLevelMode", T, "level1", false},
    {"b_NarratorOn", F, "true", false},
    {"showAnimatingLogo", F, "true", false},
    {"b_showHotSpots", F, "false", false},
    {"b_enableTouchClosed", F, "false", false},
    {"b_Enablecamera", F, "false", false},
    {"TallyHubIOS", T, nullptr, false},
};

// True for exactly 32 characters, all digits or a to f; an uppercase digit fails it.
bool isLowerHex32(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Restores on both sides: SetUp guards against what an earlier test left in the static members,
// TearDown keeps changes made here from reaching later ones.
struct Settings : ::testing::Test {
    void SetUp() override { globalSettings::restoreDefaults(); }
    void TearDown() override { globalSettings::restoreDefaults(); }
};

TEST_F(Settings, EveryMemberHasItsTypeDefaultAndSavedMark) {
    std::set<std::string_view> expected;
    for (const Default& d : kDefaults) {
        SCOPED_TRACE(d.name);
        expected.insert(d.name);
        // Checked with ASSERT because the lines below dereference it; a missing member ends the
        // test at this row.
        const SettingInfo* info = globalSettings::info(d.name);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->type, d.type);
        EXPECT_EQ(info->saved, d.saved);
        if (d.text) {
            EXPECT_EQ(globalSettings::valueText(d.name), d.text);
        }
    }
    std::set<std::string_view> actual;
    int saved = 0;
    for (const SettingInfo& i : globalSettings::table()) {
        actual.insert(i.name);
        // The flag adds 0 or 1, so the sum is the number of members marked as saved.
        saved += i.saved;
    }
    // Comparing whole sets catches both directions: a listed name the store lacks and a store
    // member with no row above.
    EXPECT_EQ(actual, expected) << "the store declares exactly the listed members";
    // Matches the rows marked true above. Marking another member as saved means changing its row
    // and this count together.
    EXPECT_EQ(saved, 29);
}

TEST_F(Settings, UpdateAddressesAreSecureWithTheFixedPath) {
    EXPECT_EQ(globalSettings::theURL, globalSettings::orginaltheURL);
    EXPECT_NE(globalSettings::testURL, globalSettings::orginaltheURL);
    for (const std::string& url : {globalSettings::orginaltheURL, globalSettings::testURL}) {
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for the prefix.
        EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
        EXPECT_TRUE(url.ends_with("/vrqupdate/infant/")) << url;
    }
}

// A secret member is still found by info, but valueText gives nothing for it. The keys are
// therefore read from the fields and judged by shape alone, which also keeps their text out of a
// failure message.
TEST_F(Settings, AnalyticsKeysAreConfiguredAndNeverShown) {
    for (const char* name : {"TallyHubAndroid", "TallyHubIOS"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(globalSettings::info(name), nullptr);
        EXPECT_TRUE(globalSettings::info(name)->secret);
        EXPECT_FALSE(globalSettings::valueText(name).has_value());
    }
    EXPECT_TRUE(isLowerHex32(globalSettings::TallyHubAndroid));
    EXPECT_TRUE(isLowerHex32(globalSettings::TallyHubIOS));
    int secrets = 0;
    for (const SettingInfo& i : globalSettings::table()) secrets += i.secret;
    // An exact count, so a further member marked secret has to be added to this test too.
    EXPECT_EQ(secrets, 2);
}

// Lookup by name is case-sensitive: "maxlevel" does not find maxLevel. An unknown or empty name
// gives an empty result or false.
TEST_F(Settings, UnknownNamesAreRefused) {
    EXPECT_FALSE(globalSettings::valueText("maxlevel").has_value());
    EXPECT_FALSE(globalSettings::setFromText("noSuchSetting", "1"));
    EXPECT_FALSE(globalSettings::value("").has_value());
}

// A value given to a member takes the member's type.
struct Conversion {
    const char* name;
    Value given;
    // Whether setFromValue reports that it took the value. In the refused rows the text afterwards
    // is the default, since a refusal leaves the member as it was.
    bool taken;
    const char* after; // valueText afterwards
};

TEST_F(Settings, ValuesAreConvertedToTheMemberType) {
    const double inf = std::numeric_limits<double>::infinity();
    // Reals going into an Int lose their fraction toward zero (4.7 gives 4, -4.7 gives -4) and
    // stop at the range's end (1e20 gives 2147483647), yet infinity gives 0. An unsigned member
    // takes -3 as 0. Text must be a number as a whole, with outer spaces allowed: " 12 " gives 12,
    // while "2.5x", "abc" and "" are refused. Null and records are refused in the rows that try
    // them.
    const Conversion cases[] = {
        {"maxLevel", Value::real(4.7), true, "4"},
        {"maxLevel", Value::real(-4.7), true, "-4"},
        {"maxLevel", Value::text("7"), true, "7"},
        {"maxLevel", Value::text(" 12 "), true, "12"},
        {"maxLevel", Value::text("abc"), false, "1"},
        {"maxLevel", Value::text(""), false, "1"},
        {"maxLevel", Value::real(1e20), true, "2147483647"},
        {"maxLevel", Value::real(inf), true, "0"},
        {"maxLevel", Value::uinteger(4000000000u), true, "2147483647"},
        {"maxLevel", Value::flag(true), true, "1"},
        {"maxLevel", Value::null(), false, "1"},
        {"videosVersion", Value::integer(3), true, "3"},
        {"videosVersion", Value::text("2.5"), true, "2.5"},
        {"videosVersion", Value::text("2.5x"), false, "1"},
        {"b_showHomeButton", Value::integer(0), true, "false"},
        {"b_showHomeButton", Value::text("false"), true, "false"},
        {"b_showHomeButton", Value::text("maybe"), false, "true"},
        {"gameCompleted", Value::real(2), true, "true"},
        {"Language", Value::integer(5), true, "5"},
        {"Language", Value::flag(false), true, "false"},
        {"assetScale", Value::real(-3), true, "0"},
        {"assetScale", Value::real(7.9), true, "7"},
        {"Age", Value::record(plat::Record{}), false, "6"},
    };
    for (const Conversion& c : cases) {
        // Reset for each row, otherwise a refused value would show what the row before left: "abc"
        // comes after " 12 " and must read 1, not 12.
        globalSettings::restoreDefaults();
        SCOPED_TRACE(std::string(c.name) + " <- " + std::string(plat::kindName(c.given.kind())));
        EXPECT_EQ(globalSettings::setFromValue(c.name, c.given), c.taken);
        EXPECT_EQ(globalSettings::valueText(c.name), c.after);
    }
}

// Each expected value is built with the kind of its member, real for a Real and uinteger for a
// UInt, even where the number is whole.
TEST_F(Settings, StoredValuesKeepTheMemberType) {
    globalSettings::videosVersion = 1.0;
    EXPECT_EQ(*globalSettings::value("videosVersion"), Value::real(1.0));
    EXPECT_EQ(*globalSettings::value("maxLevel"), Value::integer(1));
    EXPECT_EQ(*globalSettings::value("assetScale"), Value::uinteger(0));
    EXPECT_EQ(*globalSettings::value("bShowPondle"), Value::flag(true));
    EXPECT_EQ(*globalSettings::value("Age"), Value::text("6"));
}

TEST_F(Settings, RealsReadBackAsTheSameNumber) {
    // The text needs enough digits to give back the identical double: a third cut to six places
    // would read back as 0.333333 and fail. 1e300 and 5e-324, the smallest positive double, cover
    // the far ends of the range.
    for (double d : {0.1, 1.0 / 3.0, 2.5, -7.0, 1e300, 5e-324}) {
        globalSettings::videosVersion = d;
        EXPECT_EQ(settingConversion::parseNumber(*globalSettings::valueText("videosVersion")), d);
    }
}

TEST_F(Settings, RestoringDefaultsUndoesEveryChange) {
    // Each flag is set to the opposite of its present value. Writing one fixed value would leave
    // the flags that already have it unchanged, and restoring them would prove nothing.
    for (const SettingInfo& i : globalSettings::table())
        if (i.type == SettingType::Flag)
            globalSettings::setFromText(i.name, *globalSettings::valueText(i.name) == "true" ? "false" : "true");
    globalSettings::maxLevel = 9;
    globalSettings::Age = "14";
    globalSettings::restoreDefaults();
    for (const Default& d : kDefaults) {
        // Rows without a text have no expected value to compare with.
        if (d.text) {
            EXPECT_EQ(globalSettings::valueText(d.name), d.text) << d.name;
        }
    }
}

} // namespace
