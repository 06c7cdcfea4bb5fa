/*
 * Answers HTTP requests on a loopback port, plain or over TLS, from a table of prepared replies.
 * Construction binds a port picked by the system and starts one thread, which polls the listening
 * socket together with a wake pipe and serves connections one after another, one request each. The
 * table and the list of requests are shared between that thread and the test's thread under
 * `mutex_`. The destructor writes to the pipe and joins the thread before it closes the
 * descriptors. pumpRealUntil belongs to the client's side and turns the test's own runtime while
 * the server works.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cstring>
#include <stdexcept>

#include "platform/runtime/Runtime.h"

namespace quorbit_test {

namespace {
// Returns a bound socket that the caller must close, and its port through `port`. Port 0 asks the
// system for a free one and getsockname tells which it was, so servers running side by side do not
// collide.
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

const char* reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}
} // namespace

// A key and a self-signed certificate made for one server, and the TLS context that uses them.
struct LoopbackHttpServer::TlsContext {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    SSL_CTX* ctx = nullptr;

    explicit TlsContext(const std::string& subjectAltName) {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        if (!key || !cert) throw std::runtime_error("no key or certificate");
        // The field counts from zero, so 2 means X.509 version 3, the one that allows the
        // extensions added below.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Valid from an hour ago until a day from now, so a small difference between clocks does
        // not make it look not yet valid.
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        const std::string common = "loopback test " + subjectAltName; // one subject per made certificate
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(common.c_str()), -1,
                                   -1, 0);
        X509_set_issuer_name(cert, name);
        X509V3_CTX v3;
        X509V3_set_ctx_nodb(&v3);
        X509V3_set_ctx(&v3, cert, cert, nullptr, nullptr, 0);
        // The alternative name is what clients compare with the host they connect to, and CA:TRUE
        // lets a client take this self-signed certificate as its own root.
        for (auto [nid, value] : {std::pair{NID_subject_alt_name, subjectAltName.c_str()},
                                  std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, nid, value);
            if (!ext) throw std::runtime_error("bad certificate extension");
            X509_add_ext(cert, ext, -1);
            // X509_add_ext stores a copy, so this one is still ours to free.
            X509_EXTENSION_free(ext);
        }
        // Signing comes last because the signature covers every field set before it.
        if (!X509_sign(cert, key, EVP_sha256())) throw std::runtime_error("cannot sign the certificate");
        ctx = SSL_CTX_new(TLS_server_method());
        if (!ctx || SSL_CTX_use_certificate(ctx, cert) != 1 || SSL_CTX_use_PrivateKey(ctx, key) != 1)
            throw std::runtime_error("no TLS context");
    }
    ~TlsContext() {
        SSL_CTX_free(ctx);
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    std::string pem() const {
        BIO* b = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(b, cert);
        char* data = nullptr;
        const long n = BIO_get_mem_data(b, &data);
        // `data` points into the BIO's memory, so the text is copied before the BIO is freed.
        std::string out(data, static_cast<std::size_t>(n));
        BIO_free(b);
        return out;
    }
};

// One accepted connection, plain or TLS. Reads wait at most 5 s for data.
class LoopbackHttpServer::Connection {
public:
    // Takes over `fd` and closes it on destruction. The receive timeout is set before the
    // handshake, since a silent client would otherwise hold up the server's single thread in
    // SSL_accept; plain connections get their limit from the poll in read().
    Connection(int fd, SSL_CTX* tls) : fd_(fd) {
        if (!tls) return;
        timeval tv{5, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        ssl_ = SSL_new(tls);
        SSL_set_fd(ssl_, fd_);
        if (SSL_accept(ssl_) != 1) {
            // OpenSSL keeps errors in a queue per thread, and what this handshake left there could
            // be mistaken for an error of the next connection.
            ERR_clear_error();
            ok_ = false;
        }
    }
    ~Connection() {
        if (ssl_) {
            // The closing message may be sent only after a completed handshake, and needs the
            // socket still open.
            if (ok_) SSL_shutdown(ssl_);
            SSL_free(ssl_);
        }
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool ok() const { return ok_; }

    // Bytes read into buf; 0 at the end, on an error or after the wait.
    std::size_t read(char* buf, std::size_t n) {
        if (ssl_) {
            const int r = SSL_read(ssl_, buf, static_cast<int>(n));
            return r > 0 ? static_cast<std::size_t>(r) : 0;
        }
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) return 0;
        const ssize_t r = ::recv(fd_, buf, n, 0);
        return r > 0 ? static_cast<std::size_t>(r) : 0;
    }

    // Loops because one call may take just part of the data; false means that the peer no longer
    // accepts any.
    bool write(const char* p, std::size_t n) {
        while (n > 0) {
            const long w = ssl_ ? SSL_write(ssl_, p, static_cast<int>(n)) : ::send(fd_, p, n, MSG_NOSIGNAL);
            if (w <= 0) return false;
            p += w;
            n -= static_cast<std::size_t>(w);
        }
        return true;
    }

private:
    int fd_;
    SSL* ssl_ = nullptr;
    bool ok_ = true;
};

LoopbackHttpServer::LoopbackHttpServer() { start(); }

LoopbackHttpServer::LoopbackHttpServer(const Tls& tls) : tls_(std::make_unique<TlsContext>(tls.subjectAltName)) {
    certificatePem_ = tls_->pem();
    start();
}

void LoopbackHttpServer::start() {
    // The socket listens before the constructor returns, so a test can connect at once, and the
    // pipe exists before the thread that polls it.
    listenFd_ = bindLoopback(port_);
    if (::listen(listenFd_, 16) != 0) throw std::runtime_error("listen failed");
    if (::pipe(wakeFds_) != 0) throw std::runtime_error("pipe failed");
    thread_ = std::thread([this] { run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    const char x = 'x';
    (void)!::write(wakeFds_[1], &x, 1);
    // The thread waits without a timeout and uses all three descriptors, so it is woken and joined
    // before they are closed.
    if (thread_.joinable()) thread_.join();
    ::close(listenFd_);
    ::close(wakeFds_[0]);
    ::close(wakeFds_[1]);
}

// The port is free when this returns but not reserved: nobody listens there, so a connection to it
// is refused.
int LoopbackHttpServer::unusedPort() {
    int port = 0;
    const int fd = bindLoopback(port);
    ::close(fd);
    return port;
}

std::string LoopbackHttpServer::base() const {
    return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_);
}

void LoopbackHttpServer::serve(const std::string& path, Reply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The query is cut off here and again in handle(), so /a?x=1 and /a share one reply, and a
    // later call for the same path replaces it.
    replies_[path.substr(0, path.find('?'))] = std::move(reply);
}

std::vector<std::string> LoopbackHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void LoopbackHttpServer::run() {
    // TLS writes go through write(2): a client that has gone must give EPIPE, not end the process.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        // The wake pipe is looked at before the listening socket, so shutdown wins over a client
        // that is still waiting.
        if (fds[1].revents) return;
        if (fds[0].revents & POLLIN) {
            const int fd = ::accept(listenFd_, nullptr, nullptr);
            if (fd >= 0) {
                Connection c(fd, tls_ ? tls_->ctx : nullptr);
                if (c.ok()) handle(c);
            }
        }
    }
}

void LoopbackHttpServer::handle(Connection& c) {
    std::string in;
    char buf[4096];
    std::size_t headerEnd = std::string::npos;
    // The headers may arrive in several pieces, so the search for the blank line runs over all
    // that has been gathered.
    while (headerEnd == std::string::npos) {
        const std::size_t r = c.read(buf, sizeof buf);
        if (r == 0) return;
        in.append(buf, r);
        headerEnd = in.find("\r\n\r\n");
    }
    // Request line: METHOD PATH VERSION. A body announced by Content-Length is read and dropped.
    const auto lineEnd = in.find("\r\n");
    const std::string line = in.substr(0, lineEnd);
    const auto s1 = line.find(' ');
    const auto s2 = line.find(' ', s1 + 1);
    // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, which gives the 6 characters from
    // position 4: "/a?x=1".
    const std::string target = line.substr(s1 + 1, s2 - s1 - 1);
    std::size_t contentLength = 0;
    {
        std::string headers = in.substr(0, headerEnd);
        for (auto& ch : headers) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        const auto cl = headers.find("content-length:");
        // 15 is the length of "content-length:", and stoul skips the blank after it.
        if (cl != std::string::npos) contentLength = std::stoul(headers.substr(cl + 15));
    }
    while (in.size() < headerEnd + 4 + contentLength) {
        const std::size_t r = c.read(buf, sizeof buf);
        if (r == 0) return;
        in.append(buf, r);
    }

    Reply reply{404, "not found", {}, "text/plain"};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The target is recorded with its query although the lookup goes without it. The reply is
        // copied under the lock, so a slow client does not block serve() or requests().
        requests_.push_back(target);
        auto it = replies_.find(target.substr(0, target.find('?')));
        if (it != replies_.end()) reply = it->second;
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
    head += "Content-Type: " + reply.contentType + "\r\n";
    // With a body of 4 bytes and repeatTo 10, the loop below sends 4, 4 and 2. If cutAfter is 6 as
    // well, the header still announces 10 but the connection closes after 6, as a broken transfer
    // would.
    const std::uint64_t length = reply.repeatTo ? reply.repeatTo : reply.body.size();
    if (reply.announce) head += "Content-Length: " + std::to_string(length) + "\r\n";
    head += "Connection: close\r\n\r\n";
    c.write(head.data(), head.size());
    std::uint64_t left = reply.cutAfter ? std::min<std::uint64_t>(*reply.cutAfter, length) : length;
    // An empty body gives pieces of 0 bytes, with which the loop would never end.
    while (left > 0 && !reply.body.empty()) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, reply.body.size()));
        if (!c.write(reply.body.data(), n)) return; // the client has gone
        left -= n;
    }
}

bool pumpRealUntil(plat::Runtime& rt, const std::function<bool()>& done, const std::function<void(int)>& wait,
                   double timeoutMs) {
    const double until = rt.clock().nowMs() + timeoutMs;
    // `done` is tested before the deadline, so a result that arrives late still counts, and again
    // after the turn to save the last wait. Without a `wait` function the loop turns without a
    // pause.
    while (!done()) {
        if (rt.clock().nowMs() > until) return false;
        rt.turn(false);
        if (done()) break;
        if (wait) wait(10);
    }
    return true;
}

} // namespace quorbit_test
