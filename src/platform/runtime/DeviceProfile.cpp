/*
 * Holds a fixed table of device profiles and finds them by name. The table is built on first use
 * and kept until the program exits, so references into it stay valid while it runs.
 */
#include "platform/runtime/DeviceProfile.h"

namespace plat {

const std::vector<DeviceProfile>& DeviceProfile::all() {
    static const std::vector<DeviceProfile> profiles = [] {
        std::vector<DeviceProfile> v;
        // Must stay first, since defaultProfile() returns the front entry.
        v.push_back({"tablet", 1280, 800, "Android Quorbit Tablet", "Android 13", {"en-US"}, "5.0.0", false});
        v.push_back({"phone", 480, 320, "Android android1", "Android 9", {"en-US"}, "5.0.0", false});
        v.push_back({"tallphone", 2436, 1125, "Android Quorbit Tall", "Android 14", {"en-US"}, "5.0.0", false});
        v.push_back({"ipad", 2048, 1536, "iOS Quorbit", "iPad OS 17", {"en-US"}, "5.0.0", false});
        v.push_back({"desktop", 704, 320, "Linux Desktop", "Linux", {"en-US"}, "5.0.0", true});
        return v;
    }();
    return profiles;
}

// Hands out a copy; the match is exact, so "Tablet" finds nothing.
std::optional<DeviceProfile> DeviceProfile::byName(const std::string& name) {
    for (const auto& p : all())
        if (p.name == name) return p;
    return std::nullopt;
}

const DeviceProfile& DeviceProfile::defaultProfile() { return all().front(); }

} // namespace plat
