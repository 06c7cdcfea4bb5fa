// A page is laid out anew as its pictures arrive, but all layouts of one load share one budget:
// past it, arrivals wait, and the page is laid out once more when everything has arrived.
#include <gtest/gtest.h>

#include "platform/net/FakeHttpClient.h"
#include "platform/render/FontLibrary.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Folders.h"
#include "platform/web/HtmlWebView.h"
#include "platform/web/PageScan.h"
#include "support/ScratchFolder.h"

using namespace std::chrono_literals;
using namespace plat;

namespace {

constexpr int kPictures = 6;
constexpr int kSide = 10; // each picture is 10 x 10 and shows as a block of its own

std::string pictureBytes() {
    Pixmap img(kSide, kSide);
    img.fill({0.2, 0.6, 0.2, 1});
    testsupport::ScratchFolder dir;
    img.savePng((dir / "p.png").string());
    return *readFile(dir / "p.png");
}

std::string pageOfPictures() {
    std::string html = "<html><body style='margin:0'>";
    for (int i = 0; i < kPictures; ++i)
        html += "<img style='display:block' src='http://s/p" + std::to_string(i) + ".png'>";
    return html + "</body></html>";
}

struct PageRelayout : ::testing::Test {
    VirtualClock clock;
    Runtime rt{clock, DeviceProfile::defaultProfile()};
    FakeHttpClient http{rt.loop()};
    FontLibrary fonts{std::string(QUORBIT_TEST_APP_DIR) + "/assets/fonts", &rt.trace()};
    const std::string html = pageOfPictures();
    const std::size_t oneLayout = web::layoutWorkOf(web::scanPage(html, 256));

    void SetUp() override {
        rt.trace().setEchoToStderr(false);
        http.route("http://s/page.html", FakeReply::body(html));
        // The pictures arrive one by one, 10 ms apart.
        const std::string png = pictureBytes();
        for (int i = 0; i < kPictures; ++i)
            http.route("http://s/p" + std::to_string(i) + ".png", FakeReply::body(png, (i + 1) * 10ms));
    }
};

} // namespace

// The page's height tells which pictures the last layout saw (one not yet arrived has no size).
TEST_F(PageRelayout, ArrivalsLayThePageOutAnewOnlyWithinTheLoadsBudget) {
    struct Case {
        std::size_t layouts; // the budget, in layouts of this page
        int seenBeforeTheLast; // pictures in the layout just before the last one arrives
    } cases[] = {
        {100, kPictures - 1}, // every arrival lays it out anew
        {3, 2}, // the first layout, then two arrivals; the rest wait for the last
        {1, 0}, // only the first layout
    };
    for (const auto& c : cases) {
        rt.trace().clearRecent();
        WebViewEnv env{rt};
        env.http = &http;
        env.fonts = &fonts;
        env.limits.loadLayoutWork = c.layouts * oneLayout;
        HtmlWebViewFactory factory(env);
        auto made = factory.create();
        auto* view = static_cast<HtmlWebView*>(made.get());
        view->setViewPort(Rect{0, 0, 200, 300});
        bool complete = false;
        view->complete.add(this, [&] { complete = true; });
        view->loadUrl("http://s/page.html");
        rt.advance(5);
        EXPECT_EQ(view->pageHeight(), 0) << c.layouts;
        rt.advance((kPictures - 1) * 10); // all but the last picture have arrived
        EXPECT_FALSE(complete);
        EXPECT_EQ(view->pageHeight(), c.seenBeforeTheLast * kSide) << c.layouts;
        rt.advance(10);
        EXPECT_TRUE(complete) << c.layouts;
        EXPECT_EQ(view->pageHeight(), kPictures * kSide) << "the last arrival lays it out whole: " << c.layouts;
        EXPECT_EQ(rt.trace().contains("laid out again once everything it fetches has arrived"),
                  c.seenBeforeTheLast < kPictures - 1)
            << c.layouts;
        view->complete.remove(this);
    }
}
