// The HTML web view on real pages served over loopback: layout and drawing, links, history,
// refusals, errors, scrolling and snapshots; and the address and input rules it applies.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <fstream>
#include <sstream>

#include "platform/net/CurlHttpClient.h"
#include "platform/render/DisplayLayer.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Folders.h"
#include "platform/web/HtmlWebView.h"
#include "platform/web/PageLoad.h"
#include "platform/web/WebAddress.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScratchFolder.h"

using namespace plat;
using quorbit_test::LoopbackHttpServer;

namespace {

// A small PNG of one colour.
std::string pngOf(int w, int h, unsigned rgba) {
    Pixmap img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, rgba);
    // The encoder writes to a file, so the bytes make a round trip through a scratch folder and
    // are copied into the returned string before the folder object goes.
    testsupport::ScratchFolder dir;
    img.savePng((dir / "p.png").string());
    return *readFile(dir / "p.png");
}

// Pixels are packed 0xRRGGBBAA while `rgb` is 0xRRGGBB, hence the extra 8 bits of shift on the
// pixel side; alpha is ignored. The tolerance holds for each channel by itself: with 40, the red
// part 0x2e (46) of the heading's green matches from 6 to 86, which takes in part of the blended
// glyph edges.
int countColour(const Pixmap& img, unsigned rgb, int tolerance = 8) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const unsigned p = img.pixel(x, y);
            auto near = [&](int shift) {
                return std::abs(int((p >> (shift + 8)) & 0xff) - int((rgb >> shift) & 0xff)) <= tolerance;
            };
            if (near(16) && near(8) && near(0)) ++n;
        }
    return n;
}

// Each feature has a colour of its own so that a test can count it on the frame: red for the box,
// blue for the link, dark green for the heading. Bright green appears nowhere but in the script,
// so a single such pixel would show that it ran.
const char* kHome = R"(<html><head><style>
  h1 { color: #2e7d32; } .note { background-color: #ff0000; width: 100px; height: 40px; }
  table td { border: 1px solid #000; }
</style><script>document.body.style.background = '#00ff00';</script></head>
<body><h1>Heading</h1><ul><li>one</li><li>two</li></ul>
<p><a id="next" href="/second.html" style="display:block;width:200px;height:40px;background:#0000ff">next page</a></p>
<div class="note"></div><table><tr><td>a</td><td>b</td></tr></table>
<img src="/pic.png" width="50" height="50">
</body></html>)";

// Members are built from top to bottom and destroyed in reverse, and the order matters: the view
// goes first, then its factory, and only then the layers, renderer, fonts, HTTP client and runtime
// that the factory was given pointers or references to.
struct WebViewOnLoopback : ::testing::Test {
    RealClock clock;
    Runtime rt{clock, DeviceProfile::defaultProfile()};
    LoopbackHttpServer server;
    CurlHttpClient http{rt.loop(), &rt.trace()};
    FontLibrary fonts{std::string(QUORBIT_TEST_APP_DIR) + "/assets/fonts", &rt.trace()};
    // The renderer is as large as the viewport set in SetUp, which starts at 0,0, so frame pixels,
    // pointer positions and viewport positions are the same numbers.
    std::unique_ptr<Renderer> renderer = Renderer::createHeadless(400, 600);
    LayerStack layers;
    std::unique_ptr<HtmlWebViewFactory> factory;
    std::unique_ptr<WebView> made;
    // Borrowed from `made`, which owns the object.
    HtmlWebView* view = nullptr;
    // What the view reported, in order, as a word and its detail: "changing", "changed",
    // "complete" or "error". Tests compare whole strings or the leading word, so the prefixes used
    // in SetUp are part of their expectations.
    std::vector<std::string> events;

    void SetUp() override {
        rt.trace().setEchoToStderr(false);
        server.serve("/index.html", {200, kHome, {}, "text/html"});
        server.serve("/second.html", {200, "<p>Second page</p><p id='end'>end</p>", {}, "text/html"});
        server.serve("/inline.html",
                     {200,
                      "<h1>Inline</h1><p>Some words before and <a id='inl' href='/second.html'>an inline link</a>"
                      " in the middle of a longer paragraph that goes on.</p>",
                      {},
                      "text/html"});
        // The picture is 10 x 10 but the page asks for 50 x 50, so the count of its colour also
        // checks the scaling.
        server.serve("/pic.png", {200, pngOf(10, 10, 0xffd54fff), {}, "image/png"});
        WebViewEnv env{rt};
        env.layers = &layers;
        env.http = &http;
        env.fonts = &fonts;
        env.renderer = renderer.get();
        factory = std::make_unique<HtmlWebViewFactory>(env);
        made = factory->create();
        // The cast is unchecked and relies on the factory making HtmlWebView objects; the tests
        // need that type for calls such as scroll() and pageHeight().
        view = static_cast<HtmlWebView*>(made.get());
        view->setViewPort(Rect{0, 0, 400, 600});
        view->locationChanged.add(this, [this](const std::string& l) { events.push_back("changed " + l); });
        view->complete.add(this, [this] { events.push_back("complete"); });
        view->error.add(this, [this](const std::string& e) { events.push_back("error " + e); });
        view->locationChanging.add(this, [this](LocationChange& c) { events.push_back("changing " + c.location()); });
    }
    // Turns the runtime's loop on this thread until `done` holds, and between turns sleeps on the
    // HTTP client so that a reply wakes it early. Returns false on timeout, so callers wrap it in
    // an assertion.
    bool waitFor(const std::function<bool()>& done) {
        return quorbit_test::pumpRealUntil(rt, done, [this](int ms) { http.waitForActivity(ms); });
    }
    // Searches everything recorded since the last clear. A test that loads a second page must
    // clear `events` first, or the "complete" of the earlier page would end the wait at once.
    bool waitForEvent(const std::string& e) {
        return waitFor([&] { return std::find(events.begin(), events.end(), e) != events.end(); });
    }
    Pixmap frame() {
        // The clear colour is opaque black, so whatever the view leaves uncovered counts neither
        // as page white nor as one of the test colours.
        renderer->beginFrame({0, 0, 0, 1});
        layers.draw(*renderer);
        return renderer->readPixels();
    }
    // Both events use pointer 0 at the same place with no move between them, so the press cannot
    // be taken for a drag.
    void tap(double x, double y) {
        rt.pointers().dispatch(PointerEvent{0, PointerPhase::Down, x, y});
        rt.pointers().dispatch(PointerEvent{0, PointerPhase::Up, x, y});
    }
    std::string url(const std::string& path) const { return server.base() + path; }
};

TEST_F(WebViewOnLoopback, ShowsAPageWithItsStylesPicturesAndNoScript) {
    view->loadUrl(url("/index.html"));
    ASSERT_TRUE(waitForEvent("complete"));
    EXPECT_EQ(events.front(), "changed " + url("/index.html"));
    // The app's own load raises no locationChanging.
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](auto& e) { return e.rfind("changing", 0) == 0; }), 0);
    const Pixmap img = frame();
    EXPECT_FALSE(img.isUniform());
    // The box is 100 x 40 = 4000 pixels; 3950 are enough, which leaves room for blended edges.
    EXPECT_GE(countColour(img, 0xff0000), 100 * 40 - 50) << "the CSS-coloured box";
    EXPECT_GE(countColour(img, 0xffd54f), 50 * 50 - 60) << "the picture, scaled to 50 x 50";
    EXPECT_GT(countColour(img, 0x2e7d32, 40), 50) << "the green heading";
    EXPECT_EQ(countColour(img, 0x00ff00), 0) << "the script did not run";
    // Half of the 400 x 600 frame must be white, which a black or green background would fail.
    EXPECT_GT(countColour(img, 0xffffff), 400 * 300) << "a white page";
}

TEST_F(WebViewOnLoopback, FollowsALinkAndGoesBackAndForward) {
    view->loadUrl(url("/index.html"));
    ASSERT_TRUE(waitForEvent("complete"));
    EXPECT_FALSE(view->isHistoryBackEnabled());
    const auto link = layers.findNamed("webview");
    ASSERT_TRUE(link);
    // The blue link block sits under the heading and the list: find it on the frame.
    const Pixmap img = frame();
    // Scans row by row for the first pure blue, opaque pixel, which is at the top left of the link
    // block; 5 pixels further in both ways is well inside its 200 x 40. Both values stay -1 if no
    // such pixel exists, and the assertion after the loop stops the test before it taps.
    int lx = -1, ly = -1;
    for (int y = 0; y < img.height() && lx < 0; ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == 0x0000ffffu) {
                lx = x + 5;
                ly = y + 5;
                break;
            }
    ASSERT_GE(lx, 0);
    // The automation finds the link by its id: the part of it inside the viewport, in stage pixels.
    const auto byId = layers.findNamed("webview/next");
    ASSERT_TRUE(byId);
    EXPECT_TRUE(byId->contains(lx, ly));
    EXPECT_NEAR(byId->w, 200, 1);
    EXPECT_NEAR(byId->h, 40, 1);
    EXPECT_FALSE(layers.findNamed("webview/nosuchid"));
    EXPECT_FALSE(layers.findNamed("webview/next,h1")) << "only an id, never a selector";
    // Without this the "complete" of the first page would satisfy the next wait, and the front of
    // the list would not be the tap's own event.
    events.clear();
    tap(lx, ly);
    ASSERT_TRUE(waitForEvent("complete"));
    EXPECT_EQ(events.front(), "changing " + url("/second.html"));
    EXPECT_EQ(view->location(), url("/second.html"));
    // Following the link made the first page the back entry; nothing lies ahead until a step back
    // is taken.
    EXPECT_TRUE(view->isHistoryBackEnabled());
    EXPECT_FALSE(view->isHistoryForwardEnabled());

    events.clear();
    view->historyBack();
    ASSERT_TRUE(waitForEvent("complete"));
    EXPECT_EQ(view->location(), url("/index.html"));
    EXPECT_TRUE(view->isHistoryForwardEnabled());
    events.clear();
    view->historyForward();
    ASSERT_TRUE(waitForEvent("complete"));
    EXPECT_EQ(view->location(), url("/second.html"));
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](auto& e) { return e.rfind("changing", 0) == 0; }), 0)
        << "history steps are not page navigations";
}

TEST_F(WebViewOnLoopback, AnInlineLinkIsFoundByItsIdAndATapOnItFollowsIt) {
    view->loadUrl(url("/inline.html"));
    ASSERT_TRUE(waitForEvent("complete"));
    const auto link = layers.findNamed("webview/inl");
    ASSERT_TRUE(link);
    EXPECT_GT(link->y, 20) << "below the heading";
    EXPECT_GT(link->w, 20);
    events.clear();
    // The layer's rectangle is in stage pixels, as pointer events are, so its centre can be tapped
    // without conversion.
    tap(link->x + link->w / 2, link->y + link->h / 2);
    ASSERT_TRUE(waitForEvent("complete"));
    EXPECT_EQ(events.front(), "changing " + url("/second.html"));
}

TEST_F(WebViewOnLoopback, ACancelledLinkLoadsNothing) {
    view->loadUrl(url("/index.html"));
    ASSERT_TRUE(waitForEvent("complete"));
    // Added beside the fixture's listener, under a different owner pointer. The fixture's listener
    // still records the "changing" event that the test waits for.
    view->locationChanging.add(&http, [](LocationChange& c) { c.cancel(); });
    const Pixmap img = frame();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == 0x0000ffffu) {
                tap(x + 5, y + 5);
                // Ends the outer loop as well, so just one tap is sent.
                y = img.height();
                break;
            }
    ASSERT_TRUE(waitFor([&] { return events.back().rfind("changing", 0) == 0; }));
    // Gives a load that had been started in spite of the cancel a few turns to show itself before
    // the location and the requests are checked.
    for (int i = 0; i < 5; ++i) rt.turn(false);
    EXPECT_EQ(view->location(), url("/index.html"));
    // The two are /index.html and /pic.png; a followed link would have added /second.html as a
    // third.
    EXPECT_EQ(server.requests().size(), 2u) << "only the page and its picture were fetched";
}

TEST_F(WebViewOnLoopback, RefusesOtherSchemesAndReportsUnreachablePages) {
    struct Case {
        std::string address;
        std::string reason;
    };
    // The first two are refused for their scheme. The third goes to a port nobody listens on and
    // the fourth gets the server's 404, and both end in the same wording.
    const Case cases[] = {
        {"file:///etc/passwd", "only http and https addresses load"},
        {"javascript:alert(1)", "only http and https addresses load"},
        {"http://127.0.0.1:" + std::to_string(LoopbackHttpServer::unusedPort()) + "/", "could not be loaded"},
        {url("/missing.html"), "could not be loaded"},
    };
    for (const auto& c : cases) {
        events.clear();
        view->loadUrl(c.address);
        ASSERT_TRUE(waitFor([&] { return !events.empty(); })) << c.address;
        // A failed load reports its error and nothing else: no "changed" or "complete" comes with
        // it.
        EXPECT_EQ(events.size(), 1u) << c.address;
        EXPECT_EQ(events[0].rfind("error ", 0), 0u) << c.address << ": " << events[0];
        EXPECT_NE(events[0].find(c.reason), std::string::npos) << c.address << ": " << events[0];
    }
}

TEST_F(WebViewOnLoopback, DragAndWheelScrollWithinThePage) {
    std::string tall = "<div style='height:3000px;background:#eeeeee'>top</div>";
    view->loadString(tall);
    ASSERT_TRUE(waitForEvent("complete"));
    EXPECT_EQ(view->location(), "about:blank");
    EXPECT_GT(view->pageHeight(), 3000);
    rt.pointers().dispatch(PointerEvent{0, PointerPhase::Down, 200, 500});
    // Dragging from y = 500 up to y = 300 pulls the page by the same 200 pixels, so the scroll
    // offset becomes 200.
    rt.pointers().dispatch(PointerEvent{0, PointerPhase::Move, 200, 300, true});
    rt.pointers().dispatch(PointerEvent{0, PointerPhase::Up, 200, 300});
    EXPECT_DOUBLE_EQ(view->scroll().y, 200);
    // Two wheel steps of 40 pixels each take the offset from 200 to 280.
    rt.pointers().wheel(WheelEvent{200, 300, 0, 2});
    EXPECT_DOUBLE_EQ(view->scroll().y, 200 + 2 * 40 * 1.0);
    // Not past either end.
    rt.pointers().wheel(WheelEvent{200, 300, 0, -100});
    EXPECT_DOUBLE_EQ(view->scroll().y, 0);
    view->scrollTo(0, 1e6);
    // The largest offset is the page height less the 600 pixels of the viewport, which puts the
    // page's last row at the bottom edge.
    EXPECT_DOUBLE_EQ(view->scroll().y, view->pageHeight() - 600);
    // Outside the viewport the view takes nothing.
    view->setViewPort(Rect{0, 0, 400, 100});
    rt.pointers().dispatch(PointerEvent{0, PointerPhase::Down, 200, 300});
    EXPECT_FALSE(rt.pointers().isBound(0));
}

TEST_F(WebViewOnLoopback, SnapshotsTheViewportAndHidesWithoutOne) {
    view->loadString("<html style='background:#ff0000'><body><p>x</p></body></html>");
    ASSERT_TRUE(waitForEvent("complete"));
    view->setViewPort(Rect{20, 30, 120, 80});
    const Pixmap snap = view->drawViewPortToImage();
    ASSERT_TRUE(snap.valid());
    EXPECT_EQ(snap.width(), 120);
    EXPECT_EQ(snap.height(), 80);
    // More than half of the 9600 pixels must be red; the rest leaves room for the letter.
    EXPECT_GT(countColour(snap, 0xff0000), 120 * 80 / 2);
    // The frame is black around the viewport, so equal counts mean that the page was neither drawn
    // outside its 120 x 80 area nor cut short inside it.
    EXPECT_EQ(countColour(frame(), 0xff0000), countColour(snap, 0xff0000)) << "the frame shows just the viewport";
    view->setViewPort(std::nullopt);
    EXPECT_FALSE(view->drawViewPortToImage().valid());
    EXPECT_EQ(countColour(frame(), 0xff0000), 0);
    // A viewport is set again so that being off the stage is the one reason left for the page not
    // to show.
    view->setViewPort(Rect{0, 0, 100, 100});
    view->setOnStage(false);
    EXPECT_EQ(countColour(frame(), 0xff0000), 0);
}

TEST_F(WebViewOnLoopback, FragmentLinksMoveWithinThePage) {
    view->loadString("<a href='#end' style='display:block;height:40px;background:#0000ff'>down</a>"
                     "<div style='height:2000px'></div><p id='end'>end</p>");
    ASSERT_TRUE(waitForEvent("complete"));
    events.clear();
    // The link is a block 40 pixels high at the top of the page, so 20,20 falls on it.
    tap(20, 20);
    ASSERT_TRUE(waitFor([&] { return !events.empty() && events.back().rfind("changed", 0) == 0; }));
    EXPECT_EQ(events[0], "changing about:blank#end");
    EXPECT_EQ(view->location(), "about:blank#end");
    // The anchor is the last thing on the page, with less than a viewport of content after it, so
    // the scroll stops at its upper limit before the anchor reaches the top.
    EXPECT_DOUBLE_EQ(view->scroll().y, view->pageHeight() - 600) << "as far as the page lets it towards the anchor";
    // The link and the spacer alone are 2040 pixels high, and 2040 - 600 = 1440, so stopping at
    // the limit means an offset above 1400.
    EXPECT_GT(view->scroll().y, 1400);
    // A move within the page raises the two location events but adds no history entry.
    EXPECT_FALSE(view->isHistoryBackEnabled());
}

TEST_F(WebViewOnLoopback, WithoutAPageTheViewportShowsTheLoadOrItsFailure) {
    // The loading dots sit in the middle of the viewport, grey on white; the failure sign fills it
    // with its sky; no page draws either.
    auto signs = [this] {
        // Counts sign-coloured pixels in the middle 200 x 200 of the stage. The bounds on grey
        // leave out the black clear colour and the white page, and the short text of second.html
        // stays above y = 200, so a shown page counts as 0.
        const Pixmap img = frame();
        int n = 0;
        for (int y = 200; y < 400; ++y)
            for (int x = 100; x < 300; ++x) {
                const unsigned p = img.pixel(x, y);
                const int r = int(p >> 24), g = int((p >> 16) & 0xff), b = int((p >> 8) & 0xff);
                const bool grey = r == g && g == b && r > 60 && r < 230; // not the black outside
                const bool sky = r == 0xbf && g == 0xe9 && b == 0xff;
                if (grey || sky) ++n;
            }
        return n;
    };
    view->loadUrl(url("/second.html"));
    // No loop turn has run since loadUrl, so the page cannot have arrived yet and the frame shows
    // the waiting state for certain.
    const int loading = signs();
    EXPECT_GT(loading, 100) << "the first page is on its way";
    ASSERT_TRUE(waitForEvent("complete"));
    EXPECT_EQ(signs(), 0);
    // A later load keeps the page shown until the next one replaces it.
    view->loadUrl(url("/index.html"));
    EXPECT_EQ(signs(), 0);
    ASSERT_TRUE(waitForEvent("changed " + url("/index.html")));
    // A first page that cannot be loaded ends the loading look with a sign of its own.
    view->dispose();
    auto other = factory->create();
    other->setViewPort(Rect{0, 0, 400, 600});
    bool failed = false;
    other->error.add(this, [&](const std::string&) { failed = true; });
    other->loadUrl("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::unusedPort()) + "/");
    EXPECT_GT(signs(), 100);
    ASSERT_TRUE(waitFor([&] { return failed; }));
    const int sign = signs();
    EXPECT_GT(sign, 4 * loading) << "the sign is larger than the dots";
    // So does a refused address.
    failed = false;
    other->loadUrl("file:///etc/passwd");
    ASSERT_TRUE(waitFor([&] { return failed; }));
    EXPECT_EQ(signs(), sign);
    // A strip too thin for the sign shows none.
    other->setViewPort(Rect{0, 290, 400, 20});
    EXPECT_EQ(signs(), 0);
}

// A page of 15000 unclosed tags in 120 KB took 2.7 GB and 44 s to lay out: the parser kept a
// copy of the open elements with every error, and the layout's cost grows with the square of
// the depth. Such a page is refused at once; one nested as deep as the limit still shows.
TEST_F(WebViewOnLoopback, DeeplyNestedPagesAreRefusedQuicklyAndInLittleMemory) {
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    // Linux reports ru_maxrss in KiB, so this is MiB. It is the peak of the whole process and
    // never falls, so the later difference is how far the refused page pushed that peak up.
    const long before = u.ru_maxrss / 1024;
    // HTML ignores the slash on an unknown element, so each <layer/> opens one more level that is
    // not closed until the end. The split word puts text at both ends of the nesting.
    auto nested = [](int tags) {
        std::string html = "<p style='font-size:40px'><b>Pl";
        for (int i = 0; i < tags; ++i) html += "<layer/>";
        return html + "ay</b></p>";
    };
    view->loadString(nested(15000));
    ASSERT_TRUE(waitFor([&] { return !events.empty(); }));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("nest deeper than 256"), std::string::npos) << events[0];
    getrusage(RUSAGE_SELF, &u);
    EXPECT_LT(u.ru_maxrss / 1024 - before, 100) << "MiB";
    // Far deeper than the call stack could follow.
    events.clear();
    view->loadString(nested(200000));
    ASSERT_TRUE(waitFor([&] { return !events.empty(); }));
    EXPECT_NE(events[0].find("nest deeper than 256"), std::string::npos) << events[0];
    // html, body, p and b hold the tags.
    events.clear();
    // 250 tags and the four elements around them make 254 levels, just inside the limit of 256.
    view->loadString(nested(250));
    ASSERT_TRUE(waitForEvent("complete"));
    EXPECT_FALSE(frame().isUniform()) << "the text is shown";
    // A fetched page meets the same rule.
    server.serve("/deep.html", {200, nested(300), {}, "text/html"});
    events.clear();
    view->loadUrl(url("/deep.html"));
    ASSERT_TRUE(waitFor([&] { return !events.empty(); }));
    EXPECT_NE(events[0].find("nest deeper than 256"), std::string::npos) << events[0];
}

// Pages whose layout would take the program's memory or the loop's time are refused with their
// reason before the layout starts; pages with huge numbers in them show.
TEST_F(WebViewOnLoopback, PagesTooCostlyToLayOutAreRefusedWithTheirReason) {
    // Little text that claims a huge grid: the 40 rows of 65534 columns alone are over 2.6 million
    // places. Few elements are involved, so a limit on elements would not catch it.
    std::string spans = "<table><tr><td colspan=1000000 rowspan=65534>x</td></tr>";
    for (int i = 0; i < 40; ++i) spans += "<tr><td colspan=65534>y</td></tr>";
    std::string floats;
    // 3100 floats are just past the limit of 3000, while their number of elements and words stays
    // well below that of the next page.
    for (int i = 0; i < 3100; ++i) floats += "<span style='float:left'>f</span>";
    std::string runs;
    for (int i = 0; i < 20000; ++i) runs += "<b>r</b>";
    const std::pair<std::string, std::string> pages[] = {
        {spans + "</table>", "tables would have more than"},
        {floats, "more than 3000 floating or positioned boxes"},
        {runs, "more elements and words than one layout may take"},
    };
    for (const auto& [page, why] : pages) {
        events.clear();
        view->loadString(page);
        ASSERT_TRUE(waitFor([&] { return !events.empty(); })) << why;
        // The reason must be in the first event, so a page that was shown first and refused later
        // would fail here.
        EXPECT_NE(events.front().find(why), std::string::npos) << events.front();
    }
    // Spans within the limits still lay out; a padding beyond any int still shows.
    for (const char* page : {"<table><tr><td colspan=3 rowspan=2>x<td>y<tr><td>z</table>",
                             "<div style='padding-left:100000000em'>a</div><p>text</p>"}) {
        events.clear();
        view->loadString(page);
        ASSERT_TRUE(waitForEvent("complete")) << page;
        EXPECT_FALSE(frame().isUniform()) << page;
    }
}

// A stylesheet whose rules would be matched against the page's elements more often than a layout
// may take is left out (traced); the page shows without it.
TEST_F(WebViewOnLoopback, AStylesheetTooCostlyForThePageIsLeftOut) {
    // This view gets an environment of its own, with a lower limit and with neither layers nor a
    // renderer, and the local `view` hides the fixture's. Completion is therefore tracked by a
    // local flag and not through `events`.
    WebViewEnv env{rt};
    env.http = &http;
    env.fonts = &fonts;
    env.limits.styleMatches = 100;
    HtmlWebViewFactory small(env);
    auto view = small.create();
    view->setViewPort(Rect{0, 0, 400, 600});
    bool complete = false;
    view->complete.add(this, [&] { complete = true; });
    std::string rules;
    // As a plain product of rules and elements, 30 rules on the seven elements of the parsed page
    // (html, head, two links, body, two paragraphs) give 210, over the limit of 100; the single
    // rule of few.css gives 7.
    for (int i = 0; i < 30; ++i) rules += ".r" + std::to_string(i) + "{color:red}";
    server.serve("/many.css", {200, rules, {}, "text/css"});
    server.serve("/few.css", {200, "p{color:blue}", {}, "text/css"});
    server.serve("/styled.html", {200,
                                  "<link rel='stylesheet' href='/many.css'><link rel='stylesheet' href='/few.css'>"
                                  "<p>a</p><p>b</p>",
                                  {},
                                  "text/html"});
    view->loadUrl(url("/styled.html"));
    ASSERT_TRUE(waitFor([&] { return complete; }));
    // Leaving a stylesheet out raises no error event, so the trace is where it can be checked; the
    // view writes to the fixture's runtime.
    EXPECT_TRUE(rt.trace().contains("stylesheet " + url("/many.css") + " left out"));
    EXPECT_FALSE(rt.trace().contains("stylesheet " + url("/few.css") + " left out"));
}

// Character entities are text, and an anchor without an address is no link.
TEST_F(WebViewOnLoopback, EntitiesAreTextAndNamedAnchorsAreNoLinks) {
    std::string entities = "<p style='font-size:40px'>";
    // Six entities, 5000 times over, make 30000 in one paragraph, among them a reference to
    // character 0, which must not spoil the page.
    for (int i = 0; i < 5000; ++i) entities += "&amp;&lt;&#233;&#x263A;&nbsp;&#0;";
    view->loadString(entities + "</p>");
    ASSERT_TRUE(waitForEvent("complete")) << (events.empty() ? "" : events.back());
    EXPECT_FALSE(frame().isUniform());
    const char* page = "<p style='font-size:60px'><a name='top' id='top'>WWWW</a></p>";
    events.clear();
    view->loadString(page);
    ASSERT_TRUE(waitForEvent("complete"));
    // 0x0645ad is the colour the view gives to links without a style of their own; the last check
    // of this test finds it on the same text once it has an href.
    EXPECT_EQ(countColour(frame(), 0x0645ad, 40), 0) << "a named anchor is drawn as text";
    tap(60, 60);
    for (int i = 0; i < 5; ++i) rt.turn(false);
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](auto& e) { return e.rfind("changing", 0) == 0; }), 0);
    events.clear();
    view->loadString("<p style='font-size:60px'><a href='/second.html'>WWWW</a></p>");
    ASSERT_TRUE(waitForEvent("complete"));
    EXPECT_GT(countColour(frame(), 0x0645ad, 40), 100) << "a link is";
}

TEST_F(WebViewOnLoopback, NothingIsReportedAfterDispose) {
    view->loadUrl(url("/index.html"));
    // Disposed before any loop turn, so the request is still under way when the view goes.
    view->dispose();
    // Twenty rounds of a turn and a wait of up to 5 ms give a late reply from the loopback server
    // the chance to reach the disposed view.
    for (int i = 0; i < 20; ++i) {
        rt.turn(false);
        http.waitForActivity(5);
    }
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(layers.findNamed("webview"));
    EXPECT_TRUE(layers.layers().empty());
}

TEST(WebAddress, ResolvesAndTellsSamePageFragments) {
    EXPECT_EQ(web::resolveAddress("https://a.example/dir/page.html", "other.html"), "https://a.example/dir/other.html");
    EXPECT_EQ(web::resolveAddress("https://a.example/dir/page.html", "/top.html"), "https://a.example/top.html");
    EXPECT_EQ(web::resolveAddress("https://a.example/dir/page.html", "https://b.example/x"), "https://b.example/x");
    // With no page to resolve against, the reference comes back unchanged.
    EXPECT_EQ(web::resolveAddress("", "pic.png"), "pic.png");
    struct Case {
        const char* current;
        const char* target;
        bool same;
    };
    // A target counts as a move within the page when it has a fragment and the rest equals the
    // current address without its own fragment. The same address with no fragment is therefore an
    // ordinary load, and an empty current address matches nothing.
    const Case cases[] = {
        {"https://a.example/p", "https://a.example/p#top", true},
        {"https://a.example/p#a", "https://a.example/p#b", true},
        {"about:blank", "about:blank#section", true},
        {"https://a.example/p", "https://a.example/p", false},
        {"https://a.example/p", "https://b.example/#section", false},
        {"https://a.example/p", "https://a.example/q#section", false},
        {"", "#section", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(web::isSameDocumentFragment(c.current, c.target), c.same) << c.current << " -> " << c.target;
    // The scheme is compared without regard to case.
    EXPECT_TRUE(web::isLoadable("HTTPS://a.example/"));
    EXPECT_FALSE(web::isLoadable("file:///etc/passwd"));
    EXPECT_FALSE(web::isLoadable("market://details?id=x"));
}

TEST(PageLimits, RefuseWhatThePageMayNotBring) {
    web::PageLimits limits;
    limits.pageBytes = 10;
    limits.pictureSide = 8;
    // This text is 9 bytes, within the limit of 10; the next one is 15.
    EXPECT_EQ(web::pageTextProblem("<p>ok</p>", limits), "");
    EXPECT_NE(web::pageTextProblem("<p>too long</p>", limits), "");
    // The length is given because a string built from the literal alone would end at the NUL.
    // Three bytes are within the size limit, so the NUL itself must be the reason for the refusal.
    EXPECT_NE(web::pageTextProblem(std::string("a\0b", 3), limits), "");
    std::string why;
    EXPECT_TRUE(web::decodePicture(pngOf(4, 4, 0xff0000ff), limits, &why).valid()) << why;
    // One side over the limit is enough: 9 x 4 is refused although its height fits.
    EXPECT_FALSE(web::decodePicture(pngOf(9, 4, 0xff0000ff), limits, &why).valid());
    EXPECT_NE(why.find("pixels"), std::string::npos);
    EXPECT_FALSE(web::decodePicture("GIF89a....", limits, &why).valid());
    EXPECT_NE(why.find("neither PNG nor JPEG"), std::string::npos);
    // The signature is right but no picture follows, so this gets past the check of the format and
    // must fail in the decoding.
    EXPECT_FALSE(web::decodePicture("\x89PNG\r\n\x1a\nbroken", limits, &why).valid());
}

} // namespace
