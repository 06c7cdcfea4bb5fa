#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for end-to-end tests of the real transport. It binds a
// free port at construction, serves on its own thread and stops in its destructor. It never
// listens on any other address.
//
// Replies are set per path (the query part is ignored): a status, a body, and optionally a cut:
// the server announces the whole body's length but closes the connection after `cutAfter`
// bytes (a server that drops mid-file). An unknown path answers 404. Every request's path and
// query are recorded.
#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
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
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    void serve(const std::string& path, Reply reply);
    void serveBody(const std::string& path, std::string body) { serve(path, Reply{200, std::move(body), {}, {}}); }

    int port() const { return port_; }
    // "http://127.0.0.1:PORT"
    std::string base() const;
    // Paths (with query) of the requests received so far.
    std::vector<std::string> requests() const;

    // A port on 127.0.0.1 that nothing listens on (bound, then closed again).
    static int unusedPort();

private:
    void run();
    void handle(int fd);

    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

// Turns the runtime (on the real clock) until done() holds or timeoutMs of real time have
// passed; wait(ms) is called between turns to sleep in the transport until a socket is ready.
// Returns done(). For tests on real sockets only.
bool pumpRealUntil(plat::Runtime& rt, const std::function<bool()>& done, const std::function<void(int)>& wait,
                   double timeoutMs = 20000);

} // namespace quorbit_test
