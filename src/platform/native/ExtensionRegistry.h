#pragma once
// Makes native extension contexts by extension id ("kelvane.pinning", "kelvane.AirAlert").
//
// The program registers one factory per id at start-up: the desktop stand-ins (see
// DesktopExtensions.h) for a normal run, scripted ones (ScriptedExtension.h) for tests and the
// automation mode. createContext() gives null for an unknown id or when the factory fails (a
// factory that returns null or throws): the caller decides what a missing context means.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/native/ExtensionContext.h"

namespace plat {

class ExtensionRegistry {
public:
    using Factory = std::function<std::shared_ptr<ExtensionContext>()>;

    // Registers (or replaces) the factory of an id.
    void add(std::string id, Factory factory);
    bool has(std::string_view id) const;

    std::shared_ptr<ExtensionContext> createContext(std::string_view id) const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

} // namespace plat
