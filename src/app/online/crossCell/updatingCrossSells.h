#pragma once
// The cross-sell ads: reads the ads file kept by the app (storage copy first, else the packaged
// "assets/webupdates/" + AppID + ".xml"), fetches the server copy at every start (download id
// "101"), accepts a copy whose xmlFormatVersion is 2 and whose version is above adUpdated, stores
// each ad's two pictures for the screen's density, and at the start-up deadline falls back to the
// text it accepted before. The accepted text (adXmlText) is kept in the settings record.
//
// Where the waits end (the shell waits for b_loaded, then while problemDownloadingXML is set):
//   - b_loaded is set once the local file's read has ended, read or not (a file that cannot be
//     read or is not XML leaves the ads empty and is traced);
//   - an ads text that asks for no pictures (no ads, none for this density) is fully loaded at once;
//   - problemDownloadingXML is cleared kFallbackDeadline after the deadline whatever is stored;
//   - a failed picture leads to a new read and fetch of the previous text at most kPictureRetries
//     times a run; the ad whose picture failed stays unusable for the rest of the run.
// A failure of the server copy itself falls back at once to the previous text.
// Nothing is reported after destroy(); a panel that goes away calls forgetPanel().
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/online/crossCell/adAssets.h"
#include "app/online/updateCallBack.h"
#include "platform/runtime/EventLoop.h"
#include "platform/runtime/Lifetime.h"

namespace quorbit {

struct onlineServices;
class downloader;
class updateManager;

// What the updater tells the panel that waits for an ad's pictures.
class crossSellPanel {
public:
    virtual ~crossSellPanel() = default;
    virtual void problemLoading() = 0;
    virtual void adAssetsLoaded() = 0;
};

class updatingCrossSells final : public updateCallBack, public downloadOwner {
public:
    static std::string adXmlText; // the accepted ads text (persisted by the settings record)
    static bool b_loaded; // the local ads file's read has ended
    static constexpr int kPictureRetries = 2;
    static constexpr std::chrono::milliseconds kFallbackDeadline{10000};

    // `densityLabel`: "android1", "android2" or "android3" (the screen's picture density).
    updatingCrossSells(onlineServices& services, std::string densityLabel);
    ~updatingCrossSells() override;
    updatingCrossSells(const updatingCrossSells&) = delete;
    updatingCrossSells& operator=(const updatingCrossSells&) = delete;

    static std::string localCopy(); // "assets/webupdates/" + AppID + ".xml"
    static std::string serverCopy(); // theURL + folder + "/" + Language + "/webupdates/" + AppID + ".xml"

    void downloadXML();
    void runOutOftimetoLoadedXml(const std::string& message, bool problem = false);
    std::vector<std::shared_ptr<adAssets>> getAdsLoaded() const;
    void loadImagesForAd(const std::string& adId, crossSellPanel* panel);
    void unloadAdImages(const std::string& adId);
    void forgetPanel(crossSellPanel* panel) {
        if (theCrossSellCallback == panel) theCrossSellCallback = nullptr;
    }
    void destroy();

    bool problemDownloadingXML = false;
    bool fullyLoaded() const { return fullyLoaded_; }
    double version() const { return theversion_; }
    const std::string& textInUse() const { return text_; }
    const std::string& s_previousXML() const { return previous_; }

    // downloadOwner (the file's downloader) and updateCallBack (the pictures' manager).
    void imageDownloaded(const std::string& location, const std::string& id) override;
    void updateDone(std::shared_ptr<plat::timeline::DisplayObject> picture, const std::string& id) override;
    void downloadingDone(const std::string& location, const std::string& id, bool internal = false,
                         bool save = true) override;
    void problemError(const std::string& message, const std::string& id) override;

private:
    void readLocal();
    void readXMLData();
    void loadXMLAd(const std::string& id, const std::string& link, const std::string& thumb, const std::string& large,
                   bool force);
    void fallback();
    void startFallbackDeadline();
    std::shared_ptr<adAssets> record(const std::string& pictureId) const;
    void save();

    onlineServices& services_;
    std::string label_;
    std::string previous_;
    std::string text_;
    double theversion_ = 0;
    std::vector<std::shared_ptr<adAssets>> adsLoaded_;
    int itotalImagesToLoad_ = 0;
    int icurrentImageLoaded_ = 0;
    bool fullyLoaded_ = false;
    bool b_loadInToList_ = true;
    crossSellPanel* theCrossSellCallback = nullptr;
    std::set<std::string> failed_; // ads whose picture failed in this run
    int retries_ = 0;
    std::unique_ptr<updateManager> manager_;
    std::unique_ptr<downloader> downloader_;
    plat::TimerId deadline_ = plat::kNoTimer;
    plat::Lifetime life_;
};

} // namespace quorbit
