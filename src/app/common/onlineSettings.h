#pragma once
// The addresses of the online content that the settings store does not hold, and the address
// rules over the settings store's members (globalSettings: theURL, orginaltheURL, testURL,
// nameAppUpdateFolder, Language).
//
// The update base globalSettings::theURL is the production base orginaltheURL, or the test
// server's testURL while the hidden version-info mode is on. `reachabilityURL` is the root of the
// production update server, which the content update probes whatever the base is. The maker's web
// site stands in front of the apps-page links of the alerts.
#include <string>
#include <string_view>

namespace quorbit {

// The defaults of globalSettings::orginaltheURL (and theURL) and globalSettings::testURL.
inline constexpr const char* kProductionUpdateBase = "https://updates.quorbit.example/vrqupdate/infant/";
inline constexpr const char* kTestUpdateBase = "https://updates-test.quorbit.example/vrqupdate/infant/";
inline constexpr const char* kProductionUpdateRoot = "https://updates.quorbit.example/";
inline constexpr const char* kMakerSite = "https://www.quorbit-games.example";
// The path of the update base on a content server.
inline constexpr const char* kUpdateBasePath = "vrqupdate/infant/";

struct onlineSettings {
    std::string reachabilityURL = kProductionUpdateRoot;
    std::string makerSite = kMakerSite;
};

// The update folder of the current language: theURL + nameAppUpdateFolder + "/" + Language +
// "/content/".
std::string contentFolder();
// The information-pages file of the current language on the update server.
std::string infoPagesURL();

// theURL follows the version-info mode: testURL while it is on, else orginaltheURL.
void useVersionInfoServer(bool on);

// The --content-server option: points the update base (theURL, orginaltheURL and testURL) and
// the reachability probe at another server, e.g. "http://127.0.0.1:8080". An address whose path
// is "/" or empty gets the usual base path ("vrqupdate/infant/"); any other path is the base
// itself (a "/" is added at its end when missing). Returns false, changing nothing, for an
// address that is not http or https.
bool applyContentServer(onlineSettings& s, std::string_view url);

} // namespace quorbit
