#pragma once
// The members of the settings store that the online content reads and writes, with their
// defaults. The shell's settings store holds one of these and hands it to the online classes
// through onlineServices; the persisted ones are written by the shell's saveData.
//
// Addresses: the update base `theURL` is the production base `orginaltheURL` (or the test
// server's `testURL` while the hidden version-info mode is on); `reachabilityURL` is the root of
// the production update server, which the content update probes whatever the base is. The maker's
// web site stands in front of the apps-page links of the alerts.
#include <string>
#include <string_view>

namespace quorbit {

inline constexpr const char* kProductionUpdateBase = "https://updates.quorbit.example/vrqupdate/infant/";
inline constexpr const char* kTestUpdateBase = "https://updates-test.quorbit.example/vrqupdate/infant/";
inline constexpr const char* kProductionUpdateRoot = "https://updates.quorbit.example/";
inline constexpr const char* kMakerSite = "https://www.quorbit-games.example";
// The path of the update base on a content server.
inline constexpr const char* kUpdateBasePath = "vrqupdate/infant/";

struct onlineSettings {
    std::string orginaltheURL = kProductionUpdateBase;
    std::string testURL = kTestUpdateBase;
    std::string theURL = kProductionUpdateBase;
    std::string reachabilityURL = kProductionUpdateRoot;
    std::string makerSite = kMakerSite;
    std::string nameAppUpdateFolder = "quorbit";

    std::string Language = "us";
    double videosVersion = 1;      // persisted
    double playTipsUpdated = 1;    // persisted with the kept information-pages text
    int launchNum = 0;             // persisted
    bool b_showVersionInfo = false; // persisted
    bool b_firstTimeStarted = true; // persisted
    int AcceptLicence = 0;         // persisted
    double licenceVersion = 1;     // persisted
    bool g_VideoDownloadFeatureOn = true;

    // The update folder of the current language: theURL + nameAppUpdateFolder + "/" + Language +
    // "/content/".
    std::string contentFolder() const;
    // The information-pages file of the current language on the update server.
    std::string infoPagesURL() const;
};

// theURL follows the version-info mode: testURL while it is on, else orginaltheURL.
void useVersionInfoServer(onlineSettings& s, bool on);

// Points the update base (all three addresses) and the reachability probe at another content
// server, e.g. "http://127.0.0.1:8080". An address whose path is "/" or empty gets the usual base
// path ("vrqupdate/infant/"); any other path is taken as the base itself (a "/" is added at its
// end when missing). Returns false, changing nothing, for an address that is not http or https.
bool applyContentServer(onlineSettings& s, std::string_view url);

} // namespace quorbit
