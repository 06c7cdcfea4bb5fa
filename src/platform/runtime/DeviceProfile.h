#pragma once
// What the program knows of the device it runs on. The desktop build plays a mobile device:
// the default profile is a landscape Android tablet, so the mobile code paths run.
#include <optional>
#include <string>
#include <vector>

namespace plat {

struct DeviceProfile {
    std::string name; // profile name as given to --device
    int screenWidth = 1280; // stage size in pixels
    int screenHeight = 800;
    std::string manufacturer; // e.g. "Android Quorbit Tablet"
    std::string osName; // e.g. "Android 13"
    std::vector<std::string> languages{"en-US"}; // preferred languages, first is preferred
    std::string descriptorVersion = "5.0.0"; // the application descriptor's version number
    bool desktopRuntime = false; // "runs as a desktop application" (only the desktop profile)

    // The profiles the program knows; the first is the default.
    static const std::vector<DeviceProfile>& all();
    static std::optional<DeviceProfile> byName(const std::string& name);
    static const DeviceProfile& defaultProfile();
};

} // namespace plat
