#pragma once
// Fetches one remote file into the storage folder "adImages/" (under the address's last path
// segment, a query part included) or reports the copy kept there.
//
// download(address, id, maxBytes, allowed, force): when the copy is missing or force is set, and allowed,
// one GET of the address (a request still under way is abandoned first); otherwise
// imageDownloaded(downloadFile, id) at once, inside the call. On completion the copy is replaced
// (atomically) and marked as not to be backed up, then imageDownloaded; a copy that cannot be
// written reports "downloader:downloaded file could not be saved"; a failed transfer (also an
// HTTP error status, or one that ends short of its announced length) reports
// "downloader:onDownload_IOErrorHandler :: " + the reason. A request the transport refuses at
// once reports nothing (the owner's own deadline decides).
//
// The stored name comes from outside input: a last segment that is empty, "." or "..", or that
// would not stay directly inside "adImages/", is refused; that download reports
// "downloader:file name refused: " + the name on a later turn and writes nothing.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/HttpClient.h"
#include "platform/runtime/EventLoop.h"

namespace quorbit {

struct onlineServices;
class downloadOwner;

class downloader {
public:
    static constexpr const char* kFolder = "adImages/";

    downloader(onlineServices& services, downloadOwner& owner);
    ~downloader();
    downloader(const downloader&) = delete;
    downloader& operator=(const downloader&) = delete;

    // At most maxBytes are taken: a larger body fails like any transfer and stores nothing.
    void download(const std::string& address, const std::string& id, std::uint64_t maxBytes, bool allowed, bool force);
    // The stored copy read whole as text; none when it does not exist.
    std::optional<std::string> getFileContents() const;
    // Removes the stored copy of the last download (one that turned out unusable).
    void discard();
    // Abandons the request under way: no further report.
    void destroy();

    const std::string& thefilename() const { return thefilename_; }
    // The stored file's address ("file://" + its absolute path); "" before a download.
    const std::string& downloadFile() const { return downloadFile_; }
    bool busy() const { return request_ != plat::kRefused; }

    // The text after the last "/" of an address (a query part stays in it).
    static std::string lastSegment(const std::string& address);

private:
    void finished(const std::string& body);
    void stop();

    onlineServices& services_;
    downloadOwner& owner_;
    std::string thefilename_;
    std::string downloadFile_;
    std::uint64_t maxBytes_ = 0;
    std::string id_;
    bool problem_ = false;
    plat::RequestId request_ = plat::kRefused;
    plat::TimerId refusal_ = plat::kNoTimer;
    plat::Lifetime life_; // guards the calls handed to the schedulers
};

} // namespace quorbit
