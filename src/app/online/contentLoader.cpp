/*
 * Passes picture loads to a private registry and turns that registry's callbacks into calls of one
 * continuation; after destroy() loads are ignored and look-ups give null.
 */
#include "app/online/contentLoader.h"

#include "app/online/updateManager.h"

namespace quorbit {

contentLoader::contentLoader(onlineServices& services, continuation owner)
    : owner_(std::move(owner)), registry_(std::make_unique<updateManager>(services, *this)) {}

contentLoader::~contentLoader() { destroy(); }

void contentLoader::loadContent(const std::string& address, const std::string& id) {
    if (registry_) registry_->loadImage(address, id, false);
}

std::shared_ptr<plat::timeline::DisplayObject> contentLoader::getAssets(const std::string& id) const {
    return registry_ ? registry_->getAssets(id) : nullptr;
}

void contentLoader::updateDone(std::shared_ptr<plat::timeline::DisplayObject>, const std::string&) {
    if (owner_) owner_(this, "");
}

void contentLoader::downloadingDone(const std::string&, const std::string&, bool, bool) {}

void contentLoader::problemError(const std::string& message, const std::string&) {
    if (owner_) owner_(nullptr, message);
}

// May run twice, since the destructor calls it again: the registry pointer is null by then and is
// skipped, and dropping the continuation ends every report to the owner.
void contentLoader::destroy() {
    if (registry_) registry_->destroy(true);
    registry_.reset();
    owner_ = nullptr;
}

} // namespace quorbit
