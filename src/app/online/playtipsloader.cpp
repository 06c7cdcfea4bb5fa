/*
 * Keeps the information pages' XML in force: a local copy is read first, then the server's file is
 * fetched and taken if it is newer and of the right format. The text lives in the static
 * playTipsText, while s_previousXML holds the last good text to fall back on. Control runs from
 * the constructor through readLocal, readStep and downloadXML to imageDownloaded or problemError,
 * and accept() records and saves the result. The reads and the transfer finish on later turns, so
 * the object must stay alive until then.
 */
#include "app/online/playtipsloader.h"

#include <pugixml.hpp>

#include "app/online/downloader.h"
#include "app/online/onlineServices.h"
#include "app/common/onlineSettings.h"
#include "app/online/updateManager.h"
#include "app/online/xmlText.h"
#include "app/common/globalSettings.h"
#include "platform/storage/FileSystem.h"

namespace quorbit {

// Static, so the text outlives a loader; the next one starts from it, and readStep does not
// overwrite it with the local file.
std::string playtipsloader::playTipsText;
bool playtipsloader::b_loaded = false;
bool playtipsloader::b_resetStartupVariable = false;

namespace {
// Text counts as XML only if it is not empty, loads without error and has a root element.
bool parses(const std::string& text, pugi::xml_document& doc) {
    return !text.empty() && doc.load_buffer(text.data(), text.size()) && doc.document_element();
}
} // namespace

playtipsloader::playtipsloader(onlineServices& services, bool reloadIfVersionOne) : services_(services) {
    // Version 1 is the default, meaning no newer pages were taken yet. Emptying the text lets the
    // local copy be used again.
    if (reloadIfVersionOne && globalSettings::playTipsUpdated == 1) {
        playTipsText.clear();
        globalSettings::launchNum = 0;
        save();
    }
    b_loaded = false;
    downloader_ = std::make_unique<downloader>(services_, *this);
    registry_ = std::make_unique<updateManager>(services_, *this);
    s_previousXML = playTipsText;
    // For "us" the packaged copy is read even when a downloaded one lies in storage.
    const bool installed = globalSettings::Language != "us" && services_.files &&
                           services_.files->isFile(plat::FolderRoot::Storage, kLocalCopy);
    readLocal(installed);
}

playtipsloader::~playtipsloader() { destroy(); }

void playtipsloader::save() {
    if (services_.saveData) services_.saveData();
}

void playtipsloader::readLocal(bool installed) {
    // Each read takes a new number, and a completion carrying an older one is dropped. A later
    // read or destroy() thus cancels the one under way.
    const std::uint64_t generation = ++readGeneration_;
    const plat::FolderRoot root = installed ? plat::FolderRoot::Storage : plat::FolderRoot::App;
    onlineReadText(
        services_, root, kLocalCopy,
        [this, alive = life_.token(), generation, installed](plat::TextReadResult r) {
            // alive is tested first, because readGeneration_ may be read only while this object
            // exists.
            if (!alive || generation != readGeneration_) return;
            const std::string which = installed ? "installed" : "packaged";
            pugi::xml_document doc;
            if (!r.ok) readFailure("the " + which + " information pages cannot be read: " + r.error);
            else if (!parses(r.text, doc)) readFailure("the " + which + " information pages are not XML");
            else readStep(r.text);
        },
        services_.caps.infoPages);
}

void playtipsloader::readStep(const std::string& text) {
    b_loaded = true;
    // Text kept from earlier wins; the local file only fills an empty one. Even so, a local read
    // must succeed before the download starts.
    if (playTipsText.empty()) playTipsText = text;
    s_previousXML = playTipsText;
    downloadXML();
}

void playtipsloader::readFailure(const std::string& why) {
    onlineTrace(services_, "playtipsloader: " + why);
    playTipsText.clear();
    globalSettings::launchNum = 0;
    s_previousXML.clear();
    save();
    // The first failure leads to one read of the packaged copy. A second failure ends the chain
    // with empty text and no download.
    if (retriedPackaged_) {
        onlineTrace(services_, "playtipsloader: no information pages can be read");
        return;
    }
    retriedPackaged_ = true;
    readLocal(false);
}

void playtipsloader::downloadXML() {
    if (!downloader_) return;
    // Both flags are true, so the file is fetched each time even when a stored copy exists.
    downloader_->download(infoPagesURL(), downloadId::infoPages, services_.caps.infoPages, true, true);
}

void playtipsloader::imageDownloaded(const std::string&, const std::string& id) {
    if (id != downloadId::infoPages) return;
    // The new text goes into force before it is checked; until accept() runs, s_previousXML still
    // holds the old text for going back.
    playTipsText = downloader_->getFileContents().value_or("");
    pugi::xml_document doc;
    double version = 0;
    double format = 0; // none
    if (parses(playTipsText, doc)) {
        const pugi::xml_node root = doc.document_element();
        version = numberOf(root.attribute("version").value());
        format = numberOf(root.attribute("xmlFormatVersion").value());
    } else {
        // The previous text is put back (or, with none, the packaged copy read afresh); the
        // steps below then find no format. The useless copy does not stay in storage.
        downloader_->discard();
        problemStep("downloader:downloaded file could not be saved");
    }
    const double wanted = globalSettings::Language == "us" ? 3 : 2;
    // A wrong format is given the current version, so it cannot pass as newer below. With
    // playTipsUpdated at 4, a file of version 5 in the right format is accepted; version 4, or
    // version 5 in another format, brings back the previous text.
    if (!(format == wanted)) version = globalSettings::playTipsUpdated;
    if (globalSettings::playTipsUpdated < version) {
        accept(version);
        return;
    }
    version = globalSettings::playTipsUpdated;
    if (!s_previousXML.empty()) {
        playTipsText = s_previousXML;
        accept(version);
    } else {
        problemStep("previous xml version does not exist");
    }
}

void playtipsloader::accept(double version) {
    // This must be tested before playTipsUpdated is overwritten, as afterwards the two would be
    // equal and the startup flags would not be set.
    if (globalSettings::b_showVersionInfo && globalSettings::playTipsUpdated < version) {
        globalSettings::b_firstTimeStarted = true;
        b_resetStartupVariable = true;
    }
    globalSettings::playTipsUpdated = version;
    s_previousXML = playTipsText;
    save();
}

void playtipsloader::problemError(const std::string& message, const std::string& id) {
    if (id != downloadId::infoPages) {
        onlineTrace(services_, "playtipsloader: " + id + ": " + message);
        return;
    }
    problemStep(message);
}

void playtipsloader::problemStep(const std::string& message) {
    onlineTrace(services_, "playtipsloader: " + message);
    // Stops a transfer still running, so that it cannot replace the text restored here.
    if (downloader_) downloader_->destroy();
    if (!s_previousXML.empty()) playTipsText = s_previousXML;
    if (playTipsText.empty()) return;
    pugi::xml_document doc;
    if (!parses(playTipsText, doc)) {
        // Allows one more read of the packaged copy, even if that retry was used up earlier.
        retriedPackaged_ = false;
        readFailure("the information pages in force are not XML");
        return;
    }
    const double version = numberOf(doc.document_element().attribute("version").value());
    // Brings the recorded version down to that of the text in force. With 5 recorded and a text of
    // version 3, 3 is saved, so a server file of version 4 counts as newer next time.
    if (globalSettings::playTipsUpdated >= version) accept(version);
}

void playtipsloader::runOutOftimetoLoadedXml(const std::string& message) { problemStep(message); }

// An element that is missing is not blank; it has to be present with nothing but white space in
// it.
bool playtipsloader::blankEntry(const pugi::xml_node& tab, const char* element) {
    const pugi::xml_node e = tab.child(element);
    return e && trimmed(e.text().get()).empty();
}

// Works on s_previousXML, the last accepted text, and not on a download still being checked.
// ownerMethod runs inside this call, whether or not the text or the tab was usable.
void playtipsloader::loadContent(const std::function<void()>& ownerMethod) {
    pugi::xml_document doc;
    if (parses(s_previousXML, doc)) {
        const pugi::xml_node tab = doc.document_element().find_child_by_attribute("tab", "id", "3");
        if (tab) {
            const bool empty = blankEntry(tab, "name") || blankEntry(tab, "content");
            const double version = numberOf(tab.child("version").text().get());
            // A blank licence tab leaves nothing to accept, so it counts as accepted and
            // licenceVersion stays. Otherwise a newer version asks again: with licenceVersion 1
            // and a tab of version 2, 2 is stored and AcceptLicence returns to 0.
            if (empty) {
                globalSettings::AcceptLicence = 1;
            } else if (version > globalSettings::licenceVersion) {
                globalSettings::licenceVersion = version;
                globalSettings::AcceptLicence = 0;
            }
        }
    }
    if (ownerMethod) ownerMethod();
}

void playtipsloader::clearLoadedImages() {
    if (registry_) registry_->clearLoadedImages();
}

std::string playtipsloader::getAssets(const std::string&) const { return ""; }

void playtipsloader::updateDone(std::shared_ptr<plat::timeline::DisplayObject>, const std::string&) {}

void playtipsloader::downloadingDone(const std::string&, const std::string&, bool, bool) {}

void playtipsloader::destroy() {
    ++readGeneration_; // a local read under way is dropped
    if (downloader_) downloader_->destroy();
    if (registry_) registry_->destroy(true);
    // The lifetime ends here for good, unlike the downloader's, so a completed read no longer
    // touches this object.
    life_.end();
}

} // namespace quorbit
