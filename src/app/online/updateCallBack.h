#pragma once
// What the owner of downloads and picture loads hears back (through its updateManager), and the
// download ids that owners give and get back.
#include <memory>
#include <string>

namespace plat::timeline {
class DisplayObject;
}

namespace quorbit {

class updateCallBack {
public:
    virtual ~updateCallBack() = default;
    // A picture load of the owner has finished (the picture, or null).
    virtual void updateDone(std::shared_ptr<plat::timeline::DisplayObject> picture, const std::string& id) = 0;
    // A download of the owner is stored at `location` (the stored file's address); internal: a
    // packaged file stands in for it. `save` changes nothing.
    virtual void downloadingDone(const std::string& location, const std::string& id, bool internal = false,
                                 bool save = true) = 0;
    // A download or picture load failed.
    virtual void problemError(const std::string& message, const std::string& id) = 0;
};

// What a downloader or a picture loader reports to (an updateManager, or an owner of its own).
class downloadOwner {
public:
    virtual ~downloadOwner() = default;
    virtual void imageDownloaded(const std::string& location, const std::string& id) = 0;
    virtual void problemError(const std::string& message, const std::string& id) = 0;
};

class imageOwner {
public:
    virtual ~imageOwner() = default;
    virtual void imageLoaded(std::shared_ptr<plat::timeline::DisplayObject> picture, const std::string& id) = 0;
    virtual void problemError(const std::string& message, const std::string& id) = 0;
};

// The download ids.
namespace downloadId {
inline const std::string infoPages = "100"; // the information-pages file
inline const std::string crossSells = "101"; // the cross-sell ads file
inline const std::string nothing = "nothing"; // no picture to load
inline std::string smallAd(const std::string& adId) { return adId + "_small"; }
inline std::string largeAd(const std::string& adId) { return adId + "_large"; }
inline std::string tab(int page) { return "tab" + std::to_string(page); }
} // namespace downloadId

} // namespace quorbit
