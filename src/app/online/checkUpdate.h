#pragma once
// The content update check: asks the update server whether a newer set of content files exists
// for the current language, fetches every listed file behind a cancellable progress dialog,
// installs them into the storage folder, raises `videosVersion` and ends with exactly one
// "finished" event (a CustomEvent whose param is the result code below).
//
// Flow: reachability probe of the production update server's root (whatever the base) ->
// manifest GET (folder + name + "?r=" + random) with a 30000 ms time-out -> version decision ->
// plan and free-space test (strictly more than the total + 10 MiB) -> one file after another on
// a streaming channel into its partial copy, written chunk by chunk -> install (copy each partial
// copy over its file in manifest order, then delete it) -> videosVersion, saveData, "finished" 0.
//
// Partial copies: entry N of the manifest is fetched into kPartialFolder/N, a folder of the
// update's own that no manifest entry may name; the folder is emptied before the first file is
// fetched, so copies a failed or killed check left behind go then.
//
// Results (updateResultCode):
//   0  nothing newer, a manifest that is not XML (with a trace), or everything installed
//   1  cancelled in the dialog: every partial copy deleted, nothing installed
//   2  the manifest request was refused at once
//   3  a file could not be fetched, written or installed; a transfer that ends short of its
//      announced length (never installed); also, before anything is fetched or written, a
//      manifest entry whose path would leave the storage folder or lies in kPartialFolder, and
//      two entries that name the same file
//   4  the update server is unreachable ("Internet_error" is tracked first)
//   5  not enough free storage
//   6  no manifest answer within 30000 ms (a later answer is ignored)
//   10 the manifest request failed
//
// destroy() is the shell's way to drop a check (its skip button, or tearing down): the probe,
// the requests and the timer stop at once, no event follows, no dialog shows, nothing is
// fetched or installed and no setting changes (a transfer under way is abandoned and its partial
// copies deleted). The destructor does the same.
//
// The check is a display container: the shell adds display() on top of its children while the
// check runs; the dialog is created as its child.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/online/onlineServices.h"
#include "app/online/progressClip.h"
#include "app/common/CustomEvent.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/EventLoop.h"

namespace plat {
class FileSystem;
}
namespace plat::timeline {
class Container;
}

namespace quorbit {

namespace updateResultCode {
constexpr int done = 0;
constexpr int cancelled = 1;
constexpr int refused = 2;
constexpr int incomplete = 3;
constexpr int unreachable = 4;
constexpr int noSpace = 5;
constexpr int timedOut = 6;
constexpr int failed = 10;
} // namespace updateResultCode

// The problem alert id the shell raises for a result code: 4 "internetunreachable",
// 2 "accesserror", 3 "incompleteerror", 5 "notenoughspace", 6 "internettimedout"; none for the
// others (10 is an error without an alert).
std::optional<std::string> problemAlertFor(int code);

class checkUpdate {
public:
    static constexpr std::chrono::milliseconds kManifestTimeout{30000};
    static constexpr std::uint64_t kSpaceMargin = 10ull * 1024 * 1024;
    // The storage folder of the partial copies, and the partial copy of manifest entry `index`.
    static constexpr const char* kPartialFolder = "update-partial";
    static std::string partialCopy(std::size_t index);
    // Removes the partial copies an earlier run left (a failed or killed check), now: the start
    // does this before it saves anything, so that a leftover never takes the space a save needs.
    // False when they could not be removed.
    static bool removePartialCopies(const plat::FileSystem& files);

    checkUpdate(onlineServices& services, std::string sourcefolder, std::string xmlfile);
    ~checkUpdate();
    checkUpdate(const checkUpdate&) = delete;
    checkUpdate& operator=(const checkUpdate&) = delete;

    // Listens for an event type ("finished"); one listener per type, a later one replaces it.
    void addEventListener(const std::string& type, std::function<void(const CustomEvent&)> fn);
    void removeEventListener(const std::string& type);

    void destroy();

    const std::shared_ptr<plat::timeline::Container>& display() const { return display_; }

    // The plan, for the shell's traces and tests.
    const std::vector<std::string>& filestoDownload() const { return filestoDownload_; }
    const std::vector<std::uint64_t>& sizes() const { return sizes_; }
    std::uint64_t totalsize() const { return totalsize_; }
    std::size_t filenum() const { return filenum_; }
    bool ended() const { return ended_; }

private:
    void onProbe(bool reachable);
    void requestManifest();
    void decide(const std::string& body);
    void plan(const std::vector<std::string>& names, const std::vector<std::uint32_t>& announced);
    void showDialog();
    void fetchNext();
    void onChunk(std::string_view chunk, std::uint64_t loaded, std::uint64_t total);
    void onFileDone(const plat::HttpResponse& r);
    void onFileError(const std::string& error);
    void install();
    void cancel();
    void deleteCopies();
    void placeIndicator(double fraction);
    void stopAll();
    void finish(int code);
    void finishLater(int code);
    void trace(const std::string& line) const;
    std::string target() const { return partialCopy(filenum_); }
    bool entriesAreSafe(const std::vector<std::string>& names);
    // The most bytes the file of a manifest entry may have, whatever the manifest announces.
    std::uint64_t capOf(const std::string& name) const;

    onlineServices& services_;
    std::string sourcefolder_;
    std::string xmlfile_;
    double filesVersion_ = 0;
    std::vector<std::string> filestoDownload_;
    std::vector<std::uint64_t> maxBytes_; // each file's cap: its announced size, or the ceiling when it has none
    std::vector<std::uint64_t> sizes_{0};
    std::uint64_t totalsize_ = 0;
    std::size_t filenum_ = 0;
    std::unique_ptr<progressClip> mcProgress_;
    plat::TimerId myTimeout_ = plat::kNoTimer;
    plat::TimerId deferred_ = plat::kNoTimer;
    plat::Lifetime life_; // guards the calls handed to the schedulers
    plat::RequestId probe_ = plat::kRefused;
    plat::RequestId request_ = plat::kRefused;
    bool downloading_ = false;
    bool ended_ = false;
    std::shared_ptr<plat::timeline::Container> display_;
    std::map<std::string, std::function<void(const CustomEvent&)>> listeners_;
};

} // namespace quorbit
