#pragma once
// The common part of the native-extension wrappers: the single instance made on first use, the
// singleton rule for direct construction, and the extension context whose status events go to
// Derived::onStatus (always on a later loop turn). The context is disposed when the instance ends.
#include <memory>
#include <stdexcept>

#include "app/shell/kelvane/extensionHost.h"
#include "platform/native/ExtensionContext.h"
#include "platform/native/ExtensionRegistry.h"

namespace quorbit {

template <class Derived>
class extensionWrapper {
public:
    extensionWrapper(const extensionWrapper&) = delete;
    extensionWrapper& operator=(const extensionWrapper&) = delete;

    static Derived& getInstance(const extensionHost& host) {
        if (!instance_) instance_ = std::make_unique<Derived>(host);
        return *instance_;
    }
    // Ends the single instance and its context (end of the program; tests).
    static void destroyInstance() { instance_.reset(); }

protected:
    // Throws std::logic_error(kSingletonError) while the single instance exists. The context is
    // null when the platform has none for the id.
    extensionWrapper(const extensionHost& host, const char* id) {
        if (instance_) throw std::logic_error(kSingletonError);
        if (host.registry) context_ = host.registry->createContext(id);
        if (context_)
            context_->statusEvents().add(
                this, [this](const plat::StatusEvent& e) { static_cast<Derived*>(this)->onStatus(e); });
    }
    ~extensionWrapper() {
        if (!context_) return;
        context_->statusEvents().removeOwner(this);
        context_->dispose();
    }

    std::shared_ptr<plat::ExtensionContext> context_;

private:
    static inline std::unique_ptr<Derived> instance_;
};

} // namespace quorbit
