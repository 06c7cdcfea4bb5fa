#pragma once
// One owner's downloads and picture loads, kept by id, with their results forwarded to the owner
// (updateCallBack). Downloads go through downloaders this manager creates; picture loads through
// imageLoaders, one entry (id, loader, picture once loaded) each.
#include <memory>
#include <string>
#include <vector>

#include "app/online/updateCallBack.h"

namespace quorbit {

struct onlineServices;
class downloader;
class imageLoader;

class updateManager final : public downloadOwner, public imageOwner {
public:
    struct imageEntry {
        std::string id;
        std::unique_ptr<imageLoader> loader;
        std::shared_ptr<plat::timeline::DisplayObject> picture;
    };

    updateManager(onlineServices& services, updateCallBack& owner);
    ~updateManager() override;
    updateManager(const updateManager&) = delete;
    updateManager& operator=(const updateManager&) = delete;

    void downloadImage(const std::string& address, bool force = true, const std::string& id = "");
    void imageDownloaded(const std::string& location, const std::string& id) override;
    void problemError(const std::string& message, const std::string& id) override;

    void loadImage(const std::string& location, const std::string& id, bool packaged = false);
    void imageLoaded(std::shared_ptr<plat::timeline::DisplayObject> picture, const std::string& id) override;

    // Index of the first entry with that id, or -1.
    int getIndexInList(const std::string& id) const;
    std::shared_ptr<plat::timeline::DisplayObject> getAssets(const std::string& id) const;
    std::string getImageURL(const std::string& id) const;
    void unloadAdImages(const std::string& id);
    void clearLoadedImages();
    // Ends every download (pictures stay), then stops the picture loads still under way.
    void stopLoading();
    void destroy(bool clearPictures = true);

    std::size_t downloads() const { return lstdownloaders_.size(); }
    std::size_t entries() const { return lstimageLoaders_.size(); }

private:
    onlineServices& services_;
    updateCallBack& theupdateCallback_;
    std::vector<std::unique_ptr<downloader>> lstdownloaders_;
    std::vector<imageEntry> lstimageLoaders_;
};

} // namespace quorbit
