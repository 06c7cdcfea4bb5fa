/*
 * Defines the process-wide settings from one macro list and gives access to them by name. The list
 * is expanded three times, for the definitions, the address table and the reset to defaults, so
 * the three can't drift apart. A lookup by name finds a type tag and an untyped address; the tag
 * picks both the conversion and the cast. Writes go from setFromText() through setFromValue() into
 * settingConversion, and a failed conversion leaves the member as it was. Reads go through
 * value(), which valueText() then turns into text.
 */
#include "app/common/globalSettings.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "app/common/onlineSettings.h"
#include "platform/storage/Value.h"

namespace quorbit {

namespace {
// Analytics application keys: build configuration (see src/CMakeLists.txt).
#ifndef QUORBIT_ANALYTICS_KEY_ANDROID
#error "QUORBIT_ANALYTICS_KEY_ANDROID must be set by the build"
#endif
#ifndef QUORBIT_ANALYTICS_KEY_IOS
#error "QUORBIT_ANALYTICS_KEY_IOS must be set by the build"
#endif
// Both keys enter the list below as ordinary defaults, so restoreDefaults() puts them back as
// well. Their rows carry the secret mark, which valueText() checks.
constexpr const char* kAnalyticsKeyAndroid = QUORBIT_ANALYTICS_KEY_ANDROID;
constexpr const char* kAnalyticsKeyIOS = QUORBIT_ANALYTICS_KEY_IOS;
} // namespace

// Every member: X(type kind, C++ type, name, default, saved, secret).
#define QUORBIT_SETTINGS(X)                                                                                            \
    X(Int, std::int32_t, gameLevel, 1, false, false)                                                                   \
    X(Int, std::int32_t, maxLevel, 1, true, false)                                                                     \
    X(Flag, bool, newLevel, false, false, false)                                                                       \
    X(Flag, bool, gameCompleted, false, true, false)                                                                   \
    X(Flag, bool, playRewardCelebration, false, false, false)                                                          \
    X(Text, std::string, Language, "", true, false)                                                                    \
    X(Text, std::string, LanguageDownloaded, "", true, false)                                                          \
    X(Real, double, videosVersion, 1, true, false)                                                                     \
    X(Real, double, videosVersionDownloaded, 1, true, false)                                                           \
    X(Flag, bool, b_showUSLanguage, false, true, false)                                                                \
    X(Flag, bool, b_forceLoadingFromInsideApp, false, true, false)                                                     \
    X(Flag, bool, g_VideoDownloadFeatureOn, true, false, false)                                                        \
    X(Real, double, adUpdated, 1, true, false)                                                                         \
    X(Real, double, playTipsUpdated, 1, true, false)                                                                   \
    X(Int, std::int32_t, adRandomNumber, -1, true, false)                                                              \
    X(Int, std::int32_t, launchNum, 0, true, false)                                                                    \
    X(Text, std::string, theURL, kProductionUpdateBase, false, false)                                                  \
    X(Text, std::string, orginaltheURL, kProductionUpdateBase, false, false)                                           \
    X(Text, std::string, testURL, kTestUpdateBase, false, false)                                                       \
    X(Text, std::string, nameAppUpdateFolder, "quorbit", false, false)                                                 \
    X(Text, std::string, AppID, "quorbit_android", false, false)                                                       \
    X(Int, std::int32_t, AcceptLicence, 0, true, false)                                                                \
    X(Real, double, licenceVersion, 1, true, false)                                                                    \
    X(Flag, bool, b_showLienceAgreement, true, false, false)                                                           \
    X(Flag, bool, b_firstTimeStarted, true, true, false)                                                               \
    X(Flag, bool, BG_Ground_Music_ON, true, true, false)                                                               \
    X(Flag, bool, b_MuteAudio, false, false, false)                                                                    \
    X(Flag, bool, b_showHomeButton, true, true, false)                                                                 \
    X(Flag, bool, iPhoneOnly, false, false, false)                                                                     \
    X(Text, std::string, Age, "6", true, false)                                                                        \
    X(Text, std::string, theDate, "", true, false)                                                                     \
    X(Text, std::string, autoPlay_levels, "auto", true, false)                                                         \
    X(Flag, bool, b_varnelSelected, false, true, false)                                                                \
    X(Text, std::string, UserName, "Child's Name", true, false)                                                        \
    X(Flag, bool, b_autoPlay_ReadMode, false, true, false)                                                             \
    X(Real, double, irandLevel3Scene, 0, true, false)                                                                  \
    X(Real, double, KindleDeviceModelsForcameraUpdated, 1, true, false)                                                \
    X(Text, std::string, pondleVariable, "ok", true, false)                                                            \
    X(Flag, bool, bShowPondle, true, false, false)                                                                     \
    X(Flag, bool, b_LaunchedFromDrumlet, false, false, false)                                                          \
    X(Text, std::string, pondleAppLink, "https://pondle.app.link/quorbit", false, false)                               \
    X(Text, std::string, playStoreWebAddress, "https://play.google.com/store/apps/", false, false)                     \
    X(Text, std::string, amazonWebAddress, "http://www.amazon.com/", false, false)                                     \
    X(Text, std::string, privacyPageLink, "https://www.quorbit-games.example/en_US/privacy/index.html", false, false)  \
    X(Flag, bool, b_showVersionInfo, false, true, false)                                                               \
    X(Text, std::string, sversion, "5.0", false, false)                                                                \
    X(Text, std::string, Development_build, "RC 2", false, false)                                                      \
    X(Text, std::string, TallyHubMode, "production", false, false)                                                     \
    X(Text, std::string, TallyHubAndroid, kAnalyticsKeyAndroid, false, true)                                           \
    X(Int, std::int32_t, timebeforepowerOff, 5, false, false)                                                          \
    X(Flag, bool, b_disableCrossSells, true, false, false)                                                             \
    X(Flag, bool, b_showSettings, false, false, false)                                                                 \
    X(Flag, bool, b_showGesturesInfoPlayTips, false, false, false)                                                     \
    X(Flag, bool, b_showGesturesInfoPlayTipsPopUps, false, false, false)                                               \
    X(Int, std::int32_t, b_resetSettingsVersion, 3, true, false)                                                       \
    X(Int, std::int32_t, b_resetSettingsVersionNewVariable, 1, true, false)                                            \
    X(UInt, std::uint32_t, assetScale, 0, false, false)                                                                \
    X(Text, std::string, bookToPlay, "menu", false, false)                                                             \
    X(Text, std::string, MODE, "ReadToMe", false, false)                                                               \
    X(Int, std::int32_t, timeBeforeAnimationWhenClosed, 10, false, false)                                              \
    X(Int, std::int32_t, timeToPlayIdles, 10, false, false)                                                            \
    X(Text, std::string, UserNameOrginal, "Child's Name", false, false)                                                \
    X(Flag, bool, b_showArrows, true, false, false)                                                                    \
    X(Flag, bool, fadeonClose, false, false, false)                                                                    \
    X(Text, std::string, gameLevelMode, "level1", false, false)                                                        \
    X(Flag, bool, b_NarratorOn, true, false, false)                                                                    \
    X(Flag, bool, showAnimatingLogo, true, false, false)                                                               \
    X(Flag, bool, b_showHotSpots, false, false, false)                                                                 \
    X(Flag, bool, b_enableTouchClosed, false, false, false)                                                            \
    X(Flag, bool, b_Enablecamera, false, false, false)                                                                 \
    X(Text, std::string, TallyHubIOS, kAnalyticsKeyIOS, false, true)

// A new setting needs a row in the list and a matching static declaration in the class. A row
// without a declaration does not compile; a declaration without a row has no definition and can't
// be reached by name. A default must not contain a bare comma, which the preprocessor would take
// as the start of another argument. Static initialisers in other source files should not read the
// text members, since these may not be constructed yet.
#define QUORBIT_DEFINE(kind, type, name, def, saved, secret) type globalSettings::name = def;
QUORBIT_SETTINGS(QUORBIT_DEFINE)
#undef QUORBIT_DEFINE

namespace {

// Typed access to one member for the reflective table.
struct MemberRef {
    // info.type is the only record of what member points to. The kind and the C++ type of a row
    // must therefore agree, for example Int with std::int32_t: the void pointer hides a mismatch
    // from the compiler, and the casts below would then access the object as the wrong type.
    SettingInfo info;
    void* member;
};

// Built on the first call and not changed afterwards, so pointers to its entries stay valid while
// the program runs. The names are views of string literals made by the preprocessor, which also
// need no owner. Entries keep the order of the macro list.
const std::vector<MemberRef>& members() {
    static const std::vector<MemberRef> list = {
#define QUORBIT_REF(kind, type, name, def, saved, secret)                                                              \
    MemberRef{SettingInfo{#name, SettingType::kind, saved, secret}, &globalSettings::name},
        QUORBIT_SETTINGS(QUORBIT_REF)
#undef QUORBIT_REF
    };
    return list;
}

// A linear search with an exact, case-sensitive match: "maxLevel" is found, "maxlevel" gives null.
const MemberRef* findMember(std::string_view name) {
    for (const auto& m : members())
        if (m.info.name == name) return &m;
    return nullptr;
}

} // namespace

void globalSettings::restoreDefaults() {
// Saved members are reset too, but only in memory: a maxLevel of 7 becomes 1 here, and this
// function writes nothing to storage.
#define QUORBIT_RESET(kind, type, name, def, saved, secret) globalSettings::name = def;
    QUORBIT_SETTINGS(QUORBIT_RESET)
#undef QUORBIT_RESET
}

const std::vector<SettingInfo>& globalSettings::table() {
    // Copies only the descriptions, so callers can list the settings without getting the untyped
    // addresses.
    static const std::vector<SettingInfo> list = [] {
        std::vector<SettingInfo> out;
        for (const auto& m : members()) out.push_back(m.info);
        return out;
    }();
    return list;
}

const SettingInfo* globalSettings::info(std::string_view name) {
    // The result points into members(), not into table(), so the two functions give different
    // addresses for the same setting. Compare entries by name.
    const MemberRef* m = findMember(name);
    return m ? &m->info : nullptr;
}

std::optional<std::string> globalSettings::valueText(std::string_view name) {
    const SettingInfo* i = info(name);
    // The secret mark is tested here and not in value(), so code that shows or traces a setting
    // should come through this function. Once the name is found, value() can't be empty and may be
    // dereferenced below.
    if (!i || i->secret) return std::nullopt;
    return settingConversion::toText(*value(name));
}

bool globalSettings::setFromText(std::string_view name, std::string_view text) {
    // Wrapping the text as a value gives typed-in and stored texts the same rules. For launchNum,
    // "7.9" is parsed as 7.9 and stored as 7; "seven" returns false and changes nothing.
    return setFromValue(name, plat::Value::text(std::string(text)));
}

// The saved and secret marks are not consulted, so this can also set members that are not kept in
// the record. A caller that wants such a limit has to check info() itself.
bool globalSettings::setFromValue(std::string_view name, const plat::Value& v) {
    const MemberRef* m = findMember(name);
    if (!m) return false;
    // T comes from the converter's result, not from the table, so each case below must call the
    // converter whose result type is exactly the member's type. The member is written only after
    // the conversion has succeeded.
    auto assign = [&](auto converted) {
        using T = typename decltype(converted)::value_type;
        if (!converted) return false;
        *static_cast<T*>(m->member) = *converted;
        return true;
    };
    switch (m->info.type) {
    case SettingType::Text:
        return assign(settingConversion::toText(v));
    case SettingType::Flag:
        return assign(settingConversion::toFlag(v));
    case SettingType::Int:
        return assign(settingConversion::toInt(v));
    case SettingType::UInt:
        return assign(settingConversion::toUInt(v));
    case SettingType::Real:
        return assign(settingConversion::toReal(v));
    }
    // Reached only by a type tag without a case above; a new SettingType needs a case both here
    // and in value().
    return false;
}

std::optional<plat::Value> globalSettings::value(std::string_view name) {
    const MemberRef* m = findMember(name);
    if (!m) return std::nullopt;
    // The value takes the member's own kind rather than text, so a real keeps its full precision
    // and passing the result to setFromValue() gives the same setting back.
    switch (m->info.type) {
    case SettingType::Text:
        return plat::Value::text(*static_cast<std::string*>(m->member));
    case SettingType::Flag:
        return plat::Value::flag(*static_cast<bool*>(m->member));
    case SettingType::Int:
        return plat::Value::integer(*static_cast<std::int32_t*>(m->member));
    case SettingType::UInt:
        return plat::Value::uinteger(*static_cast<std::uint32_t*>(m->member));
    case SettingType::Real:
        return plat::Value::real(*static_cast<double*>(m->member));
    }
    return std::nullopt;
}

namespace settingConversion {

std::optional<double> parseNumber(std::string_view text) {
    // Blanks are listed by hand because std::from_chars skips none, and this way the result does
    // not depend on the locale.
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // std::from_chars accepts a leading minus but no plus, so one plus is removed first: " +7 "
    // gives 7, while "++7" and "+ 7" are rejected by the next line, as is a text with nothing
    // left.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+' || text.front() == ' ') return std::nullopt;
    double d = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    // The whole text must be used up: "12px" stops at the p and gives nothing, and "0x10" stops at
    // the x. "1e3" is read as 1000. "1e999" is out of range, and "inf" and "nan" parse but are not
    // finite, so these give nothing as well.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(d)) return std::nullopt;
    return d;
}

std::string numberText(double d) {
    // std::to_chars would write "nan" and "inf", so the spellings are chosen here. parseNumber()
    // does not read them back, which means a non-finite real does not survive a trip through text.
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    // Also catches negative zero, which std::to_chars would write as "-0".
    if (d == 0) return "0";
    char buf[64];
    // Without a format argument this picks the shortest exact form: 5.0 gives "5", 1.25 gives
    // "1.25" and 1e21 gives "1e+21". The buffer is far longer than such a text can be, so the "0"
    // below is only a fallback.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::int32_t clampToInt(double d) {
    // NaN has to leave here, because it fails both range comparisons below and would reach the
    // cast. Infinities give 0 too, not the nearest limit.
    if (!std::isfinite(d)) return 0;
    d = std::trunc(d);
    // The limits are tested before the cast because converting an out-of-range double to an
    // integer is undefined behaviour. So 3e9 gives 2147483647, -3e9 gives -2147483648 and -2.9
    // gives -2.
    if (d <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (d >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(d);
}

namespace {
// A number value of any numeric kind (flags count as 0 and 1); texts are read as numbers.
std::optional<double> numeric(const plat::Value& v) {
    // The switch on kind() decides which accessor is dereferenced, so each case must use the
    // accessor of its own kind. A flag of true counts as 1, but the text "true" is not a number
    // and gives nothing; null falls to the default.
    switch (v.kind()) {
    case plat::ValueKind::Int:
        return *v.asInt();
    case plat::ValueKind::UInt:
        return *v.asUInt();
    case plat::ValueKind::Real:
        return *v.asReal();
    case plat::ValueKind::Flag:
        return *v.asFlag() ? 1.0 : 0.0;
    case plat::ValueKind::Text:
        return parseNumber(*v.asText());
    default:
        return std::nullopt;
    }
}
} // namespace

std::optional<std::string> toText(const plat::Value& v) {
    // Every kind handled here converts, so a text member also accepts numbers and flags: a real
    // 6.0 given to Age is stored as "6". Null and other kinds give nothing, and setFromValue()
    // then reports false.
    switch (v.kind()) {
    case plat::ValueKind::Text:
        return *v.asText();
    case plat::ValueKind::Flag:
        return *v.asFlag() ? "true" : "false";
    case plat::ValueKind::Int:
        return std::to_string(*v.asInt());
    case plat::ValueKind::UInt:
        return std::to_string(*v.asUInt());
    case plat::ValueKind::Real:
        return numberText(*v.asReal());
    default:
        return std::nullopt;
    }
}

std::optional<bool> toFlag(const plat::Value& v) {
    if (auto b = v.asFlag()) return *b;
    // Texts are settled before numeric() is tried, since numeric() would read "2" as a number and
    // make it true. Only these four exact spellings count: "TRUE", "2" and " 1" are rejected,
    // although an integer value of 2 gives true.
    if (const std::string* s = v.asText()) {
        if (*s == "true" || *s == "1") return true;
        if (*s == "false" || *s == "0") return false;
        return std::nullopt;
    }
    // NaN compares unequal to 0, so without the explicit test it would switch a flag on.
    if (auto d = numeric(v)) return !std::isnan(*d) && *d != 0;
    return std::nullopt;
}

std::optional<std::int32_t> toInt(const plat::Value& v) {
    // An integer is returned as it is; other kinds go through a double and are clamped. An
    // unsigned 4000000000 becomes 2147483647, and a flag of true becomes 1.
    if (auto i = v.asInt()) return *i;
    if (auto d = numeric(v)) return clampToInt(*d);
    return std::nullopt;
}

std::optional<std::uint32_t> toUInt(const plat::Value& v) {
    if (auto u = v.asUInt()) return *u;
    auto d = numeric(v);
    if (!d) return std::nullopt;
    // Negative numbers become 0 instead of wrapping round: -1 gives 0, not 4294967295. NaN and the
    // infinities give 0 as well, as in clampToInt().
    if (!std::isfinite(*d) || *d <= 0) return 0u;
    const double t = std::trunc(*d);
    // The upper limit is tested before the cast for the same reason as in clampToInt(): 5e9 gives
    // 4294967295. A fraction such as 0.5 passes the test above and is truncated to 0.
    if (t >= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(t);
}

// No range or finiteness check is added, so a real value of NaN or infinity passes through
// unchanged, while a text has to be finite to get past parseNumber().
std::optional<double> toReal(const plat::Value& v) { return numeric(v); }

} // namespace settingConversion

} // namespace quorbit
