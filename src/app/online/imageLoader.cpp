/*
 * Finds the file a location stands for and decodes it into a bitmap for the owner. loadImage()
 * does the lookup at once but leaves the decoding or the error report to a zero-delay timer, so
 * the owner is not called from inside loadImage(). Relative locations go through
 * checkFileExistForInitAd(), and the result must then pass existingFile(), which accepts files
 * under the storage and application folders. A single timer is shared by both outcomes, so a new
 * load replaces one still waiting.
 */
#include "app/online/imageLoader.h"

#include <filesystem>

#include "app/online/onlineServices.h"
#include "app/online/updateCallBack.h"
#include "app/common/globalSettings.h"
#include "platform/render/Pixmap.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/FileSystem.h"
#include "platform/timeline/Bitmap.h"
#include "platform/timeline/BitmapData.h"

using namespace std::chrono_literals;

namespace quorbit {

namespace fs = std::filesystem;

imageLoader::imageLoader(onlineServices& services, imageOwner& owner) : services_(services), owner_(owner) {}

imageLoader::~imageLoader() { destroy(); }

std::optional<std::string> imageLoader::checkFileExistForInitAd(const std::string& path) const {
    if (path.empty() || !services_.files) return std::nullopt;
    const plat::Folders& folders = services_.files->folders();
    std::error_code ec;
    std::optional<fs::path> file = folders.inStorage(path);
    // For the language "us" the packaged path wins even when a storage copy exists. The check on
    // the next line then covers whichever path was chosen.
    if (!file || !fs::is_regular_file(*file, ec) || globalSettings::Language == "us") file = folders.inApp(path);
    if (file && fs::is_regular_file(*file, ec)) return file->string();
    return std::nullopt;
}

std::optional<std::string> imageLoader::existingFile(const std::string& location) const {
    if (!services_.files) return std::nullopt;
    std::string path = location;
    if (path.rfind("file://", 0) == 0) path.erase(0, 7);
    const fs::path p(path);
    if (!p.is_absolute()) return std::nullopt;
    // Only files inside the two roots are read.
    const plat::Folders& folders = services_.files->folders();
    for (const fs::path& root : {folders.storageDir(), folders.appDir()}) {
        // With the root "/data/s", the path "/data/x/a.png" gives "../x/a.png" and is skipped,
        // while "/data/s/a.png" gives "a.png" and goes on to confine.
        const fs::path rel = p.lexically_relative(root);
        if (rel.empty() || *rel.begin() == "..") continue;
        if (auto confined = plat::confine(root, rel.generic_string())) {
            std::error_code ec;
            if (fs::is_regular_file(*confined, ec)) return confined->string();
        }
    }
    return std::nullopt;
}

void imageLoader::loadImage(const std::string& location, const std::string& id, bool packaged) {
    // The waiting timer is cancelled before theId_ changes, because its callback reads theId_ when
    // it runs and would report the old picture under the new id.
    stopLoading();
    theId_ = id;
    theURL_ = location;
    std::string where = location;
    // A relative location that is not found stays relative. Unless packaged is set, existingFile
    // then rejects it and the placeholder is loaded.
    if (!location.empty() && location.rfind("file://", 0) != 0 && !fs::path(location).is_absolute())
        if (auto found = checkFileExistForInitAd(location)) {
            where = *found;
            packaged = false;
        }
    if (packaged) {
        load_ = services_.runtime->loop().setTimeout(0ms, life_.guard([this] {
            load_ = plat::kNoTimer;
            owner_.problemError("downloader:ioErrorHandler: null", theId_);
        }));
        return;
    }
    // Keeps the location asked for, even when the placeholder is loaded in its stead.
    theStorageURL_ = where;
    std::optional<std::string> file = existingFile(where);
    if (!file) {
        const auto placeholder = services_.files ? services_.files->folders().inApp(kPlaceholder) : std::nullopt;
        std::error_code ec;
        if (!placeholder || !fs::is_regular_file(*placeholder, ec)) {
            onlineTrace(services_, "imageLoader: neither " + where + " nor the placeholder exists");
            return;
        }
        file = placeholder->string();
    }
    load_ = services_.runtime->loop().setTimeout(0ms, life_.guard([this, f = *file] {
        // Cleared before decode, whose callback may start another load; clearing it afterwards
        // would lose the new timer's id.
        load_ = plat::kNoTimer;
        decode(f);
    }));
}

void imageLoader::decode(const std::string& file) {
    plat::Pixmap image = plat::Pixmap::loadFile(file);
    if (!image.valid()) {
        // The message carries the bare file name, not the whole path.
        owner_.problemError("downloader:ioErrorHandler: not a picture: " + fs::path(file).filename().string(), theId_);
        return;
    }
    auto bitmap =
        std::make_shared<plat::timeline::Bitmap>(std::make_shared<plat::timeline::BitmapData>(std::move(image)));
    owner_.imageLoaded(std::move(bitmap), theId_);
}

void imageLoader::stopLoading() {
    if (load_ != plat::kNoTimer && services_.runtime) services_.runtime->loop().cancel(load_);
    load_ = plat::kNoTimer;
}

void imageLoader::destroy() {
    // Renewing drops the guarded callbacks yet leaves the loader usable for another loadImage().
    life_.renew();
    stopLoading();
}

} // namespace quorbit
