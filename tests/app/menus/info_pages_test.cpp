// The information pages and the terms of use on the packaged menu document: the agreement and
// its two pages, accept and decline, the page fallbacks and the tab buttons, tab taps while a
// page loads, the page web view's strip, snapshot and frame steps, followed links through the
// gate, the back key, and the first-start tips pop-up.
#include <gtest/gtest.h>

#include "app/menus/ipadInfo.h"
#include "app/menus/stageWebViewForTabs.h"
#include "app/menus/tabController.h"
#include "app/menus/tabgButton.h"
#include "app/online/playtipsloader.h"
#include "app/shell/displayPreloadImage.h"
#include "panel_fixture.h"
#include "platform/timeline/BitmapData.h"

using namespace quorbit;
using namespace menutest;

namespace {

// Two empty rectangles compare as different, so a hidden view, which has no viewport, can't pass
// for one standing at the page area. The coordinates are compared exactly, without tolerance.
bool same(const std::optional<plat::Rect>& a, const std::optional<plat::Rect>& b) {
    return a && b && a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h;
}

// An entry written with three values, such as {1, "Tips", ""}, gets ipadOnly "0". An empty string
// still writes the element, while nullptr leaves it out, and the page tests expect different
// results for the two.
struct Tab {
    int id;
    const char* name; // nullptr: no <name> element
    const char* content; // nullptr: no <content> element
    const char* ipadOnly = "0";
};

// Builds the tips text from the entries in the order given. The extra elements depend on the id
// and not on the position: a list without id 3 has no accept and decline captions, and one without
// id 4 has none for the pop-up.
std::string infoText(const std::vector<Tab>& tabs) {
    std::string x = "<playtips version=\"1\" xmlFormatVersion=\"2\"><closeButton>Shut</closeButton>";
    for (const Tab& t : tabs) {
        x += "<tab id=\"" + std::to_string(t.id) + "\" ipadOnly=\"" + t.ipadOnly + "\">";
        // The name goes in unescaped, which lets a case bring its own CDATA section, as the
        // white-space one does for tab 3. A plain name must therefore be valid XML text.
        if (t.name) x += std::string("<name>") + t.name + "</name>";
        // The CDATA wrapper lets a page hold raw HTML, but the content must not contain the
        // sequence that ends such a section.
        if (t.content) x += std::string("<content><![CDATA[") + t.content + "]]></content>";
        if (t.id == 3)
            x += "<version>1</version><licenceAcceptButton>Yes</licenceAcceptButton>"
                 "<licenceDeclineButton>No</licenceDeclineButton>"
                 "<licenceAcceptCheckBox><![CDATA[Tap <b>Yes</b>.]]></licenceAcceptCheckBox>"
                 "<licenceDeclineAlertTitle>Terms</licenceDeclineAlertTitle>"
                 "<licenceDeclineAlertMessage>Please accept.</licenceDeclineAlertMessage>"
                 "<licenceDeclineAlertOK>Fine</licenceDeclineAlertOK>"
                 "<privacyLink>https://pages.example/privacy-statement-summary</privacyLink>";
        // This closeButton sits inside the entry and is separate from the "Shut" one directly
        // under the root.
        if (t.id == 4) x += "<learnMoreButton>More</learnMoreButton><closeButton>Later</closeButton>";
        x += "</tab>";
    }
    return x + "</playtips>";
}

// Entries 1 to 3 are the tabs. The fourth has no name and no tab button: its content is the text
// of the first-start pop-up.
const std::vector<Tab> kThreeTabs = {{1, "Tips", "<p>tips</p>"},
                                     {2, "About", "<p>about</p>"},
                                     {3, "Legal", "<p>legal <a href=\"#terms\">terms</a></p><h1 id=\"terms\">T</h1>"},
                                     {4, nullptr, "<p>welcome</p>"}};

// The loaded text, the iPad flag, the cover pointer and the loading flag are statics shared by all
// tests in the program, so they are set for each test and put back after it.
struct InfoPages : PanelWorld {
    std::vector<std::shared_ptr<Clip>> partner;
    std::unique_ptr<displayPreloadImage> cover;

    InfoPages() {
        playtipsloader::playTipsText = infoText(kThreeTabs);
        main::b_isIPAD = false;
    }
    // This body runs before the members and the base fixture are torn down. The pointer in main is
    // a plain one to the object that cover owns, so it has to be cleared before the unique_ptr
    // frees that object.
    ~InfoPages() override {
        if (cover) cover->destroy();
        main::thedisplayPreloadImage = nullptr;
        playtipsloader::playTipsText.clear();
        main::b_isIPAD = false;
        stageWebViewForTabs::b_loadingContent = false;
    }
    void openMenu() {
        // The last callback is the partner promotion. It records each root clip it receives, so a
        // test can check both how often it ran and with which clip.
        menu = std::make_unique<settingsMenus>(
            *menus, loader, [] {}, nullptr, [] {}, [] {},
            [this](std::shared_ptr<Clip> root) { partner.push_back(root); });
        menu->scrdocLoad(settingsMenus::kDocument);
        advance(1);
        // A fatal assertion inside a helper ends the helper and not the calling test, so after a
        // failure here the test runs on with a menu that has no root.
        ASSERT_NE(menu->thismc, nullptr);
    }
    // The fixture keeps ownership and main gets a plain pointer. The tests call this before they
    // open the menu, so the cover is already in place when the first page shows.
    void withCover() {
        cover = std::make_unique<displayPreloadImage>(rt, stage, loader);
        main::thedisplayPreloadImage = cover.get();
    }
    // These accessors walk from the current menu at each call, so they follow a menu that was
    // rebuilt within a test. Nothing is checked on the way: they need openMenu to have succeeded.
    ipadInfo& pages() { return *menu->theFirstMenuScreen()->themsgGestureDiag(); }
    tabController& controller() { return *pages().thetabController(); }
    stageWebViewForTabs& pageView() { return *controller().webView(); }
    Clip& tabs() { return *pages().themc(); }
    std::string text(const std::string& child) { return textOf(tabs(), child); }
    // Lets a page load and show (the load waits two frames, the showing four ends of frame).
    void settlePage() { frames(8); }
    // The child is looked up when the tap happens, so the name must exist on the frame shown at
    // that moment.
    void tapChild(const std::string& name) { tap(tabs().childByName(name).get()); }
    void tapInfo() { tap(menu->theFirstMenuScreen()->theinfo()->theMc.get()); }
    // The terms accepted: the menu, and the info button's first page once it has shown.
    void openFirstPage() {
        // This must be set before the menu opens: with 0 the menu comes up with the agreement
        // showing, and the info button isn't armed.
        G::AcceptLicence = 1;
        openMenu();
        // The info button takes taps some time after the menu has loaded, so the tests wait this
        // long before their first press.
        advance(600);
        tapInfo();
        settlePage();
    }
};

} // namespace

// ---------------------------------------------------------------- the agreement

TEST_F(InfoPages, TheAgreementOpensWithoutTheCoverAndAcceptingEndsIt) {
    G::AcceptLicence = 0;
    withCover();
    openMenu();
    EXPECT_TRUE(pages().isOpen);
    EXPECT_TRUE(pages().b_showLicenceAgreement);
    EXPECT_EQ(tabs().currentFrame(), 6);
    EXPECT_FALSE(cover->showing()) << "the agreement's first page paints nothing into a cover";
    EXPECT_EQ(text("theTextBox"), "About");
    EXPECT_EQ(textOf(tabs(), "mcAccept/theTextBox"), "Yes");
    EXPECT_EQ(textOf(tabs(), "mcDecline/theTextBox"), "No");
    // The file holds "Tap <b>Yes</b>."; the markup is gone from the text that is read back.
    EXPECT_EQ(textOf(tabs(), "theLicenceInstruction"), "Tap Yes.");
    EXPECT_TRUE(partner.empty());
    advance(600);
    EXPECT_FALSE(menu->theFirstMenuScreen()->theinfo()->handlersAttached()) << "never armed while it shows";
    // The close button leads to the second page (tab 3), still without a cover.
    tapChild("theCloseButton");
    EXPECT_EQ(tabs().currentFrame(), 7);
    EXPECT_EQ(text("theTextBox"), "Legal");
    EXPECT_FALSE(cover->showing());
    // Accepting saves at once, closes the pages and offers the partner promotion once.
    tapChild("mcAccept");
    EXPECT_EQ(G::AcceptLicence, 1);
    EXPECT_FALSE(pages().isOpen);
    EXPECT_FALSE(pages().b_showLicenceAgreement);
    frames(3);
    EXPECT_EQ(tabs().currentFrame(), 1);
    ASSERT_EQ(partner.size(), 1u);
    EXPECT_EQ(partner[0], menu->thismc);
    // Reading the settings back from storage shows that the acceptance was saved and not just set
    // in memory.
    reloadSettings();
    EXPECT_EQ(G::AcceptLicence, 1);
    // After the agreement the back key closes pages the info button opened.
    advance(600);
    tapInfo();
    ASSERT_TRUE(pages().isOpen);
    EXPECT_TRUE(menu->goBackForAndroid());
    EXPECT_FALSE(pages().isOpen);
}

TEST_F(InfoPages, DecliningShowsTheFilesAlertAndKeepsTheAgreement) {
    G::AcceptLicence = 0;
    openMenu();
    tapChild("mcDecline");
    ASSERT_EQ(shownAlerts.size(), 1u);
    EXPECT_EQ(shownAlerts[0].title, "Terms");
    EXPECT_EQ(shownAlerts[0].message, "Please accept.");
    EXPECT_EQ(shownAlerts[0].first, "Fine");
    EXPECT_EQ(tracker.count("EULA_decline", -1), 1);
    // Runs what the alert's button would run. Dismissing the alert must leave the agreement on its
    // first page with nothing accepted.
    shownAlerts[0].onFirst();
    EXPECT_EQ(tabs().currentFrame(), 6);
    EXPECT_TRUE(pages().b_showLicenceAgreement);
    EXPECT_EQ(G::AcceptLicence, 0);
}

// ---------------------------------------------------------------- pages and tabs

TEST_F(InfoPages, PageOneFallsBackAndTabsOfEmptyOrIpadOnlyEntriesHide) {
    // A page's frame is its tab number plus 2. In these rows an empty tab 1 leads to tab 2 (frame
    // 4); if it is also iPad-only and the device is no iPad, it leads to tab 3 (frame 5). When tab
    // 3 then has an empty name, the pages stay closed on frame 1.
    struct Case {
        const char* what;
        std::vector<Tab> tabs;
        // An iPad doesn't bring an iPad-only tab back. In the row that tests this, the value "2"
        // hides tab 2, while "x" leaves tab 3 shown.
        bool ipad;
        int frame; // after the info button; 1: no page
        // The heading expected after a fallback is still tab 1's name, "Tips", even on frames 4
        // and 5.
        std::string heading;
        std::vector<bool> tabShown;
    } cases[] = {
        {"all three", kThreeTabs, false, 3, "Tips", {true, true, true}},
        {"tab 1 without content",
         {{1, "Tips", ""}, {2, "About", "<p>a</p>"}, {3, "Legal", "<p>l</p>"}},
         false,
         4,
         "Tips",
         {false, true, true}},
        {"tab 1 iPad-only and empty, no iPad",
         {{1, "Tips", "", "1"}, {2, "About", "<p>a</p>"}, {3, "Legal", "<p>l</p>"}},
         false,
         5,
         "Tips",
         {false, true, true}},
        {"nothing to show", {{1, "Tips", "", "1"}, {2, "About", "<p>a</p>"}, {3, "", "<p>l</p>"}}, false, 1, "", {}},
        {"an empty name hides the tab even on an iPad",
         {{1, "Tips", "<p>t</p>"}, {2, "", "<p>a</p>"}, {3, "Legal", "<p>l</p>"}},
         true,
         3,
         "Tips",
         {true, false, true}},
        {"a name or content of white space only counts as empty",
         {{1, "Tips", "<p>t</p>"}, {2, "About", " \n\t"}, {3, "<![CDATA[ \n ]]>", "<p>l</p>"}},
         false,
         3,
         "Tips",
         {true, false, false}},
        {"iPad-only hides the tab even on an iPad",
         {{1, "Tips", "<p>t</p>"}, {2, "About", "<p>a</p>", "2"}, {3, "Legal", "<p>l</p>", "x"}},
         true,
         3,
         "Tips",
         {true, false, true}},
        {"a missing content keeps the tab",
         {{1, "Tips", nullptr}, {2, "About", "<p>a</p>"}, {3, "Legal", "<p>l</p>"}},
         false,
         3,
         "Tips",
         {true, true, true}},
    };
    G::AcceptLicence = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The text and the device flag have to be in place before openMenu, since each round
        // builds a new menu from them.
        playtipsloader::playTipsText = infoText(c.tabs);
        main::b_isIPAD = c.ipad;
        openMenu();
        advance(600);
        tapInfo();
        EXPECT_EQ(tabs().currentFrame(), c.frame);
        if (c.frame == 1) {
            EXPECT_FALSE(pages().isOpen) << "no blank page stays open";
            tapInfo();
            EXPECT_FALSE(pages().isOpen) << "the next press tries to open again";
        } else {
            EXPECT_TRUE(pages().isOpen);
            EXPECT_EQ(text("theTextBox"), c.heading);
            const auto& buttons = controller().tabButtons();
            // This has to be fatal, because the loop below indexes tabShown by the number of
            // buttons.
            ASSERT_EQ(buttons.size(), c.tabShown.size());
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                EXPECT_EQ(buttons[i]->clip()->visible(), c.tabShown[i]) << "tab " << i + 1;
                // Hiding the clip isn't enough: a hidden tab must also have its handlers off.
                EXPECT_EQ(buttons[i]->gbut->handlersAttached(), c.tabShown[i]) << "tab " << i + 1;
            }
            // The privacy background is checked when tab 3's page is shown or its tab is hidden;
            // the other rows leave it open. A missing clip counts as hidden. With " \n " as tab
            // 3's name, for instance, it must be absent or invisible on frame 3.
            if (c.frame == 5 || !c.tabShown[2]) {
                EXPECT_EQ(tabs().childByName("privacybg") && tabs().childByName("privacybg")->visible(), c.tabShown[2]);
            }
        }
        // The menu is destroyed while its object still exists, then freed, and one step runs so
        // that the next round doesn't start among its remains.
        menu->destroy();
        menu.reset();
        advance(1);
    }
}

TEST_F(InfoPages, TabTapsSwitchPagesButNotTheOneShownNorWhileAPageLoads) {
    withCover();
    openFirstPage();
    ASSERT_EQ(tabs().currentFrame(), 3);
    EXPECT_FALSE(stageWebViewForTabs::b_loadingContent);
    EXPECT_EQ(tracker.count("Info_button", -1), 1);
    // A tap on the second tab: the old page stays in the cover until the new one has loaded.
    webViews.autoComplete = false;
    tapChild("tab2");
    EXPECT_EQ(tabs().currentFrame(), 4);
    EXPECT_TRUE(stageWebViewForTabs::b_loadingContent);
    EXPECT_TRUE(cover->showing());
    // The load starts after two frames, so by the third the native view exists and can be finished
    // by hand.
    frames(3);
    ASSERT_NE(pageView().nativeView(), nullptr);
    auto* view = webViews.last();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->viewPort()->h, 1) << "it loads in the strip";
    // Meanwhile a tab tap does nothing.
    tapChild("tab3");
    EXPECT_EQ(tabs().currentFrame(), 4);
    // With autoComplete off the page stays unloaded until this call, which gives the test control
    // over the waiting state. Of the five frames that follow, three fall short of the fourth end
    // of frame and two go past it.
    view->finishLoad();
    frames(3);
    EXPECT_TRUE(stageWebViewForTabs::b_loadingContent) << "shown only on the fourth end of frame";
    frames(2);
    EXPECT_FALSE(stageWebViewForTabs::b_loadingContent);
    EXPECT_FALSE(cover->showing());
    EXPECT_TRUE(same(view->viewPort(), pageView().theviewRect())) << "then at the page area";
    // The tab last tapped does nothing; another one shows its page (the privacy tab reports).
    tapChild("tab2");
    EXPECT_EQ(tabs().currentFrame(), 4);
    webViews.autoComplete = true;
    tapChild("tab3");
    EXPECT_EQ(tabs().currentFrame(), 5);
    EXPECT_EQ(tracker.count("PrivacyAndLegal_tab", -1), 1);
    settlePage();
    // The close button closes the pages; the view hides behind the cover over two frames.
    tapChild("theCloseButton");
    EXPECT_FALSE(pages().isOpen);
    EXPECT_EQ(tabs().currentFrame(), 1);
    EXPECT_TRUE(cover->showing());
    frames(3);
    EXPECT_FALSE(cover->showing());
    // An empty viewport is how a hidden view shows itself here.
    EXPECT_FALSE(webViews.last()->viewPort().has_value());
}

// Each page's own tab looks different from the other two (the look of the tab selected), on
// every page.
TEST_F(InfoPages, TheTabOfThePageShownHasTheSelectedLook) {
    withCover();
    openFirstPage();
    // Page 1 comes twice, so its tab is also checked after it has lost the selection and got it
    // back.
    for (int page : {1, 2, 3, 1}) {
        SCOPED_TRACE(page);
        // openFirstPage already shows page 1, so the first round needs no tap; page 2 stands on
        // frame 4.
        if (tabs().currentFrame() != page + 2) tapChild("tab" + std::to_string(page));
        settlePage();
        ASSERT_EQ(tabs().currentFrame(), page + 2);
        auto look = [&](int k) {
            auto tab = tabs().childByNameAs<plat::timeline::Clip>("tab" + std::to_string(k));
            return tab && tab->symbol() ? tab->symbol()->className : std::string();
        };
        for (int other = 1; other <= 3; ++other)
            if (other != page) {
                EXPECT_NE(look(page), look(other)) << "tab " << other;
                // A missing tab gives an empty look, which would pass the comparison above as
                // different.
                EXPECT_FALSE(look(other).empty());
            }
    }
}

TEST_F(InfoPages, TheSnapshotOfTheOldPageIsPaintedIntoTheCover) {
    withCover();
    openFirstPage();
    webViews.last()->snapshotColor = plat::Color{1, 0, 0, 1};
    // A copy taken before the tap, because the view leaves this area while the next page loads.
    const plat::Rect area = *pageView().theviewRect();
    tapChild("tab2");
    frames(1);
    ASSERT_TRUE(cover->showing());
    const auto picture = cover->picture()->image();
    ASSERT_TRUE(picture);
    const unsigned px = picture->pixel(int(area.x + area.w / 2), int(area.y + area.h / 2));
    // The lowest byte, alpha, is shifted away and left unchecked. Opaque red is 0xff0000ff as a
    // pixel, which becomes 0xff0000.
    EXPECT_EQ(px >> 8, 0xff0000u) << "the old page stands in the cover where the view was";
    EXPECT_TRUE(pageView().hasSnapshot());
    settlePage();
    EXPECT_FALSE(pageView().hasSnapshot());
}

// ---------------------------------------------------------------- links in a page

TEST_F(InfoPages, OnlyAMoveWithinThePageSkipsTheGateOtherLinksOpenTheFullScreenView) {
    openFirstPage();
    auto* view = webViews.last();
    const std::string page = view->location();
    // A fragment of the page being shown goes ahead inside it.
    EXPECT_TRUE(view->followLink(page + "#terms"));
    EXPECT_FALSE(gate().b_show);
    // Another address, even one with a fragment, stops and goes through the gate.
    EXPECT_FALSE(view->followLink("https://outside.example/#section"));
    frames(1);
    EXPECT_FALSE(view->viewPort().has_value()) << "the page's view hides";
    EXPECT_TRUE(gate().b_show);
    answerGate(true);
    frames(2);
    EXPECT_TRUE(web().b_show);
    EXPECT_FALSE(tabs().visible()) << "the pages hide while the page shows";
    EXPECT_EQ(webViews.loads.back(), "https://outside.example/#section");
    // Closing brings the page back: its view at the next frame, the snapshot two frames later.
    web().goBack();
    EXPECT_TRUE(tabs().visible());
    frames(1);
    EXPECT_TRUE(same(view->viewPort(), pageView().theviewRect()));
    EXPECT_TRUE(pageView().hasSnapshot());
    // The view returns first and the snapshot goes later, so the page area is covered throughout
    // the change.
    frames(3);
    EXPECT_FALSE(pageView().hasSnapshot());
}

TEST_F(InfoPages, ThePrivacyLinkGoesThroughTheGateAndReportsPrivacyStatementLinks) {
    // The privacy link is tapped on the agreement's first page, so the terms must still be open.
    G::AcceptLicence = 0;
    openMenu();
    settlePage();
    EXPECT_EQ(textOf(tabs(), "linktoprivacy/theTextBox"), "Legal") << "captioned with the privacy tab's name";
    tapChild("linktoprivacy");
    EXPECT_EQ(tracker.count("Privacy_statement_link", -1), 1);
    frames(1);
    EXPECT_TRUE(gate().b_show);
    answerGate(false);
    frames(1);
    EXPECT_FALSE(web().isOpen());
    EXPECT_TRUE(tabs().visible()) << "a failed gate brings the page back too";
    // Any mix of cases counts.
    pageView().openURLLink("https://pages.example/PrivacyStatement.html");
    // Both spellings count: "privacy-statement-summary" from the tips text and "PrivacyStatement"
    // here, with no hyphen and with capitals. The second address is handed straight to the view,
    // with no tap.
    EXPECT_EQ(tracker.count("Privacy_statement_link", -1), 2);
}

// ---------------------------------------------------------------- first start

TEST_F(InfoPages, WithThePopUpSwitchOffTheFirstStartFlagIsClearedAndSaved) {
    G::AcceptLicence = 1;
    G::b_firstTimeStarted = true;
    openMenu();
    EXPECT_FALSE(G::b_firstTimeStarted);
    EXPECT_EQ(tabs().currentFrame(), 1);
    reloadSettings();
    EXPECT_FALSE(G::b_firstTimeStarted);
}

TEST_F(InfoPages, TheTipsPopUpLeadsToTheFirstPageOrCloses) {
    for (bool learnMore : {true, false}) {
        SCOPED_TRACE(learnMore ? "learn more" : "close");
        // All three settings are put in place in each round before the menu opens, so the second
        // round doesn't depend on what the first left behind.
        G::AcceptLicence = 1;
        G::b_firstTimeStarted = true;
        G::b_showGesturesInfoPlayTipsPopUps = true;
        openMenu();
        ASSERT_EQ(tabs().currentFrame(), 2);
        EXPECT_TRUE(pages().isOpen);
        // The text is the fourth entry's content without its paragraph tags.
        EXPECT_EQ(text("txt"), "welcome");
        EXPECT_EQ(textOf(tabs(), "learnMore/theTextBox"), "More");
        tapChild(learnMore ? "learnMore" : "closeDialog");
        // Learn more goes on to tab 1's page with the pages still open; the close button returns
        // to the empty frame 1 and closes them.
        EXPECT_EQ(tabs().currentFrame(), learnMore ? 3 : 1);
        EXPECT_EQ(pages().isOpen, learnMore);
        menu->destroy();
        menu.reset();
        advance(1);
    }
}
