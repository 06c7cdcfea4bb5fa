/*
 * Runs HTTP transfers and connection probes on one libcurl multi handle, polled by a timer on the
 * event loop. A request is set up by newTransfer(), completed by start() or probe(), and
 * registered by add(), which also makes sure the timer runs. From then on pump() moves the bytes,
 * hands out streamed chunks and passes ended transfers to finish(), which makes the closing
 * report. The map of transfers owns every libcurl easy handle, and an id missing from it means
 * that nothing more is reported for that request.
 */
#include "platform/net/CurlHttpClient.h"

#include <curl/curl.h>

#include <mutex>
#include <vector>

#include "platform/runtime/Trace.h"

namespace plat {

namespace {
// Runs once per process however many clients are made, and has to come before the first multi
// handle is created.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Asks libcurl's own URL parser, so that an address it cannot read is refused at once instead of
// failing later as a transfer.
bool parses(const std::string& url) {
    CURLU* u = curl_url();
    if (!u) return false;
    const bool ok = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    curl_url_cleanup(u);
    return ok;
}

bool startsWithHttps(const std::string& url) {
    return url.size() >= 8 && (url.compare(0, 8, "https://") == 0 || url.compare(0, 8, "HTTPS://") == 0);
}
} // namespace

// libcurl holds raw pointers into this object (error text, private pointer, write target, POST
// body), so it must stay at one heap address until its easy handle is gone. Moving the unique_ptr
// is fine; moving the object is not.
struct CurlHttpClient::Transfer {
    RequestId id = kRefused; // set once the multi handle took it
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpRequest request;
    HttpHandlers handlers;
    std::function<void(bool)> onProbe;
    bool isProbe = false;
    // For a streaming request this is emptied at each pump, so its size is not the number of bytes
    // received; the bytes field is.
    std::string body; // buffered body, or chunks not yet handed to onData
    std::uint64_t bytes = 0;
    std::uint64_t announced = 0;
    bool tooLarge = false; // the body went over request.maxBytes: stopped, nothing kept
    char errorText[CURL_ERROR_SIZE] = {0};

    ~Transfer() {
        if (headers) curl_slist_free_all(headers);
        if (easy) curl_easy_cleanup(easy);
    }
};

CurlHttpClient::CurlHttpClient(EventLoop& loop, Trace* trace) : CurlHttpClient(loop, trace, Options{}) {}

// When no multi handle can be made the client still exists, but newTransfer() then refuses every
// request.
CurlHttpClient::CurlHttpClient(EventLoop& loop, Trace* trace, Options options)
    : loop_(loop), trace_(trace), options_(std::move(options)) {
    globalInit();
    multi_ = curl_multi_init();
}

// Order matters: easy handles leave the multi handle first, are then cleaned up with their
// transfers, and the multi handle goes last. No handler is called for what was still under way.
CurlHttpClient::~CurlHttpClient() {
    loop_.cancel(timer_);
    for (auto& [id, t] : transfers_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    transfers_.clear();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// libcurl calls this from curl_multi_perform() for each piece of body. It only stores the bytes,
// so no user handler ever runs inside libcurl.
std::size_t CurlHttpClient::onBody(char* data, std::size_t size, std::size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t len = size * n;
    // The headers are in by the first piece, so the announced length can be read here; libcurl
    // gives -1 when there is none, kept as 0.
    if (t->bytes == 0) {
        curl_off_t cl = -1;
        curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &cl);
        t->announced = cl > 0 ? static_cast<std::uint64_t>(cl) : 0;
    }
    // With a cap of 1000 and 900 bytes stored, a piece of 200 would make 1100, so the transfer
    // stops and the stored bytes are dropped.
    if (overCap(t->request.maxBytes, t->announced, t->bytes, len)) {
        t->tooLarge = true;
        t->body.clear();
        return 0; // ends the transfer with a write error
    }
    t->body.append(data, len);
    t->bytes += len;
    return len;
}

// Sets what transfers and probes have in common. Null means refused, with the reason left in
// refusal_; clearing that first keeps an old reason from showing up after a later success.
std::unique_ptr<CurlHttpClient::Transfer> CurlHttpClient::newTransfer(const std::string& url, long connectTimeoutMs) {
    refusal_.clear();
    if (!multi_) {
        refusal_ = "no transfer engine";
        return nullptr;
    }
    if (!isWebUrl(url) || !parses(url)) {
        refusal_ = "not an http(s) address: " + url;
        return nullptr;
    }
    auto t = std::make_unique<Transfer>();
    t->easy = curl_easy_init();
    if (!t->easy) {
        refusal_ = "no transfer handle";
        return nullptr;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options_.caFile.c_str());
    // Keeps libcurl from using signals for its time-outs, which would affect the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    // Lets pump() get from a finished easy handle back to its transfer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    return t;
}

// The request is read for its options before it is moved into the transfer; after the move only
// t->request may be used.
RequestId CurlHttpClient::start(HttpRequest request, HttpHandlers handlers) {
    auto t = newTransfer(request.url, options_.connectTimeoutMs);
    if (!t) return kRefused;
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, startsWithHttps(request.url) ? "https" : "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    // Makes libcurl end a status of 400 or above with CURLE_HTTP_RETURNED_ERROR, which finish()
    // handles in a branch of its own.
    curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, options_.lowSpeedSeconds);
    curl_easy_setopt(e, CURLOPT_USERAGENT, options_.userAgent.c_str());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &CurlHttpClient::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    // libcurl refuses an announced length over the cap before any byte (0 would mean no limit);
    // onBody holds the cap for bodies that announce nothing or send more.
    if (request.maxBytes > 0) curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    if (request.method == HttpRequest::Method::Post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // The explicit size lets the body contain zero bytes; libcurl would otherwise measure it
        // as a C string.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        // The list belongs to the transfer because libcurl does not copy it and needs it until the
        // transfer ends.
        if (!request.contentType.empty())
            t->headers = curl_slist_append(t->headers, ("Content-Type: " + request.contentType).c_str());
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    }
    t->request = std::move(request);
    // libcurl reads the POST body from the transfer's own copy.
    if (t->request.method == HttpRequest::Method::Post) curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->request.body.data());
    t->handlers = std::move(handlers);
    return add(std::move(t));
}

// Uses the address's root when it has one; otherwise the address goes in as given, so that a
// refusal quotes what the caller passed.
RequestId CurlHttpClient::probe(const std::string& url, std::function<void(bool)> onReport) {
    const std::string root = urlRoot(url);
    auto t = newTransfer(root.empty() ? url : root, options_.probeTimeoutMs);
    if (!t) return kRefused;
    t->isProbe = true;
    t->onProbe = std::move(onReport);
    curl_easy_setopt(t->easy, CURLOPT_CONNECT_ONLY, 1L);
    // Bounds the whole probe, TLS handshake included.
    curl_easy_setopt(t->easy, CURLOPT_TIMEOUT_MS, options_.probeTimeoutMs);
    return add(std::move(t));
}

// An id is used up only when the multi handle accepts the transfer; on refusal the transfer and
// its easy handle are freed on return.
RequestId CurlHttpClient::add(std::unique_ptr<Transfer> t) {
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), t->easy) != CURLM_OK) {
        refusal_ = "the transfer engine refused the request";
        return kRefused;
    }
    const RequestId id = nextId_++;
    t->id = id;
    transfers_.emplace(id, std::move(t));
    ensureTimer();
    return id;
}

// Serves probes too. Unknown or finished ids are ignored, so a handler may cancel its own request
// while it is being reported.
void CurlHttpClient::cancel(RequestId id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy);
    transfers_.erase(it);
}

void CurlHttpClient::ensureTimer() {
    if (timer_ != kNoTimer && loop_.isPending(timer_)) return;
    timer_ = loop_.setInterval(options_.pollInterval, life_.guard([this] { pump(); }));
}

// Only waits; nothing is delivered until the next pump().
void CurlHttpClient::waitForActivity(int maxMs) {
    if (transfers_.empty() || maxMs <= 0) return;
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, maxMs, nullptr);
}

// The flag makes a call from inside a handler return at once, so libcurl is not driven again
// halfway through the delivery below.
void CurlHttpClient::pump() {
    if (pumping_) return;
    pumping_ = true;
    int running = 0;
    curl_multi_perform(static_cast<CURLM*>(multi_), &running);

    // Chunks of streaming transfers first, then the transfers that ended. Handlers may cancel
    // anything, so every step looks its transfer up again.
    std::vector<RequestId> ids;
    for (auto& [id, t] : transfers_)
        if (t->request.streaming && !t->body.empty()) ids.push_back(id);
    for (RequestId id : ids) {
        auto it = transfers_.find(id);
        if (it == transfers_.end()) continue;
        Transfer& t = *it->second;
        // The chunk and the handler are taken out of the transfer before the call, because the
        // handler may cancel the request and so destroy it.
        std::string chunk;
        chunk.swap(t.body);
        auto onData = t.handlers.onData;
        if (onData) onData(chunk, t.bytes, t.announced);
    }

    // Ended transfers are collected before any is finished: finish() removes the easy handle,
    // which invalidates libcurl's message, and its handlers may change the multi handle.
    std::vector<std::pair<RequestId, int>> done;
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(static_cast<CURLM*>(multi_), &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr; // every easy handle of the multi handle carries its transfer
        if (curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &t) == CURLE_OK && t)
            done.emplace_back(t->id, static_cast<int>(m->data.result));
    }
    // If the handler of id 3 cancels id 4, finish(4) finds nothing and returns.
    for (auto& [id, code] : done) finish(id, code);

    // Checked after the handlers, since one of them may have started a new transfer that still
    // needs the timer.
    if (transfers_.empty()) {
        loop_.cancel(timer_);
        timer_ = kNoTimer;
    }
    pumping_ = false;
}

// The transfer leaves the map before any handler runs, so active() no longer counts it; the local
// pointer keeps it alive until the report is made.
void CurlHttpClient::finish(RequestId id, int curlCode) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers_.erase(it);
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);

    if (t->isProbe) {
        if (t->onProbe) t->onProbe(curlCode == CURLE_OK);
        return;
    }
    long status = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    // onBody() never ran if no byte arrived, so an announced length is picked up here: 500
    // announced and 0 received must still reach completionError() as such.
    if (t->announced == 0) {
        curl_off_t cl = -1;
        curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &cl);
        t->announced = cl > 0 ? static_cast<std::uint64_t>(cl) : 0;
    }
    std::optional<std::string> error;
    // Has to come first: a stop by onBody() arrives as a plain write error, whose text would not
    // mention the cap.
    if (t->tooLarge || curlCode == CURLE_FILESIZE_EXCEEDED) {
        error = bodyTooLarge(t->request.maxBytes);
    } else if (curlCode == CURLE_HTTP_RETURNED_ERROR) {
        error = completionError(static_cast<int>(status), t->bytes, t->announced);
        if (!error) error = "HTTP error";
    } else if (curlCode != CURLE_OK) {
        error = t->errorText[0] ? std::string(t->errorText)
                                : std::string(curl_easy_strerror(static_cast<CURLcode>(curlCode)));
    } else {
        // A transfer libcurl calls good must still pass the shared completion rule.
        error = completionError(static_cast<int>(status), t->bytes, t->announced);
    }
    if (error) {
        if (trace_) trace_->write("http: " + t->request.url + ": " + *error);
        if (t->handlers.onError) t->handlers.onError(*error);
        return;
    }
    HttpResponse r;
    r.status = static_cast<int>(status);
    r.bytes = t->bytes;
    r.announced = t->announced;
    // A streaming request got its bytes through onData, so its final body stays empty.
    if (!t->request.streaming) r.body = std::move(t->body);
    if (t->handlers.onDone) t->handlers.onDone(std::move(r));
}

} // namespace plat
