/*
 * Drives the downloading and picture-loading classes through their public calls and checks the
 * exact reports their owners receive. Replies are scripted per address, files live in scratch
 * folders, and time moves only when a test calls rt.advance, so a report expected inside a call is
 * told apart from one that arrives later. Recorder turns the owner callbacks into lines of text,
 * and the tests compare the whole list, so a missing, extra or reordered report fails. A usual
 * test scripts a reply, makes the call, advances the clock, then compares the log and the files in
 * storage. Settings such as the language are global and are put back by the fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/online/checkConnection.h"
#include "app/online/contentLoader.h"
#include "app/online/downloader.h"
#include "app/online/imageLoader.h"
#include "app/online/updateManager.h"
#include "platform/timeline/DisplayObject.h"
#include "onlineFixture.h"

using namespace std::chrono_literals;

using namespace quorbit;
using plat::FakeReply;

namespace {

// A cap no body of these tests comes near.
constexpr std::uint64_t kRoomy = 1ull << 20;

// Records every report an owner gets, as text.
struct Recorder final : updateCallBack, downloadOwner, imageOwner, connectionOwner {
    // One line per callback in order of arrival. Tests clear it between steps, so that an
    // expectation covers just the step before it.
    std::vector<std::string> log;
    // Filled by updateDone and imageLoaded, with null entries kept. Other reports add to the log
    // alone, so an index here matches a log index only while picture reports are all that was
    // logged.
    std::vector<std::shared_ptr<plat::timeline::DisplayObject>> pictures;
    void updateDone(std::shared_ptr<plat::timeline::DisplayObject> p, const std::string& id) override {
        log.push_back("updateDone " + id + (p ? " picture" : " none"));
        pictures.push_back(p);
    }
    void downloadingDone(const std::string& location, const std::string& id, bool, bool) override {
        // Only the last path component is logged, which keeps the scratch folder's path out of the
        // expected texts.
        log.push_back("downloadingDone " + id + " " + std::filesystem::path(location).filename().string());
    }
    void imageDownloaded(const std::string& location, const std::string& id) override {
        log.push_back("imageDownloaded " + id + " " + std::filesystem::path(location).filename().string());
    }
    void problemError(const std::string& message, const std::string& id) override {
        log.push_back("problemError " + id + " " + message);
    }
    void imageLoaded(std::shared_ptr<plat::timeline::DisplayObject> p, const std::string& id) override {
        // A null picture is logged as width -1, so it can't be mistaken for a loaded one; the
        // placeholder gives 64.
        log.push_back("imageLoaded " + id + " " + std::to_string(static_cast<int>(p ? p->width() : -1)));
        pictures.push_back(p);
    }
    void connection() override { log.push_back("connection"); }
    void noConnection() override { log.push_back("noConnection"); }
};

using Downloads = onlinetest::OnlineWorld;
using Strings = std::vector<std::string>;

// Read once during static initialisation. An unreadable file gives an empty string here instead of
// an exception, and the trouble then shows in the tests that load a picture from these bytes.
const std::string kPng = [] {
    // The packaged placeholder is a real PNG of 64 x 64.
    return plat::readFile(std::filesystem::path(QUORBIT_TEST_APP_DIR) / "assets/dummy.png").value_or("");
}();

} // namespace

// Walks through the two flags at the end of download: the fourth argument allows a request, the
// fifth forces one although a copy is kept.
TEST_F(Downloads, AKeptCopyIsReportedAtOnceUnlessForced) {
    Recorder owner;
    downloader d(services, owner);
    const std::string url = "https://updates.quorbit.example/x/webupdates/info_google.xml";
    writeStorage("adImages/info_google.xml", "kept");
    // Allowed but not forced, with a copy in storage: the report must already be in the log when
    // the call returns, since the clock isn't advanced before the check.
    d.download(url, "100", kRoomy, true, false);
    EXPECT_EQ(owner.log, (Strings{"imageDownloaded 100 info_google.xml"})) << "inside the call";
    EXPECT_EQ(http.calls().size(), 0u);
    EXPECT_EQ(d.getFileContents().value_or(""), "kept");

    http.route(url, FakeReply::body("fresh", 20ms));
    owner.log.clear();
    // The same address, now forced. The empty log after the call shows that the kept copy was not
    // reported, and the single report appears when the 20 ms reply lands and has replaced "kept"
    // with "fresh".
    d.download(url, "100", kRoomy, true, true);
    EXPECT_TRUE(owner.log.empty());
    rt.advance(20);
    EXPECT_EQ(owner.log, (Strings{"imageDownloaded 100 info_google.xml"}));
    EXPECT_EQ(storageFile("adImages/info_google.xml").value_or(""), "fresh");
    EXPECT_EQ(d.downloadFile(), "file://" + (storage.path() / "adImages/info_google.xml").string());

    // Not allowed: the (missing) copy is reported without a request.
    owner.log.clear();
    // Not allowed outweighs forced. The call count stays at 1, which is the forced download above.
    d.download("https://x.example/a/missing.png", "tab1", kRoomy, false, true);
    EXPECT_EQ(owner.log, (Strings{"imageDownloaded tab1 missing.png"}));
    EXPECT_EQ(http.calls().size(), 1u);
}

TEST_F(Downloads, FailuresReportTheirMessagesAndARefusedRequestReportsNothing) {
    Recorder owner;
    downloader d(services, owner);
    struct Row {
        const char* name;
        FakeReply reply;
        std::string expect; // "" = nothing reported
    } rows[] = {
        {"IoError", FakeReply::failure("connection reset"),
         "problemError 7 downloader:onDownload_IOErrorHandler :: connection reset"},
        {"Refused", FakeReply::refused(), ""},
    };
    // The rows and the cases after them share one downloader, so they also check that a failed or
    // refused request leaves it able to start the next one.
    for (auto& r : rows) {
        owner.log.clear();
        http.route("https://x.example/p/pic.png", r.reply);
        d.download("https://x.example/p/pic.png", "7", kRoomy, true, true);
        rt.advance(100);
        EXPECT_EQ(owner.log, r.expect.empty() ? Strings{} : Strings{r.expect}) << r.name;
        EXPECT_FALSE(inStorage("adImages/pic.png")) << r.name;
    }
    // An HTTP error status and a short transfer are failures, not stored files.
    FakeReply cut = FakeReply::body("abc");
    // The reply announces 10 bytes and delivers 3, so the transfer ends 7 bytes short.
    cut.announced = 10;
    for (FakeReply reply : {FakeReply::httpStatus(404), cut}) {
        owner.log.clear();
        http.route("https://x.example/p/pic.png", reply);
        d.download("https://x.example/p/pic.png", "7", kRoomy, true, true);
        rt.advance(100);
        ASSERT_EQ(owner.log.size(), 1u);
        // rfind with position 0 is a starts-with test. Only the prefix is compared because the
        // text after it depends on the kind of failure.
        EXPECT_EQ(owner.log[0].rfind("problemError 7 downloader:onDownload_IOErrorHandler :: ", 0), 0u) << owner.log[0];
        EXPECT_FALSE(inStorage("adImages/pic.png"));
    }
    // A copy that cannot be written.
    owner.log.clear();
    http.route("https://x.example/p/pic.png", FakeReply::body("bytes"));
    // The hook returns an errno value to make a step fail and 0 to let it pass. Here creating the
    // temporary file fails after the body has arrived whole, so the report must carry the saving
    // message and not the transfer one. The hook stays set on the fixture's writer, so later
    // writes through it in this test would fail too.
    writer.setFaultHook([](plat::FileWriter::Step s) { return s == plat::FileWriter::Step::CreateTemp ? EACCES : 0; });
    d.download("https://x.example/p/pic.png", "7", kRoomy, true, true);
    rt.advance(100);
    EXPECT_EQ(owner.log, (Strings{"problemError 7 downloader:downloaded file could not be saved"}));
}

TEST_F(Downloads, StoredNamesComeFromTheLastSegmentAndStayInsideTheFolder) {
    Recorder owner;
    downloader d(services, owner);
    http.route("https://a.example/one/pic.png", FakeReply::body("first"));
    http.route("https://b.example/two/pic.png", FakeReply::body("second"));
    // Each download is delivered before the next begins, so the second body overwrites a finished
    // file. Neither reply has a delay, and 1 ms is enough.
    d.download("https://a.example/one/pic.png", "a", kRoomy, true, true);
    rt.advance(1);
    d.download("https://b.example/two/pic.png", "b", kRoomy, true, true);
    rt.advance(1);
    EXPECT_EQ(storageFile("adImages/pic.png").value_or(""), "second") << "the same last segment shares one file";
    EXPECT_EQ(downloader::lastSegment("https://x.example/a/b.png?v=2"), "b.png?v=2") << "a query stays in the name";

    // The last segments here are "..", an empty name and ".", none of which names a file inside
    // the folder: joined to it they would give its parent or the folder itself.
    for (const char* url : {"https://x.example/a/..", "https://x.example/a/", "https://x.example/a/."}) {
        owner.log.clear();
        d.download(url, "bad", kRoomy, true, true);
        EXPECT_TRUE(owner.log.empty()) << "reported later: " << url;
        rt.advance(1);
        ASSERT_EQ(owner.log.size(), 1u) << url;
        EXPECT_EQ(owner.log[0].rfind("problemError bad downloader:file name refused", 0), 0u) << owner.log[0];
    }
    // The two calls are the pic.png downloads at the top of the test.
    EXPECT_EQ(http.calls().size(), 2u) << "a refused name makes no request";
}

TEST_F(Downloads, DestroyAbandonsTheRequest) {
    Recorder owner;
    auto d = std::make_unique<downloader>(services, owner);
    http.route("https://x.example/a/f.xml", FakeReply::body("late", 100ms));
    // The reply is due after 100 ms and destroy comes before the clock moves. Advancing 200 ms
    // passes the due time, so a request that was still alive would have reported by then.
    d->download("https://x.example/a/f.xml", "100", kRoomy, true, true);
    d->destroy();
    rt.advance(200);
    EXPECT_TRUE(owner.log.empty());
    EXPECT_EQ(http.active(), 0u);
}

// Checks which copy of a relative picture path wins. With "fr" the storage copy comes before the
// application's. With "us" the storage copy is passed over, so the row that has only a storage
// copy ends at the placeholder. The last flag makes a picture found nowhere a problem instead of a
// placeholder, and changes nothing when a copy is found.
TEST_F(Downloads, PictureResolutionTable) {
    writeApp("assets/dummy.png", kPng);
    struct Row {
        const char* lang;
        bool inStorage, inApp, packaged;
        std::string expect; // the loaded file's root ("storage"/"app"/"placeholder") or a problem
    } rows[] = {
        {"fr", true, true, false, "storage"},
        {"fr", false, true, false, "app"},
        {"us", true, true, false, "app"},
        {"us", true, false, false, "placeholder"},
        {"fr", false, false, false, "placeholder"},
        {"fr", false, false, true, "problemError p downloader:ioErrorHandler: null"},
        {"fr", true, false, true, "storage"},
    };
    for (const auto& r : rows) {
        // Both folders are emptied first, or a copy written for an earlier row would be found by
        // this one.
        std::filesystem::remove_all(storage.path() / "pics");
        std::filesystem::remove_all(app.path() / "pics");
        if (r.inStorage) writeStorage("pics/a.png", kPng);
        if (r.inApp) writeApp("pics/a.png", kPng);
        globalSettings::Language = r.lang;
        Recorder owner;
        imageLoader loader(services, owner);
        loader.loadImage("pics/a.png", "p", r.packaged);
        rt.advance(1);
        // The root is read from the start of theStorageURL. The placeholder lies in the
        // application folder as well, so this works because theStorageURL starts with neither root
        // after the placeholder was used.
        const std::string where = loader.theStorageURL().rfind(storage.path().string(), 0) == 0 ? "storage"
                                  : loader.theStorageURL().rfind(app.path().string(), 0) == 0   ? "app"
                                                                                                : "placeholder";
        // No picture was loaded in such a row, so there is no root to compare.
        if (r.expect.rfind("problemError", 0) == 0) {
            EXPECT_EQ(owner.log, Strings{r.expect}) << r.lang << r.inStorage << r.inApp;
            continue;
        }
        EXPECT_EQ(owner.log, Strings{"imageLoaded p 64"}) << r.lang << r.inStorage << r.inApp;
        EXPECT_EQ(where, r.expect) << r.lang << r.inStorage << r.inApp;
    }
}

TEST_F(Downloads, StoredAddressesPlaceholderAndDecodeErrors) {
    writeApp("assets/dummy.png", kPng);
    writeStorage("adImages/ok.png", kPng);
    writeStorage("adImages/broken.png", "not a png");
    Recorder owner;
    imageLoader loader(services, owner);
    loader.loadImage("file://" + (storage.path() / "adImages/ok.png").string(), "a");
    rt.advance(1);
    loader.loadImage("file://" + (storage.path() / "adImages/gone.png").string(), "b");
    rt.advance(1);
    loader.loadImage("file://" + (storage.path() / "adImages/broken.png").string(), "c");
    rt.advance(1);
    loader.loadImage("/etc/passwd", "d"); // outside both folders: never read
    rt.advance(1);
    EXPECT_EQ(owner.log,
              (Strings{"imageLoaded a 64", "imageLoaded b 64",
                       "problemError c downloader:ioErrorHandler: not a picture: broken.png", "imageLoaded d 64"}));
    // With the placeholder gone too, a missing file has nothing to show, and the owner hears
    // neither a picture nor a problem.
    std::filesystem::remove(app.path() / "assets/dummy.png");
    owner.log.clear();
    loader.loadImage("file:///nowhere.png", "e");
    rt.advance(1);
    EXPECT_TRUE(owner.log.empty()) << "no placeholder: nothing happens";
}

TEST_F(Downloads, TheManagerRoutesResultsById) {
    writeApp("assets/dummy.png", kPng);
    writeStorage("adImages/ok.png", kPng);
    Recorder owner;
    updateManager m(services, owner);
    http.route("https://x.example/ads/one_small.png", FakeReply::body("png bytes"));
    http.route("https://x.example/ads/one_large.png", FakeReply::failure("reset"));
    // The body is not a picture, yet downloadingDone is expected: downloading stores the bytes and
    // decoding is left to loadImage. The ids become "one_small" and "one_large", which is how the
    // owner tells the two results apart.
    m.downloadImage("https://x.example/ads/one_small.png", true, downloadId::smallAd("one"));
    m.downloadImage("https://x.example/ads/one_large.png", true, downloadId::largeAd("one"));
    rt.advance(1);
    EXPECT_EQ(owner.log, (Strings{"downloadingDone one_small one_small.png",
                                  "problemError one_large downloader:onDownload_IOErrorHandler :: reset"}));
    owner.log.clear();
    // Two loads of the same file are started before the clock moves. Each must come back under its
    // own id, in the order of the calls.
    m.loadImage("adImages/ok.png", "tab1");
    m.loadImage("adImages/ok.png", "tab2");
    rt.advance(1);
    EXPECT_EQ(owner.log, (Strings{"updateDone tab1 picture", "updateDone tab2 picture"}));
    // The manager keeps the same object it handed to the owner, not a second decode.
    EXPECT_EQ(m.getAssets("tab1"), owner.pictures[0]);
    EXPECT_EQ(m.getIndexInList("tab2"), 1);
    EXPECT_EQ(m.getIndexInList("nothing"), -1);
    EXPECT_NE(m.getImageURL("tab2").find("adImages/ok.png"), std::string::npos);
    // Indexes count from 0 in load order and close up after a removal, so tab2 moves from 1 to 0.
    // An index must not be kept across an unload.
    m.unloadAdImages("tab1");
    EXPECT_EQ(m.getIndexInList("tab2"), 0);
    m.stopLoading();
    EXPECT_TRUE(m.getAssets("tab2")) << "pictures stay";
    EXPECT_EQ(m.downloads(), 0u);
    // Passing false ends the work but keeps the pictures; the call without an argument also
    // empties the list.
    m.destroy(false);
    EXPECT_TRUE(m.getAssets("tab2"));
    m.destroy();
    EXPECT_EQ(m.entries(), 0u);
}

TEST_F(Downloads, ConnectionProbeReportsOncePerCheck) {
    Recorder owner;
    checkConnection c(services, owner);
    // The probe replies are registered for the server's root while the checks pass a page below
    // it, so the probe must go to the root.
    http.probeReply("https://up.example/", true, 50ms);
    http.probeReply("https://down.example/", false, 10ms);
    c.check("https://up.example/page");
    // 20 ms is short of the first probe's 50 ms, so it is still under way when the second check
    // replaces it. The later 100 ms passes both due times, and just one report may appear.
    rt.advance(20);
    c.check("https://down.example/page"); // the first probe is stopped and never reports
    rt.advance(100);
    EXPECT_EQ(owner.log, (Strings{"noConnection"}));
    c.check("https://up.example/page");
    rt.advance(100);
    EXPECT_EQ(owner.log, (Strings{"noConnection", "connection"}));
    c.check("not an address");
    rt.advance(1);
    EXPECT_EQ(owner.log.back(), "noConnection") << "an address that cannot be probed answers too";
    c.check("https://up.example/page");
    c.destroy();
    rt.advance(100);
    // The three reports are those of the earlier checks; the destroyed one adds none.
    EXPECT_EQ(owner.log.size(), 3u);
    EXPECT_EQ(http.active(), 0u);
}

TEST_F(Downloads, TheContentLoaderTellsItsOwner) {
    writeApp("assets/dummy.png", kPng);
    writeStorage("pics/a.png", kPng);
    Strings log;
    // The callback gets the loader itself on success and null with a message on failure, so the
    // pointer alone decides the outcome.
    contentLoader loader(services, [&](contentLoader* l, const std::string& message) {
        log.push_back(l ? "loaded" : "failed: " + message);
    });
    globalSettings::Language = "fr";
    loader.loadContent("pics/a.png", "a");
    writeStorage("pics/bad.png", "not a png");
    // Started while the first load is still pending, so the loader has to keep both apart. The bad
    // file reports its failure and leaves no asset under "b".
    loader.loadContent("pics/bad.png", "b");
    rt.advance(1);
    EXPECT_EQ(log, (Strings{"loaded", "failed: downloader:ioErrorHandler: not a picture: bad.png"}));
    EXPECT_TRUE(loader.getAssets("a"));
    EXPECT_FALSE(loader.getAssets("b"));
    loader.loadContent("pics/a.png", "c");
    loader.destroy();
    rt.advance(1);
    EXPECT_EQ(log.size(), 2u) << "nothing after destroy";
}

// A body over the download's cap fails like any transfer: reported, nothing stored, and a copy
// kept from before stays as it was.
TEST_F(Downloads, ABodyOverItsCapIsAFailureAndStoresNothing) {
    Recorder owner;
    downloader d(services, owner);
    writeStorage("adImages/list.xml", "<kept/>");
    // The chunks hold 4 and 5 bytes. The first fits the cap of 8 and the second brings the total
    // to 9, so the cap is passed in the middle of the transfer.
    http.route("https://x.example/p/list.xml", FakeReply::chunked({"<abc", "def/>"}, 5ms));
    d.download("https://x.example/p/list.xml", "101", 8, true, true);
    rt.advance(100);
    EXPECT_EQ(owner.log,
              (Strings{"problemError 101 downloader:onDownload_IOErrorHandler :: " + plat::bodyTooLarge(8)}));
    EXPECT_EQ(storageFile("adImages/list.xml").value_or(""), "<kept/>");
    // The cap must also reach the transport with the request, not just be compared against the
    // finished body.
    EXPECT_EQ(http.calls().back().maxBytes, 8u);
}
