#pragma once
// What the native-extension wrappers (Pinning, AirAlert) need of the platform: where contexts
// come from, the device's manufacturer text and the trace. The shell passes it to getInstance().
#include <string>

namespace plat {
class ExtensionRegistry;
class Trace;
} // namespace plat

namespace quorbit {

struct extensionHost {
    plat::ExtensionRegistry* registry = nullptr; // null: no extension can be made
    std::string manufacturer; // e.g. "Android Quorbit Tablet"
    plat::Trace* trace = nullptr; // optional
};

// The error of a direct construction while the single instance exists.
inline constexpr const char* kSingletonError =
    "This is a singleton, use getInstance(), do not call the constructor directly.";

} // namespace quorbit
