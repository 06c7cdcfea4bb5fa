#pragma once
// The one process-wide set of named settings: the child's progress, content language and
// versions, the update server's base address, the terms-of-use state, the parents' switches, the
// partner promotion variant, the tester mode and the fixed switches of this build.
//
// Static members only; every part of the program reads and writes them by name. There are no
// change notifications: a writer that wants a change to outlive the run calls main::saveData(),
// which writes the settings record (saveRetrieveDetails). 29 members are saved there; the others
// start from their defaults at every start.
//
// Besides the members this class offers a small reflective table (name, type, saved) so that the
// record, the automation mode and tests can reach members by name. Values converted to a member
// follow settingConversion (a real given to an int member loses its fraction).
//
// The analytics keys are build configuration (CMake cache variables QUORBIT_ANALYTICS_KEY_ANDROID
// and QUORBIT_ANALYTICS_KEY_IOS, 32 lower-case hexadecimal digits); they are marked secret and
// never appear in valueText(), traces or the record.
//
// One thread; no member needs a lock.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class Value;
}

namespace quorbit {

enum class SettingType { Text, Flag, Int, UInt, Real };

struct SettingInfo {
    std::string_view name;
    SettingType type;
    bool saved; // kept in the settings record
    bool secret; // never shown or traced
};

class globalSettings {
public:
    // Progress
    static std::int32_t gameLevel;
    static std::int32_t maxLevel;
    static bool newLevel;
    static bool gameCompleted;
    static bool playRewardCelebration;

    // Content, language and updates
    static std::string Language;
    static std::string LanguageDownloaded;
    static double videosVersion;
    static double videosVersionDownloaded;
    static bool b_showUSLanguage;
    static bool b_forceLoadingFromInsideApp;
    static bool g_VideoDownloadFeatureOn;
    static double adUpdated;
    static double playTipsUpdated;
    static std::int32_t adRandomNumber;
    static std::int32_t launchNum;
    static std::string theURL;
    static std::string orginaltheURL;
    static std::string testURL;
    static std::string nameAppUpdateFolder;
    static std::string AppID;

    // Terms of use and first start
    static std::int32_t AcceptLicence;
    static double licenceVersion;
    static bool b_showLienceAgreement;
    static bool b_firstTimeStarted;

    // Sound and buttons (parents' settings page)
    static bool BG_Ground_Music_ON;
    static bool b_MuteAudio;
    static bool b_showHomeButton;
    static bool iPhoneOnly;

    // Child and age-stage programme
    static std::string Age; // months, "6".."18"
    static std::string theDate;
    static std::string autoPlay_levels;
    static bool b_varnelSelected;
    static std::string UserName;
    static bool b_autoPlay_ReadMode;
    static double irandLevel3Scene;
    static double KindleDeviceModelsForcameraUpdated;

    // Partner app and sibling app
    static std::string pondleVariable;
    static bool bShowPondle;
    static bool b_LaunchedFromDrumlet;
    static std::string pondleAppLink; // the partner app's install link
    // The web addresses of the two stores' app pages: a followed link that begins with one opens
    // the store app instead of a page (app/online/storeLinks.h).
    static std::string playStoreWebAddress;
    static std::string amazonWebAddress;
    // The privacy page, when the information-pages file names none.
    static std::string privacyPageLink;

    // Tester mode, version and analytics
    static bool b_showVersionInfo;
    static std::string sversion;
    static std::string Development_build;
    static std::string TallyHubMode;
    static std::string TallyHubAndroid; // secret
    static std::int32_t timebeforepowerOff; // minutes

    // Fixed switches of this build and migration markers
    static bool b_disableCrossSells;
    static bool b_showSettings;
    static bool b_showGesturesInfoPlayTips;
    static bool b_showGesturesInfoPlayTipsPopUps;
    static std::int32_t b_resetSettingsVersion;
    static std::int32_t b_resetSettingsVersionNewVariable;

    // Declared and read by nothing.
    static std::uint32_t assetScale;
    static std::string bookToPlay;
    static std::string MODE;
    static std::int32_t timeBeforeAnimationWhenClosed;
    static std::int32_t timeToPlayIdles;
    static std::string UserNameOrginal;
    static bool b_showArrows;
    static bool fadeonClose;
    static std::string gameLevelMode;
    static bool b_NarratorOn;
    static bool showAnimatingLogo;
    static bool b_showHotSpots;
    static bool b_enableTouchClosed;
    static bool b_Enablecamera;
    static std::string TallyHubIOS; // secret

    // Every member back to its default (a new process; tests).
    static void restoreDefaults();

    // Every member in declaration order.
    static const std::vector<SettingInfo>& table();
    static const SettingInfo* info(std::string_view name);

    // The member's value as text ("true"/"false", whole numbers, reals in shortest form); none for
    // an unknown name or a secret member.
    static std::optional<std::string> valueText(std::string_view name);
    // Sets a member from text by its type's conversion; false (member unchanged) for an unknown
    // name or a text that does not convert.
    static bool setFromText(std::string_view name, std::string_view text);
    // Sets a member from a stored value by its type's conversion; false (member unchanged) for an
    // unknown name, null, or a value that does not convert.
    static bool setFromValue(std::string_view name, const plat::Value& value);
    // The member as a stored value of its own type; none for an unknown name.
    static std::optional<plat::Value> value(std::string_view name);
};

// Conversions of stored or typed-in values to member types. Numbers in text are read in the
// usual decimal forms (surrounding blanks allowed); flags count as 0 and 1.
namespace settingConversion {
std::optional<double> parseNumber(std::string_view text);
// Shortest text that reads back to the same double; whole numbers without a fraction.
std::string numberText(double d);
// Truncates toward zero and holds to the int range (non-finite gives 0).
std::int32_t clampToInt(double d);

std::optional<std::string> toText(const plat::Value& v);
std::optional<bool> toFlag(const plat::Value& v);
std::optional<std::int32_t> toInt(const plat::Value& v);
std::optional<std::uint32_t> toUInt(const plat::Value& v);
std::optional<double> toReal(const plat::Value& v);
} // namespace settingConversion

} // namespace quorbit
