/*
 * Keeps one factory per id and turns a failed creation into null, so callers have a single case to
 * check.
 */
#include "platform/native/ExtensionRegistry.h"

namespace plat {

void ExtensionRegistry::add(std::string id, Factory factory) { factories_[std::move(id)] = std::move(factory); }

bool ExtensionRegistry::has(std::string_view id) const { return factories_.find(id) != factories_.end(); }

std::shared_ptr<ExtensionContext> ExtensionRegistry::createContext(std::string_view id) const {
    auto it = factories_.find(id);
    // An id can be registered with an empty function.
    if (it == factories_.end() || !it->second) return nullptr;
    try {
        return it->second();
    } catch (...) {
        return nullptr;
    }
}

} // namespace plat
