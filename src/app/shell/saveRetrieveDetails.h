#pragma once
// The keeper of the settings record: 29 members of globalSettings, the cached texts of the
// information-pages file and of the cross-sell ads file, and a one-time migration marker, kept in
// the local shared object "appinfo" under the data key "obj".
//
// Record keys and types (in the order a save assigns them):
//   UserName text, BG_Ground_Music_ON flag, b_autoPlay_ReadMode flag, b_firstTimeStarted flag,
//   b_showHomeButton flag, adUpdated real, adRandomNumber int, adXmlText text, playTipsText text,
//   playTipsUpdated real, b_showVersionInfo flag, launchNum int, Language text, videosVersion real,
//   irandLevel3Scene real, autoPlay_levels text, Age text, AcceptLicence int, licenceVersion real,
//   b_varnelSelected flag, theDate text, b_resetSettingsVersion int,
//   KindleDeviceModelsForcameraUpdated real, b_showUSLanguage flag, b_forceLoadingFromInsideApp
//   flag, LanguageDownloaded text, videosVersionDownloaded real, maxLevel int, gameCompleted flag,
//   b_doonceForJune2016Update flag (record only), b_resetSettingsVersionNewVariable int,
//   pondleVariable text.
//
// After a load the record in memory is the stored record itself, so keys this program does not
// know are written back unchanged at every save.
//
// Loading ("plain" = when the key holds a value, converted to the member's type, it replaces the
// member; absent, null or unconvertible keys leave the member as it is, the last with a trace):
//   1. theDate, autoPlay_levels, Age (whole number, non-numbers 0, held to 6..18, back to text),
//      UserName, BG_Ground_Music_ON, b_autoPlay_ReadMode, b_firstTimeStarted, b_showHomeButton,
//      adRandomNumber, launchNum, Language, videosVersion;
//   2. adXmlText when accepted (root attribute xmlFormatVersion 3 with Language "us", 2 with any
//      other language): it becomes the cross-sell updater's text and adUpdated is loaded;
//   3. playTipsText when accepted (xmlFormatVersion 2): it becomes the information-pages loader's
//      text and playTipsUpdated is loaded;
//   4. b_showVersionInfo, AcceptLicence, licenceVersion, irandLevel3Scene, b_varnelSelected,
//      KindleDeviceModelsForcameraUpdated;
//   5. b_resetSettingsVersion only when not lower than the member (the marker never goes down);
//   6. b_resetSettingsVersionNewVariable, b_showUSLanguage, b_forceLoadingFromInsideApp,
//      LanguageDownloaded, videosVersionDownloaded, maxLevel, gameCompleted;
//   7. while the record's b_doonceForJune2016Update is true or absent: when maxLevel is 13 and the
//      record's gameCompleted is false, the record's gameCompleted becomes true and
//      playRewardCelebration is set; then the record's marker becomes false (in memory);
//   8. gameCompleted from the record (absent gives false);
//   9. pondleVariable.
//
// Failures: no stored record or an unreadable one restores nothing (the store traces why). A save
// that cannot be written traces "error saving data", returns false and keeps everything in
// memory; until a later save succeeds, loads do not replace the settings in memory with the older
// stored record, so no progress is lost, and the next save writes them again.
//
// The two cached texts belong to the information-pages loader and the cross-sell updater; the
// shell wires them in with setPlayTipsText() / setAdXmlText(). While a text is not wired, saves
// keep whatever the record already holds under its key.
//
// One thread. Values are never written to the trace.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/SharedObjectStore.h"
#include "platform/storage/Value.h"

namespace plat {
class Trace;
}

namespace quorbit {

class saveRetrieveDetails {
public:
    // How the record reaches a text owned by another object.
    struct CachedText {
        std::function<std::string()> get;
        std::function<void(const std::string&)> set;
    };

    // Marks the store excluded from backups and fills the record in memory from the settings.
    saveRetrieveDetails(plat::SharedObjectStore& store, plat::Trace& trace);

    void setAdXmlText(CachedText access) { adXmlText_ = std::move(access); }
    void setPlayTipsText(CachedText access) { playTipsText_ = std::move(access); }

    // Copies the settings and cached texts into the record; writes the marker true only when the
    // record has no such key.
    void refreshDataObject();
    // Applies the record in memory to the settings by the load steps.
    void setDataObject();
    // Refreshes and writes the whole record at once. False when it could not be written.
    bool saveDetails();
    // Reads the stored record and applies it (see Failures above).
    void retrieveDetails();
    void destroy() {}

    bool lastSaveFailed() const { return lastSaveFailed_; }

    // Whether a cached text is accepted by its root's xmlFormatVersion.
    static bool adXmlTextAccepted(const std::string& text, const std::string& language);
    static bool playTipsTextAccepted(const std::string& text);

    plat::Record theDataObject;
    const std::string thefile = "appinfo";
    // The open shared object, only during one save or load.
    std::optional<plat::SharedObject> iCloud;

private:
    void putText(const char* key, const CachedText& access);
    // The plain rule for one key: true when the member took the stored value.
    bool plain(std::string_view key);
    void loadAge();
    // Hands an accepted cached text to its owner; true when it was accepted.
    bool loadCachedText(const char* key, bool accepted, const CachedText& access);
    std::optional<std::string> storedText(const char* key) const;

    plat::SharedObjectStore& store_;
    plat::Trace& trace_;
    CachedText adXmlText_;
    CachedText playTipsText_;
    bool lastSaveFailed_ = false;
};

} // namespace quorbit
