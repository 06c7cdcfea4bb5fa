// The cross-sell ads updater: which ads text is in force, when its pictures count as stored,
// and where every wait ends (the deadline, a failed copy or picture, a text without pictures).
#include <gtest/gtest.h>

#include "app/online/crossCell/updatingCrossSells.h"
#include "app/common/globalSettings.h"
#include "onlineFixture.h"
#include "platform/render/Pixmap.h"

using namespace std::chrono_literals;

using namespace quorbit;
using plat::FakeReply;

namespace {

// Gives the ad pictures for sizes 1 to 3. With id "srv" and dir "pics/", size 2 names
// pics/srv_thumb2.png and pics/srv_large2.png. The id goes into the XML unescaped, so it must not
// hold markup characters.
std::string ad(const std::string& id, const std::string& dir) {
    std::string o = "<ad id=\"" + id + "\"><link>https://apps.example/" + id + "</link>";
    for (int s = 1; s <= 3; ++s)
        o += "<imageSize size=\"" + std::to_string(s) + "\"><thumbImage>" + dir + id + "_thumb" + std::to_string(s) +
             ".png</thumbImage><largeImage>" + dir + id + "_large" + std::to_string(s) +
             ".png</largeImage></imageSize>";
    return o + "</ad>";
}

// The default dir is the packaged picture folder; tests that need pictures fetched from the server
// pass "pics/" instead.
std::string adsFile(const std::string& version, const std::string& format, const std::vector<std::string>& ids,
                    const std::string& dir = "assets/webupdates/") {
    std::string o = "<ads version=\"" + version + "\" xmlFormatVersion=\"" + format + "\">";
    for (const auto& id : ids) o += ad(id, dir);
    return o + "</ads>";
}

// Goes through a file because the picture is encoded by savePng. The bytes are copied out before
// the scratch folder goes out of scope.
std::string png() {
    plat::Pixmap p(4, 4);
    p.fill({1, 0, 0, 1});
    testsupport::ScratchFolder d;
    p.savePng((d / "p.png").string());
    return *plat::readFile(d / "p.png");
}

// Logs the callbacks in order, so a test can tell which came first and how many there were.
struct Panel : crossSellPanel {
    std::vector<std::string> log;
    void problemLoading() override { log.push_back("problem"); }
    void adAssetsLoaded() override { log.push_back("loaded"); }
};

// The updater keeps its ads text and loaded flag in static members, which outlive a test. They are
// reset before each test, and the text is cleared again afterwards so that it does not reach other
// tests in the same program.
struct CrossSells : onlinetest::OnlineWorld {
    CrossSells() {
        updatingCrossSells::adXmlText.clear();
        updatingCrossSells::b_loaded = false;
        writeApp(updatingCrossSells::localCopy(), adsFile("1", "2", {"init_a", "init_b"}));
    }
    ~CrossSells() override { updatingCrossSells::adXmlText.clear(); }
    // Moves the clock past the read delay and one millisecond more, so a test gets an updater that
    // has already handled the replies due at once.
    std::unique_ptr<updatingCrossSells> make(const std::string& label = "android2") {
        auto u = std::make_unique<updatingCrossSells>(services, label);
        rt.advance(readDelayMs);
        rt.advance(1);
        return u;
    }
    std::string server() const { return updatingCrossSells::serverCopy(); }
    // Routes size 2 alone, which is what the default label "android2" selects. The same reply is
    // used for the thumb and the large picture.
    void servePictures(const std::vector<std::string>& ids, FakeReply reply) {
        for (const auto& id : ids)
            for (const char* kind : {"_thumb2.png", "_large2.png"})
                http.route(globalSettings::theURL + "pics/" + id + kind, reply);
    }
    static std::vector<std::string> ids(const std::vector<std::shared_ptr<adAssets>>& ads) {
        std::vector<std::string> out;
        for (const auto& a : ads) out.push_back(a->id);
        return out;
    }
};

// Ads whose pictures are packaged count as loaded at once, even when the server has no copy. The
// packaged file's version and text become the ones in force.
TEST_F(CrossSells, APackagedFileOfInitAdsIsAcceptedWithoutAnyPictureDownload) {
    http.route(server(), FakeReply::httpStatus(404));
    auto u = make();
    EXPECT_TRUE(updatingCrossSells::b_loaded);
    EXPECT_TRUE(u->fullyLoaded());
    EXPECT_EQ(ids(u->getAdsLoaded()), (std::vector<std::string>{"init_a", "init_b"}));
    EXPECT_TRUE(u->getAdsLoaded()[0]->internalAsset);
    EXPECT_EQ(u->getAdsLoaded()[0]->imageSmallAdAssetLocation, "assets/webupdates/init_a_thumb2.png");
    EXPECT_EQ(globalSettings::adUpdated, 1);
    EXPECT_EQ(updatingCrossSells::adXmlText, adsFile("1", "2", {"init_a", "init_b"}));
    EXPECT_EQ(http.callsTo(server()), 1u) << "only the server's copy was asked for";
}

// The server's text is taken only if both conditions hold: format 3 loses despite version 9, an
// equal version is not newer, and a format that is not a number is refused.
TEST_F(CrossSells, TheServerCopyCountsOnlyInFormatTwoAndWhenNewer) {
    struct Row {
        const char* format;
        const char* version;
        bool taken;
    } rows[] = {{"2", "2", true}, {"3", "9", false}, {"2", "1", false}, {"x", "5", false}};
    for (const auto& r : rows) {
        // The row that is taken leaves version 2 and the server's text behind, so both are set
        // back before each row.
        globalSettings::adUpdated = 1;
        updatingCrossSells::adXmlText = adsFile("1", "2", {"init_prev"});
        http.route(server(), FakeReply::body(adsFile(r.version, r.format, {"srv"}, "pics/")));
        servePictures({"srv"}, FakeReply::body(png()));
        auto u = make();
        rt.advance(10);
        SCOPED_TRACE(std::string(r.format) + " " + r.version);
        EXPECT_EQ(ids(u->getAdsLoaded()), std::vector<std::string>{r.taken ? "srv" : "init_prev"});
        EXPECT_TRUE(u->fullyLoaded());
        EXPECT_EQ(globalSettings::adUpdated, r.taken ? 2 : 1);
    }
}

TEST_F(CrossSells, TheDeadlineFallsBackAndTheMenuWaitsOnlyForTheFallbacksPictures) {
    updatingCrossSells::adXmlText = adsFile("1", "2", {"init_prev"});
    http.route(server(), FakeReply::body(adsFile("2", "2", {"srv"}, "pics/")));
    // The newer text arrives but its pictures never do, which leaves the updater waiting until the
    // deadline is reported by hand below.
    servePictures({"srv"}, FakeReply::silent());
    auto u = make();
    EXPECT_FALSE(u->fullyLoaded());
    u->runOutOftimetoLoadedXml("didn't have enough time to download");
    // The fallback's packaged pictures count at once: the wait is over and the copy is fetched
    // again in the background for the next start.
    EXPECT_FALSE(u->problemDownloadingXML);
    EXPECT_TRUE(u->fullyLoaded());
    EXPECT_EQ(ids(u->getAdsLoaded()), std::vector<std::string>{"init_prev"});
    EXPECT_EQ(http.callsTo(server()), 2u);
    // Version 2 was received but not put into use, so the recorded version stays that of the
    // fallback text.
    EXPECT_EQ(globalSettings::adUpdated, 1);
}

// Here the fallback's own pictures must be downloaded and never arrive. A second deadline,
// kFallbackDeadline, ends that wait: the flag still holds one millisecond before it and drops
// exactly on it.
TEST_F(CrossSells, AFallbackWhosePicturesNeverArriveStillEndsTheWait) {
    globalSettings::adUpdated = 2;
    updatingCrossSells::adXmlText = adsFile("2", "2", {"prev"}, "pics/");
    http.route(server(), FakeReply::silent());
    servePictures({"prev"}, FakeReply::silent());
    auto u = make();
    u->runOutOftimetoLoadedXml("didn't have enough time to download");
    EXPECT_TRUE(u->problemDownloadingXML);
    rt.advance(plat::Milliseconds(updatingCrossSells::kFallbackDeadline - 1ms).count());
    EXPECT_TRUE(u->problemDownloadingXML);
    rt.advance(1);
    EXPECT_FALSE(u->problemDownloadingXML);
}

// Neither case can produce an ad: the texts have no picture size for "android9", and the second
// file breaks off inside its first tag. Both must still count as fully loaded, or the start-up
// would wait for pictures that cannot come.
TEST_F(CrossSells, TextsWithoutPicturesForThisScreenOrUnreadableFilesDoNotHoldTheStartUp) {
    http.route(server(), FakeReply::httpStatus(404));
    {
        auto u = make("android9");
        EXPECT_TRUE(u->getAdsLoaded().empty());
        EXPECT_TRUE(u->fullyLoaded());
    }
    // Without this the updater would go on with the text kept from the first run and not show what
    // the broken packaged file does.
    updatingCrossSells::adXmlText.clear();
    writeApp(updatingCrossSells::localCopy(), "<ads version=");
    auto u = make();
    EXPECT_TRUE(updatingCrossSells::b_loaded);
    EXPECT_TRUE(u->getAdsLoaded().empty());
    EXPECT_TRUE(u->fullyLoaded());
}

TEST_F(CrossSells, AServerCopyThatFailsFallsBackAtOnce) {
    updatingCrossSells::adXmlText = adsFile("1", "2", {"init_prev"});
    http.route(server(), FakeReply::failure("no route"));
    auto u = make();
    EXPECT_TRUE(u->fullyLoaded());
    EXPECT_EQ(ids(u->getAdsLoaded()), std::vector<std::string>{"init_prev"});
}

TEST_F(CrossSells, AFailedPictureTellsThePanelAfterTheRereadAndThatAdStaysOut) {
    globalSettings::adUpdated = 1;
    http.route(server(), FakeReply::body(adsFile("2", "2", {"one", "two"}, "pics/")));
    servePictures({"one", "two"}, FakeReply::body(png()));
    auto u = make();
    rt.advance(10);
    ASSERT_EQ(ids(u->getAdsLoaded()), (std::vector<std::string>{"one", "two"}));
    // Lives in the test and is passed by address, so it must outlast the loading it listens to.
    Panel panel;
    // The stored picture of "one" is damaged: loading it fails.
    writeStorage("adImages/one_thumb2.png", "not a picture");
    u->loadImagesForAd("one", &panel);
    rt.advance(10);
    // An assertion that stops the test, because front() on an empty log is undefined.
    ASSERT_FALSE(panel.log.empty());
    EXPECT_EQ(panel.log.front(), "problem");
    rt.advance(10);
    EXPECT_EQ(ids(u->getAdsLoaded()), std::vector<std::string>{"two"}) << "the failed ad stays out for the run";
    // The panel's next request goes through.
    panel.log.clear();
    u->loadImagesForAd("two", &panel);
    rt.advance(10);
    EXPECT_EQ(panel.log, std::vector<std::string>{"loaded"});
    // With "one" dropped, "two" has moved to index 0; both of its pictures must now be held in
    // memory.
    auto two = u->getAdsLoaded()[0];
    EXPECT_TRUE(two->imageSmallAdAsset && two->imageLargeAdAsset);
}

} // namespace

// The ads file the game packages: every ad is usable at both picture densities without a
// download, and every picture it names is packaged, readable and of its box's size.
TEST_F(CrossSells, ThePackagedAdsFileNamesPackagedPicturesForBothDensities) {
    const std::filesystem::path packaged = QUORBIT_TEST_APP_DIR;
    const auto text = plat::readFile(packaged / updatingCrossSells::localCopy());
    ASSERT_TRUE(text) << "no packaged ads file";
    struct Density {
        const char* label;
        int scale;
    };
    // Scale is the factor on the basic box sizes. For "android2" the thumb must be 580 * 4 = 2320
    // by 320 pixels and the large picture 1920 by 1280.
    for (const Density d : {Density{"android1", 1}, Density{"android2", 4}}) {
        SCOPED_TRACE(d.label);
        // Forces the second density to read the packaged file again instead of using the text kept
        // from the first.
        updatingCrossSells::adXmlText.clear();
        writeApp(updatingCrossSells::localCopy(), *text);
        http.route(server(), FakeReply::httpStatus(404));
        auto u = make(d.label);
        EXPECT_TRUE(u->fullyLoaded());
        const auto ads = u->getAdsLoaded();
        EXPECT_EQ(ids(ads), (std::vector<std::string>{"init_pondle", "init_drumlet", "init_starling"}));
        for (const auto& a : ads) {
            EXPECT_TRUE(a->internalAsset);
            EXPECT_EQ(a->theURL.rfind("https://", 0), 0u) << a->id;
            // Opened from the real packaged folder, since the test's own app folder received the
            // ads text but no pictures.
            const plat::Pixmap thumb = plat::Pixmap::loadFile((packaged / a->imageSmallAdAssetLocation).string());
            const plat::Pixmap large = plat::Pixmap::loadFile((packaged / a->imageLargeAdAssetLocation).string());
            EXPECT_EQ(thumb.width(), 580 * d.scale) << a->imageSmallAdAssetLocation;
            EXPECT_EQ(thumb.height(), 80 * d.scale) << a->imageSmallAdAssetLocation;
            EXPECT_EQ(large.width(), 480 * d.scale) << a->imageLargeAdAssetLocation;
            EXPECT_EQ(large.height(), 320 * d.scale) << a->imageLargeAdAssetLocation;
        }
        u->destroy();
    }
}
