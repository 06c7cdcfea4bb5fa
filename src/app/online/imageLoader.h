#pragma once
// Loads one picture (PNG or JPEG) from the storage folder or the packaged files into a bitmap
// display object. Only pictures: downloaded content never brings code.
//
// loadImage(location, id, packaged):
//   - a relative location is resolved by checkFileExistForInitAd: the storage copy, unless it is
//     missing or the language is "us", then the packaged file; a file found makes the load no
//     longer packaged;
//   - still packaged (nothing found): problemError "downloader:ioErrorHandler: null";
//   - otherwise theStorageURL = the location; a location that is not an existing file (a
//     "file://" address or a path inside the storage or application folder) loads the packaged
//     placeholder "assets/dummy.png" instead (reported as a normal picture; a missing placeholder
//     reports nothing);
//   - the file is decoded on a later turn: imageLoaded(bitmap, id), or problemError
//     "downloader:ioErrorHandler: " + the reason.
#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/EventLoop.h"

namespace quorbit {

struct onlineServices;
class imageOwner;

class imageLoader {
public:
    static constexpr const char* kPlaceholder = "assets/dummy.png";

    imageLoader(onlineServices& services, imageOwner& owner);
    ~imageLoader();
    imageLoader(const imageLoader&) = delete;
    imageLoader& operator=(const imageLoader&) = delete;

    void loadImage(const std::string& location, const std::string& id, bool packaged = false);
    // The file to use for a relative path (an absolute file path), or none.
    std::optional<std::string> checkFileExistForInitAd(const std::string& path) const;
    void stopLoading();
    void destroy();

    const std::string& theURL() const { return theURL_; }
    const std::string& theStorageURL() const { return theStorageURL_; }
    const std::string& theId() const { return theId_; }

private:
    // The absolute path of an existing file that a location names, if any.
    std::optional<std::string> existingFile(const std::string& location) const;
    void decode(const std::string& file);

    onlineServices& services_;
    imageOwner& owner_;
    std::string theURL_;
    std::string theStorageURL_;
    std::string theId_;
    plat::TimerId load_ = plat::kNoTimer;
    plat::Lifetime life_; // guards the calls handed to the schedulers
};

} // namespace quorbit
