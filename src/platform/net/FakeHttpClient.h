#pragma once
// A scripted transport for tests and the automation mode. Replies are scripted per address
// (the query part is ignored when matching, so "?r=..." cache breakers need no script of their
// own) and play on the event loop's clock: on the virtual clock a reply due at 30001 ms arrives
// exactly then.
//
// A reply is one of:
//   body    - chunks of the body, the first after `delay`, then one every `chunkGap`; the
//             announced length is the sum of the chunks unless set (announce more than is sent
//             to script a server that closes mid-file); status 400 and above ends in onError
//   error   - onError(text) after `delay`
//   silent  - never answers (a request that hangs)
//   refused - start() returns kRefused
// An address without a script answers with HTTP status 404 at once (on a later turn). The same rules as the
// real transport apply (HttpClient.h): reports come later, never within start(); nothing is
// reported after cancel(); the completion rule of completionError() decides onDone vs onError;
// a body over the request's maxBytes ends in onError when the chunk that goes over (or, for a
// larger announced length, the first chunk) is due.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/runtime/EventLoop.h"

namespace plat {

struct FakeReply {
    enum class Kind { Body, Error, Silent, Refused };
    Kind kind = Kind::Body;
    int status = 200;
    Duration delay{};
    Duration chunkGap{};
    std::vector<std::string> chunks;
    std::optional<std::uint64_t> announced;
    std::string error;

    static FakeReply body(std::string text, Duration delay = {});
    static FakeReply chunked(std::vector<std::string> chunks, Duration gap, Duration delay = {});
    static FakeReply httpStatus(int status, Duration delay = {});
    static FakeReply failure(std::string error, Duration delay = {});
    static FakeReply silent();
    static FakeReply refused();
};

struct FakeCall {
    HttpRequest::Method method;
    std::string url; // as requested, query included
    std::string body;
    bool streaming;
    std::uint64_t maxBytes;
};

class FakeHttpClient final : public HttpClient {
public:
    explicit FakeHttpClient(EventLoop& loop) : loop_(loop) {}
    ~FakeHttpClient() override;
    FakeHttpClient(const FakeHttpClient&) = delete;
    FakeHttpClient& operator=(const FakeHttpClient&) = delete;

    // Scripts the reply of every later request to this address (query ignored).
    void route(const std::string& url, FakeReply reply);
    // Scripts the probe of an address (its root is what counts): reachable or not after `delay`,
    // or never (nullopt). An unscripted probe reports reachable at once (on a later turn).
    void probeReply(const std::string& url, std::optional<bool> reachable, Duration delay = {});

    RequestId start(HttpRequest request, HttpHandlers handlers) override;
    void cancel(RequestId id) override;
    std::string refusalText() const override { return refusal_; }
    RequestId probe(const std::string& url, std::function<void(bool)> onReport) override;
    void cancelProbe(RequestId id) override { cancel(id); }

    const std::vector<FakeCall>& calls() const { return calls_; }
    // Requests started (not refused) whose address, query removed, is this one.
    std::size_t callsTo(const std::string& url) const;
    std::size_t probes() const { return probeCount_; }
    // Requests and probes neither finished nor cancelled.
    std::size_t active() const { return live_.size(); }

    static std::string withoutQuery(const std::string& url);

private:
    struct Live {
        std::vector<TimerId> timers;
        std::uint64_t sent = 0;
    };
    void schedule(RequestId id, HttpRequest request, HttpHandlers handlers, const FakeReply& reply);
    void end(RequestId id);

    EventLoop& loop_;
    Lifetime life_; // guards the scripted replies
    std::map<std::string, FakeReply> routes_;
    struct ProbeScript {
        std::optional<bool> reachable;
        Duration delay;
    };
    std::map<std::string, ProbeScript> probes_;
    std::map<RequestId, Live> live_;
    std::vector<FakeCall> calls_;
    std::size_t probeCount_ = 0;
    RequestId nextId_ = 1;
    std::string refusal_;
};

} // namespace plat
