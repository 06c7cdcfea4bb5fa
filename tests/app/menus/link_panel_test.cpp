// The main menu's link panel and its full-screen web view on the packaged menu document: the
// gate in front of a page, back and forward, the store links, the connection alert, the panel's
// visibility with cross-sells off, and with cross-sells on the ad rotation, the two ad pages,
// the device back key, a failing picture and the picture fitting.
#include <gtest/gtest.h>

#include "app/menus/babygate.h"
#include "app/menus/settingsMenuFrame1.h"
#include "app/menus/settingsMenus.h"
#include "app/online/crossCell/updatingCrossSells.h"
#include "app/menus/crossCellMenu.h"
#include "app/menus/stageWebViewObj.h"
#include "app/online/storeLinks.h"
#include "panel_fixture.h"
#include "platform/timeline/Shape.h"

using namespace std::chrono_literals;

using namespace quorbit;
using namespace menutest;
using G = globalSettings;

namespace {

using LinkPanel = PanelWorld;

} // namespace

// ---------------------------------------------------------------- the store links

TEST(StoreLinks, WhatEachFollowedAddressOpens) {
    const std::string play = "https://play.google.com/store/apps/", amazon = "http://www.amazon.com/";
    struct Case {
        const char* location;
        storeLink::kind kind;
        const char* target;
    } cases[] = {
        {"https://play.google.com/store/apps/details?id=com.example.pond&hl=fr", storeLink::kind::appStore,
         "market://details?id=com.example.pond&hl=fr"},
        {"https://play.google.com/store/apps/details?id=com.example.pond", storeLink::kind::appStore,
         "market://details?id=com.example.pond"},
        {"http://www.amazon.com/Pond-Puzzles/dp/B00TEST123/ref=sr_1", storeLink::kind::retailStore,
         "amzn://apps/android?asin=B00TEST123"},
        // Upper case is another address: it loads like any page.
        {"HTTPS://PLAY.GOOGLE.COM/STORE/APPS/details?id=com.example.pond", storeLink::kind::notStore, ""},
        {"https://www.quorbit-games.example/en_US/apps/", storeLink::kind::notStore, ""},
        // Store links without a readable id open nothing.
        {"https://play.google.com/store/apps/details", storeLink::kind::appStore, ""},
        {"https://play.google.com/store/apps/details?id=", storeLink::kind::appStore, ""},
        {"http://www.amazon.com/dp/B00TEST123", storeLink::kind::retailStore, ""},
        {"http://www.amazon.com/dp//x", storeLink::kind::retailStore, ""},
        // Only an id reaches the system: no quotes, spaces, escapes, other schemes or separators.
        {"https://play.google.com/store/apps/details?id=com.x';touch /tmp/p'", storeLink::kind::appStore, ""},
        {"https://play.google.com/store/apps/details?id=com.x%20y", storeLink::kind::appStore, ""},
        {"https://play.google.com/store/apps/details?id=com.x#frag", storeLink::kind::appStore, ""},
        {"https://play.google.com/store/apps/details?id=1com", storeLink::kind::appStore, ""},
        {"http://www.amazon.com/dp/B0$(id)/", storeLink::kind::retailStore, ""},
    };
    for (const Case& c : cases) {
        const storeLink l = storeLink::classify(c.location, play, amazon);
        EXPECT_EQ(l.store, c.kind) << c.location;
        EXPECT_EQ(l.target, c.target) << c.location;
        if (l.isStore() && l.target.empty()) {
            EXPECT_FALSE(l.problem.empty()) << c.location;
        }
    }
}

// ---------------------------------------------------------------- the web view

TEST_F(LinkPanel, ThePanelIsHiddenWithCrossSellsOffAndShowsOnlyWithAPage) {
    open();
    auto panelClip = panel().panel();
    EXPECT_FALSE(panelClip->visible());
    EXPECT_FALSE(web().frameClip()->visible());
    Owner pages, owner;
    openPage("https://pages.example/a", &pages, &owner);
    EXPECT_TRUE(web().b_show);
    EXPECT_TRUE(panelClip->visible());
    EXPECT_TRUE(web().frameClip()->visible());
    EXPECT_TRUE(view().onStage());
    EXPECT_EQ(webViews.loads, std::vector<std::string>{"https://pages.example/a"});
    // The page area: the stage above the bar.
    ASSERT_TRUE(view().viewPort());
    EXPECT_EQ(view().viewPort()->x, 0);
    EXPECT_EQ(view().viewPort()->w, stage.stageWidth());
    EXPECT_NEAR(view().viewPort()->h, stage.stageHeight() - 36 * 2.5, 8);
    EXPECT_EQ(pages.log, std::vector<std::string>{"hidden"});
    EXPECT_EQ(owner.log, std::vector<std::string>{"hidden"});
    // Back with no page behind closes it; both callers hear it, the panel hides again.
    tap(web().frameClip()->childByName("buttonBack").get());
    EXPECT_FALSE(web().isOpen());
    EXPECT_FALSE(panelClip->visible());
    EXPECT_FALSE(web().frameClip()->visible());
    EXPECT_EQ(web().nativeView(), nullptr);
    advance(1);
    EXPECT_EQ(webViews.last(), nullptr) << "the native view is gone";
    EXPECT_EQ(pages.log, (std::vector<std::string>{"hidden", "done"}));
    EXPECT_EQ(owner.log, (std::vector<std::string>{"hidden", "done"}));
}

TEST_F(LinkPanel, TheGateComesFirstAndAWrongAnswerLoadsNothing) {
    open();
    struct Case {
        bool right;
        bool shows;
    } cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right ? "right" : "wrong");
        Owner owner;
        webViews.loads.clear();
        panel().showWebLink("https://pages.example/gated", nullptr, false, &owner);
        ASSERT_TRUE(gate().b_show);
        EXPECT_FALSE(web().b_show);
        EXPECT_FALSE(view().onStage()) << "the page waits off the stage";
        answerGate(c.right);
        frames(2);
        EXPECT_FALSE(gate().b_show);
        EXPECT_EQ(web().b_show, c.shows);
        EXPECT_EQ(webViews.loads.empty(), !c.shows);
        if (c.shows) {
            EXPECT_EQ(owner.log, std::vector<std::string>{"hidden"});
            web().goBack();
        }
        EXPECT_EQ(owner.log.back(), "done");
        EXPECT_FALSE(web().isOpen());
    }
}

TEST_F(LinkPanel, BackAndForwardWalkTheHistoryAndForwardIsDisabledWithoutOne) {
    open();
    openPage("https://pages.example/a");
    gbutton* forward = web().forwardButton();
    ASSERT_NE(forward, nullptr);
    EXPECT_FALSE(forward->handlersAttached()) << "no forward page yet";
    ASSERT_TRUE(view().followLink("https://pages.example/b"));
    advance(1);
    EXPECT_EQ(view().location(), "https://pages.example/b");
    tap(web().frameClip()->childByName("buttonBack").get());
    EXPECT_EQ(view().location(), "https://pages.example/a");
    EXPECT_TRUE(web().isOpen());
    EXPECT_TRUE(forward->handlersAttached());
    tap(web().frameClip()->childByName("buttonForward").get());
    EXPECT_EQ(view().location(), "https://pages.example/b");
    EXPECT_FALSE(forward->handlersAttached());
    // The device back key: one page back, handled; then it closes, handled too.
    EXPECT_TRUE(menu->goBackForAndroid());
    EXPECT_EQ(view().location(), "https://pages.example/a");
    EXPECT_TRUE(menu->goBackForAndroid());
    EXPECT_FALSE(web().isOpen());
    EXPECT_FALSE(panel().goBackForAndroid()) << "no page and no large ad: not the panel's";
}

TEST_F(LinkPanel, StoreLinksGoToTheStoreAppAndTheAppEnds) {
    open();
    struct Case {
        const char* link;
        std::vector<std::string> opened;
        bool exits;
    } cases[] = {
        {"https://play.google.com/store/apps/details?id=com.example.pond&hl=fr",
         {"market://details?id=com.example.pond&hl=fr"},
         true},
        {"http://www.amazon.com/gp/dp/B00TEST123/", {"amzn://apps/android?asin=B00TEST123"}, true},
        {"https://play.google.com/store/apps/details?id=com.x;reboot", {}, false},
        {"https://play.google.com/store/apps/details", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        urls.opened.clear();
        openPage("https://pages.example/a");
        EXPECT_FALSE(view().followLink(c.link)) << "a store page is never shown";
        EXPECT_EQ(view().location(), "https://pages.example/a");
        EXPECT_EQ(urls.opened, c.opened);
        advance(499);
        EXPECT_FALSE(rt.app().exitRequested());
        advance(2);
        EXPECT_EQ(rt.app().exitRequested(), c.exits);
        if (c.exits) break; // the app has ended
        EXPECT_TRUE(rt.trace().contains("opens nothing"));
        web().goBack();
    }
    // The same address in upper case is an ordinary page.
    EXPECT_TRUE(rt.app().exitRequested());
}

TEST_F(LinkPanel, UpperCaseStoreAddressesLoadInTheView) {
    open();
    openPage("https://pages.example/a");
    EXPECT_TRUE(view().followLink("HTTPS://PLAY.GOOGLE.COM/STORE/APPS/details?id=com.example.pond"));
    EXPECT_TRUE(urls.opened.empty());
    advance(600);
    EXPECT_FALSE(rt.app().exitRequested());
}

TEST_F(LinkPanel, AnUnreachablePageShowsTheConnectionAlertWhoseOkClosesTheView) {
    open();
    struct Case {
        const char* what;
        std::optional<bool> reachable;
        bool otherAlertOn;
        bool alert, staysOpen;
    } cases[] = {
        {"unreachable", false, false, true, false},
        {"reachable (the page itself failed)", true, false, false, true},
        {"unreachable while another alert shows", false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shownAlerts.clear();
        http.probeReply("https://down.example/page", c.reachable);
        alerts->b_isAlertOn = c.otherAlertOn;
        webViews.autoComplete = false;
        openPage("https://down.example/page");
        view().failLoad("no connection");
        advance(10);
        ASSERT_EQ(shownAlerts.size(), c.alert ? 1u : 0u);
        if (c.alert) {
            EXPECT_EQ(shownAlerts[0].title, "Internet Unreachable");
            EXPECT_EQ(shownAlerts[0].message, "An internet connection is required to view this content.");
            EXPECT_TRUE(web().isOpen());
            shownAlerts[0].onFirst();
        }
        EXPECT_EQ(web().isOpen(), c.staysOpen);
        alerts->b_isAlertOn = false;
        if (web().isOpen()) web().goBack();
    }
}

TEST_F(LinkPanel, LateTimersAndAlertsAfterTheViewClosedOrWentDoNothing) {
    open();
    http.probeReply("https://down.example/page", false, 50ms);
    webViews.autoComplete = false;
    openPage("https://down.example/page");
    view().failLoad("no connection");
    web().goBack(); // closed before the probe answers
    advance(100);
    EXPECT_TRUE(shownAlerts.empty());
    // A connection alert whose OK comes after the whole menu went.
    http.probeReply("https://down.example/page", false);
    openPage("https://down.example/page");
    view().failLoad("no connection");
    advance(10);
    ASSERT_EQ(shownAlerts.size(), 1u);
    menu->destroy();
    menu.reset();
    advance(1);
    shownAlerts[0].onFirst();
    advance(plat::Milliseconds(stageWebViewObj::kProgressTimeout + 1ms).count());
    SUCCEED();
}

// ---------------------------------------------------------------- the cross-sell ads

TEST_F(LinkPanel, EachBuildShowsTheNextAdAndTheIndexIsKept) {
    withAds(3);
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) shown.push_back(shownAd());
    EXPECT_EQ(shown, (std::vector<std::string>{"init_pondle", "init_drumlet", "init_starling", "init_pondle"}));
    reloadSettings();
    EXPECT_EQ(G::adRandomNumber, 0) << "saved with every choice";
    G::b_disableCrossSells = false; // not a stored setting
    // A stored index beyond the list starts again at the first ad.
    G::adRandomNumber = 5;
    EXPECT_EQ(shownAd(), "init_pondle");
}

TEST_F(LinkPanel, TheBannerOpensTheLargeAdWhoseButtonsLeadToTheGateAndBack) {
    withAds(2);
    ASSERT_EQ(shownAd(), "init_pondle");
    auto panelClip = panel().panel();
    EXPECT_TRUE(panelClip->visible());
    auto small = clipAt(*panelClip, "smallAd");
    ASSERT_TRUE(small->visible());
    EXPECT_EQ(clipAt(*panelClip, "smallAd/obj/loaderObj")->numChildren(), 1) << "the banner picture";
    // The banner fills the stage's width (580 design units on a 512-unit-wide stage) at the bottom.
    const plat::Rect b = small->bounds(nullptr);
    EXPECT_NEAR(b.x + b.w / 2, stage.stageWidth() / 2, 1);
    EXPECT_NEAR(b.y + b.h, stage.stageHeight(), 2);
    EXPECT_FALSE(panel().goBackForAndroid());
    tap(small.get());
    EXPECT_EQ(panelClip->currentFrame(), 2);
    EXPECT_EQ(tracker.count("Cross_sell_Main", -1), 1);
    auto large = clipAt(*panelClip, "largeAd");
    EXPECT_TRUE(large->visible());
    const plat::Rect l = large->bounds(nullptr);
    EXPECT_NEAR(l.h, stage.stageHeight(), 2) << "the large ad fills the height";
    EXPECT_NEAR(l.x + l.w / 2, stage.stageWidth() / 2, 1);
    EXPECT_FALSE(clipAt(*panelClip, "info") ? clipAt(*panelClip, "info")->visible() : false);
    // The device back key returns to the banner.
    EXPECT_TRUE(panel().goBackForAndroid());
    EXPECT_EQ(panelClip->currentFrame(), 1);
    tap(small.get());
    // The web button: the gate first, then the ad's page.
    tap(find(*panelClip, "webButton").get());
    EXPECT_TRUE(gate().b_show);
    answerGate(true);
    frames(2);
    EXPECT_EQ(webViews.loads, std::vector<std::string>{"https://apps.example/init_pondle"});
    web().goBack();
    EXPECT_EQ(panelClip->currentFrame(), 2);
    tap(find(*panelClip, "back_but").get());
    EXPECT_EQ(panelClip->currentFrame(), 1);
    EXPECT_TRUE(small->visible());
}

TEST_F(LinkPanel, APictureThatFailsMovesOnToTheNextAd) {
    withAds(2);
    // The first ad's large picture is missing, and so is the placeholder picture.
    fs::remove(folders->appDir() / "assets/webupdates/init_pondle_large2.png");
    fs::remove(folders->appDir() / "assets/dummy.png");
    EXPECT_EQ(shownAd(), "init_drumlet");
    EXPECT_TRUE(rt.trace().contains("link panel: a picture of ad init_pondle failed"));
    EXPECT_EQ(clipAt(*panel().panel(), "smallAd/obj/loaderObj")->numChildren(), 1);
    // It stays out for the rest of the run.
    std::vector<std::string> usable;
    for (const auto& ad : updater->getAdsLoaded()) usable.push_back(ad->id);
    EXPECT_EQ(usable, std::vector<std::string>{"init_drumlet"});
}

TEST_F(LinkPanel, WithoutUsableAdsThePanelShowsItsThirdLookAndNoButtons) {
    withAds(0);
    shownAd();
    EXPECT_EQ(panel().panel()->currentFrame(), 3);
    EXPECT_EQ(panel().bannerButton(), nullptr);
}

// ---------------------------------------------------------------- picture fitting

TEST(AdFitting, TheBannerStaysAtTheBottomAndTheLargeAdFillsTheStage) {
    struct Case {
        double stageW, stageH;
        double bannerY, largeH;
    } cases[] = {
        // v = H / 320, u = min(v, W / 480); the banner (y 240, 80 high) moves down twice by
        // (80v - 80u) / 2; the large ad ends as high as the stage.
        {1280, 800, 600, 800},
        {480, 320, 240, 320},
        {2048, 1536, 240 * 4.8 + (80 * 4.8 - 80 * 2048.0 / 480), 1536},
        {2436, 1125, 240 * 1125.0 / 320, 1125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.stageW)) + "x" + std::to_string(int(c.stageH)));
        resizeForAndroid::resetStatics();
        resizeForAndroid::WIDTH = 480;
        resizeForAndroid::HEIGHT = 320;
        resizeForAndroid::stageWidth = c.stageW;
        resizeForAndroid::stageHeight = c.stageH;
        auto shape = [](double w, double h) {
            auto s = std::make_shared<plat::timeline::Shape>();
            s->drawRect(plat::Rect{0, 0, w, h}, plat::Color{1, 0, 0, 1});
            return s;
        };
        // A banner picture of density 2 (drawn at 2x here) in a clip at the banner's place.
        auto stageRoot = std::make_shared<plat::timeline::Container>();
        auto banner = std::make_shared<plat::timeline::Container>();
        stageRoot->addChild(banner);
        banner->setY(240);
        auto bp = shape(1160, 160);
        banner->addChild(bp);
        adFitting::fit(*banner, *bp, adFitting::pictureBox(0, false), adFitting::kind::banner);
        EXPECT_NEAR(bp->scaleX(), 0.5, 1e-9);
        EXPECT_NEAR(banner->y(), c.bannerY, 1e-6);
        auto large = std::make_shared<plat::timeline::Container>();
        stageRoot->addChild(large);
        auto lp = shape(960, 640);
        large->addChild(lp);
        adFitting::fit(*large, *lp, adFitting::pictureBox(1, false), adFitting::kind::centredLarge);
        const plat::Rect r = large->bounds(stageRoot.get());
        EXPECT_NEAR(r.h, c.largeH, 1e-6);
        EXPECT_NEAR(r.x + r.w / 2, c.stageW / 2, 1e-6);
        EXPECT_NEAR(r.y, 0, 1e-6);
    }
    // The boxes are the two that exist: an index past them takes the large ad's.
    EXPECT_EQ(adFitting::pictureBox(2, false).w, 480);
    EXPECT_EQ(adFitting::pictureBox(0, true).w, 390);
    EXPECT_EQ(adFitting::pictureBox(1, true).h, 480);
    resizeForAndroid::resetStatics();
}
