#pragma once
// A device profile with a given screen size, for runtimes made in tests.
#include "platform/runtime/DeviceProfile.h"

namespace testsupport {

inline plat::DeviceProfile screenProfile(int width, int height) {
    plat::DeviceProfile d;
    d.screenWidth = width;
    d.screenHeight = height;
    return d;
}

} // namespace testsupport
