/*
 * Follows the information pages from the local copy through the server copy to the text in force,
 * and then to the terms of use that are read from them. A loader reads a local copy first, sets
 * b_loaded, and asks the server; the server's text takes over only if its format and version
 * allow. The text and its flags are static members shared by all loaders, so the Pages fixture
 * clears them on both sides of each test. Each generated document carries a marker, which tells
 * the tests which copy won.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "app/online/playtipsloader.h"
#include "app/online/xmlText.h"
#include "onlineFixture.h"

using namespace std::chrono_literals;

using namespace quorbit;
using plat::FakeReply;

namespace {

// Builds a small document with the given version and format. The marker goes straight after
// "Close" in the button text, where inForce finds it; an empty tab3 stands for a default terms tab
// of version 1.
std::string pages(const std::string& version, const std::string& format, const std::string& tab3 = "",
                  const std::string& marker = "") {
    return "<playtips version=\"" + version + "\" xmlFormatVersion=\"" + format + "\"><closeButton>Close" + marker +
           "</closeButton><tab id=\"1\"><name>Tips</name><content>x</content></tab>" +
           (tab3.empty() ? "<tab id=\"3\"><name>Terms</name><content>t</content><version>1</version></tab>" : tab3) +
           "</playtips>";
}

struct Pages : onlinetest::OnlineWorld {
    Pages() {
        // Static members outlive the loaders, so text left by an earlier test would count as a
        // kept copy and change which text is used.
        playtipsloader::playTipsText.clear();
        playtipsloader::b_loaded = false;
        playtipsloader::b_resetStartupVariable = false;
        writeApp(playtipsloader::kLocalCopy, pages("1", "2", "", "packaged"));
    }
    ~Pages() override {
        playtipsloader::playTipsText.clear();
        playtipsloader::b_loaded = false;
        playtipsloader::b_resetStartupVariable = false;
    }
    std::string serverURL() const { return quorbit::infoPagesURL(); }
    // Advances by one read delay, so on return one local read has completed. A test with a second
    // read, or with a reply still to come, has to advance further.
    std::unique_ptr<playtipsloader> make(bool reload = false) {
        auto l = std::make_unique<playtipsloader>(services, reload);
        rt.advance(readDelayMs);
        return l;
    }
    // The marker of the text in force ("packaged", "installed", "server", ...).
    static std::string inForce() {
        pugi::xml_document d;
        if (!d.load_string(playtipsloader::playTipsText.c_str())) return "unparseable";
        const std::string c = d.document_element().child("closeButton").text().get();
        // Cuts off the five letters of "Close": "Closeserver" gives "server". substr throws on a
        // shorter text, so a text that parses must come from pages().
        return c.substr(5);
    }
};

} // namespace

TEST_F(Pages, ServerCopyAcceptanceTable) {
    // The copy's format must be 3 for "us" and 2 for "fr", and its version must be above
    // playTipsUpdated. Version 5 against 1 is taken and playTipsUpdated becomes 5; version 4
    // against 4 is not newer, and "abc" is no number, so both leave text and number alone.
    struct Row {
        const char* lang;
        const char* format;
        const char* version;
        double updatedBefore;
        std::string expectText; // marker in force afterwards
        double expectUpdated;
    } rows[] = {
        {"us", "3", "5", 1, "server", 5},   {"fr", "2", "5", 1, "server", 5},   {"fr", "3", "9", 1, "packaged", 1},
        {"us", "2", "9", 1, "packaged", 1}, {"fr", "2", "1", 1, "packaged", 1}, {"fr", "2", "abc", 1, "packaged", 1},
        {"fr", "2", "4", 4, "packaged", 4},
    };
    for (const auto& r : rows) {
        // Without this the server text accepted in the previous row would be kept and win over the
        // packaged copy.
        playtipsloader::playTipsText.clear();
        globalSettings::Language = r.lang;
        globalSettings::playTipsUpdated = r.updatedBefore;
        http.route(serverURL(), FakeReply::body(pages(r.version, r.format, "", "server"), 30ms));
        saves = 0;
        auto l = make();
        EXPECT_TRUE(playtipsloader::b_loaded);
        EXPECT_EQ(inForce(), "packaged") << "read step first";
        // The request goes out once the local text is in force, so the reply arrives 30 ms after
        // that read.
        rt.advance(30);
        EXPECT_EQ(inForce(), r.expectText) << r.lang << " " << r.format << " " << r.version;
        EXPECT_EQ(globalSettings::playTipsUpdated, r.expectUpdated) << r.lang << " " << r.format << " " << r.version;
        // The loader's own copy must match the shared text whether or not the server's was taken.
        EXPECT_EQ(l->s_previousXML, playtipsloader::playTipsText);
        EXPECT_GE(saves, 1);
    }
}

TEST_F(Pages, AServerCopyThatDoesNotParseLeavesThePreviousTextInForce) {
    globalSettings::Language = "fr";
    // A copy over the cap (room for the packaged copy) is stopped while it arrives; neither it nor
    // a copy that is not XML stays in storage.
    services.caps.infoPages = pages("1", "2", "", "packaged").size() + 16;
    // With a marker two letters shorter and 64 spaces added, this is 62 bytes longer than the
    // packaged copy and so 46 over the cap. It would be well-formed, in the right format and
    // newer, so the cap alone keeps it out.
    const std::string oversized = pages("9", "2", "", "server") + std::string(64, ' ');
    for (FakeReply reply : {FakeReply::body("<html>portal"), FakeReply::failure("reset"), FakeReply::httpStatus(500),
                            FakeReply::chunked({oversized.substr(0, 40), oversized.substr(40)}, 5ms)}) {
        playtipsloader::playTipsText.clear();
        http.route(serverURL(), reply);
        auto l = make();
        rt.advance(100);
        EXPECT_EQ(inForce(), "packaged");
        EXPECT_EQ(globalSettings::playTipsUpdated, 1);
        EXPECT_FALSE(inStorage("adImages/info_google.xml"));
    }
}

TEST_F(Pages, LocalCopyChoice) {
    writeStorage(playtipsloader::kLocalCopy, pages("1", "2", "", "installed"));
    // The server never answers, so what is in force comes from the local choice alone.
    http.route(serverURL(), FakeReply::silent());
    // "us" reads the packaged copy although an installed one exists, while "fr" prefers the
    // installed one. A text that is already kept wins in both languages.
    struct Row {
        const char* lang;
        std::string kept;
        std::string expect;
    } rows[] = {
        {"us", "", "packaged"},
        {"fr", "", "installed"},
        {"fr", pages("1", "2", "", "kept"), "kept"},
        {"us", pages("1", "2", "", "kept"), "kept"},
    };
    for (const auto& r : rows) {
        globalSettings::Language = r.lang;
        playtipsloader::playTipsText = r.kept;
        reads.clear();
        auto l = make();
        EXPECT_EQ(inForce(), r.expect) << r.lang;
        EXPECT_EQ(reads.size(), 1u) << "the local copy is read also while a kept text is in force";
        EXPECT_TRUE(playtipsloader::b_loaded);
    }
    // Reload after an update with playTipsUpdated still 1: the kept text goes, the installed copy is read.
    globalSettings::Language = "fr";
    playtipsloader::playTipsText = pages("1", "2", "", "kept");
    // Set to a value other than 0 so that the reset by the reload can be seen.
    globalSettings::launchNum = 3;
    saves = 0;
    auto l = make(true);
    EXPECT_EQ(inForce(), "installed");
    EXPECT_EQ(globalSettings::launchNum, 0);
    EXPECT_GE(saves, 1);
}

TEST_F(Pages, AnInstalledCopyThatDoesNotParseFallsBackToThePackagedOne) {
    globalSettings::Language = "fr";
    http.route(serverURL(), FakeReply::silent());
    // The version number is readable but the tags are never closed, so the copy must be judged by
    // whether it parses.
    writeStorage(playtipsloader::kLocalCopy, "<playtips version=\"7\"><tab id=\"1\">cut off");
    globalSettings::launchNum = 2;
    // Built without make() so that the two reads can be advanced one at a time and the state
    // between them checked.
    auto l = std::make_unique<playtipsloader>(services);
    rt.advance(readDelayMs);
    EXPECT_FALSE(playtipsloader::b_loaded) << "not yet: the packaged copy is being read";
    rt.advance(readDelayMs);
    EXPECT_TRUE(playtipsloader::b_loaded);
    EXPECT_EQ(inForce(), "packaged");
    EXPECT_EQ(globalSettings::launchNum, 0);
    EXPECT_EQ(reads, (std::vector<std::string>{"storage:" + std::string(playtipsloader::kLocalCopy),
                                               "app:" + std::string(playtipsloader::kLocalCopy)}));
}

TEST_F(Pages, WhenNoCopyCanBeReadLoadingEndsWithoutBLoaded) {
    std::filesystem::remove(app.path() / playtipsloader::kLocalCopy);
    auto l = make();
    rt.advance(100);
    EXPECT_FALSE(playtipsloader::b_loaded);
    EXPECT_EQ(l->s_previousXML, "");
    EXPECT_EQ(reads.size(), 2u) << "the packaged copy is tried once more, then loading ends";
    // Without any local text the loader stops before its request; the server is asked only after
    // downloadXML is called, as the next test does.
    EXPECT_EQ(http.calls().size(), 0u);
}

// Without a previous text (no local copy could be read before the start-up deadline), the
// problem step takes the server copy when its version does not pass playTipsUpdated; a server
// copy that does not parse then has the packaged copy read afresh.
TEST_F(Pages, WithoutAPreviousTextTheServerCopyIsTakenWhenItsVersionAllows) {
    globalSettings::Language = "fr";
    // Kept so that the packaged copy can be put back for the second half of the test.
    const auto packaged = plat::readFile(app.path() / playtipsloader::kLocalCopy);
    std::filesystem::remove(app.path() / playtipsloader::kLocalCopy);
    http.route(serverURL(), FakeReply::body(pages("1", "2", "", "server")));
    auto l = make();
    rt.advance(100);
    ASSERT_FALSE(playtipsloader::b_loaded);
    l->downloadXML(); // the main menu opened after the deadline
    rt.advance(100);
    EXPECT_EQ(inForce(), "server");
    EXPECT_EQ(l->s_previousXML, playtipsloader::playTipsText);
    // Version 1 against playTipsUpdated 1 is taken here, whereas the acceptance table refuses an
    // equal version: the strict comparison applies only when there is a previous text to keep.
    EXPECT_EQ(globalSettings::playTipsUpdated, 1);

    writeApp(playtipsloader::kLocalCopy, *packaged);
    playtipsloader::playTipsText.clear();
    // Both the shared text and the loader's own copy must go for the loader to be without a
    // previous text again.
    l->s_previousXML.clear();
    http.route(serverURL(), FakeReply::body("<html>portal"));
    reads.clear();
    l->downloadXML();
    rt.advance(100);
    // Only the packaged copy is read on this path, even though the language is "fr".
    EXPECT_EQ(reads, std::vector<std::string>{"app:" + std::string(playtipsloader::kLocalCopy)});
    EXPECT_TRUE(playtipsloader::b_loaded);
    EXPECT_EQ(inForce(), "packaged");
}

TEST_F(Pages, TheDeadlineDropsADownloadUnderWay) {
    globalSettings::Language = "fr";
    http.route(serverURL(), FakeReply::body(pages("9", "2", "", "server"), 500ms));
    auto l = make();
    // Called while the 500 ms reply is on its way. Advancing past its due time shows that the
    // request was dropped and not merely late.
    l->runOutOftimetoLoadedXml("ran out of time");
    rt.advance(1000);
    EXPECT_EQ(inForce(), "packaged");
    EXPECT_EQ(globalSettings::playTipsUpdated, 1);
    EXPECT_EQ(http.active(), 0u);
    // The main menu asks again: now it arrives in time.
    l->downloadXML();
    // Exactly the reply's delay, counted from the new request; the route from before is still in
    // place.
    rt.advance(500);
    EXPECT_EQ(inForce(), "server");
    EXPECT_EQ(globalSettings::playTipsUpdated, 9);
}

TEST_F(Pages, VersionInfoModeWithANewerCopyResetsTheStart) {
    globalSettings::Language = "fr";
    globalSettings::b_showVersionInfo = true;
    globalSettings::b_firstTimeStarted = false;
    http.route(serverURL(), FakeReply::body(pages("3", "2", "", "server")));
    auto l = make();
    rt.advance(1);
    // Version 3 is newer than the recorded 1. In this mode accepting it also marks the next start
    // as a first one, which is why the flag was set to false above.
    EXPECT_TRUE(globalSettings::b_firstTimeStarted);
    EXPECT_TRUE(playtipsloader::b_resetStartupVariable);
}

TEST_F(Pages, TermsVersionTable) {
    // An empty name or content in tab 3 counts as accepted, and the version beside it is not taken
    // over: 5 is ignored and licenceVersion stays 1. Otherwise a higher version withdraws the
    // acceptance and is recorded, so 3 against 2 gives 0 and 3. An equal version, one that is no
    // number, a missing name element or a missing tab changes nothing.
    struct Row {
        const char* name;
        std::string tab3;
        int acceptBefore;
        double licenceBefore;
        int acceptAfter;
        double licenceAfter;
    } rows[] = {
        {"EmptyName", "<tab id=\"3\"><name></name><content>t</content><version>5</version></tab>", 0, 1, 1, 1},
        {"EmptyContent", "<tab id=\"3\"><name>T</name><content/><version>5</version></tab>", 0, 1, 1, 1},
        {"NewerTerms", "<tab id=\"3\"><name>T</name><content>t</content><version>3</version></tab>", 1, 2, 0, 3},
        {"SameTerms", "<tab id=\"3\"><name>T</name><content>t</content><version>2</version></tab>", 1, 2, 1, 2},
        {"NotANumber", "<tab id=\"3\"><name>T</name><content>t</content><version>new</version></tab>", 1, 2, 1, 2},
        {"MissingNameIsNotEmpty", "<tab id=\"3\"><content>t</content><version>2</version></tab>", 0, 2, 0, 2},
        {"NoTab3", "<tab id=\"2\"><name>About</name><content>a</content></tab>", 0, 2, 0, 2},
    };
    http.route(serverURL(), FakeReply::silent());
    for (const auto& r : rows) {
        writeApp(playtipsloader::kLocalCopy, pages("1", "2", r.tab3));
        playtipsloader::playTipsText.clear();
        globalSettings::AcceptLicence = r.acceptBefore;
        globalSettings::licenceVersion = r.licenceBefore;
        auto l = make();
        // Zeroed after make(), because loading the pages saves by itself.
        saves = 0;
        int called = 0;
        // The callback must run before loadContent returns; the clock is not advanced here.
        l->loadContent([&] { ++called; });
        EXPECT_EQ(called, 1) << r.name;
        EXPECT_EQ(globalSettings::AcceptLicence, r.acceptAfter) << r.name;
        EXPECT_EQ(globalSettings::licenceVersion, r.licenceAfter) << r.name;
        EXPECT_EQ(saves, 0) << "nothing is saved here";
    }
    // Nothing accepted yet: the rule changes nothing, and the owner still goes on.
    playtipsloader loader(services);
    // The clock has not moved since construction, so no local copy has been delivered and the
    // loader has no text at all. The callback must still run, or the owner would wait for good.
    loader.s_previousXML = "";
    int called = 0;
    globalSettings::AcceptLicence = 0;
    loader.loadContent([&] { ++called; });
    EXPECT_EQ(called, 1);
    EXPECT_EQ(globalSettings::AcceptLicence, 0);
    EXPECT_EQ(loader.getAssets("tab1"), "");
}

// Examines the file shipped with the application rather than a generated one, so an edit that
// drops an element the pages need fails here.
TEST(PackagedPages, TheInformationPagesFileHasEveryPage) {
    const auto text = plat::readFile(std::filesystem::path(QUORBIT_TEST_APP_DIR) / playtipsloader::kLocalCopy);
    ASSERT_TRUE(text);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(text->c_str()));
    const pugi::xml_node root = doc.document_element();
    EXPECT_EQ(numberOf(root.attribute("xmlFormatVersion").value()), 2) << "kept by the settings record";
    EXPECT_GE(numberOf(root.attribute("version").value()), 1);
    EXPECT_FALSE(trimmed(root.child("closeButton").text().get()).empty());
    for (const char* id : {"1", "2", "3"}) {
        int count = 0;
        // Counted by hand because the lookup below returns the first match and would hide a second
        // tab with the same id.
        for (pugi::xml_node t : root.children("tab")) count += std::string(t.attribute("id").value()) == id;
        EXPECT_EQ(count, 1) << "exactly one tab " << id;
        const pugi::xml_node tab = root.find_child_by_attribute("tab", "id", id);
        EXPECT_FALSE(trimmed(tab.child("name").text().get()).empty()) << id;
        // More than 200 bytes after trimming, so a tab left with just a heading or a few words
        // does not pass.
        EXPECT_GT(trimmed(tab.child("content").text().get()).size(), 200u) << id;
    }
    const pugi::xml_node terms = root.find_child_by_attribute("tab", "id", "3");
    for (const char* e :
         {"version", "licenceAcceptButton", "licenceDeclineButton", "licenceAcceptCheckBox", "licenceDeclineAlertTitle",
          "licenceDeclineAlertMessage", "licenceDeclineAlertOK", "privacyLink"})
        EXPECT_FALSE(trimmed(terms.child(e).text().get()).empty()) << e;
    // If the tab is missing, pugixml gives a null node whose children read as empty text, so each
    // element below fails by name instead of the test crashing.
    const pugi::xml_node popup = root.find_child_by_attribute("tab", "id", "4");
    for (const char* e : {"content", "learnMoreButton", "closeButton"})
        EXPECT_FALSE(trimmed(popup.child(e).text().get()).empty()) << e;
}
