/*
 * Judges a page's text before it is laid out, then fetches and keeps its stylesheets and pictures
 * by address. The layout asks for a stylesheet or a picture size while it runs; the first ask
 * starts a request and answers with nothing, and a later ask finds the result in the map.
 * Callbacks from the transport and the event loop first test a shared alive flag, which cancel()
 * clears and replaces. The page's element and rule counts must be set before its stylesheets
 * arrive, as they decide which of them are accepted.
 */
#include "platform/web/PageLoad.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include <SDL.h>

#include "platform/runtime/EventLoop.h"
#include "platform/runtime/Trace.h"
#include "platform/web/PageScan.h"
#include "platform/web/WebAddress.h"

namespace plat::web {

namespace {

// Runs the cheap tests on size and NUL bytes before the scan, and returns the first problem found.
// `scanned` is filled just when there is none.
std::string problemOf(const std::string& body, const PageLimits& limits, PageScan* scanned) {
    if (body.size() > limits.pageBytes) return "the page is larger than " + std::to_string(limits.pageBytes) + " bytes";
    if (body.find('\0') != std::string::npos) return "the page is not text";
    PageScan scan = scanPage(body, limits.elementDepth);
    // The scan stops soon after it passes the depth limit, so its other counts are partial then.
    // This test therefore has to come before those that read them.
    if (scan.depth > limits.elementDepth)
        return "the page's elements nest deeper than " + std::to_string(limits.elementDepth);
    // With the default limits, 10000 elements and 30000 text boxes make 10000 * 7 + 30000 =
    // 100000, which still passes; one more word is refused.
    if (layoutWorkOf(scan) > limits.layoutWork)
        return "the page has more elements and words than one layout may take (" + std::to_string(scan.elements) +
               " elements, " + std::to_string(scan.textBoxes) + " words and spaces; at most " +
               std::to_string(limits.layoutWork) + " with an element counting " + std::to_string(kElementWork) + ")";
    if (scan.tableCells > limits.tableCells)
        return "the page's tables would have more than " + std::to_string(limits.tableCells) + " cells";
    // The product grows with both factors: at a limit of 3000000, 3000 elements may meet 1000
    // rules, while 6000 elements may meet 500.
    if (scan.elements * scan.styleRules > limits.styleMatches)
        return "the page has more style rules than its " + std::to_string(scan.elements) +
               " elements may be matched against (" + std::to_string(scan.styleRules) + ")";
    if (scanned) *scanned = std::move(scan);
    return "";
}

} // namespace

std::string pageTextProblem(const std::string& body, const PageLimits& limits) {
    return problemOf(body, limits, nullptr);
}

std::string preparePage(std::string& body, const PageLimits& limits, PageScan* scanned) {
    PageScan scan;
    std::string problem = problemOf(body, limits, &scan);
    // An empty `clamped` means that no span had to change, so the body stays as it came. It is
    // moved out here, before the rest of the scan goes to the caller.
    if (problem.empty() && !scan.clamped.empty()) body = std::move(scan.clamped);
    if (scanned) *scanned = std::move(scan);
    return problem;
}

Pixmap decodePicture(const std::string& bytes, const PageLimits& limits, std::string* why) {
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        return Pixmap();
    };
    if (bytes.size() > limits.pictureBytes)
        return fail("the picture is larger than " + std::to_string(limits.pictureBytes) + " bytes");
    // The kind is told from the leading signature bytes, not from the address or a declared type.
    const bool png = bytes.size() >= 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
    const bool jpeg = bytes.size() >= 3 && bytes.compare(0, 3, "\xFF\xD8\xFF") == 0;
    if (!png && !jpeg) return fail("the picture is neither PNG nor JPEG");
    Pixmap image = Pixmap::loadMemory(bytes.data(), bytes.size());
    if (!image.valid()) return fail(std::string("the picture cannot be decoded: ") + SDL_GetError());
    if (image.width() > limits.pictureSide || image.height() > limits.pictureSide)
        return fail("the picture is larger than " + std::to_string(limits.pictureSide) + " pixels a side");
    return image;
}

PageLoad::PageLoad(EventLoop& loop, HttpClient* http, Trace* trace, std::function<void()> arrived, PageLimits limits)
    : loop_(loop), http_(http), trace_(trace), arrived_(std::move(arrived)), limits_(limits) {}

PageLoad::~PageLoad() {
    // cancel() leaves a fresh, true flag behind, so that one has to be cleared as well.
    cancel();
    *alive_ = false;
}

void PageLoad::cancel() {
    if (http_) {
        // kRefused doubles as "no request under way", so such entries have nothing to cancel.
        if (pageRequest_ != kRefused) http_->cancel(pageRequest_);
        for (auto& [url, s] : sheets_)
            if (!s.done && s.request != kRefused) http_->cancel(s.request);
        for (auto& [url, p] : pictures_)
            if (!p.done && p.request != kRefused) http_->cancel(p.request);
    }
    pageRequest_ = kRefused;
    // The entries stay in the maps, marked done: asking again for an address that was abandoned
    // gives nothing and starts no new fetch.
    for (auto& [url, s] : sheets_) s.done = true;
    for (auto& [url, p] : pictures_) p.done = true;
    pending_ = 0;
    *alive_ = false;
    // Work started before this point holds the old flag and stays silent; requests made from now
    // on hold the new one, so the load can be used again.
    alive_ = std::make_shared<bool>(true);
}

// One GET; `done` gets the body, or nothing when it failed (traced). Always later.
RequestId PageLoad::fetch(const std::string& url, std::uint64_t maxBytes,
                          std::function<void(std::optional<std::string>)> done) {
    // Held weakly, so that a pending callback does not keep the flag alive. Callbacks must test it
    // before they touch `this`, which may be gone by then.
    std::weak_ptr<bool> alive = alive_;
    // Posting keeps `done` from running inside fetch() itself. Callers store the returned id after
    // the call, and an immediate report would come before that.
    auto later = [this, alive, done](std::optional<std::string> body) {
        loop_.post([alive, done, body = std::move(body)]() mutable {
            if (auto a = alive.lock(); a && *a) done(std::move(body));
        });
    };
    if (!isLoadable(url)) {
        if (trace_) trace_->write("web view: refused " + url + " (only http and https addresses load)");
        later(std::nullopt);
        return kRefused;
    }
    if (!http_) {
        if (trace_) trace_->write("web view: no network for " + url);
        later(std::nullopt);
        return kRefused;
    }
    HttpHandlers h;
    h.onDone = [alive, done](HttpResponse&& r) {
        if (auto a = alive.lock(); !a || !*a) return;
        done(std::move(r.body));
    };
    h.onError = [this, alive, done, url](const std::string& error) {
        if (auto a = alive.lock(); !a || !*a) return;
        if (trace_) trace_->write("web view: " + url + ": " + error);
        done(std::nullopt);
    };
    const RequestId id = http_->get(url, std::move(h), maxBytes);
    if (id == kRefused) {
        if (trace_) trace_->write("web view: " + url + " refused: " + http_->refusalText());
        later(std::nullopt);
    }
    return id;
}

void PageLoad::fetchPage(const std::string& url, std::function<void(std::string)> onPage,
                         std::function<void(const std::string&)> onError) {
    // Tested here as well as in fetch(), because fetch() reports a bare failure and the caller
    // would lose the reason.
    if (!isLoadable(url)) {
        std::weak_ptr<bool> alive = alive_;
        loop_.post([alive, onError, url] {
            if (auto a = alive.lock(); a && *a) onError("only http and https addresses load (" + url + ")");
        });
        return;
    }
    pageRequest_ = fetch(url, limits_.pageBytes, [this, onPage, onError, url](std::optional<std::string> body) {
        // Cleared before the callbacks run, so that a cancel() made from inside one of them does
        // not cancel a request that has ended.
        pageRequest_ = kRefused;
        if (!body) {
            onError("the page " + url + " could not be loaded");
            return;
        }
        PageScan scan;
        const std::string problem = preparePage(*body, limits_, &scan);
        if (!problem.empty()) {
            onError(problem);
            return;
        }
        // Must come before onPage, which may start the layout and with it the stylesheet requests.
        // With elements_ still 0, the product tested for a stylesheet would be 0 and no rule count
        // could exceed the limit.
        setPageSize(scan);
        onPage(std::move(*body));
    });
}

// The count drops before the report, so settled() already counts this arrival when `arrived_`
// asks.
void PageLoad::finishedOne() {
    if (pending_ > 0) --pending_;
    if (arrived_) arrived_();
}

const std::string* PageLoad::stylesheet(const std::string& url) {
    auto found = sheets_.find(url);
    // The pointer leads into the map's own entry, which later insertions do not move.
    if (found != sheets_.end()) return found->second.text ? &*found->second.text : nullptr;
    Sheet& sheet = sheets_[url];
    // The entry is inserted before the count is tested, so with a limit of 16 the 17th address is
    // left out. Its entry remains, which keeps the trace to one line however often the layout
    // asks.
    if (int(sheets_.size()) > limits_.stylesheets) {
        if (trace_)
            trace_->write("web view: more than " + std::to_string(limits_.stylesheets) + " stylesheets, " + url +
                          " left out");
        sheet.done = true;
        return nullptr;
    }
    ++pending_;
    sheet.request = fetch(url, limits_.stylesheetBytes, [this, url](std::optional<std::string> body) {
        Sheet& s = sheets_[url];
        s.done = true;
        // For example, 2000 elements and 500 rules so far leave room for 1000 more at a limit of
        // 3000000: 2000 * 1500 just fits, and a sheet with 1001 rules is left out.
        const std::size_t rules = body ? styleRulesOf(*body) : 0;
        if (body && (body->size() > limits_.stylesheetBytes || body->find('\0') != std::string::npos)) {
            if (trace_) trace_->write("web view: stylesheet " + url + " left out (too large or not text)");
        } else if (body && elements_ * (styleRules_ + rules) > limits_.styleMatches) {
            if (trace_)
                trace_->write("web view: stylesheet " + url + " left out (" + std::to_string(rules) +
                              " rules more than the page's " + std::to_string(elements_) +
                              " elements may be matched against)");
        } else if (body) {
            // Rules add up over accepted sheets alone, so a sheet that was left out takes no room
            // from a smaller one arriving later.
            styleRules_ += rules;
            s.text = std::move(*body);
        }
        // Reached for failed and left-out sheets too; otherwise pending_ would not return to 0 and
        // the page would not settle.
        finishedOne();
    });
    return nullptr;
}

void PageLoad::pictureSize(const std::string& url, int& width, int& height) {
    // Set first, so that each early return below reports 0 x 0.
    width = height = 0;
    auto found = pictures_.find(url);
    if (found != pictures_.end()) {
        if (found->second.image.valid()) {
            width = found->second.image.width();
            height = found->second.image.height();
        }
        return;
    }
    Picture& picture = pictures_[url];
    if (int(pictures_.size()) > limits_.pictures) {
        if (trace_)
            trace_->write("web view: more than " + std::to_string(limits_.pictures) + " pictures, " + url +
                          " left out");
        picture.done = true;
        return;
    }
    ++pending_;
    picture.request = fetch(url, limits_.pictureBytes, [this, url](std::optional<std::string> body) {
        Picture& p = pictures_[url];
        p.done = true;
        if (body) {
            std::string why;
            // A failed decode leaves an invalid image in the entry, which pictureSize() reports as
            // 0 x 0 and pictureTexture() as null.
            p.image = decodePicture(*body, limits_, &why);
            if (!p.image.valid() && trace_) trace_->write("web view: " + url + ": " + why);
        }
        finishedOne();
    });
}

const GpuTexture* PageLoad::pictureTexture(Renderer& renderer, const std::string& url) {
    auto found = pictures_.find(url);
    if (found == pictures_.end() || !found->second.image.valid()) return nullptr;
    Picture& p = found->second;
    // The decoded image is kept after the upload, so a texture that has been disposed of can be
    // made again without another fetch. The entry owns the texture; callers get a plain pointer.
    if (!p.texture || p.texture->disposed()) p.texture = renderer.upload(p.image);
    return p.texture.get();
}

} // namespace plat::web
