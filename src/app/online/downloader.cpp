/*
 * Turns an address into a file name in the storage folder, fetches the body when needed and
 * reports the outcome to the owner. download() sets the name, id and byte limit that finished(),
 * getFileContents() and discard() later read from the members, so those three work on the last
 * download asked for. One request and one pending refusal report are tracked at a time, and stop()
 * drops both. An owner may be called back from inside download() when no request is made.
 */
#include "app/online/downloader.h"

#include "app/online/onlineServices.h"
#include "app/online/storageFiles.h"
#include "app/online/updateCallBack.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/FileSystem.h"

using namespace std::chrono_literals;

namespace quorbit {

downloader::downloader(onlineServices& services, downloadOwner& owner) : services_(services), owner_(owner) {}

downloader::~downloader() { destroy(); }

// A path ending in "a/pic.png?v=2" gives "pic.png?v=2". One that ends in "/" gives "", which
// plainName then refuses.
std::string downloader::lastSegment(const std::string& address) {
    const auto slash = address.rfind('/');
    return slash == std::string::npos ? address : address.substr(slash + 1);
}

namespace {
// The stored name must be one plain entry directly inside the folder.
bool plainName(const plat::FileSystem& fs, const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return false;
    // The folder is named without its trailing slash here so that it compares equal to the parent
    // path of a file inside it.
    const auto folder = fs.folders().inStorage("adImages");
    const auto file = fs.folders().inStorage(std::string(downloader::kFolder) + name);
    return folder && file && file->parent_path() == *folder;
}
} // namespace

void downloader::download(const std::string& address, const std::string& id, std::uint64_t maxBytes, bool allowed,
                          bool force) {
    id_ = id;
    maxBytes_ = maxBytes;
    problem_ = false;
    thefilename_ = lastSegment(address);
    plat::FileSystem& fs = *services_.files;
    const std::string target = kFolder + thefilename_;
    if (!plainName(fs, thefilename_)) {
        downloadFile_.clear();
        stop();
        onlineTrace(services_, "downloader: refused stored name \"" + thefilename_ + "\" of " + address);
        // The name and id are captured by value, since the report runs on a later turn and the
        // members may have changed by then.
        refusal_ = services_.runtime->loop().setTimeout(0ms, life_.guard([this, name = thefilename_, id] {
            refusal_ = plat::kNoTimer;
            owner_.problemError("downloader:file name refused: " + name, id);
        }));
        return;
    }
    downloadFile_ = "file://" + fs.folders().inStorage(target)->string();
    // With allowed false nothing is fetched, and the address is reported even if no copy exists.
    if ((!fs.isFile(plat::FolderRoot::Storage, target) || force) && allowed) {
        // The handlers read id_ and thefilename_ when they run, so the earlier request is
        // cancelled before the new one starts.
        stop();
        plat::HttpHandlers h;
        h.onDone = [this](plat::HttpResponse&& r) {
            // Cleared before the report: the owner may call destroy() or download() from its
            // callback, and stop() must not cancel a request that has already ended.
            request_ = plat::kRefused;
            finished(r.body);
        };
        h.onError = [this](const std::string& error) {
            request_ = plat::kRefused;
            problem_ = true;
            owner_.problemError("downloader:onDownload_IOErrorHandler :: " + error, id_);
        };
        request_ = services_.http->get(address, std::move(h), maxBytes);
        if (request_ == plat::kRefused)
            onlineTrace(services_, "downloader: request refused: " + services_.http->refusalText());
        return;
    }
    owner_.imageDownloaded(downloadFile_, id_);
}

void downloader::finished(const std::string& body) {
    if (problem_) return;
    plat::FileSystem& fs = *services_.files;
    const std::string target = kFolder + thefilename_;
    const plat::IoResult w = fs.write(target, body);
    if (!w) {
        onlineTrace(services_, "downloader: cannot store " + target + ": " + w.error);
        owner_.problemError("downloader:downloaded file could not be saved", id_);
        return;
    }
    // The write puts a new file in place of the old one, so the mark is set again after each
    // write.
    fs.setDoNotBackUp(target, true);
    owner_.imageDownloaded(downloadFile_, id_);
}

// The read is held to the limit of the last download() call. Before the first call the name is
// empty and the result is none.
std::optional<std::string> downloader::getFileContents() const {
    if (thefilename_.empty() || !services_.files) return std::nullopt;
    const auto path = services_.files->folders().inStorage(kFolder + thefilename_);
    if (!path) return std::nullopt;
    return plat::readFile(*path, maxBytes_);
}

void downloader::discard() {
    if (thefilename_.empty() || !services_.files) return;
    removeStorageFile(*services_.files, kFolder + thefilename_);
}

void downloader::stop() {
    if (request_ != plat::kRefused && services_.http) services_.http->cancel(request_);
    request_ = plat::kRefused;
    if (refusal_ != plat::kNoTimer && services_.runtime) services_.runtime->loop().cancel(refusal_);
    refusal_ = plat::kNoTimer;
}

void downloader::destroy() {
    // The lifetime is renewed, not ended, so the object can download again afterwards;
    // playtipsloader relies on this after problemStep.
    life_.renew();
    stop();
}

} // namespace quorbit
