/*
 * Stores the two start texts that the accessors return; reporting an event and ending the hook
 * leave them unchanged.
 */
#include "app/common/Tallyhub/trackUsageApps.h"

namespace quorbit {

void trackUsageApps::startTracking(const std::string& prodID, const std::string& type, const std::string& /*version*/) {
    sprodID = prodID;
    stype = type;
}

void trackUsageApps::customevent(const std::string& /*eventName*/, int /*gameLevel*/, int /*eventValue*/) {}

void trackUsageApps::destroy() {}

} // namespace quorbit
