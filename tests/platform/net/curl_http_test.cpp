// The real transport against a server on 127.0.0.1 that the test starts and stops. Waits are
// bounded on the real clock (a real socket is involved); nothing sleeps.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/net/CurlHttpClient.h"
#include "platform/runtime/Runtime.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScratchFolder.h"

using namespace plat;
using quorbit_test::LoopbackHttpServer;

namespace {

// A cap no body of these tests comes near.
constexpr std::uint64_t kRoomy = 64ull << 20;

// Gathers what one transfer reports. Either ending sets finished, so a wait also ends on failure,
// and an empty error then tells success from failure.
struct Result {
    bool finished = false;
    std::string error;
    std::string body;
    std::string streamed;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
    int status = 0;
    // The callbacks capture this, so the Result must stay in place and outlive the transfer, or at
    // least its cancellation.
    HttpHandlers handlers() {
        HttpHandlers h;
        h.onData = [this](std::string_view c, std::uint64_t l, std::uint64_t t) {
            streamed.append(c);
            progress.emplace_back(l, t);
        };
        h.onDone = [this](HttpResponse&& r) {
            finished = true;
            status = r.status;
            body = std::move(r.body);
        };
        h.onError = [this](const std::string& e) {
            finished = true;
            error = e;
        };
        return h;
    }
};

// Member order matters: the runtime is built on the clock, and the client on the runtime's loop
// and trace. Destruction runs in reverse, so the client goes before the loop it uses.
struct CurlHttp : ::testing::Test {
    RealClock clock;
    Runtime rt{clock, DeviceProfile::defaultProfile()};
    LoopbackHttpServer server;
    CurlHttpClient http{rt.loop(), &rt.trace()};

    void SetUp() override { rt.trace().setEchoToStderr(false); }
    bool waitFor(const std::function<bool()>& done) { return waitFor(http, done); }
    // Pumps the runtime until done() holds and returns whether it did. Between rounds the wait
    // happens inside the given client, so a test with a second client must pass that one for its
    // sockets to be the ones waited on.
    bool waitFor(CurlHttpClient& client, const std::function<bool()>& done) {
        return quorbit_test::pumpRealUntil(rt, done, [&client](int ms) { client.waitForActivity(ms); });
    }
};

// A repeatable binary pattern: 7, 138, 13 and so on. As 131 is odd, each run of 256 bytes holds
// every byte value once, zero included, so code that treats a body as text and stops at a zero
// byte would be caught.
std::string bytesOf(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + 7) & 0xff);
    return s;
}

} // namespace

TEST_F(CurlHttp, GetReturnsTheBodyByteForByte) {
    const std::string data = bytesOf(300000);
    server.serveBody("/blob.bin", data);
    Result r;
    ASSERT_NE(http.get(server.base() + "/blob.bin?r=0.5", r.handlers(), kRoomy), kRefused);
    // Handlers run only once the loop is pumped, so a caller can store the returned id before any
    // callback arrives.
    EXPECT_FALSE(r.finished) << "never reported within start()";
    ASSERT_TRUE(waitFor([&] { return r.finished; }));
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, data);
    // The body is registered under the bare path, but the query must still reach the server.
    EXPECT_EQ(server.requests().at(0), "/blob.bin?r=0.5");
}

TEST_F(CurlHttp, StreamDeliversChunksWithProgressAndKeepsNoBody) {
    const std::string data = bytesOf(500000);
    server.serveBody("/big.bin", data);
    Result r;
    http.stream(server.base() + "/big.bin", r.handlers(), kRoomy);
    ASSERT_TRUE(waitFor([&] { return r.finished; }));
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.streamed, data);
    // A streamed body is handed over in chunks only; the final response carries none of it.
    EXPECT_EQ(r.body, "");
    ASSERT_FALSE(r.progress.empty());
    EXPECT_EQ(r.progress.back().first, data.size());
    EXPECT_EQ(r.progress.back().second, data.size());
    // Strictly greater: a report without new bytes, or a repeated one, would fail here.
    for (std::size_t i = 1; i < r.progress.size(); ++i) EXPECT_GT(r.progress[i].first, r.progress[i - 1].first);
}

TEST_F(CurlHttp, ErrorsAfterAStartTable) {
    server.serve("/missing-on-purpose", LoopbackHttpServer::Reply{404, "nope", {}, "text/plain"});
    server.serve("/broken", LoopbackHttpServer::Reply{500, "bad", {}, "text/plain"});
    // The status here is 200, so the error for this address cannot come from the status; it must
    // come from the body ending early.
    server.serve("/cut", LoopbackHttpServer::Reply{200, bytesOf(100000), 4000, "application/octet-stream"});
    const std::string closed = "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::unusedPort()) + "/x";
    for (const std::string& url :
         {server.base() + "/missing-on-purpose", server.base() + "/broken", server.base() + "/cut", closed}) {
        Result r;
        // Even the closed port is accepted at the start; its failure arrives later through
        // onError.
        ASSERT_NE(http.stream(url, r.handlers(), kRoomy), kRefused) << url;
        ASSERT_TRUE(waitFor([&] { return r.finished; })) << url;
        EXPECT_FALSE(r.error.empty()) << url << " must be an error, not a completed transfer";
    }
}

// A refusal is the return value itself, with its reason in refusalText(), and it leaves no active
// transfer behind.
TEST_F(CurlHttp, RefusedAtOnceIsNotAnError) {
    for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/hostname", "not a url", "http://"}) {
        Result r;
        EXPECT_EQ(http.get(url, r.handlers(), kRoomy), kRefused) << url;
        EXPECT_FALSE(http.refusalText().empty());
    }
    EXPECT_EQ(http.active(), 0u);
}

TEST_F(CurlHttp, CancelStopsReportsAndPostSendsJson) {
    server.serveBody("/slow.bin", bytesOf(2000000));
    Result cancelled;
    const RequestId id = http.stream(server.base() + "/slow.bin", cancelled.handlers(), kRoomy);
    // Cancelled before the loop is pumped, so nothing can have been delivered yet, and the active
    // count drops at once.
    http.cancel(id);
    EXPECT_EQ(http.active(), 0u);

    server.serveBody("/graphql", "{\"data\":1}");
    Result post;
    http.postJson(server.base() + "/graphql", "{\"query\":\"x\"}", post.handlers(), kRoomy);
    ASSERT_TRUE(waitFor([&] { return post.finished; }));
    EXPECT_EQ(post.body, "{\"data\":1}");
    // Checked only after the post has finished: pumping the loop for it gave the cancelled
    // transfer its chance to report, so silence here means something.
    EXPECT_FALSE(cancelled.finished);
    EXPECT_TRUE(cancelled.streamed.empty());
}

// The open case asks for a path the server was given no reply for, so a probe tells whether the
// connection works, not whether the page exists.
TEST_F(CurlHttp, ProbeReportsOnceForOpenAndClosedPorts) {
    std::vector<std::string> log;
    http.probe(server.base() + "/any/path", [&](bool ok) { log.push_back(ok ? "open" : "closed"); });
    http.probe("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::unusedPort()) + "/",
               [&](bool ok) { log.push_back(ok ? "open2" : "closed2"); });
    ASSERT_TRUE(waitFor([&] { return log.size() == 2; }));
    // The two probes may finish in either order; sorting makes the comparison independent of that.
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"closed2", "open"}));
}

// Certificates are verified: a server whose certificate no trusted authority vouches for, or
// whose certificate names another host, never gets the request; trusted and rightly named, the
// same kind of server answers.
TEST_F(CurlHttp, TlsCertificatesAreVerified) {
    LoopbackHttpServer named(LoopbackHttpServer::Tls{});
    LoopbackHttpServer misnamed(LoopbackHttpServer::Tls{"DNS:elsewhere.example"});
    named.serveBody("/a.txt", "over tls");
    misnamed.serveBody("/a.txt", "over tls");
    testsupport::ScratchFolder dir;
    {
        // The inner block closes the stream, so the certificates are on disk before a client is
        // given the file. Both servers' certificates go in, which leaves the host name as the only
        // reason for the misnamed one to fail.
        std::ofstream ca(dir / "ca.pem");
        ca << named.certificatePem() << misnamed.certificatePem();
    }
    CurlHttpClient::Options options;
    options.caFile = (dir / "ca.pem").string();
    CurlHttpClient trusting(rt.loop(), &rt.trace(), options);

    // The first and last cases share a server and differ only in the client. The answering case
    // must stay last: it leaves a request in that server's list, and the first case expects the
    // list to be empty.
    struct Case {
        const char* what;
        CurlHttpClient* client;
        LoopbackHttpServer* server;
        bool answers;
    } cases[] = {
        {"not trusted", &http, &named, false},
        {"trusted, made for another host", &trusting, &misnamed, false},
        {"trusted, made for this host", &trusting, &named, true},
    };
    for (const auto& c : cases) {
        Result r;
        ASSERT_NE(c.client->get(c.server->base() + "/a.txt", r.handlers(), kRoomy), kRefused) << c.what;
        ASSERT_TRUE(waitFor(*c.client, [&] { return r.finished; })) << c.what;
        if (c.answers) {
            EXPECT_EQ(r.error, "") << c.what;
            EXPECT_EQ(r.body, "over tls") << c.what;
        } else {
            EXPECT_NE(r.error, "") << c.what;
            EXPECT_EQ(r.body, "") << c.what;
            EXPECT_TRUE(c.server->requests().empty()) << c.what << ": no request was sent";
        }
    }

    // The probe of an https address makes the TLS handshake too.
    std::vector<std::string> log;
    // The port is open, yet this client reports it as not reachable because the handshake fails.
    // Each probe is awaited before the next starts, so the log order is fixed and needs no
    // sorting.
    http.probe(named.base() + "/", [&](bool ok) { log.push_back(ok ? "untrusted reachable" : "untrusted not"); });
    ASSERT_TRUE(waitFor([&] { return log.size() == 1; }));
    trusting.probe(named.base() + "/", [&](bool ok) { log.push_back(ok ? "trusted reachable" : "trusted not"); });
    ASSERT_TRUE(waitFor(trusting, [&] { return log.size() == 2; }));
    EXPECT_EQ(log, (std::vector<std::string>{"untrusted not", "trusted reachable"}));
}

// The cap holds while the bytes arrive, with and without an announced length, however long the
// server would go on: the transfer stops with an error and keeps nothing.
TEST_F(CurlHttp, ABodyOverItsCapStopsWhileItArrives) {
    constexpr std::uint64_t cap = 100000;
    // One piece is far below the cap: 24 of them make 98304 bytes and the 25th would make 102400,
    // so the limit is crossed in the middle of the transfer.
    const std::string piece = bytesOf(4096);
    LoopbackHttpServer::Reply endless{200, piece, {}, "application/octet-stream", 1ull << 30};
    LoopbackHttpServer::Reply unannounced = endless;
    unannounced.announce = false;
    // Exactly cap bytes must still succeed: the limit is inclusive, whether or not the length is
    // announced.
    LoopbackHttpServer::Reply atCap{200, bytesOf(cap), {}, "application/octet-stream"};
    LoopbackHttpServer::Reply atCapUnannounced = atCap;
    atCapUnannounced.announce = false;
    server.serve("/endless", endless);
    server.serve("/unannounced", unannounced);
    server.serve("/at-cap", atCap);
    server.serve("/at-cap-unannounced", atCapUnannounced);
    struct Case {
        const char* path;
        bool streaming;
        bool fails;
    } cases[] = {
        {"/endless", false, true},    {"/endless", true, true},  {"/unannounced", false, true},
        {"/unannounced", true, true}, {"/at-cap", false, false}, {"/at-cap-unannounced", true, false},
    };
    for (const auto& c : cases) {
        Result r;
        const std::string url = server.base() + c.path;
        ASSERT_NE(c.streaming ? http.stream(url, r.handlers(), cap) : http.get(url, r.handlers(), cap), kRefused);
        ASSERT_TRUE(waitFor([&] { return r.finished; })) << c.path;
        if (c.fails) {
            // Comparing the exact text shows that the cap ended the transfer, not some other
            // network error.
            EXPECT_EQ(r.error, bodyTooLarge(cap)) << c.path << (c.streaming ? " streamed" : "");
            EXPECT_EQ(r.body, "") << c.path;
        } else {
            EXPECT_EQ(r.error, "") << c.path;
            EXPECT_EQ((c.streaming ? r.streamed : r.body).size(), cap) << c.path;
        }
        // Chunks handed on before the stop are not taken back, so a failed stream may leave some
        // data here, but never more than the cap.
        EXPECT_LE(r.streamed.size(), cap) << c.path << ": no chunk beyond the cap is handed on";
    }
    EXPECT_EQ(http.active(), 0u);
}
