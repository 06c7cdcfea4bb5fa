/*
 * Starts downloads and picture loads for one owner and hands their outcomes on to it through the
 * callback interface. A downloader stays in its list after reporting, until stopLoading or destroy
 * empties the list. A picture entry is created when its load begins, receives its picture in
 * imageLoaded, and then answers getAssets and getImageURL by id until it is unloaded.
 */
#include "app/online/updateManager.h"

#include "app/online/downloader.h"
#include "app/online/imageLoader.h"
#include "app/online/onlineServices.h"
#include "platform/timeline/DisplayObject.h"

namespace quorbit {

updateManager::updateManager(onlineServices& services, updateCallBack& owner)
    : services_(services), theupdateCallback_(owner) {}

updateManager::~updateManager() { destroy(true); }

void updateManager::downloadImage(const std::string& address, bool force, const std::string& id) {
    // Stored before the download begins, so the list already owns the downloader while it works.
    lstdownloaders_.push_back(std::make_unique<downloader>(services_, *this));
    lstdownloaders_.back()->download(address, id, services_.caps.adPicture, true, force);
}

void updateManager::imageDownloaded(const std::string& location, const std::string& id) {
    theupdateCallback_.downloadingDone(location, id);
}

void updateManager::problemError(const std::string& message, const std::string& id) {
    theupdateCallback_.problemError(message, id);
}

void updateManager::loadImage(const std::string& location, const std::string& id, bool packaged) {
    // An id already present is not replaced: the new entry goes behind the old one, and lookups
    // keep finding the old one until unloadAdImages removes it.
    lstimageLoaders_.push_back(imageEntry{id, std::make_unique<imageLoader>(services_, *this), nullptr});
    lstimageLoaders_.back().loader->loadImage(location, id, packaged);
}

void updateManager::imageLoaded(std::shared_ptr<plat::timeline::DisplayObject> picture, const std::string& id) {
    const int i = getIndexInList(id);
    // The entry takes its own share before the pointer is moved on to the owner. If the entry has
    // been unloaded meanwhile (index -1), the owner is still told.
    if (i >= 0) lstimageLoaders_[static_cast<std::size_t>(i)].picture = picture;
    theupdateCallback_.updateDone(std::move(picture), id);
}

int updateManager::getIndexInList(const std::string& id) const {
    for (std::size_t i = 0; i < lstimageLoaders_.size(); ++i)
        if (lstimageLoaders_[i].id == id) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<plat::timeline::DisplayObject> updateManager::getAssets(const std::string& id) const {
    const int i = getIndexInList(id);
    return i >= 0 ? lstimageLoaders_[static_cast<std::size_t>(i)].picture : nullptr;
}

std::string updateManager::getImageURL(const std::string& id) const {
    const int i = getIndexInList(id);
    return i >= 0 ? lstimageLoaders_[static_cast<std::size_t>(i)].loader->theStorageURL() : "";
}

void updateManager::unloadAdImages(const std::string& id) {
    const int i = getIndexInList(id);
    if (i < 0) return;
    // The loader is ended before erase frees it; the entry's share of the picture goes with it.
    // Later entries move down by one, so an index must not be kept across this call.
    lstimageLoaders_[static_cast<std::size_t>(i)].loader->destroy();
    lstimageLoaders_.erase(lstimageLoaders_.begin() + i);
}

void updateManager::clearLoadedImages() {
    for (auto& e : lstimageLoaders_) e.loader->destroy();
    lstimageLoaders_.clear();
}

void updateManager::stopLoading() {
    for (auto& d : lstdownloaders_) d->destroy();
    lstdownloaders_.clear();
    // The entries themselves remain, so pictures already loaded can still be fetched by id.
    for (auto& e : lstimageLoaders_) e.loader->stopLoading();
}

// With clearPictures false only the downloads end, and picture loads are left as they are. A
// repeated call finds empty lists and does nothing.
void updateManager::destroy(bool clearPictures) {
    for (auto& d : lstdownloaders_) d->destroy();
    lstdownloaders_.clear();
    if (clearPictures) clearLoadedImages();
}

} // namespace quorbit
