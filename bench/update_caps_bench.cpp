// Peak memory of a start while the content server sends oversized bodies. The program runs as a
// child process (headless, on the virtual clock, its own storage folder) against a server on
// 127.0.0.1 that sends a repeated pattern for as long as the client reads, up to 800 MB per body;
// each start must reach the main menu. The figure is the child's peak resident size (kB) and its
// excess over a start whose server offers nothing newer. The bodies no start fetches go through the
// real transport in this process instead.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/BodyCaps.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/runtime/Runtime.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kHuge = 800ull * 1000 * 1000;

// One reply: a body, or a pattern repeated up to `length` bytes, announced as Content-Length or
// not (then only the running count can stop it).
struct Body {
    std::string text;
    std::uint64_t length = 0; // 0: text as it stands
    bool announce = true;
};

// A loopback HTTP server: one thread per connection, "Connection: close", GET and POST alike.
class StreamingServer {
public:
    explicit StreamingServer(std::map<std::string, Body> bodies) : bodies_(std::move(bodies)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        port_ = ntohs(a.sin_port);
        ::listen(fd_, 16);
        thread_ = std::thread([this] { run(); });
    }
    ~StreamingServer() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
        for (auto& t : connections_) t.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    void run() {
        while (!stop_) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            connections_.emplace_back([this, c] { serve(c); });
        }
    }
    void serve(int c) {
        std::string in;
        char buf[4096];
        while (in.find("\r\n\r\n") == std::string::npos) {
            const ssize_t r = ::recv(c, buf, sizeof buf, 0);
            if (r <= 0) break;
            in.append(buf, static_cast<std::size_t>(r));
        }
        const auto s1 = in.find(' ');
        const auto s2 = in.find(' ', s1 + 1);
        std::string path = s1 == std::string::npos ? "" : in.substr(s1 + 1, s2 - s1 - 1);
        path = path.substr(0, path.find('?'));
        auto it = bodies_.find(path);
        const Body body = it != bodies_.end() ? it->second : Body{"not here", 0};
        const std::uint64_t length = body.length ? body.length : body.text.size();
        const std::string head = std::string("HTTP/1.1 ") + (it != bodies_.end() ? "200 OK" : "404 Not Found") +
                                 (body.announce ? "\r\nContent-Length: " + std::to_string(length) : std::string()) +
                                 "\r\nConnection: close\r\n\r\n";
        bool ok = ::send(c, head.data(), head.size(), MSG_NOSIGNAL) > 0;
        for (std::uint64_t left = length; ok && left > 0 && !body.text.empty();) {
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, body.text.size()));
            ok = ::send(c, body.text.data(), n, MSG_NOSIGNAL) == static_cast<ssize_t>(n);
            left -= n;
        }
        ::close(c);
    }

    std::map<std::string, Body> bodies_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<std::thread> connections_;
};

const std::string kContent = "/vrqupdate/infant/quorbit/us/content/";
const std::string kPages = "/vrqupdate/infant/quorbit/us/webupdates/info_google.xml";

std::string manifest(const std::string& version, const std::vector<std::pair<std::string, std::uint64_t>>& files) {
    std::string x = "<assets><files version=\"" + version + "\">";
    for (const auto& [name, size] : files)
        x += "<file><filename>" + name + "</filename><size>" + std::to_string(size) + "</size></file>";
    return x + "</files></assets>";
}

// Runs one start to the main menu against the server; the child's peak resident kB, or -1.
// `steps`: automation lines run after the update check starts and before the main menu is awaited.
long startPeakKb(const std::string& server, const fs::path& work, const std::string& steps = "") {
    fs::remove_all(work);
    fs::create_directories(work / "storage");
    const fs::path script = work / "start.qs";
    std::ofstream(script) << "frames 1\nuntil-label update 10000\n"
                          << steps << "until-label mommyMenu1 120000\nexpect-not-blank\n";
    std::vector<std::string> args = {QUORBIT_BENCH_PROGRAM,
                                     "--headless",
                                     "--storage",
                                     (work / "storage").string(),
                                     "--seed",
                                     "1",
                                     "--app-dir",
                                     QUORBIT_BENCH_APP_DIR,
                                     "--content-server",
                                     server,
                                     "--script",
                                     script.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, (work / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

std::map<std::string, Body> quietServer() {
    return {{kContent + "assets.xml", {manifest("1", {}), 0}},
            {kPages, {"<playtips version=\"1\" xmlFormatVersion=\"3\"/>", 0}},
            {"/graphql", {R"({"data":{"pennowickzranddeprecation":{"response":"var_a"}}})", 0}}};
}

void runStart(benchmark::State& state, const std::map<std::string, Body>& bodies, const char* name,
              const std::string& steps = "") {
    const fs::path work = fs::temp_directory_path() / ("quorbit-bench-caps-" + std::to_string(::getpid()));
    long base = 0, peak = 0;
    for (auto _ : state) {
        {
            StreamingServer quiet(quietServer());
            base = startPeakKb(quiet.base(), work / "quiet");
        }
        StreamingServer hostile(bodies);
        peak = startPeakKb(hostile.base(), work / name, steps);
    }
    // Each oversized body must have been stopped by its cap, not taken: the transport traces one
    // line per stopped body.
    std::ifstream traceFile(work / name / "storage" / "trace.log");
    std::size_t stopped = 0;
    for (std::string line; std::getline(traceFile, line);)
        stopped += line.starts_with("http: ") && line.find(": the body is larger than ") != std::string::npos;
    state.counters["bodies_stopped"] = double(stopped);
    if (base < 0 || peak < 0) {
        state.SkipWithError(("a start did not reach the main menu; see " + work.string()).c_str());
        return;
    }
    fs::remove_all(work);
    state.counters["peak_kB"] = double(peak);
    state.counters["quiet_peak_kB"] = double(base);
    state.counters["excess_MB"] = double(peak - base) / 1024.0;
}

// The manifest, the information pages and the partner answer, 800 MB each, announced by no length.
void BM_StartWithOversizedManifestPagesAndAnswer(benchmark::State& state) {
    const std::string xmlish(64 * 1024, '<');
    runStart(state,
             {{kContent + "assets.xml", {xmlish, kHuge, false}},
              {kPages, {xmlish, kHuge, false}},
              {"/graphql", {xmlish, kHuge, false}}},
             "manifest");
}
BENCHMARK(BM_StartWithOversizedManifestPagesAndAnswer)->Iterations(1)->Unit(benchmark::kMillisecond);

// A newer manifest whose file (the alerts file, the menu audio list or a document, announced
// within its cap) sends 800 MB; the pages and the answer 800 MB too. The failed download raises
// the "incomplete" alert; its OK goes on to the menu.
void BM_StartWithAnOversizedListedFile(benchmark::State& state) {
    const std::pair<std::string, std::uint64_t> files[] = {
        {"assets/alerts.xml", 1u << 20}, {"assets/audio.xml", 1u << 20}, {"assets/LevelUp.scrdoc", 32u << 20}};
    const auto& [file, size] = files[state.range(0)];
    state.SetLabel(file);
    const std::string bytes(64 * 1024, 'x');
    runStart(state,
             {{kContent + "assets.xml", {manifest("3", {{file, size}}), 0}},
              {kContent + file, {bytes, kHuge, false}},
              {kPages, {bytes, kHuge, false}},
              {"/graphql", {bytes, kHuge, false}}},
             "files", "frames 600\nexpect-trace content update finished with code 3\nanswer-alert 0\n");
}
BENCHMARK(BM_StartWithAnOversizedListedFile)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

// The bodies no start fetches (the web view's pages, style sheets and pictures, the ads file and
// its pictures), 800 MB each, through the real transport with their caps: the growth of this
// process's peak resident size while they are refused.
void BM_TransportRefusesOversizedBodies(benchmark::State& state) {
    const std::string bytes(64 * 1024, 'x');
    const plat::BodyCaps caps;
    const std::pair<const char*, std::uint64_t> kinds[] = {{"/page.html", caps.webPage},
                                                           {"/style.css", caps.webStyleSheet},
                                                           {"/picture.png", caps.webPicture},
                                                           {"/ads.xml", caps.adsFile},
                                                           {"/ad.png", caps.adPicture}};
    std::map<std::string, Body> bodies;
    for (const auto& [path, cap] : kinds) {
        bodies[path] = Body{bytes, kHuge, true};
        bodies[std::string(path) + "-unannounced"] = Body{bytes, kHuge, false};
    }
    StreamingServer server(bodies);
    plat::VirtualClock clock;
    plat::Runtime rt{clock, plat::DeviceProfile::defaultProfile()};
    rt.trace().setEchoToStderr(false);
    plat::CurlHttpClient http{rt.loop(), &rt.trace()};
    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    int refused = 0;
    for (auto _ : state) {
        for (const auto& [kind, cap] : kinds)
            for (const std::string& path : {std::string(kind), std::string(kind) + "-unannounced"}) {
                bool ended = false;
                plat::HttpHandlers h;
                h.onDone = [&](plat::HttpResponse&&) { ended = true; };
                h.onError = [&](const std::string& e) {
                    ended = true;
                    refused += e == plat::bodyTooLarge(cap) ? 1 : 0;
                };
                http.get(server.base() + path, std::move(h), cap);
                for (int turns = 0; !ended && turns < 200000; ++turns) {
                    http.waitForActivity(10);
                    http.pump();
                }
            }
    }
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    if (refused != 10 * int(state.iterations())) state.SkipWithError("a body over its cap was not refused");
    state.counters["peak_growth_MB"] = double(after.ru_maxrss - before.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_TransportRefusesOversizedBodies)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
