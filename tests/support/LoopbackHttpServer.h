#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for end-to-end tests of the real transport. It binds a
// free port at construction, serves on its own thread and stops in its destructor. It never
// listens on any other address.
//
// Replies are set per path (the query part is ignored): a status, a body, and optionally a cut:
// the server announces the whole body's length but closes the connection after `cutAfter`
// bytes (a server that drops mid-file), a body repeated up to a length, no announced length.
// An unknown path answers 404. Every request's path and query are recorded.
//
// With a Tls description the server speaks HTTPS only, with a fresh self-signed certificate made
// at construction for the given subject alternative name ("IP:127.0.0.1" by default, or another
// name to make the host check fail). certificatePem() is that certificate, for a client that is
// to trust it.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace plat {
class Runtime;
}

namespace quorbit_test {

class LoopbackHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::optional<std::size_t> cutAfter;
        std::string contentType = "application/octet-stream";
        // When set, the body is sent over and over until this many bytes have gone (or the client
        // has gone): a large body without holding it.
        std::uint64_t repeatTo = 0;
        // False: no Content-Length; the end of the body is the end of the connection.
        bool announce = true;
    };

    struct Tls {
        std::string subjectAltName = "IP:127.0.0.1";
    };

    LoopbackHttpServer();
    explicit LoopbackHttpServer(const Tls& tls);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    void serve(const std::string& path, Reply reply);
    void serveBody(const std::string& path, std::string body) { serve(path, Reply{200, std::move(body), {}, {}}); }

    int port() const { return port_; }
    // "http://127.0.0.1:PORT" ("https://" with Tls)
    std::string base() const;
    // The server's certificate in PEM form ("" without Tls).
    const std::string& certificatePem() const { return certificatePem_; }
    // Paths (with query) of the requests received so far.
    std::vector<std::string> requests() const;

    // A port on 127.0.0.1 that nothing listens on (bound, then closed again).
    static int unusedPort();

private:
    struct TlsContext;
    class Connection;

    void start();
    void run();
    void handle(Connection& c);

    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<std::string> requests_;
    std::thread thread_;
    std::unique_ptr<TlsContext> tls_;
    std::string certificatePem_;
};

// Turns the runtime (on the real clock) until done() holds or timeoutMs of real time have
// passed; wait(ms) is called between turns to sleep in the transport until a socket is ready.
// Returns done(). For tests on real sockets only.
bool pumpRealUntil(plat::Runtime& rt, const std::function<bool()>& done, const std::function<void(int)>& wait,
                   double timeoutMs = 20000);

} // namespace quorbit_test
