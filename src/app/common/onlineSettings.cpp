/*
 * Builds content addresses from the shared globalSettings strings at each call, so a change of
 * theURL or Language shows in the next address built.
 */
#include "app/common/onlineSettings.h"

#include "app/common/globalSettings.h"
#include "platform/net/HttpClient.h"

namespace quorbit {

std::string contentFolder() {
    return globalSettings::theURL + globalSettings::nameAppUpdateFolder + "/" + globalSettings::Language + "/content/";
}

std::string infoPagesURL() {
    return globalSettings::theURL + globalSettings::nameAppUpdateFolder + "/" + globalSettings::Language +
           "/webupdates/info_google.xml";
}

void useVersionInfoServer(bool on) {
    globalSettings::theURL = on ? globalSettings::testURL : globalSettings::orginaltheURL;
}

bool applyContentServer(onlineSettings& s, std::string_view url) {
    if (!plat::isWebUrl(url)) return false;
    const std::string root = plat::urlRoot(url);
    if (root.empty()) return false;
    std::string base(url);
    if (const auto q = base.find_first_of("?#"); q != std::string::npos) base.erase(q);
    // A base no longer than its root has no path of its own.
    if (base.size() <= root.size()) base = root + kUpdateBasePath;
    else if (base.back() != '/') base += '/';
    // All three are set alike, so useVersionInfoServer stays on this server whichever way it is
    // switched.
    globalSettings::orginaltheURL = globalSettings::testURL = globalSettings::theURL = base;
    s.reachabilityURL = root;
    return true;
}

} // namespace quorbit
