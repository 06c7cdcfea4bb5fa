/*
 * Plays scripted replies as timers on the event loop, in place of a network. start() looks up the
 * script by address, logs the call and lets schedule() set one timer per chunk plus one for the
 * ending; probe() sets a single timer. Each request or probe under way has an entry in live_
 * holding its timers, and end() removes both together, whether it finished, failed or was
 * cancelled.
 */
#include "platform/net/FakeHttpClient.h"

#include <memory>

namespace plat {

FakeReply FakeReply::body(std::string text, Duration delay) {
    FakeReply r;
    r.delay = delay;
    r.chunks.push_back(std::move(text));
    return r;
}

FakeReply FakeReply::chunked(std::vector<std::string> chunks, Duration gap, Duration delay) {
    FakeReply r;
    r.delay = delay;
    r.chunkGap = gap;
    r.chunks = std::move(chunks);
    return r;
}

// For 400 and above the text is never delivered, but its size still counts as the announced
// length.
FakeReply FakeReply::httpStatus(int status, Duration delay) {
    FakeReply r;
    r.status = status;
    r.delay = delay;
    r.chunks.push_back("<html>error " + std::to_string(status) + "</html>");
    return r;
}

FakeReply FakeReply::failure(std::string error, Duration delay) {
    FakeReply r;
    r.kind = Kind::Error;
    r.error = std::move(error);
    r.delay = delay;
    return r;
}

FakeReply FakeReply::silent() {
    FakeReply r;
    r.kind = Kind::Silent;
    return r;
}

FakeReply FakeReply::refused() {
    FakeReply r;
    r.kind = Kind::Refused;
    return r;
}

// Chunk timers hold a plain pointer to this client, so they must be cancelled before it goes.
FakeHttpClient::~FakeHttpClient() {
    for (auto& [id, l] : live_)
        for (TimerId t : l.timers) loop_.cancel(t);
}

std::string FakeHttpClient::withoutQuery(const std::string& url) { return url.substr(0, url.find('?')); }

void FakeHttpClient::route(const std::string& url, FakeReply reply) { routes_[withoutQuery(url)] = std::move(reply); }

// Stored by root, so one script answers for every address on the same host.
void FakeHttpClient::probeReply(const std::string& url, std::optional<bool> reachable, Duration delay) {
    probes_[urlRoot(url)] = ProbeScript{reachable, delay};
}

std::size_t FakeHttpClient::callsTo(const std::string& url) const {
    std::size_t n = 0;
    for (auto& c : calls_) n += withoutQuery(c.url) == withoutQuery(url) ? 1 : 0;
    return n;
}

// Refused requests get no id and are not logged in calls_.
RequestId FakeHttpClient::start(HttpRequest request, HttpHandlers handlers) {
    refusal_.clear();
    if (!isWebUrl(request.url)) {
        refusal_ = "not an http(s) address: " + request.url;
        return kRefused;
    }
    auto it = routes_.find(withoutQuery(request.url));
    // A copy, so scripting the address again later does not alter a reply already playing.
    FakeReply reply = it != routes_.end() ? it->second : FakeReply::httpStatus(404);
    if (reply.kind == FakeReply::Kind::Refused) {
        refusal_ = "refused by script: " + request.url;
        return kRefused;
    }
    calls_.push_back(FakeCall{request.method, request.url, request.body, request.streaming, request.maxBytes});
    const RequestId id = nextId_++;
    // The entry exists even when no timer follows, so a silent request counts as active until
    // cancelled.
    live_[id];
    schedule(id, std::move(request), std::move(handlers), reply);
    return id;
}

void FakeHttpClient::schedule(RequestId id, HttpRequest request, HttpHandlers handlers, const FakeReply& reply) {
    Live& live = live_[id];
    if (reply.kind == FakeReply::Kind::Silent) return;
    // Shared because each of the reply's timers needs the same handlers.
    auto h = std::make_shared<HttpHandlers>(std::move(handlers));
    if (reply.kind == FakeReply::Kind::Error) {
        live.timers.push_back(loop_.setTimeout(reply.delay, life_.guard([this, id, h, err = reply.error] {
            // Ended before reporting, so the handler already sees the request as gone.
            end(id);
            if (h->onError) h->onError(err);
        })));
        return;
    }
    std::uint64_t total = 0;
    for (auto& c : reply.chunks) total += c.size();
    const std::uint64_t announced = reply.announced.value_or(total);
    const bool streaming = request.streaming;
    const std::uint64_t cap = request.maxBytes;
    const int status = reply.status;
    auto body = std::make_shared<std::string>();
    // With a delay of 100 ms, a gap of 50 ms and three chunks, the pieces come at 100, 150 and 200
    // ms.
    Duration at = reply.delay;
    const std::size_t n = reply.chunks.size();
    // An error status delivers no body pieces: the answer is only an error.
    if (status < 400) {
        for (std::size_t i = 0; i < n; ++i) {
            live.timers.push_back(
                loop_.setTimeout(at, [this, id, h, body, streaming, announced, cap, chunk = reply.chunks[i]] {
                    auto it = live_.find(id);
                    if (it == live_.end()) return;
                    // With a cap of 10 and chunks of 6 and 6, the first passes and the second
                    // would make 12; the request then ends and its remaining timers are cancelled.
                    if (overCap(cap, announced, it->second.sent, chunk.size())) {
                        // The transport stops a body over its cap where it goes over.
                        end(id);
                        if (h->onError) h->onError(bodyTooLarge(cap));
                        return;
                    }
                    it->second.sent += chunk.size();
                    const std::uint64_t sent = it->second.sent;
                    if (streaming) {
                        // Copied first, and sent was read above, because the handler may cancel
                        // the request and erase its entry.
                        auto onData = h->onData;
                        if (onData) onData(chunk, sent, announced);
                    } else {
                        body->append(chunk);
                    }
                }));
            // No gap follows the last chunk, so the ending is due at the same time as it. This
            // counts on the loop running timers due together in the order they were set; otherwise
            // the last chunk would be missing from the total.
            if (i + 1 < n) at += reply.chunkGap;
        }
    }
    live.timers.push_back(loop_.setTimeout(at, life_.guard([this, id, h, body, streaming, announced, cap, status] {
        auto it = live_.find(id);
        if (it == live_.end()) return;
        const std::uint64_t sent = it->second.sent;
        end(id);
        // Catches a reply without chunks that announces more than the cap, as no chunk timer was
        // there to check it. Error statuses skip this and are reported as such.
        if (status < 400 && overCap(cap, announced, sent, 0)) {
            if (h->onError) h->onError(bodyTooLarge(cap));
            return;
        }
        if (auto err = completionError(status, sent, announced)) {
            if (h->onError) h->onError(*err);
            return;
        }
        HttpResponse r;
        r.status = status;
        r.bytes = sent;
        r.announced = announced;
        if (!streaming) r.body = std::move(*body);
        if (h->onDone) h->onDone(std::move(r));
    })));
}

// Calling it for an id that is already gone does nothing.
void FakeHttpClient::end(RequestId id) {
    auto it = live_.find(id);
    if (it == live_.end()) return;
    for (TimerId t : it->second.timers) loop_.cancel(t);
    live_.erase(it);
}

void FakeHttpClient::cancel(RequestId id) { end(id); }

RequestId FakeHttpClient::probe(const std::string& url, std::function<void(bool)> onReport) {
    refusal_.clear();
    const std::string root = urlRoot(url);
    if (root.empty()) {
        refusal_ = "not an http(s) address: " + url;
        return kRefused;
    }
    ++probeCount_;
    auto it = probes_.find(root);
    const ProbeScript script = it != probes_.end() ? it->second : ProbeScript{true, Duration{}};
    const RequestId id = nextId_++;
    Live& live = live_[id];
    // Tests whether an answer was scripted at all, not whether it is true: nullopt leaves the
    // probe pending until it is cancelled.
    if (!script.reachable) return id;
    const bool reachable = *script.reachable;
    live.timers.push_back(loop_.setTimeout(script.delay, life_.guard([this, id, reachable, cb = std::move(onReport)] {
        end(id);
        if (cb) cb(reachable);
    })));
    return id;
}

} // namespace plat
