#include "app/shell/saveRetrieveDetails.h"

#include <algorithm>
#include <array>
#include <pugixml.hpp>
#include <string_view>

#include "app/common/globalSettings.h"
#include "app/shell/main.h"
#include "platform/runtime/Trace.h"

namespace quorbit {

namespace {

constexpr const char* kDataKey = "obj";
constexpr const char* kAdXmlText = "adXmlText";
constexpr const char* kPlayTipsText = "playTipsText";
constexpr const char* kMarker = "b_doonceForJune2016Update";

// The record's keys in the order a save assigns them. Every key that is not one of the two cached
// texts or the marker is the setting of the same name.
constexpr std::array<std::string_view, 32> kSaveOrder = {
    "UserName",
    "BG_Ground_Music_ON",
    "b_autoPlay_ReadMode",
    "b_firstTimeStarted",
    "b_showHomeButton",
    "adUpdated",
    "adRandomNumber",
    kAdXmlText,
    kPlayTipsText,
    "playTipsUpdated",
    "b_showVersionInfo",
    "launchNum",
    "Language",
    "videosVersion",
    "irandLevel3Scene",
    "autoPlay_levels",
    "Age",
    "AcceptLicence",
    "licenceVersion",
    "b_varnelSelected",
    "theDate",
    "b_resetSettingsVersion",
    "KindleDeviceModelsForcameraUpdated",
    "b_showUSLanguage",
    "b_forceLoadingFromInsideApp",
    "LanguageDownloaded",
    "videosVersionDownloaded",
    "maxLevel",
    "gameCompleted",
    kMarker,
    "b_resetSettingsVersionNewVariable",
    "pondleVariable",
};

// The settings read by the plain rule, in the order the load takes them: the child's and the
// device's own settings first, then those read after the cached texts, then those read after the
// migration marker.
constexpr std::array<std::string_view, 11> kFirstPlain = {
    "theDate",
    "autoPlay_levels",
    "UserName",
    "BG_Ground_Music_ON",
    "b_autoPlay_ReadMode",
    "b_firstTimeStarted",
    "b_showHomeButton",
    "adRandomNumber",
    "launchNum",
    "Language",
    "videosVersion",
};
constexpr std::array<std::string_view, 6> kAfterCachedTexts = {
    "b_showVersionInfo", "AcceptLicence",    "licenceVersion",
    "irandLevel3Scene",  "b_varnelSelected", "KindleDeviceModelsForcameraUpdated",
};
constexpr std::array<std::string_view, 7> kAfterMarker = {
    "b_resetSettingsVersionNewVariable",
    "b_showUSLanguage",
    "b_forceLoadingFromInsideApp",
    "LanguageDownloaded",
    "videosVersionDownloaded",
    "maxLevel",
    "gameCompleted",
};

constexpr int kMinAge = 6;
constexpr int kMaxAge = 18;

// The xmlFormatVersion of a cached text's root element; none when the text is not well-formed XML
// or the attribute is missing or not a number.
std::optional<double> formatVersion(const std::string& text) {
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8)) return std::nullopt;
    const pugi::xml_attribute a = doc.document_element().attribute("xmlFormatVersion");
    if (!a) return std::nullopt;
    return settingConversion::parseNumber(a.value());
}

// A whole number at the start of a text (after blanks, with an optional sign); 0 when there is
// none. "12 months" reads as 12, "abc" as 0.
long leadingWholeNumber(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    long n = 0;
    // The cap is applied after each digit, so n never exceeds 1000000 and the next n * 10 + 9 is
    // at most 10000009, which fits a 32-bit long however many digits the text has.
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) n = std::min(n * 10 + (s[i] - '0'), 1000000L);
    return negative ? -n : n;
}

} // namespace

saveRetrieveDetails::saveRetrieveDetails(plat::SharedObjectStore& store, plat::Trace& trace)
    : store_(store), trace_(trace) {
    store_.setExcludedFromBackup(true);
    refreshDataObject();
}

void saveRetrieveDetails::putText(const char* key, const CachedText& access) {
    if (access.get) theDataObject.set(key, plat::Value::text(access.get()));
    else if (!theDataObject.has(key)) theDataObject.set(key, plat::Value::text(""));
}

void saveRetrieveDetails::refreshDataObject() {
    for (std::string_view key : kSaveOrder) {
        if (key == kAdXmlText) putText(kAdXmlText, adXmlText_);
        else if (key == kPlayTipsText) putText(kPlayTipsText, playTipsText_);
        else if (key == kMarker) {
            // Writing true unconditionally would undo the false that setDataObject leaves, and the
            // one-time migration would run again on a later load.
            if (!theDataObject.has(kMarker)) theDataObject.set(kMarker, plat::Value::flag(true));
        } else {
            // The lookup result is dereferenced unchecked, so each key of kSaveOrder that reaches
            // this branch must be a name globalSettings::value knows.
            theDataObject.set(key, *globalSettings::value(key));
        }
    }
}

bool saveRetrieveDetails::plain(std::string_view key) {
    const plat::Value* v = theDataObject.find(key);
    if (!v || v->isNull()) return false;
    if (globalSettings::setFromValue(key, *v)) return true;
    trace_.write("settings record: " + std::string(key) + " holds a " + std::string(plat::kindName(v->kind())) +
                 " that does not fit the setting; the setting is kept");
    return false;
}

// Any value that is present ends up in range: "12" stays 12, "3" becomes 6, "40" becomes 18, and
// "abc" reads as 0 and so becomes 6. Only an absent or null value leaves the setting alone.
void saveRetrieveDetails::loadAge() {
    const plat::Value* v = theDataObject.find("Age");
    if (!v || v->isNull()) return;
    const std::optional<std::string> text = settingConversion::toText(*v);
    const long months = text ? leadingWholeNumber(*text) : 0;
    globalSettings::Age = std::to_string(std::clamp<long>(months, kMinAge, kMaxAge));
}

// The accepted argument must be based on storedText for the same key, since the value is
// dereferenced here without another check. The result is true even with no setter wired, so the
// caller still loads the matching update version.
bool saveRetrieveDetails::loadCachedText(const char* key, bool accepted, const CachedText& access) {
    if (!accepted) return false;
    if (access.set) access.set(*theDataObject.find(key)->asText());
    return true;
}

std::optional<std::string> saveRetrieveDetails::storedText(const char* key) const {
    const plat::Value* v = theDataObject.find(key);
    if (!v || !v->asText()) return std::nullopt;
    return *v->asText();
}

bool saveRetrieveDetails::adXmlTextAccepted(const std::string& text, const std::string& language) {
    const std::optional<double> version = formatVersion(text);
    if (!version) return false;
    return language == "us" ? *version == 3 : *version == 2;
}

bool saveRetrieveDetails::playTipsTextAccepted(const std::string& text) {
    const std::optional<double> version = formatVersion(text);
    return version && *version == 2;
}

void saveRetrieveDetails::setDataObject() {
    // The child's and the device's own settings; the age is clamped to its range.
    for (std::string_view key : kFirstPlain) plain(key);
    loadAge();

    // The cached ads and play tips, each only in the format version this program reads; the
    // version stamp of a text is taken only together with the text.
    const std::optional<std::string> ads = storedText(kAdXmlText);
    if (loadCachedText(kAdXmlText, ads && adXmlTextAccepted(*ads, globalSettings::Language), adXmlText_))
        plain("adUpdated");
    const std::optional<std::string> tips = storedText(kPlayTipsText);
    if (loadCachedText(kPlayTipsText, tips && playTipsTextAccepted(*tips), playTipsText_)) plain("playTipsUpdated");

    for (std::string_view key : kAfterCachedTexts) plain(key);

    // The settings migration marker never goes down: an older record cannot lower it.
    if (const plat::Value* v = theDataObject.find("b_resetSettingsVersion"); v && !v->isNull()) {
        const std::optional<std::int32_t> stored = settingConversion::toInt(*v);
        if (stored && *stored >= globalSettings::b_resetSettingsVersion)
            globalSettings::b_resetSettingsVersion = *stored;
    }

    for (std::string_view key : kAfterMarker) plain(key);

    // A one-time migration: a record that finished level 13 before gameCompleted existed counts
    // as a completed game and gets its celebration.
    auto recordFlag = [this](std::string_view key) -> std::optional<bool> {
        const plat::Value* v = theDataObject.find(key);
        if (!v || v->isNull()) return std::nullopt;
        return settingConversion::toFlag(*v);
    };
    if (recordFlag(kMarker).value_or(true)) {
        if (globalSettings::maxLevel == 13 && !recordFlag("gameCompleted").value_or(false)) {
            theDataObject.set("gameCompleted", plat::Value::flag(true));
            globalSettings::playRewardCelebration = true;
        }
        theDataObject.set(kMarker, plat::Value::flag(false));
    }

    // gameCompleted follows the record (absent gives false).
    globalSettings::gameCompleted = recordFlag("gameCompleted").value_or(false);

    // The partner promotion's variant.
    plain("pondleVariable");
}

bool saveRetrieveDetails::saveDetails() {
    refreshDataObject();
    iCloud = store_.getLocal(thefile);
    iCloud->data.set(kDataKey, plat::Value::record(theDataObject));
    // The shared object has to stay open until the flush has returned.
    const plat::IoResult written = store_.flush(*iCloud);
    iCloud.reset();
    lastSaveFailed_ = !written;
    if (lastSaveFailed_) trace_.write("error saving data");
    return written.ok;
}

void saveRetrieveDetails::retrieveDetails() {
    if (lastSaveFailed_) {
        // The stored record is older than the settings in memory: keep them for the next save.
        trace_.write("settings record not reloaded: the last save failed, the settings in memory are kept");
        return;
    }
    iCloud = store_.getLocal(thefile);
    const plat::Value* stored = iCloud->data.find(kDataKey);
    if (stored && stored->asRecord()) {
        // The record is replaced, not merged, so the marker the constructor put in memory
        // disappears when the stored record has none, and the migration sees it as absent.
        theDataObject = *stored->asRecord();
        setDataObject();
    } else if (stored && !stored->isNull()) {
        trace_.write("settings record: the stored record is not a record; nothing restored");
    }
    // The stored pointer leads into the shared object's data, so the object is closed only after
    // the record has been copied.
    iCloud.reset();
}

// Does nothing while there is no keeper. The result is dropped here; a failure stays visible
// through lastSaveFailed().
void main::saveData() {
    if (thesaveRetrieveDetails) thesaveRetrieveDetails->saveDetails();
}

void main::loadData() {
    if (thesaveRetrieveDetails) thesaveRetrieveDetails->retrieveDetails();
}

} // namespace quorbit
