#include "app/online/checkUpdate.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include <pugixml.hpp>

#include "app/online/alertManager.h"
#include "app/online/storageFiles.h"
#include "app/common/globalSettings.h"
#include "app/online/xmlText.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/SharedObjectStore.h"
#include "platform/timeline/Container.h"

using namespace std::chrono_literals;

namespace quorbit {

// The ids are those alertManager::showProblemConnecting() knows. Codes such as done, failed and
// cancelled give nullopt, which that function would show as the connection alert, so a caller that
// wants no alert must test for it.
std::optional<std::string> problemAlertFor(int code) {
    switch (code) {
    case updateResultCode::unreachable:
        return "internetunreachable";
    case updateResultCode::refused:
        return "accesserror";
    case updateResultCode::incomplete:
        return "incompleteerror";
    case updateResultCode::noSpace:
        return "notenoughspace";
    case updateResultCode::timedOut:
        return "internettimedout";
    default:
        return std::nullopt;
    }
}

checkUpdate::checkUpdate(onlineServices& services, std::string sourcefolder, std::string xmlfile)
    : services_(services), sourcefolder_(std::move(sourcefolder)), xmlfile_(std::move(xmlfile)),
      display_(std::make_shared<plat::timeline::Container>()) {
    display_->setName("checkUpdate");
    plat::HttpClient* http = services_.http;
    if (http)
        probe_ = http->probe(services_.settings->reachabilityURL, [this](bool ok) {
            probe_ = plat::kRefused;
            onProbe(ok);
        });
    if (probe_ == plat::kRefused) {
        // No transport, or an address that cannot be probed: the server counts as unreachable,
        // reported on a later turn like every other result.
        trace("checkUpdate: the update server cannot be probed");
        deferred_ = services_.runtime->loop().setTimeout(0ms, life_.guard([this] {
            deferred_ = plat::kNoTimer;
            onProbe(false);
        }));
    }
}

checkUpdate::~checkUpdate() { destroy(); }

// Holds one listener per type: a second one for the same type replaces the first.
void checkUpdate::addEventListener(const std::string& type, std::function<void(const CustomEvent&)> fn) {
    listeners_[type] = std::move(fn);
}

void checkUpdate::removeEventListener(const std::string& type) { listeners_.erase(type); }

void checkUpdate::trace(const std::string& line) const { onlineTrace(services_, line); }

// Copies are named by list position, so entry 3 goes to "3" in the partial folder whatever
// subfolders its real name has.
std::string checkUpdate::partialCopy(std::size_t index) {
    return std::string(kPartialFolder) + "/" + std::to_string(index);
}

bool checkUpdate::removePartialCopies(const plat::FileSystem& files) {
    return removeStorageFolder(files, kPartialFolder);
}

void checkUpdate::onProbe(bool reachable) {
    if (!reachable) {
        if (services_.track) services_.track("Internet_error");
        finish(updateResultCode::unreachable);
        return;
    }
    requestManifest();
}

void checkUpdate::requestManifest() {
    const std::string url = plat::withCacheBreaker(sourcefolder_ + xmlfile_, services_.runtime->random().next());
    plat::HttpHandlers h;
    h.onDone = [this](plat::HttpResponse&& r) {
        request_ = plat::kRefused;
        services_.runtime->loop().cancel(myTimeout_);
        myTimeout_ = plat::kNoTimer;
        decide(r.body);
    };
    h.onError = [this](const std::string& error) {
        request_ = plat::kRefused;
        trace("checkUpdate: manifest request failed: " + error);
        finish(updateResultCode::failed);
    };
    request_ = services_.http->get(url, std::move(h), services_.caps.manifest);
    if (request_ == plat::kRefused) {
        trace("checkUpdate: manifest request refused: " + services_.http->refusalText());
        finishLater(updateResultCode::refused);
        return;
    }
    myTimeout_ = services_.runtime->loop().setTimeout(kManifestTimeout, life_.guard([this] {
        myTimeout_ = plat::kNoTimer;
        trace("checkUpdate: no manifest answer in time");
        finish(updateResultCode::timedOut);
    }));
}

void checkUpdate::decide(const std::string& body) {
    pugi::xml_document doc;
    if (!doc.load_buffer(body.data(), body.size())) {
        trace("checkUpdate: the manifest is not XML; nothing to update");
        finish(updateResultCode::done);
        return;
    }
    // A manifest without this element gives a null node, whose version reads as missing, and so
    // ends as done.
    const pugi::xml_node files = doc.document_element().child("files");
    filesVersion_ = numberOf(files.attribute("version").value());
    // A missing version reads 0 and a non-number NaN: neither is ever newer.
    if (!(globalSettings::videosVersion < filesVersion_)) {
        finish(updateResultCode::done);
        return;
    }
    // Parallel lists: plan() pairs names and sizes by index. A newer version with no file entries
    // passes through with both empty, and install() then just stores the version.
    std::vector<std::string> names;
    std::vector<std::uint32_t> announced;
    for (pugi::xml_node f : files.children("file")) {
        names.push_back(trimmed(f.child("filename").text().get()));
        announced.push_back(sizeOf(f.child("size").text().get()));
    }
    plan(names, announced);
}

void checkUpdate::plan(const std::vector<std::string>& names, const std::vector<std::uint32_t>& announced) {
    plat::FileSystem* fs = services_.files;
    if (!entriesAreSafe(names)) {
        finish(updateResultCode::incomplete);
        return;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::uint64_t ceiling = capOf(names[i]);
        if (announced[i] > ceiling) {
            trace("checkUpdate: manifest entry \"" + names[i] + "\" announces " + std::to_string(announced[i]) +
                  " bytes, more than the " + std::to_string(ceiling) + " such a file may have; nothing is fetched");
            finish(updateResultCode::incomplete);
            return;
        }
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        filestoDownload_.push_back(names[i]);
        // A file listed without a size (or with 0) is held to the ceiling alone: the size only
        // drives the bar and the space test, and a server may leave it out.
        maxBytes_.push_back(announced[i] ? std::uint64_t(announced[i]) : capOf(names[i]));
        totalsize_ += announced[i];
        sizes_.push_back(totalsize_);
    }
    if (!makeStorageFolder(*fs, "assets")) trace("checkUpdate: the storage folder \"assets\" cannot be made");
    // Copies an earlier check left behind (it failed, or the program was killed) go now.
    removeStorageFolder(*fs, kPartialFolder);
    if (!makeStorageFolder(*fs, kPartialFolder))
        trace(std::string("checkUpdate: the storage folder \"") + kPartialFolder + "\" cannot be made");
    const std::optional<std::uintmax_t> free =
        services_.freeSpace ? services_.freeSpace() : fs->freeSpace(plat::FolderRoot::Storage);
    if (!free) trace("checkUpdate: free space unknown; trying the download");
    else if (!(*free > totalsize_ + kSpaceMargin)) {
        finish(updateResultCode::noSpace);
        return;
    }
    showDialog();
    fetchNext();
}

void checkUpdate::showDialog() {
    filenum_ = 0;
    // Marks the time in which partial copies may exist: cancel() acts only while it is set, and
    // destroy() deletes the copies only then.
    downloading_ = true;
    if (services_.makeProgress) mcProgress_ = services_.makeProgress(*display_);
    // Without a progress display the download goes on unseen.
    if (!mcProgress_) return;
    mcProgress_->gotoLanguage(globalSettings::Language);
    // For a stage 640 high the first argument is 1 + 640 / 320 * 0.2 = 1.4; the other two are the
    // middle of the stage.
    mcProgress_->place(1 + services_.stageHeight / 320 * 0.2, services_.stageWidth / 2, services_.stageHeight / 2);
    mcProgress_->onCancel([this] { cancel(); });
}

void checkUpdate::placeIndicator(double fraction) {
    if (mcProgress_) mcProgress_->setIndicatorX(indicatorXFor(mcProgress_->indicatorWidth(), fraction));
}

void checkUpdate::fetchNext() {
    if (filenum_ >= filestoDownload_.size()) {
        install();
        return;
    }
    removeStorageFile(*services_.files, target());
    const std::string url = plat::withCacheBreaker(sourcefolder_ + plat::encodePath(filestoDownload_[filenum_]),
                                                   services_.runtime->random().next());
    plat::HttpHandlers h;
    h.onData = [this](std::string_view chunk, std::uint64_t loaded, std::uint64_t total) {
        onChunk(chunk, loaded, total);
    };
    h.onDone = [this](plat::HttpResponse&& r) {
        request_ = plat::kRefused;
        onFileDone(r);
    };
    h.onError = [this](const std::string& error) {
        request_ = plat::kRefused;
        onFileError(error);
    };
    // A file may not be longer than the manifest announces.
    request_ = services_.http->stream(url, std::move(h), maxBytes_[filenum_]);
    if (request_ == plat::kRefused) {
        trace("checkUpdate: request for " + filestoDownload_[filenum_] + " refused: " + services_.http->refusalText());
        finishLater(updateResultCode::incomplete);
    }
}

void checkUpdate::onChunk(std::string_view chunk, std::uint64_t loaded, std::uint64_t total) {
    placeIndicator(downloadFraction(sizes_, filenum_, loaded, total));
    // An empty chunk creates no file; a download that brings no bytes at all is given its file in
    // onFileDone().
    if (chunk.empty()) return;
    const plat::IoResult w = services_.files->append(target(), chunk);
    if (!w) {
        // The partial copy stays until the next check deletes it before fetching again.
        trace("checkUpdate: cannot write " + target() + ": " + w.error);
        finish(updateResultCode::incomplete);
    }
}

void checkUpdate::onFileDone(const plat::HttpResponse& r) {
    // With an announced length of 0 the test is skipped. Otherwise a transfer of 900 out of 1000
    // bytes counts as failed, even though the request itself completed.
    if (r.announced > 0 && r.bytes != r.announced) {
        onFileError("transfer ended at " + std::to_string(r.bytes) + " of " + std::to_string(r.announced) + " bytes");
        return;
    }
    placeIndicator(downloadFraction(sizes_, filenum_ + 1, 0, 0));
    if (!services_.files->isFile(plat::FolderRoot::Storage, target())) {
        // An empty file: no chunk made it, so make the copy now.
        const plat::IoResult w = services_.files->write(target(), "");
        if (!w) {
            trace("checkUpdate: cannot write " + target() + ": " + w.error);
            finish(updateResultCode::incomplete);
            return;
        }
    }
    services_.files->setDoNotBackUp(target(), true);
    // After the last file this equals the length of the list, which is what makes fetchNext() go
    // on to install().
    ++filenum_;
    fetchNext();
}

void checkUpdate::onFileError(const std::string& error) {
    trace("checkUpdate: download of " + filestoDownload_[filenum_] + " failed: " + error);
    // Uses filenum_, which still points at the failed file because it moves on only after success.
    removeStorageFile(*services_.files, target());
    finish(updateResultCode::incomplete);
}

void checkUpdate::install() {
    if (services_.track) services_.track("Download_new_content");
    plat::FileSystem& fs = *services_.files;
    for (std::size_t i = 0; i < filestoDownload_.size(); ++i) {
        const std::string& name = filestoDownload_[i];
        const plat::IoResult c = fs.move(partialCopy(i), name);
        if (!c) {
            // Files copied before this one stay; videosVersion stays, so the next start fetches
            // the whole list again.
            trace("checkUpdate: cannot install " + name + ": " + c.error);
            finish(updateResultCode::incomplete);
            return;
        }
    }
    removeStorageFolder(fs, kPartialFolder);
    globalSettings::videosVersion = filesVersion_;
    if (services_.saveData) services_.saveData();
    finish(updateResultCode::done);
}

std::uint64_t checkUpdate::capOf(const std::string& name) const {
    const plat::BodyCaps& caps = services_.caps;
    if (services_.files &&
        resolvedStoragePath(*services_.files, name) == resolvedStoragePath(*services_.files, alertManager::kAlertsFile))
        return std::min(caps.alertsFile, caps.contentFile);
    return caps.contentFile;
}

void checkUpdate::cancel() {
    if (!downloading_ || ended_) return;
    trace("checkUpdate: download cancelled");
    // Must come before finish(), whose listener may destroy this object.
    deleteCopies();
    finish(updateResultCode::cancelled);
}

void checkUpdate::deleteCopies() { removeStorageFolder(*services_.files, kPartialFolder); }

bool checkUpdate::entriesAreSafe(const std::vector<std::string>& names) {
    plat::FileSystem* fs = services_.files;
    // Every entry must stay inside the storage folder, out of the folders the program keeps for
    // itself (the partial copies, the settings record), and name a file of its own (two entries
    // for one file would install one's bytes as the other's). An install never changes what a
    // name is: no entry may need a folder where the program reads a file, or put a file where a
    // folder is (an entry that holds another entry's path is such a folder).
    auto refuse = [this](const std::string& name, const char* why) {
        trace("checkUpdate: manifest entry \"" + name + "\" " + why + "; nothing is fetched");
        return false;
    };
    std::vector<std::string> reserved;
    if (fs)
        for (const char* folder : {kPartialFolder, plat::kSharedObjectFolder})
            reserved.push_back(resolvedStoragePath(*fs, folder));
    std::set<std::string> seen;
    std::set<std::string> entries, folders; // lexically normal names, and the folders they need
    for (const std::string& name : names) {
        if (!fs || !confinedToStorage(*fs, name)) return refuse(name, "leaves the storage folder");
        const std::string where = resolvedStoragePath(*fs, name);
        for (const std::string& own : reserved)
            if (where == own || where.starts_with(own + "/")) return refuse(name, "lies in a folder the program keeps");
        if (!seen.insert(where).second) return refuse(name, "names a file an earlier entry names");
        const std::filesystem::path normal = std::filesystem::path(name).lexically_normal();
        if (isContentFolder(*fs, normal.string())) return refuse(name, "would put a file where a folder is");
        entries.insert(normal.string());
        for (std::filesystem::path up = normal.parent_path(); !up.empty(); up = up.parent_path()) {
            if (readAsFile(*fs, up.string())) return refuse(name, "would put a folder where a file is read");
            folders.insert(up.string());
        }
    }
    for (const std::string& folder : folders)
        if (entries.contains(folder)) return refuse(folder, "is also the folder of another entry");
    return true;
}

// Shared by finish() and destroy(). The ids are reset after cancelling, so a second call finds no
// probe, request or dialog to end.
void checkUpdate::stopAll() {
    if (services_.runtime) {
        services_.runtime->loop().cancel(myTimeout_);
        services_.runtime->loop().cancel(deferred_);
    }
    myTimeout_ = deferred_ = plat::kNoTimer;
    if (services_.http) {
        if (probe_ != plat::kRefused) services_.http->cancelProbe(probe_);
        if (request_ != plat::kRefused) services_.http->cancel(request_);
    }
    probe_ = request_ = plat::kRefused;
    if (mcProgress_) {
        // The handler is taken off before the dialog is removed, since it captures this.
        mcProgress_->onCancel(nullptr);
        mcProgress_->remove();
        mcProgress_.reset();
    }
    downloading_ = false;
}

void checkUpdate::finish(int code) {
    if (ended_) return;
    // Set before anything else happens, so that a call made again during stopAll() or from the
    // listener returns at once.
    ended_ = true;
    stopAll();
    auto it = listeners_.find("finished");
    if (it == listeners_.end() || !it->second) return;
    auto fn = it->second; // the listener may destroy the check
    // Nothing may follow this call, here or in the functions that call finish(): the object may be
    // gone when it returns.
    fn(CustomEvent("finished", code));
}

void checkUpdate::finishLater(int code) {
    // Reported on a later turn, so that the shell's listener is in place.
    deferred_ = services_.runtime->loop().setTimeout(0ms, life_.guard([this, code] {
        deferred_ = plat::kNoTimer;
        finish(code);
    }));
}

void checkUpdate::destroy() {
    life_.renew();
    if (!ended_) {
        ended_ = true;
        if (downloading_ && services_.files) deleteCopies();
        stopAll();
    }
    listeners_.clear();
    if (display_) display_->removeChildren();
}

} // namespace quorbit
