#pragma once
// The program's HTTP transport and its one-shot reachability probe.
//
// Every request is asynchronous and every report arrives on the event loop thread in a later
// turn, never inside the call that started the request:
//   - start() returns kRefused when the request cannot be started at all (a malformed address, a
//     scheme other than http/https, no transfer handle). Nothing is reported for a refused start;
//     refusalText() tells why. This is the "refused at once" case, distinct from onError.
//   - onData (streaming requests only): each piece of the body as it arrives, with the bytes
//     received so far and the announced length (0 when the server announced none).
//   - onDone: the transfer ended with a status below 400 and the whole announced length.
//     For a buffered request the body is in the response; for a streaming one it is empty.
//   - onError: anything else after a successful start: no connection, a dropped connection, an
//     HTTP status of 400 or above, a transfer that ends short of its announced length, a TLS
//     certificate that does not verify, a body larger than the request's maxBytes.
// Every request carries the most body bytes it takes (maxBytes, from BodyCaps). A server that
// announces more, or sends more, ends the transfer there with onError (bodyTooLarge()); a
// buffered body is then dropped, and a streaming one gets no chunk beyond the cap.
// Exactly one of onDone / onError ends each started request, unless it was cancelled first:
// after cancel() nothing more is reported. Handlers may start or cancel requests (their own
// included) and may destroy objects that own other requests.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

using RequestId = std::uint64_t;
constexpr RequestId kRefused = 0;

struct HttpResponse {
    int status = 0;
    std::string body; // empty for streaming requests
    std::uint64_t bytes = 0; // body bytes received
    std::uint64_t announced = 0; // announced length, 0 when none was announced
};

struct HttpHandlers {
    std::function<void(std::string_view chunk, std::uint64_t loaded, std::uint64_t total)> onData;
    std::function<void(HttpResponse&&)> onDone;
    std::function<void(const std::string& error)> onError;
};

struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;
    std::string body; // POST only
    std::string contentType; // POST only
    bool streaming = false; // body delivered through onData, not kept
    std::uint64_t maxBytes = 0; // the most body bytes taken; more is an error (0: no body at all)
};

class HttpClient {
public:
    virtual ~HttpClient() = default;

    virtual RequestId start(HttpRequest request, HttpHandlers handlers) = 0;
    // Abandons a request: no report follows. Unknown or finished ids are ignored.
    virtual void cancel(RequestId id) = 0;
    // Why the last start() was refused.
    virtual std::string refusalText() const = 0;

    // Reachability of one address: onReport(true) when a connection to its host can be made,
    // false when not. Reports once, later; never after cancelProbe(). kRefused when the address
    // cannot be probed at all (onReport is then not called).
    virtual RequestId probe(const std::string& url, std::function<void(bool reachable)> onReport) = 0;
    virtual void cancelProbe(RequestId id) = 0;

    // GET with the whole body (at most maxBytes) in the response (text, XML or bytes: the body is
    // raw bytes).
    RequestId get(const std::string& url, HttpHandlers h, std::uint64_t maxBytes);
    // GET with the body (at most maxBytes) delivered through onData as it arrives.
    RequestId stream(const std::string& url, HttpHandlers h, std::uint64_t maxBytes);
    // POST of a JSON text, answer body (at most maxBytes) buffered.
    RequestId postJson(const std::string& url, std::string json, HttpHandlers h, std::uint64_t maxBytes);
};

// The rule every transport applies when a transfer ends without a transport error: an error
// text when the status is 400 or above or fewer bytes arrived than announced; none when fine.
std::optional<std::string> completionError(int status, std::uint64_t bytes, std::uint64_t announced);
// The error of a body over its cap: announced (when the server announced more) or received so far.
std::string bodyTooLarge(std::uint64_t maxBytes);
// True when a body that announced `announced` bytes (0: none) and has `bytes` so far, plus a
// piece of `more`, goes over the cap.
bool overCap(std::uint64_t maxBytes, std::uint64_t announced, std::uint64_t bytes, std::uint64_t more);

// Address helpers.
// "https://host:8443/a/b?x" -> "https://host:8443/"; "" when the address has no scheme and host.
std::string urlRoot(std::string_view url);
// "http" or "https" scheme (case-insensitive) with a non-empty host.
bool isWebUrl(std::string_view url);
// A relative path made fit for an address: every byte but letters, digits, "-", ".", "_", "~"
// and "/" is percent-encoded ("assets/Target Celebration.spj" -> "assets/Target%20Celebration.spj").
std::string encodePath(std::string_view path);
// Appends "?r=" + the decimal text of a number in [0, 1) (or "&r=" when a query exists),
// the cache breaker of the content downloads.
std::string withCacheBreaker(std::string_view url, double random01);

} // namespace plat
