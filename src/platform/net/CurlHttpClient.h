#pragma once
// The real transport: one libcurl multi handle driven from the event loop. Nothing blocks the
// loop: while transfers are under way a repeating runtime timer (pollInterval) lets libcurl
// move bytes without waiting, and reports are handed to their handlers from that timer. The
// timer is stopped when nothing is under way.
//
// Transfers: http and https only (redirects too, at most 5, never from https to http), TLS
// peer and host verification always on (Options::caFile may name the authorities to trust), a connect time-out of connectTimeoutMs, and a low-speed abort
// (no byte for lowSpeedSeconds) so that a dead connection becomes an error rather than a hang.
// The probe connects to the address's host (TLS handshake included for https) and sends nothing.
//
// waitForActivity() lets the program's idle loop (or a test on the real clock) sleep in libcurl
// until a socket is ready, at most maxMs; product code never calls it from a handler.
#include <map>
#include <memory>
#include <string>

#include "platform/net/HttpClient.h"
#include "platform/runtime/EventLoop.h"

namespace plat {

class Trace;

class CurlHttpClient final : public HttpClient {
public:
    struct Options {
        Duration pollInterval = std::chrono::milliseconds(4);
        long connectTimeoutMs = 10000;
        long probeTimeoutMs = 8000;
        long lowSpeedSeconds = 60;
        std::string userAgent = "quorbit/5.0";
        // A PEM file of the certificate authorities to trust instead of the system's (for a
        // private content server); empty: the system's.
        std::string caFile;
    };

    CurlHttpClient(EventLoop& loop, Trace* trace);
    CurlHttpClient(EventLoop& loop, Trace* trace, Options options);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    RequestId start(HttpRequest request, HttpHandlers handlers) override;
    void cancel(RequestId id) override;
    std::string refusalText() const override { return refusal_; }
    RequestId probe(const std::string& url, std::function<void(bool)> onReport) override;
    void cancelProbe(RequestId id) override { cancel(id); }

    // Transfers and probes under way.
    std::size_t active() const { return transfers_.size(); }
    void waitForActivity(int maxMs);
    // Moves bytes and delivers finished transfers now (the timer calls this).
    void pump();

private:
    struct Transfer;
    std::unique_ptr<Transfer> newTransfer(const std::string& url, long connectTimeoutMs);
    RequestId add(std::unique_ptr<Transfer> t);
    void finish(RequestId id, int curlCode);
    void ensureTimer();
    static std::size_t onBody(char* data, std::size_t size, std::size_t n, void* user);

    EventLoop& loop_;
    Trace* trace_;
    Options options_;
    void* multi_ = nullptr;
    std::map<RequestId, std::unique_ptr<Transfer>> transfers_;
    RequestId nextId_ = 1;
    TimerId timer_ = kNoTimer;
    Lifetime life_; // guards the poll timer
    std::string refusal_;
    bool pumping_ = false;
};

} // namespace plat
