/*
 * Picks the ads text for a run, turns it into ad records and counts stored pictures until the run
 * is complete. The constructor starts the chain: local read, then server fetch, whose answer
 * reaches imageDownloaded, which hands a newer server text or the earlier accepted one to
 * readXMLData. Stored pictures come back through downloadingDone, which at the full count records
 * the version, keeps the text and saves. A failure or the start-up deadline goes through fallback,
 * which reads the earlier text again. text_ and theversion_ belong together: both must be set
 * before readXMLData runs.
 */
#include "app/online/crossCell/updatingCrossSells.h"

#include <pugixml.hpp>

#include "app/online/downloader.h"
#include "app/online/onlineServices.h"
#include "app/online/updateManager.h"
#include "app/online/xmlText.h"
#include "app/common/globalSettings.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/FileSystem.h"

namespace quorbit {

std::string updatingCrossSells::adXmlText;
bool updatingCrossSells::b_loaded = false;

namespace {

// True also means that a root element exists, so callers use document_element() without a further
// test. Empty text counts as not XML.
bool parses(const std::string& text, pugi::xml_document& doc) {
    return !text.empty() && doc.load_buffer(text.data(), text.size()) && doc.document_element();
}

// "abc_small" -> "abc"; "abc_large" -> "abc"; anything else as it is.
std::string adOf(const std::string& pictureId, bool* small = nullptr) {
    for (const char* suffix : {"_small", "_large"}) {
        const std::string s = suffix;
        // The id must be longer than the suffix, so a bare "_small" stays whole. Without a match
        // `small` is left untouched, which is why callers set it to false first.
        if (pictureId.size() > s.size() && pictureId.compare(pictureId.size() - s.size(), s.size(), s) == 0) {
            if (small) *small = s == "_small";
            return pictureId.substr(0, pictureId.size() - s.size());
        }
    }
    return pictureId;
}

} // namespace

std::string updatingCrossSells::localCopy() { return "assets/webupdates/" + globalSettings::AppID + ".xml"; }

std::string updatingCrossSells::serverCopy() {
    // Nothing is put between theURL and the folder name, so a slash there has to come from the
    // settings themselves.
    return globalSettings::theURL + globalSettings::nameAppUpdateFolder + "/" + globalSettings::Language +
           "/webupdates/" + globalSettings::AppID + ".xml";
}

updatingCrossSells::updatingCrossSells(onlineServices& services, std::string densityLabel)
    : services_(services), label_(std::move(densityLabel)) {
    b_loaded = false;
    // downloadingDone overwrites adXmlText during the run; this copy keeps the text accepted
    // before it, which is what fallback returns to.
    previous_ = adXmlText;
    manager_ = std::make_unique<updateManager>(services_, *this);
    downloader_ = std::make_unique<downloader>(services_, *this);
    // Comes last because the read's continuation goes on to use downloader_.
    readLocal();
}

updatingCrossSells::~updatingCrossSells() { destroy(); }

void updatingCrossSells::save() {
    if (services_.saveData) services_.saveData();
}

void updatingCrossSells::readLocal() {
    const bool stored = services_.files && services_.files->isFile(plat::FolderRoot::Storage, localCopy());
    const plat::FolderRoot root = stored ? plat::FolderRoot::Storage : plat::FolderRoot::App;
    onlineReadText(
        services_, root, localCopy(),
        [this, alive = life_.token()](plat::TextReadResult r) {
            // The token is tested before any member is touched, since the read may end after
            // destroy().
            if (!alive) return;
            pugi::xml_document doc;
            b_loaded = true;
            if (!r.ok || !parses(r.text, doc)) {
                onlineTrace(services_, "updatingCrossSells: the local ads file " + localCopy() +
                                           (r.ok ? " is not XML" : " cannot be read: " + r.error));
            } else if (adXmlText.empty()) {
                // The local text is taken just when no accepted text is kept; otherwise text_
                // stays empty here and previous_ serves as the fallback. The server fetch starts
                // in either case.
                text_ = r.text;
            }
            downloadXML();
        },
        services_.caps.adsFile);
}

void updatingCrossSells::downloadXML() {
    problemDownloadingXML = false;
    b_loadInToList_ = true;
    if (downloader_) downloader_->download(serverCopy(), downloadId::crossSells, services_.caps.adsFile, true, true);
}

void updatingCrossSells::imageDownloaded(const std::string&, const std::string& id) {
    if (id != downloadId::crossSells || !downloader_) return;
    const std::string stored = downloader_->getFileContents().value_or("");
    pugi::xml_document doc;
    // Starts at the version in use, so a copy that is not XML or has another format compares as
    // not newer. With adUpdated 5, a format 2 copy of version 6 is accepted, while version 5, or
    // version 6 in format 1, is not.
    double version = globalSettings::adUpdated;
    if (parses(stored, doc)) {
        const pugi::xml_node root = doc.document_element();
        if (numberOf(root.attribute("xmlFormatVersion").value()) == 2)
            version = numberOf(root.attribute("version").value());
    } else {
        onlineTrace(services_, "updatingCrossSells: the server's ads file is not XML");
    }
    if (globalSettings::adUpdated < version) {
        text_ = stored;
        theversion_ = version;
        readXMLData();
        return;
    }
    // Equal to adUpdated on purpose: readXMLData then works out `force` as false for a text that
    // has not changed.
    theversion_ = globalSettings::adUpdated;
    if (!previous_.empty()) {
        text_ = previous_;
        readXMLData();
        return;
    }
    // No previous text: the fallback reads what is in use (the local file's text) as it is.
    fallback();
}

void updatingCrossSells::readXMLData() {
    pugi::xml_document doc;
    if (!parses(text_, doc)) {
        onlineTrace(services_, "updatingCrossSells: the ads text in use is not XML; no ads");
        // While b_loadInToList_ is false the list belongs to ads already on offer, so it is left
        // alone.
        if (b_loadInToList_) adsLoaded_.clear();
        itotalImagesToLoad_ = icurrentImageLoaded_ = 0;
        return;
    }
    if (b_loadInToList_) adsLoaded_.clear();
    itotalImagesToLoad_ = 0;
    icurrentImageLoaded_ = 0;
    const bool force = globalSettings::adUpdated != theversion_;
    // "android2" has 8 characters and gives "2", which is matched against the size attribute. A
    // label of another shape gives "", no ad matches, and the run completes with no pictures.
    const std::string size = label_.size() == 8 && label_.rfind("android", 0) == 0 ? label_.substr(7) : "";
    struct Pending {
        std::string id, link, thumb, large;
    };
    // Ads are collected first and started afterwards because packaged pictures report inside
    // loadXMLAd. With two "init_" ads the total must already be 4; counting while starting would
    // end the run after the first ad, at 2 of 2.
    std::vector<Pending> ads;
    for (pugi::xml_node ad : doc.document_element().children()) {
        if (ad.type() != pugi::node_element) continue;
        pugi::xml_node sized;
        for (pugi::xml_node s : ad.children("imageSize"))
            if (!size.empty() && std::string(s.attribute("size").value()) == size) {
                sized = s;
                break;
            }
        if (!sized) continue;
        Pending p{ad.attribute("id").value(), ad.child("link").text().get(), sized.child("thumbImage").text().get(),
                  sized.child("largeImage").text().get()};
        // Only pictures that will be fetched or counted are waited for.
        if (theversion_ > 1 || p.id.find("init_") != std::string::npos) itotalImagesToLoad_ += 2;
        ads.push_back(std::move(p));
    }
    for (const auto& p : ads) loadXMLAd(p.id, p.link, p.thumb, p.large, force);
    // With nothing to wait for no picture will report, so the completion step is called directly;
    // the empty id keeps it from counting one.
    if (itotalImagesToLoad_ == 0 && !fullyLoaded_) downloadingDone("", "", false, false);
}

void updatingCrossSells::loadXMLAd(const std::string& id, const std::string& link, const std::string& thumb,
                                   const std::string& large, bool force) {
    auto rec = std::make_shared<adAssets>();
    rec->id = id;
    rec->theURL = link;
    if (b_loadInToList_) adsLoaded_.push_back(rec);
    // These two branches must match the count in readXMLData: a picture counted there but not
    // started here would keep the run from completing. An ad that fits neither branch keeps
    // downloadCount 0 and is not offered.
    if (theversion_ > 1) {
        manager_->downloadImage(globalSettings::theURL + thumb, force, downloadId::smallAd(id));
        manager_->downloadImage(globalSettings::theURL + large, force, downloadId::largeAd(id));
    } else if (id.find("init_") != std::string::npos) {
        if (b_loadInToList_) rec->internalAsset = true;
        downloadingDone(thumb, downloadId::smallAd(id), true);
        downloadingDone(large, downloadId::largeAd(id), true);
    }
}

std::shared_ptr<adAssets> updatingCrossSells::record(const std::string& pictureId) const {
    const std::string ad = adOf(pictureId);
    for (const auto& r : adsLoaded_)
        if (r->id == ad) return r;
    return nullptr;
}

// Counts one picture and completes the run when the total is reached. For a single ad the total is
// 2: the first call stops at 1 < 2, the second goes on to record and save.
void updatingCrossSells::downloadingDone(const std::string& location, const std::string& id, bool internal, bool) {
    if (!id.empty()) {
        ++icurrentImageLoaded_;
        if (b_loadInToList_) {
            if (auto rec = record(id)) {
                bool small = false;
                adOf(id, &small);
                ++rec->downloadCount;
                // A packaged picture without a path is located by its picture id instead.
                const std::string where = internal && location.empty() ? id : location;
                (small ? rec->imageSmallAdAssetLocation : rec->imageLargeAdAssetLocation) = where;
                // failed_ outlasts the records, so an ad rebuilt by a retry is held at 0 even when
                // its pictures are stored this time.
                if (failed_.count(rec->id)) rec->downloadCount = 0;
            }
        }
    }
    if (icurrentImageLoaded_ < itotalImagesToLoad_) return;
    fullyLoaded_ = true;
    // The recorded version follows the text in use, downwards too: after a fallback from version 6
    // to a text of version 5 it becomes 5, so the server's 6 counts as newer again. A text without
    // a positive version leaves it unchanged.
    globalSettings::adUpdated = theversion_ > 0 ? theversion_ : globalSettings::adUpdated;
    adXmlText = text_;
    save();
    if (problemDownloadingXML) {
        problemDownloadingXML = false;
        if (deadline_ != plat::kNoTimer && services_.runtime) services_.runtime->loop().cancel(deadline_);
        deadline_ = plat::kNoTimer;
        // The records of this run stay; a newer copy is stored for the next start.
        if (downloader_)
            downloader_->download(serverCopy(), downloadId::crossSells, services_.caps.adsFile, true, true);
        // From here a newer server text stores its pictures and replaces adXmlText without
        // touching adsLoaded_. The fetch above does not go through downloadXML(), which would
        // switch the flag back on.
        b_loadInToList_ = false;
    }
}

void updatingCrossSells::fallback() {
    // Stops the server fetch first, so that a late answer does not replace the text chosen here.
    if (downloader_) downloader_->destroy();
    if (!previous_.empty()) text_ = previous_;
    if (text_.empty()) {
        // Nothing to show: no ads, and nothing to wait for.
        itotalImagesToLoad_ = icurrentImageLoaded_ = 0;
        if (!fullyLoaded_) downloadingDone("", "", false, false);
        return;
    }
    pugi::xml_document doc;
    theversion_ = parses(text_, doc) ? numberOf(doc.document_element().attribute("version").value()) : 0;
    readXMLData();
}

void updatingCrossSells::runOutOftimetoLoadedXml(const std::string& message, bool problem) {
    // A completed run is not restarted; problemError clears fullyLoaded_ beforehand when it wants
    // a retry.
    if (fullyLoaded_) return;
    onlineTrace(services_, "updatingCrossSells: " + message);
    manager_->destroy();
    b_loadInToList_ = true;
    if (downloader_) downloader_->destroy();
    problemDownloadingXML = !problem;
    adsLoaded_.clear();
    // Started before fallback(), which may complete the run within the call; downloadingDone can
    // then cancel this timer.
    if (problemDownloadingXML) startFallbackDeadline();
    fallback();
}

void updatingCrossSells::startFallbackDeadline() {
    // One timer at a time: a further call keeps the one already running and does not extend it.
    if (!services_.runtime || deadline_ != plat::kNoTimer) return;
    deadline_ = services_.runtime->loop().setTimeout(kFallbackDeadline, [this, alive = life_.token()] {
        if (!alive) return;
        deadline_ = plat::kNoTimer;
        if (!problemDownloadingXML) return;
        onlineTrace(services_, "updatingCrossSells: the fallback's pictures are not all stored; the menu goes on");
        // Ends the wait but not the downloads. If the pictures complete later, downloadingDone
        // still saves, but skips the extra server fetch because the flag is down.
        problemDownloadingXML = false;
    });
}

void updatingCrossSells::problemError(const std::string& message, const std::string& id) {
    if (id == downloadId::crossSells) {
        onlineTrace(services_, "updatingCrossSells: the server's ads file: " + message);
        if (!fullyLoaded_) fallback();
        return;
    }
    onlineTrace(services_, "updatingCrossSells: picture " + id + ": " + message);
    if (auto rec = record(id)) {
        rec->downloadCount = 0;
        failed_.insert(rec->id);
    }
    crossSellPanel* panel = theCrossSellCallback;
    // Cleared before the retry and before the panel is told, so a request the panel makes from
    // problemLoading() registers anew and is kept.
    theCrossSellCallback = nullptr;
    if (retries_ < kPictureRetries) {
        ++retries_;
        fullyLoaded_ = false;
        // Passing true leaves problemDownloadingXML false, so a picture retry neither makes the
        // shell wait nor starts the deadline.
        runOutOftimetoLoadedXml(message, true);
    }
    // Told last, so that the panel's request for its next ad is not undone by the re-read.
    if (panel) panel->problemLoading();
}

std::vector<std::shared_ptr<adAssets>> updatingCrossSells::getAdsLoaded() const {
    std::vector<std::shared_ptr<adAssets>> out;
    // Both pictures must be stored. The copies share their records with the updater, so a list
    // handed out earlier keeps its records alive after a re-read clears adsLoaded_.
    for (const auto& r : adsLoaded_)
        if (r->downloadCount == 2 && !failed_.count(r->id)) out.push_back(r);
    return out;
}

void updatingCrossSells::loadImagesForAd(const std::string& adId, crossSellPanel* panel) {
    // The pointer is not owned; a panel that goes away while waiting must call forgetPanel().
    theCrossSellCallback = panel;
    auto rec = record(adId);
    if (!rec) return;
    if (rec->imageLoadedCount < 2) {
        manager_->loadImage(rec->imageSmallAdAssetLocation, downloadId::smallAd(adId), rec->internalAsset);
        manager_->loadImage(rec->imageLargeAdAssetLocation, downloadId::largeAd(adId), rec->internalAsset);
        return;
    }
    // Both pictures are already loaded, so the panel is answered within this call.
    if (panel) panel->adAssetsLoaded();
}

void updatingCrossSells::updateDone(std::shared_ptr<plat::timeline::DisplayObject> picture, const std::string& id) {
    auto rec = record(id);
    if (!rec) return;
    bool small = false;
    adOf(id, &small);
    ++rec->imageLoadedCount;
    (small ? rec->imageSmallAdAsset : rec->imageLargeAdAsset) = std::move(picture);
    if (rec->imageLoadedCount >= 2 && theCrossSellCallback) {
        crossSellPanel* panel = theCrossSellCallback;
        // Cleared before the call, so that the panel can ask for another ad from inside
        // adAssetsLoaded().
        theCrossSellCallback = nullptr;
        panel->adAssetsLoaded();
    }
}

void updatingCrossSells::unloadAdImages(const std::string& adId) {
    manager_->unloadAdImages(downloadId::smallAd(adId));
    manager_->unloadAdImages(downloadId::largeAd(adId));
}

void updatingCrossSells::destroy() {
    // Ended first, so that a pending read or deadline callback returns at its token test. The null
    // tests and the timer reset allow a repeated call, as when the destructor follows an explicit
    // destroy().
    life_.end();
    if (deadline_ != plat::kNoTimer && services_.runtime) services_.runtime->loop().cancel(deadline_);
    deadline_ = plat::kNoTimer;
    if (downloader_) downloader_->destroy();
    if (manager_) manager_->destroy();
    theCrossSellCallback = nullptr;
}

} // namespace quorbit
