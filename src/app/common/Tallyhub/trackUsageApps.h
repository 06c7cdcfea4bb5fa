#pragma once
// The usage-analytics hook. The program reports user actions at fixed points (see eventNames.h
// for the events and their arguments); this build records nothing and sends nothing. The hook
// only keeps the product key and the mode it was started with.
//
// The shell holds the live hook in main::TallyhubTracker, which is empty while the app is
// deactivated: every sender tests it before reporting.
//
// The product key is a secret of the build: it is never traced or shown.
#include <string>

namespace quorbit {

class trackUsageApps {
public:
    // An idle hook.
    trackUsageApps() = default;
    virtual ~trackUsageApps() = default;
    trackUsageApps(const trackUsageApps&) = delete;
    trackUsageApps& operator=(const trackUsageApps&) = delete;

    // Keeps the product key and the mode; the version is not kept.
    void startTracking(const std::string& sprodID, const std::string& stype = "production",
                       const std::string& sversion = "");

    // Reports one event; -1 means "not given". Records nothing in this build.
    virtual void customevent(const std::string& eventName, int gameLevel = -1, int eventValue = -1);

    // Ends the hook. Does nothing.
    virtual void destroy();

    const std::string& productKey() const { return sprodID; }
    const std::string& mode() const { return stype; }

private:
    std::string sprodID;
    std::string stype;
};

} // namespace quorbit
