/*
 * Checks the fake HTTP client, and the address and completion rules next to it, on a virtual clock
 * instead of a network. A test first routes an address to a scripted reply, then starts a request,
 * then moves time on with rt.advance, whose argument is in milliseconds. The client's reports go
 * through the handlers into an Outcome, and the test compares that log as text, so order, byte
 * counts and timing are checked together. Two plain tests cover the rules that need no client.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/FakeHttpClient.h"
#include "platform/runtime/Runtime.h"

using namespace std::chrono_literals;

using namespace plat;

namespace {

// A cap no body of these tests comes near.
constexpr std::uint64_t kRoomy = 64ull << 20;

// The handlers capture this, so an Outcome must stay where it is, neither copied nor moved, until
// its request has finished or been cancelled.
struct Outcome {
    std::vector<std::string> log;
    std::string body;
    HttpHandlers handlers() {
        HttpHandlers h;
        h.onData = [this](std::string_view c, std::uint64_t loaded, std::uint64_t total) {
            // The log text holds the bytes so far and the announced length; a length of 0 stands
            // for one that was not announced.
            log.push_back("data " + std::string(c) + " " + std::to_string(loaded) + "/" + std::to_string(total));
        };
        h.onDone = [this](HttpResponse&& r) {
            body = r.body;
            // The count comes from r.bytes and not from the body's size, because a streamed
            // response reports its bytes while its body stays empty.
            log.push_back("done " + std::to_string(r.status) + " " + std::to_string(r.bytes));
        };
        h.onError = [this](const std::string& e) { log.push_back("error " + e); };
        return h;
    }
};

// Members are built in the order of declaration: rt needs clock, and http needs the loop of rt.
// Reordering them would use an object before it exists.
struct FakeHttp : ::testing::Test {
    VirtualClock clock;
    Runtime rt{clock, DeviceProfile::defaultProfile()};
    FakeHttpClient http{rt.loop()};
};

} // namespace

TEST(HttpRules, CompletionErrorTable) {
    // An announced length of 0 means unknown, so 10 bytes of 0 is no error while 9 of 10 is.
    // Status 399 passes and 400 fails even when its byte count matches.
    struct Case {
        int status;
        std::uint64_t bytes, announced;
        bool error;
    } cases[] = {
        {200, 10, 10, false}, {200, 10, 0, false}, {200, 0, 0, false}, {204, 0, 0, false}, {200, 9, 10, true},
        {399, 5, 5, false},   {400, 5, 5, true},   {404, 0, 0, true},  {500, 5, 5, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(completionError(c.status, c.bytes, c.announced).has_value(), c.error)
            << c.status << " " << c.bytes << "/" << c.announced;
}

TEST(HttpRules, AddressHelpers) {
    // The root ends in a slash even when the address has no path, and scheme and host keep their
    // letter case. Anything but http or https with a host gives an empty string.
    EXPECT_EQ(urlRoot("https://updates.example.org/vrq/infant/x.xml?r=1"), "https://updates.example.org/");
    EXPECT_EQ(urlRoot("http://127.0.0.1:8080"), "http://127.0.0.1:8080/");
    EXPECT_EQ(urlRoot("HTTPS://Host:1/a"), "HTTPS://Host:1/");
    EXPECT_EQ(urlRoot("ftp://host/a"), "");
    EXPECT_EQ(urlRoot("file:///etc/passwd"), "");
    EXPECT_EQ(urlRoot("assets/alerts.xml"), "");
    EXPECT_FALSE(isWebUrl("https://"));
    EXPECT_FALSE(isWebUrl("javascript:alert(1)"));
    EXPECT_TRUE(isWebUrl("http://a"));
    EXPECT_EQ(withCacheBreaker("http://a/x.xml", 0.25), "http://a/x.xml?r=0.25");
    EXPECT_EQ(encodePath("assets/Target Celebration.spj"), "assets/Target%20Celebration.spj");
    EXPECT_EQ(encodePath("a/b-c_d.e~f/Z9"), "a/b-c_d.e~f/Z9");
    // Encoding works byte by byte, so the two UTF-8 bytes of one accented letter become two
    // escapes. Slashes stay as they are, since the input is a whole path.
    EXPECT_EQ(encodePath("x?y#z%\xc3\xa9"), "x%3Fy%23z%25%C3%A9");
    // An address that already has a query gets its breaker after an ampersand, not a second
    // question mark.
    EXPECT_EQ(withCacheBreaker("http://a/x.xml?v=1", 0.5), "http://a/x.xml?v=1&r=0.5");
}

TEST_F(FakeHttp, BodyArrivesAfterItsDelayNeverWithinStart) {
    http.route("http://s/a.xml", FakeReply::body("<a/>", 100ms));
    Outcome o;
    // The route was set without a query yet answers this address: the query is left out when
    // matching a route and in callsTo, while calls() keeps the address as requested.
    const RequestId id = http.get("http://s/a.xml?r=0.1", o.handlers(), kRoomy);
    ASSERT_NE(id, kRefused);
    // Nothing may be reported inside get itself, because callers store the returned id before they
    // can handle a report.
    EXPECT_TRUE(o.log.empty());
    rt.advance(99);
    EXPECT_TRUE(o.log.empty());
    rt.advance(1);
    EXPECT_EQ(o.log, (std::vector<std::string>{"done 200 4"}));
    EXPECT_EQ(o.body, "<a/>");
    EXPECT_EQ(http.callsTo("http://s/a.xml"), 1u);
    EXPECT_EQ(http.calls().at(0).url, "http://s/a.xml?r=0.1");
    EXPECT_EQ(http.active(), 0u);
}

TEST_F(FakeHttp, StreamingDeliversChunksWithRunningCounts) {
    // The last argument is the wait before the first chunk and the one before it the gap between
    // chunks, so the pieces arrive at 5, 15 and 25 ms. Completion follows the last piece at 25 ms.
    http.route("http://s/f.bin", FakeReply::chunked({"ab", "cde", "f"}, 10ms, 5ms));
    Outcome o;
    http.stream("http://s/f.bin", o.handlers(), kRoomy);
    rt.advance(5);
    EXPECT_EQ(o.log, (std::vector<std::string>{"data ab 2/6"}));
    rt.advance(20);
    EXPECT_EQ(o.log, (std::vector<std::string>{"data ab 2/6", "data cde 5/6", "data f 6/6", "done 200 6"}));
    EXPECT_EQ(o.body, "") << "a streaming request keeps no body";
}

TEST_F(FakeHttp, OutcomeTable) {
    struct Case {
        const char* name;
        FakeReply reply;
        std::string expectLast;
    };
    FakeReply shortFile = FakeReply::chunked({"1234"}, 0ms);
    // Four bytes arrive but ten are announced, which makes the transfer end short although its
    // status is fine.
    shortFile.announced = 10;
    std::vector<Case> cases = {
        {"error", FakeReply::failure("connection reset", 3ms), "error connection reset"},
        {"404", FakeReply::httpStatus(404), "error HTTP status 404"},
        {"500", FakeReply::httpStatus(500), "error HTTP status 500"},
        {"short", shortFile, "error transfer ended short: 4 of 10 bytes"},
        {"ok", FakeReply::body("x"), "done 200 1"},
    };
    for (auto& c : cases) {
        // Routing the same address again replaces the earlier reply, so the cases can share one
        // address.
        http.route("http://s/t", c.reply);
        Outcome o;
        ASSERT_NE(http.stream("http://s/t", o.handlers(), kRoomy), kRefused) << c.name;
        rt.advance(50);
        ASSERT_FALSE(o.log.empty()) << c.name;
        // Only the last entry is compared, since the short and ok cases log their data pieces
        // first.
        EXPECT_EQ(o.log.back(), c.expectLast) << c.name;
    }
}

TEST_F(FakeHttp, ErrorStatusDeliversNoBodyPieces) {
    http.route("http://s/t", FakeReply::httpStatus(404));
    Outcome o;
    http.stream("http://s/t", o.handlers(), kRoomy);
    rt.advance(1);
    EXPECT_EQ(o.log, (std::vector<std::string>{"error HTTP status 404"}));
}

TEST_F(FakeHttp, RefusedAndBadAddressesAreRefusedAtOnceWithoutReports) {
    http.route("http://s/r", FakeReply::refused());
    // One address is refused by its route, the others because they are not web addresses. A
    // refusal is told by the return value and refusalText alone, and leaves no entry in calls().
    for (const char* url : {"http://s/r", "ftp://s/x", "assets/x.xml", ""}) {
        Outcome o;
        EXPECT_EQ(http.get(url, o.handlers(), kRoomy), kRefused) << url;
        EXPECT_FALSE(http.refusalText().empty()) << url;
        rt.advance(10);
        EXPECT_TRUE(o.log.empty()) << url;
    }
    EXPECT_TRUE(http.calls().empty());
}

TEST_F(FakeHttp, SilentNeverAnswersAndCancelStopsEverything) {
    http.route("http://s/hang", FakeReply::silent());
    http.route("http://s/slow", FakeReply::chunked({"a", "b"}, 100ms, 10ms));
    Outcome hang, slow;
    const RequestId h = http.get("http://s/hang", hang.handlers(), kRoomy);
    const RequestId s = http.stream("http://s/slow", slow.handlers(), kRoomy);
    rt.advance(60000);
    EXPECT_TRUE(hang.log.empty());
    // Two data pieces, at 10 and 110 ms, and the completion make three entries.
    EXPECT_EQ(slow.log.size(), 3u);
    http.cancel(h);
    // The slow request has already finished, so the silent one was the last still counted as
    // active.
    EXPECT_EQ(http.active(), 0u);
    // Cancel mid-stream: nothing after.
    Outcome mid;
    const RequestId m = http.stream("http://s/slow", mid.handlers(), kRoomy);
    rt.advance(10);
    http.cancel(m);
    rt.advance(1000);
    EXPECT_EQ(mid.log, (std::vector<std::string>{"data a 1/2"}));
    http.cancel(s); // finished: ignored
    // An id that was never handed out is ignored as well.
    http.cancel(999);
}

TEST_F(FakeHttp, HandlerMayCancelAnotherRequestAndStartANewOne) {
    http.route("http://s/a", FakeReply::body("a", 10ms));
    http.route("http://s/b", FakeReply::body("b", 10ms));
    Outcome b, c;
    // Filled in after the first request has started, which works because its handler cannot run
    // before time advances.
    RequestId idB = 0;
    HttpHandlers ha;
    ha.onDone = [&](HttpResponse&&) {
        // Both replies are due at 10 ms and a was started first, so b is cancelled in the very
        // moment it was due and must still stay quiet. The new request counts its 10 ms from here
        // and completes at 20.
        http.cancel(idB);
        http.get("http://s/a", c.handlers(), kRoomy);
    };
    http.get("http://s/a", ha, kRoomy);
    idB = http.get("http://s/b", b.handlers(), kRoomy);
    rt.advance(10);
    EXPECT_TRUE(b.log.empty());
    rt.advance(10);
    EXPECT_EQ(c.log, (std::vector<std::string>{"done 200 1"}));
}

TEST_F(FakeHttp, ProbeTable) {
    // Probe replies are looked up by the root of the address, so the paths and queries below
    // differ on purpose. A nullopt reply never answers, and a root with no reply set answers true
    // without delay.
    http.probeReply("https://up.example/", false, 20ms);
    http.probeReply("https://down.example/x", std::nullopt);
    std::vector<std::string> log;
    http.probe("https://up.example/a/b?q", [&](bool ok) { log.push_back(ok ? "up" : "no"); });
    http.probe("https://down.example/", [&](bool ok) { log.push_back(ok ? "d-up" : "d-no"); });
    http.probe("https://other.example/", [&](bool ok) { log.push_back(ok ? "o-up" : "o-no"); });
    EXPECT_EQ(http.probe("nothing", [&](bool) { log.push_back("bad"); }), kRefused);
    rt.advance(19);
    EXPECT_EQ(log, (std::vector<std::string>{"o-up"}));
    rt.advance(10000);
    EXPECT_EQ(log, (std::vector<std::string>{"o-up", "no"}));
    // This probe would answer after 20 ms; the 100 ms below show that the cancelled one adds
    // nothing.
    const RequestId p = http.probe("https://up.example/", [&](bool) { log.push_back("late"); });
    http.cancelProbe(p);
    rt.advance(100);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(FakeHttp, PostRecordsItsBody) {
    http.route("https://partner.example/graphql", FakeReply::body("{\"ok\":1}"));
    Outcome o;
    http.postJson("https://partner.example/graphql", "{\"q\":2}", o.handlers(), kRoomy);
    rt.advance(1);
    ASSERT_EQ(http.calls().size(), 1u);
    EXPECT_EQ(http.calls()[0].method, HttpRequest::Method::Post);
    EXPECT_EQ(http.calls()[0].body, "{\"q\":2}");
    EXPECT_EQ(o.body, "{\"ok\":1}");
}

// The cap of a request holds while the body arrives: a body at the cap completes, one byte more
// (or a larger announced length) ends in an error there, and no chunk beyond the cap is handed on.
TEST_F(FakeHttp, ABodyOverItsCapStopsWhereItGoesOver) {
    FakeReply announcedMore = FakeReply::chunked({"ab", "cd"}, 10ms);
    // The four bytes would fit under the cap of 6, but the announced 9 do not, so the request
    // fails before its first chunk is handed on.
    announcedMore.announced = 9;
    struct Case {
        const char* name;
        FakeReply reply;
        bool streaming;
        std::vector<std::string> log;
    } cases[] = {
        {"AtTheCap", FakeReply::chunked({"abc", "def"}, 10ms), true, {"data abc 3/6", "data def 6/6", "done 200 6"}},
        {"OneByteOverUnannounced",
         [] {
             FakeReply r = FakeReply::chunked({"abc", "defg"}, 10ms);
             // With no announced length the excess shows only when the second chunk brings the
             // count to 7, so the first chunk has already been delivered.
             r.announced = 0;
             return r;
         }(),
         true,
         {"data abc 3/0", "error the body is larger than 6 bytes"}},
        {"OneByteOverAnnounced",
         FakeReply::chunked({"abc", "defg"}, 10ms),
         true,
         {"error the body is larger than 6 bytes"}},
        {"AnnouncedOver", announcedMore, true, {"error the body is larger than 6 bytes"}},
        {"BufferedOver", FakeReply::chunked({"abc", "defg"}, 10ms), false, {"error the body is larger than 6 bytes"}},
        {"EmptyBodyAnnouncedOver",
         [] {
             FakeReply r = FakeReply::body("");
             // Even with no bytes to deliver, the announced length alone is enough for the error.
             r.announced = 7;
             return r;
         }(),
         false,
         {"error the body is larger than 6 bytes"}},
    };
    for (auto& c : cases) {
        http.route("http://s/capped", c.reply);
        Outcome o;
        ASSERT_NE(c.streaming ? http.stream("http://s/capped", o.handlers(), 6)
                              : http.get("http://s/capped", o.handlers(), 6),
                  kRefused);
        rt.advance(100);
        EXPECT_EQ(o.log, c.log) << c.name;
        // Streaming keeps no body, and a buffered request that fails never reaches onDone, so
        // nothing partial is handed over.
        EXPECT_EQ(o.body, "") << c.name;
        EXPECT_EQ(http.active(), 0u) << c.name;
    }
    EXPECT_EQ(http.calls().back().maxBytes, 6u);
}
