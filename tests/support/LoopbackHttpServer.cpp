#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

#include "platform/runtime/Runtime.h"

namespace quorbit_test {

namespace {
int bindLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        throw std::runtime_error("bind failed");
    }
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

void sendAll(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
        if (w <= 0) return;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
}

const char* reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}
} // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    listenFd_ = bindLoopback(port_);
    if (::listen(listenFd_, 16) != 0) throw std::runtime_error("listen failed");
    if (::pipe(wakeFds_) != 0) throw std::runtime_error("pipe failed");
    thread_ = std::thread([this] { run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    const char x = 'x';
    (void)!::write(wakeFds_[1], &x, 1);
    if (thread_.joinable()) thread_.join();
    ::close(listenFd_);
    ::close(wakeFds_[0]);
    ::close(wakeFds_[1]);
}

int LoopbackHttpServer::unusedPort() {
    int port = 0;
    const int fd = bindLoopback(port);
    ::close(fd);
    return port;
}

std::string LoopbackHttpServer::base() const { return "http://127.0.0.1:" + std::to_string(port_); }

void LoopbackHttpServer::serve(const std::string& path, Reply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_[path.substr(0, path.find('?'))] = std::move(reply);
}

std::vector<std::string> LoopbackHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void LoopbackHttpServer::run() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents) return;
        if (fds[0].revents & POLLIN) {
            const int c = ::accept(listenFd_, nullptr, nullptr);
            if (c >= 0) {
                handle(c);
                ::close(c);
            }
        }
    }
}

void LoopbackHttpServer::handle(int fd) {
    std::string in;
    char buf[4096];
    std::size_t headerEnd = std::string::npos;
    while (headerEnd == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) return;
        const ssize_t r = ::recv(fd, buf, sizeof buf, 0);
        if (r <= 0) return;
        in.append(buf, static_cast<std::size_t>(r));
        headerEnd = in.find("\r\n\r\n");
    }
    // Request line: METHOD PATH VERSION. A body announced by Content-Length is read and dropped.
    const auto lineEnd = in.find("\r\n");
    const std::string line = in.substr(0, lineEnd);
    const auto s1 = line.find(' ');
    const auto s2 = line.find(' ', s1 + 1);
    const std::string target = line.substr(s1 + 1, s2 - s1 - 1);
    std::size_t contentLength = 0;
    {
        std::string headers = in.substr(0, headerEnd);
        for (auto& ch : headers) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        const auto cl = headers.find("content-length:");
        if (cl != std::string::npos) contentLength = std::stoul(headers.substr(cl + 15));
    }
    while (in.size() < headerEnd + 4 + contentLength) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) return;
        const ssize_t r = ::recv(fd, buf, sizeof buf, 0);
        if (r <= 0) return;
        in.append(buf, static_cast<std::size_t>(r));
    }

    Reply reply{404, "not found", {}, "text/plain"};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(target);
        auto it = replies_.find(target.substr(0, target.find('?')));
        if (it != replies_.end()) reply = it->second;
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
    head += "Content-Type: " + reply.contentType + "\r\n";
    head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    sendAll(fd, head.data(), head.size());
    const std::size_t n = reply.cutAfter ? std::min(*reply.cutAfter, reply.body.size()) : reply.body.size();
    sendAll(fd, reply.body.data(), n);
    ::shutdown(fd, SHUT_RDWR);
}

bool pumpRealUntil(plat::Runtime& rt, const std::function<bool()>& done, const std::function<void(int)>& wait,
                   double timeoutMs) {
    const double until = rt.clock().nowMs() + timeoutMs;
    while (!done()) {
        if (rt.clock().nowMs() > until) return false;
        rt.turn(false);
        if (done()) break;
        if (wait) wait(10);
    }
    return true;
}

} // namespace quorbit_test
