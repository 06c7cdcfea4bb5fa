/*
 * Builds the content addresses from the current base and language, and switches that base between
 * servers. The addresses are put together on each call, so a change of base or language shows at
 * once.
 */
#include "app/online/onlineSettings.h"

#include "platform/net/HttpClient.h"

namespace quorbit {

std::string onlineSettings::contentFolder() const {
    return theURL + nameAppUpdateFolder + "/" + Language + "/content/";
}

std::string onlineSettings::infoPagesURL() const {
    return theURL + nameAppUpdateFolder + "/" + Language + "/webupdates/info_google.xml";
}

void useVersionInfoServer(onlineSettings& s, bool on) { s.theURL = on ? s.testURL : s.orginaltheURL; }

bool applyContentServer(onlineSettings& s, std::string_view url) {
    if (!plat::isWebUrl(url)) return false;
    const std::string root = plat::urlRoot(url);
    if (root.empty()) return false;
    std::string base(url);
    if (const auto q = base.find_first_of("?#"); q != std::string::npos) base.erase(q);
    // The root ends in "/", so a url with no path is no longer than it and gets the usual path. A
    // longer one such as ".../pack" becomes ".../pack/".
    if (base.size() <= root.size())
        base = root + kUpdateBasePath;
    else if (base.back() != '/')
        base += '/';
    s.orginaltheURL = s.testURL = s.theURL = base;
    s.reachabilityURL = root;
    return true;
}

} // namespace quorbit
