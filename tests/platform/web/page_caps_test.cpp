// The caps of a page, its stylesheets and its pictures hold while the bytes arrive: each request
// carries its own cap, and a body over it is never handed to the view.
#include <gtest/gtest.h>

#include "platform/net/FakeHttpClient.h"
#include "platform/runtime/Runtime.h"
#include "platform/web/PageLoad.h"

using namespace std::chrono_literals;
using namespace plat;

namespace {

struct PageCaps : ::testing::Test {
    VirtualClock clock;
    Runtime rt{clock, DeviceProfile::defaultProfile()};
    FakeHttpClient http{rt.loop()};
    web::PageLimits limits = [] {
        web::PageLimits l;
        l.pageBytes = 16;
        l.stylesheetBytes = 8;
        l.pictureBytes = 12;
        return l;
    }();
    int arrivals = 0;
    web::PageLoad load{rt.loop(), &http, &rt.trace(), [this] { ++arrivals; }, limits};

    void SetUp() override { rt.trace().setEchoToStderr(false); }
    // A reply without an announced length, in two pieces: only the running count can stop it.
    static FakeReply unannounced(const std::string& body) {
        FakeReply r = FakeReply::chunked({body.substr(0, 4), body.substr(4)}, 5ms);
        r.announced = 0;
        return r;
    }
};

} // namespace

TEST_F(PageCaps, APageOverItsCapFailsAndOneAtItsCapLoads) {
    struct Case {
        std::string body;
        bool loads;
    } cases[] = {{std::string(16, 'p'), true}, {std::string(17, 'p'), false}};
    for (const auto& c : cases) {
        http.route("http://s/page.html", unannounced(c.body));
        std::string page, why;
        load.fetchPage(
            "http://s/page.html", [&](std::string html) { page = std::move(html); },
            [&](const std::string& w) { why = w; });
        rt.advance(50);
        EXPECT_EQ(page, c.loads ? c.body : "") << c.body.size();
        EXPECT_EQ(why.empty(), c.loads) << c.body.size();
        EXPECT_EQ(http.calls().back().maxBytes, 16u);
    }
}

TEST_F(PageCaps, StylesheetsAndPicturesStopAtTheirCaps) {
    http.route("http://s/a.css", unannounced("p{x:1}"));
    http.route("http://s/b.css", unannounced("p{color:red}"));
    http.route("http://s/big.png", unannounced(std::string(13, 'x')));
    EXPECT_EQ(load.stylesheet("http://s/a.css"), nullptr) << "not arrived yet";
    load.stylesheet("http://s/b.css");
    int w = 0, h = 0;
    load.pictureSize("http://s/big.png", w, h);
    rt.advance(50);
    EXPECT_EQ(arrivals, 3);
    ASSERT_NE(load.stylesheet("http://s/a.css"), nullptr);
    EXPECT_EQ(*load.stylesheet("http://s/a.css"), "p{x:1}");
    EXPECT_EQ(load.stylesheet("http://s/b.css"), nullptr) << "over its cap: left out";
    load.pictureSize("http://s/big.png", w, h);
    EXPECT_EQ(w, 0);
    for (const auto& call : http.calls()) EXPECT_EQ(call.maxBytes, call.url.ends_with(".css") ? 8u : 12u) << call.url;
}
