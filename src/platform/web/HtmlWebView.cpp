/*
 * Shows web pages inside a viewport: a load or history step builds a new page, fetches or checks
 * its text, lays it out with litehtml, and swaps it in for the shown page only if that worked. The
 * layout is recorded once as paint commands, then painted into horizontal tiles that each frame
 * copies at the scroll offset. Stylesheets and pictures that arrive later mark the page dirty, and
 * one queued task lays it out again. Posted tasks hold a weak alive flag and check it before
 * touching the view, so they do nothing once it is disposed or destroyed. Layout works in CSS
 * pixels; viewport, scroll and tiles are in stage pixels, the CSS size times the pixel ratio.
 */
#include "platform/web/HtmlWebView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <ostream>

#include <gumbo.h>
#include <litehtml.h>

#include "platform/render/Renderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/WholeNumber.h"
#include "platform/web/PageCanvas.h"
#include "platform/web/PageLoad.h"
#include "platform/web/PagePainter.h"
#include "platform/web/PageStyle.h"
#include "platform/web/ViewportSigns.h"
#include "platform/web/WebAddress.h"

// The layout library parses a page through the HTML parser's plain entry point, whose default
// options keep a list of every parse error, each with a copy of the elements open at that point:
// a page of many unclosed tags (15000 in 120 KB) then takes memory and time growing with the
// square of their number (2.7 GB and 44 s). Nothing reads that list, and the layout library
// offers no way to pass options, so the program defines the entry point itself (the library's
// reference binds to this definition) and parses with the error list off.
extern "C" GumboOutput* gumbo_parse(const char* buffer) {
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    return gumbo_parse_with_options(&options, buffer, std::strlen(buffer));
}

namespace plat {
namespace {

constexpr int kTileHeight = 256;
constexpr int kMaxTileWidth = 4096;
// Twelve tiles of 256 pixels keep 3072 pixels of page height ready around the view.
constexpr std::size_t kMaxTiles = 12;
// In stage pixels, not CSS pixels, so the distance does not grow with the pixel ratio.
constexpr double kTapTravel = 12;
constexpr double kWheelLine = 40; // CSS pixels per wheel line
// Stage pixels, used while there is no viewport width; at a ratio of 2 the page is laid out 512
// CSS pixels wide.
constexpr double kDefaultWidth = 1024;
const Color kWhite{1, 1, 1, 1};

} // namespace

// One page: its text, what it fetched, its layout and its tiles.
struct HtmlWebView::Page {
    std::string location;
    std::string html;
    bool committed = false;
    // Member order matters: members are destroyed last to first, so the document goes before the
    // canvas, which it calls back to release its fonts, and the canvas goes before the load it was
    // built with.
    std::unique_ptr<web::PageLoad> load;
    std::unique_ptr<web::PageCanvas> canvas;
    std::unique_ptr<web::PagePainter> painter;
    litehtml::document::ptr doc;
    // The recorded drawing and page size, in CSS pixels. Tiles are painted from this, so it must
    // be recorded again whenever the document is.
    web::PagePaint paint;
    bool dirty = true; // the layout must be made (anew)
    bool reported = false; // complete was reported
    std::size_t workSpent = 0; // by the layouts of this load
    bool relayoutHeld = false; // arrivals wait for the last one
    // In CSS pixels. The -1 matches no real width, as layout uses at least 1.
    int laidOutWidth = -1;
    // In stage pixels; clampScroll keeps both whole and within the page.
    double scrollX = 0, scrollY = 0;
    std::string scrollToFragment; // after the next layout
    // Keyed by tile index: tile i covers the page from i * 256 stage pixels down, so tile 2 starts
    // at 512.
    std::map<int, GpuTexturePtr> tiles;
    // The width the present tiles were made with; another width drops them all.
    int tileWidth = 0;
};

HtmlWebView::HtmlWebView(std::shared_ptr<WebViewEnv> env, std::shared_ptr<litehtml::context> css)
    : env_(std::move(env)), css_(std::move(css)) {
    if (env_->layers) env_->layers->add(this, layer_z::kNativeOverlay);
    env_->runtime.pointers().addLayer(this, layer_z::kNativeOverlay);
}

HtmlWebView::~HtmlWebView() { dispose(); }

void HtmlWebView::dispose() {
    if (disposed_) return;
    // Set before anything is torn down, so a second call returns at once. The alive flag is
    // cleared as well, because the object may live on after dispose and a weak pointer alone would
    // still lock.
    disposed_ = true;
    *alive_ = false;
    if (env_->layers) env_->layers->remove(this);
    env_->runtime.pointers().removeLayer(this);
    pending_.reset();
    page_.reset();
    history_.clear();
    index_ = -1;
    locationChanging.clear();
    locationChanged.clear();
    complete.clear();
    error.clear();
}

void HtmlWebView::postReport(std::function<void()> report) {
    std::weak_ptr<bool> alive = alive_;
    env_->runtime.loop().post([alive, report = std::move(report)] {
        if (auto a = alive.lock(); a && *a) report();
    });
}

// Drawing, input and name lookup all start from this test, so past it they may dereference
// viewPort_ without checking.
bool HtmlWebView::shown() const { return !disposed_ && onStage_ && viewPort_ && !viewPort_->empty(); }

void HtmlWebView::setViewPort(std::optional<Rect> area) {
    if (disposed_) return;
    // Whole pixels here, together with the whole scroll offset, put tiles on exact pixels when
    // they are copied.
    if (area) area = Rect{std::round(area->x), std::round(area->y), std::round(area->w), std::round(area->h)};
    // Only the width decides how lines break here, so a new height keeps the layout and just
    // limits the scroll again below.
    const bool widthChanged = area && (!viewPort_ || viewPort_->w != area->w);
    viewPort_ = area;
    if (page_ && widthChanged) {
        page_->dirty = true;
        scheduleSettle();
    }
    if (page_) clampScroll();
}

// The address of the current history entry, which changes as soon as a load starts; the page on
// screen may still be the one before.
std::string HtmlWebView::location() const {
    if (index_ >= 0 && index_ < int(history_.size())) return history_[index_].location;
    return "";
}

void HtmlWebView::loadUrl(const std::string& url) {
    if (disposed_) return;
    // Drops the entries ahead of the current one, as a new load ends the forward history. With
    // three entries and index 0, one is kept, the new one is added and the index becomes 1. Before
    // the first load the index is -1 and this leaves none.
    history_.resize(std::size_t(index_ + 1));
    history_.push_back({url, std::nullopt});
    index_ = int(history_.size()) - 1;
    navigate(history_[index_]);
}

void HtmlWebView::loadString(const std::string& html) {
    if (disposed_) return;
    history_.resize(std::size_t(index_ + 1));
    // The text is kept in the entry, so going back or forward to it needs no fetch.
    history_.push_back({std::string(web::kBlankPage), html});
    index_ = int(history_.size()) - 1;
    navigate(history_[index_]);
}

// Drops the page still loading and cancels what the shown page is fetching. The shown page stays,
// and the history index is not moved back.
void HtmlWebView::stop() {
    if (disposed_) return;
    pending_.reset();
    if (page_ && page_->load) page_->load->cancel();
}

void HtmlWebView::historyBack() {
    if (disposed_ || !isHistoryBackEnabled()) return;
    // The index moves before the load and stays there if it fails. Pages are not kept, so the
    // entry is loaded anew and its scroll offset is not restored.
    --index_;
    navigate(history_[index_]);
}

void HtmlWebView::historyForward() {
    if (disposed_ || !isHistoryForwardEnabled()) return;
    ++index_;
    navigate(history_[index_]);
}

// Starts loading an entry into a fresh page held in pending_. That replaces a load still under
// way, while the shown page stays until commit.
void HtmlWebView::navigate(const Entry& entry) {
    auto page = std::make_unique<Page>();
    page->location = entry.location;
    page->scrollToFragment = std::string(web::fragmentOf(entry.location));
    // Callbacks know their page by this address: comparing it with pending_ tells whether a later
    // load has taken its place.
    Page* raw = page.get();
    page->load = std::make_unique<web::PageLoad>(
        env_->runtime.loop(), env_->http, &env_->runtime.trace(), [this, raw] { arrived(*raw); }, env_->limits);
    page->canvas = std::make_unique<web::PageCanvas>(env_->fonts, *page->load, env_->pixelRatio);
    page->canvas->setBaseUrl(entry.location);
    page->canvas->onAnchor = [this](const std::string& url) {
        // Leave the layout library's call first: following a link replaces the document.
        std::weak_ptr<bool> alive = alive_;
        env_->runtime.loop().post([this, alive, url] {
            if (auto a = alive.lock(); a && *a) follow(url);
        });
    };
    page->painter = std::make_unique<web::PagePainter>(
        env_->fonts, [raw](Renderer& r, const std::string& url) { return raw->load->pictureTexture(r, url); });
    pending_ = std::move(page);
    auto fail = [this, raw](const std::string& why) {
        // A page that was replaced or stopped fails silently; its error no longer concerns the
        // app.
        if (pending_.get() != raw) return;
        pending_.reset();
        // True only when there is no earlier page to keep showing; draw then puts up the sign for
        // a missing page.
        firstLoadFailed_ = !page_;
        env_->runtime.trace().write("web view: " + why);
        error.emit(why);
    };
    if (entry.html) {
        // A text the app hands over meets the same rules as a fetched page.
        pending_->html = *entry.html;
        std::weak_ptr<bool> alive = alive_;
        // Posted, so loadString returns before any signal about this page is sent. Of two calls in
        // one turn only the second page is shown: the first task finds another page pending and
        // ends.
        env_->runtime.loop().post([this, alive, raw, fail] {
            if (auto a = alive.lock(); !a || !*a || pending_.get() != raw) return;
            web::PageScan scan;
            const std::string problem = web::preparePage(raw->html, env_->limits, &scan);
            if (!problem.empty()) return fail("the page could not be shown: " + problem);
            // The load must know the page's size before commit, since layout asks it for the cost
            // of each layout.
            raw->load->setPageSize(scan);
            commit(std::move(pending_), fail);
        });
        return;
    }
    pending_->load->fetchPage(
        entry.location,
        [this, raw, fail](std::string html) {
            if (pending_.get() != raw) return;
            raw->html = std::move(html);
            commit(std::move(pending_), fail);
        },
        fail);
}

// Takes a loaded page through its first layout. The page goes back into pending_ first, because
// the fail callback acts only on the page that is pending there; otherwise a failed layout would
// go unreported.
void HtmlWebView::commit(std::unique_ptr<Page> page, const std::function<void(const std::string&)>& fail) {
    // The page replaces the one shown only once it could be laid out.
    pending_ = std::move(page);
    const std::string problem = layout(*pending_);
    if (!problem.empty()) return fail("the page could not be shown: " + problem);
    pending_->committed = true;
    page_ = std::move(pending_);
    // layout limits the scroll only for the shown page, so an offset set by a fragment is limited
    // here, after the swap.
    clampScroll();
    // Copied, because a handler may dispose the view and free the page while the signal is still
    // being sent.
    const std::string where = page_->location;
    locationChanged.emit(where);
    // A page with nothing left to fetch is complete already, and no later arrival would report it.
    // If a handler disposed the view, page_ is null and this does nothing.
    checkComplete();
}

// Handles a tapped link. A fragment of the same document only scrolls the page; another address
// becomes a new load. The app hears of it first and may cancel.
void HtmlWebView::follow(const std::string& url) {
    if (disposed_) return;
    const std::string current = location();
    const bool fragment = web::isSameDocumentFragment(current, url);
    if (!fragment && !web::isLoadable(url)) {
        env_->runtime.trace().write("web view: link to " + url + " not followed (only http and https addresses load)");
        return;
    }
    LocationChange change(url);
    locationChanging.emit(change);
    // The handler may have disposed the view as well as cancelled the change.
    if (disposed_ || change.cancelled()) return;
    if (fragment && page_) {
        // A jump within the page rewrites the current entry instead of adding one, so going back
        // leaves the page rather than undoing the jump.
        history_[index_].location = url;
        page_->location = url;
        page_->scrollToFragment = std::string(web::fragmentOf(url));
        page_->dirty = page_->dirty || !page_->doc;
        // With a clean page of the same width this skips the layout and goes straight to finding
        // the fragment.
        layout(*page_);
        locationChanged.emit(url);
        return;
    }
    loadUrl(url);
}

namespace {

// Floating and positioned boxes: each is placed against the others of its block, so their cost
// grows with the square of their number.
std::size_t placedBoxes(const litehtml::element::ptr& root, std::size_t stopAt) {
    std::size_t placed = 0;
    std::vector<litehtml::element::ptr> open{root};
    while (!open.empty() && placed <= stopAt) {
        const litehtml::element::ptr el = open.back();
        open.pop_back();
        // The comparison relies on litehtml's order of position values: static and relative come
        // first, absolute and fixed after them.
        if (el->get_float() != litehtml::float_none || el->get_element_position() > litehtml::element_position_relative)
            ++placed;
        for (std::size_t i = 0, n = el->get_children_count(); i < n; ++i) open.push_back(el->get_child(int(i)));
    }
    return placed;
}

} // namespace

// Makes the document, its recording and its size anew if the page is dirty or the width changed,
// then scrolls to a waiting fragment. Returns an empty string on success, or the reason the page
// is refused.
std::string HtmlWebView::layout(Page& page) {
    const double ratio = env_->pixelRatio > 0 ? env_->pixelRatio : 1.0;
    const double widthPx = viewPort_ && viewPort_->w > 0 ? viewPort_->w : kDefaultWidth;
    // Without a usable height the page gets a 4 to 3 view: 1024 wide gives 768.
    const double heightPx = viewPort_ && viewPort_->h > 1 ? viewPort_->h : widthPx * 0.75;
    // Rounded down so the page is not wider than the view: 1000 stage pixels at a ratio of 1.5
    // give 666 CSS pixels. At least 1, so the layout never gets a zero size.
    const int cssW = std::max(1, int(std::floor(widthPx / ratio)));
    const int cssH = std::max(1, int(std::floor(heightPx / ratio)));
    if (!page.dirty && page.laidOutWidth == cssW) {
        if (page.scrollToFragment.empty()) return "";
    } else {
        page.canvas->setClientSize(cssW, cssH);
        page.canvas->setBaseUrl(page.location);
        // Each layout is charged to the load's budget, which arrived checks before it allows
        // another.
        page.workSpent += page.load->layoutWork();
        page.doc = litehtml::document::createFromUTF8(page.html.c_str(), page.canvas.get(), css_.get());
        page.paint = {};
        const web::PageLimits& limits = env_->limits;
        // Counted after parsing, when styles are known, but before render, where placing these
        // boxes would cost the time the limit is there to prevent.
        if (page.doc && placedBoxes(page.doc->root(), limits.placedBoxes) > limits.placedBoxes) {
            page.doc.reset();
            page.painter->clear();
            page.tiles.clear();
            // A refused page is marked clean too, so later frames do not parse it again just to
            // refuse it again.
            page.dirty = false;
            page.laidOutWidth = cssW;
            const std::string why =
                "the page places more than " + std::to_string(limits.placedBoxes) + " floating or positioned boxes";
            env_->runtime.trace().write("web view: " + page.location + ": " + why);
            return why;
        }
        if (page.doc) {
            page.doc->render(cssW);
            // The canvas records only between these two calls. The draw goes to no real surface,
            // so the first argument, the drawing handle, is 0, and without a clip the whole page
            // is recorded.
            page.canvas->recordInto(&page.paint);
            page.doc->draw(0, 0, 0, nullptr);
            page.canvas->recordInto(nullptr);
            page.paint.width = page.doc->width();
            page.paint.height = page.doc->height();
        }
        page.paint.fonts = page.canvas->fonts();
        // Whatever the painter and the tiles hold came from the old recording, so both are emptied
        // with it.
        page.painter->clear();
        page.tiles.clear();
        page.dirty = false;
        page.laidOutWidth = cssW;
    }
    if (!page.scrollToFragment.empty() && page.doc) {
        const std::string frag = page.scrollToFragment;
        litehtml::element::ptr target;
        // An id or a name="" anchor; names with selector characters in them are not looked up.
        const bool plain = std::all_of(frag.begin(), frag.end(),
                                       [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
        // The fragment is put into a selector as it stands, so only names without selector syntax
        // may reach it. An id wins over a name.
        if (plain) {
            target = page.doc->root()->select_one("#" + frag);
            if (!target) target = page.doc->root()->select_one("[name=\"" + frag + "\"]");
        }
        if (target) {
            const litehtml::position p = target->get_placement();
            // From CSS to stage pixels: an element at 300 with a ratio of 2 scrolls to 600.
            page.scrollY = p.y * ratio;
        }
        // Cleared even when nothing matched, so a later layout, say for a late picture, does not
        // pull the reader back to the fragment.
        page.scrollToFragment.clear();
    }
    if (&page == page_.get()) clampScroll();
    return "";
}

void HtmlWebView::arrived(Page& page) {
    // A stylesheet changes the whole document; a picture its layout. Both: make it anew, while
    // the load's layouts stay within their budget; past it, once the last one has arrived.
    const std::size_t budget = env_->limits.loadLayoutWork;
    // Checks the work spent plus that of the next layout: 80 spent and 30 to come exceed a budget
    // of 100, so the layout waits. Once everything has settled the budget no longer counts, so the
    // last arrival always gets its layout.
    if (!page.load->settled() && page.workSpent + page.load->layoutWork() > budget) {
        // Traced only the first time, however many arrivals are held back.
        if (!page.relayoutHeld)
            env_->runtime.trace().write("web view: " + page.location + ": its layouts took " +
                                        std::to_string(page.workSpent) + " of " + std::to_string(budget) +
                                        " work; it is laid out again once everything it fetches has arrived");
        page.relayoutHeld = true;
        return;
    }
    page.dirty = true;
    scheduleSettle();
}

// Queues one settle for the next turn however many callers ask, so ten pictures arriving together
// cost one layout.
void HtmlWebView::scheduleSettle() {
    if (settleQueued_ || disposed_) return;
    settleQueued_ = true;
    std::weak_ptr<bool> alive = alive_;
    env_->runtime.loop().post([this, alive] {
        if (auto a = alive.lock(); !a || !*a) return;
        // Cleared before settling, so anything that asks for a layout during it can queue another
        // turn.
        settleQueued_ = false;
        settle();
    });
}

void HtmlWebView::settle() {
    if (disposed_ || !page_) return;
    // A stylesheet that arrived may make the page one that cannot be laid out.
    if (page_->dirty)
        if (const std::string problem = layout(*page_); !problem.empty())
            error.emit("the page could not be shown: " + problem);
    // Comes after the layout, so complete is not reported while the shown page still waits for
    // one. An error handler may have disposed the view; checkComplete then finds no page.
    checkComplete();
}

void HtmlWebView::checkComplete() {
    if (!page_ || page_->reported || !page_->load->settled()) return;
    // Set before the signal, so a handler that leads back here cannot report the page twice.
    page_->reported = true;
    complete.emit();
}

double HtmlWebView::pageWidth() const { return page_ ? page_->paint.width * env_->pixelRatio : 0; }
double HtmlWebView::pageHeight() const { return page_ ? page_->paint.height * env_->pixelRatio : 0; }
Point HtmlWebView::scroll() const { return page_ ? Point{page_->scrollX, page_->scrollY} : Point{}; }

void HtmlWebView::scrollTo(double x, double y) {
    if (!page_) return;
    page_->scrollX = x;
    page_->scrollY = y;
    clampScroll();
}

// A page 1000 high in a view of 600 scrolls from 0 to 400; a page smaller than the view stays at
// 0. Needed after each change of the scroll offset, page size or viewport.
void HtmlWebView::clampScroll() {
    if (!page_) return;
    const double viewW = viewPort_ ? viewPort_->w : 0, viewH = viewPort_ ? viewPort_->h : 0;
    page_->scrollX = std::clamp(page_->scrollX, 0.0, std::max(0.0, pageWidth() - viewW));
    page_->scrollY = std::clamp(page_->scrollY, 0.0, std::max(0.0, pageHeight() - viewH));
    page_->scrollX = std::round(page_->scrollX);
    page_->scrollY = std::round(page_->scrollY);
}

// Draws the visible part of the page with the viewport's top left corner at the given point: its
// place on the stage for a frame, the origin for a snapshot. Only the size of the area is used.
void HtmlWebView::drawContent(Renderer& r, Point at, const Rect& area) {
    if (!page_) {
        r.fillRect({0, 0, area.w, area.h}, Affine::translation(at.x, at.y), kWhite);
        return;
    }
    // A frame may come before the queued settle; laying out here keeps it from showing the old
    // recording.
    if (page_->dirty) layout(*page_);
    Page& page = *page_;
    // The page may be far wider than an int holds (a padding of 1e8 em): held in before the cast.
    const int tileW = std::clamp(plat::clampedWhole<int>(std::ceil(std::max(pageWidth(), area.w))), 1, kMaxTileWidth);
    if (tileW != page.tileWidth) {
        page.tiles.clear();
        page.tileWidth = tileW;
    }
    const int first = std::max(0, plat::clampedWhole<int>(std::floor(page.scrollY / kTileHeight)));
    // The -1 gives the last visible pixel row, so a view ending on a tile edge does not take the
    // next tile. At scroll 0 and height 512 the last tile is 1, not 2; at scroll 300 and height
    // 600 tiles 1 to 3 are drawn.
    const int last = plat::clampedWhole<int>(std::floor((page.scrollY + area.h - 1) / kTileHeight));
    for (int i = first; i <= last; ++i) {
        GpuTexturePtr& tile = page.tiles[i];
        // Also repaints a tile whose texture was disposed while it was kept here.
        if (!tile || tile->disposed()) {
            tile = r.createTarget(tileW, kTileHeight, true);
            // No texture could be made: this strip is left out, and its empty entry makes the next
            // frame try again.
            if (!tile) continue;
            r.drawInto(tile, kWhite, [&] {
                page.painter->paint(r, page.paint, env_->pixelRatio,
                                    Rect{0, double(i * kTileHeight), double(tileW), double(kTileHeight)}, {0, 0});
            });
        }
        r.drawTexture(*tile, {}, Affine::translation(at.x - page.scrollX, at.y + i * kTileHeight - page.scrollY));
    }
    // Keep the tiles near the view.
    while (page.tiles.size() > kMaxTiles) {
        // The map is sorted by index, so the tile farthest from the view is at one of its ends.
        // With tiles 0 to 12 and the view on 10 to 12, the middle is 11: tile 0 is 11 away, tile
        // 12 only 1, so tile 0 goes.
        auto far = page.tiles.begin();
        auto farEnd = std::prev(page.tiles.end());
        const int mid = (first + last) / 2;
        page.tiles.erase(std::abs(far->first - mid) >= std::abs(farEnd->first - mid) ? far : farEnd);
    }
}

void HtmlWebView::draw(Renderer& renderer) {
    if (!shown()) return;
    const Rect v = *viewPort_;
    renderer.pushClip(v);
    drawContent(renderer, {v.x, v.y}, v);
    // The signs appear only while there is no page; a later load, or its failure, leaves the shown
    // page uncovered.
    if (!page_ && pending_) web::drawLoadingDots(renderer, v, env_->pixelRatio, env_->runtime.clock().nowMs());
    else if (!page_ && firstLoadFailed_) web::drawNoPageSign(renderer, v, env_->pixelRatio);
    renderer.popClip();
}

// Works off stage too, as it does not ask shown(). Loading signs are not part of the image, and
// without a renderer it is plain white.
Pixmap HtmlWebView::drawViewPortToImage() {
    if (disposed_ || !viewPort_ || viewPort_->empty()) return Pixmap();
    const Rect v = *viewPort_;
    if (!env_->renderer) {
        Pixmap blank(int(v.w), int(v.h));
        blank.fill(kWhite);
        return blank;
    }
    Renderer& r = *env_->renderer;
    return r.renderToImage(int(v.w), int(v.h), kWhite, [&] { drawContent(r, {0, 0}, Rect{0, 0, v.w, v.h}); });
}

bool HtmlWebView::handlePointer(const PointerEvent& e) {
    if (!shown()) {
        // A view hidden in the middle of a drag forgets it, so a release after it is shown again
        // does not count as a tap.
        dragging_ = false;
        return false;
    }
    const Rect v = *viewPort_;
    switch (e.phase) {
    case PointerPhase::Down:
        if (!v.contains(e.x, e.y)) return false;
        dragging_ = true;
        dragStart_ = {e.x, e.y};
        scrollStart_ = scroll();
        travel_ = 0;
        return true;
    case PointerPhase::Move:
        if (!e.pressed) return v.contains(e.x, e.y);
        if (!dragging_) return true;
        // Keeps the greatest distance reached: a pointer that moves 15 pixels away and returns to
        // its start is still no tap.
        travel_ = std::max(travel_, std::hypot(e.x - dragStart_.x, e.y - dragStart_.y));
        // Scrolls from the offset at the press, not by steps, so rounding and limits do not add up
        // over many moves. Moving up by 20 scrolls the page 20 further down.
        if (travel_ >= kTapTravel)
            scrollTo(scrollStart_.x - (e.x - dragStart_.x), scrollStart_.y - (e.y - dragStart_.y));
        return true;
    case PointerPhase::Up: {
        const bool tap = dragging_ && travel_ < kTapTravel;
        dragging_ = false;
        if (!tap || !page_ || !page_->doc) return true;
        const double ratio = env_->pixelRatio;
        // litehtml wants the point twice in CSS pixels: within the page here, within the view
        // below. At a ratio of 2 and a scroll of 300, a tap 100 below the view's top is at 200 in
        // the page and 50 in the view.
        const int x = int((e.x - v.x + page_->scrollX) / ratio), y = int((e.y - v.y + page_->scrollY) / ratio);
        const int cx = int((e.x - v.x) / ratio), cy = int((e.y - v.y) / ratio);
        litehtml::position::vector redraw;
        litehtml::document::ptr doc = page_->doc; // the document stays alive through the calls
        // The order matters: the press acts on the element found by the mouse-over, and the
        // release follows the link through the canvas's onAnchor. The mouse-leave then clears the
        // hover state, as a tap leaves no pointer on the page.
        doc->on_mouse_over(x, y, cx, cy, redraw);
        doc->on_lbutton_down(x, y, cx, cy, redraw);
        doc->on_lbutton_up(x, y, cx, cy, redraw);
        doc->on_mouse_leave(redraw);
        return true;
    }
    case PointerPhase::Cancel:
        dragging_ = false;
        return true;
    }
    return false;
}

bool HtmlWebView::handleWheel(const WheelEvent& e) {
    if (!shown() || !viewPort_->contains(e.x, e.y) || !page_) return false;
    // Three lines at a ratio of 2 scroll 3 * 40 * 2 = 240 stage pixels. The event counts as
    // handled even when the page is already at its end.
    const double step = kWheelLine * env_->pixelRatio;
    scrollTo(page_->scrollX + e.dx * step, page_->scrollY + e.dy * step);
    return true;
}

std::optional<Rect> HtmlWebView::findNamed(std::string_view path) const {
    const std::vector<std::string_view> names = splitNamePath(path);
    if (names.empty() || names.front() != "webview" || !shown()) return std::nullopt;
    const Rect v = *viewPort_;
    if (names.size() == 1) return v;
    // "webview/ID": the part of the page's element with that id that shows in the viewport.
    if (names.size() != 2 || !page_ || !page_->doc) return std::nullopt;
    // The same characters as for fragments are allowed, since the id goes into a selector
    // unchanged.
    const std::string id(names[1]);
    for (char c : id)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return std::nullopt;
    const litehtml::element::ptr el = page_->doc->root()->select_one("#" + id);
    if (!el) return std::nullopt;
    litehtml::position p = el->get_placement();
    // An inline element (a link in a paragraph) is laid out as boxes of its text: the first.
    litehtml::position::vector boxes;
    if (p.width <= 0 || p.height <= 0) el->get_inline_boxes(boxes);
    if (!boxes.empty() && boxes.front().width > 0 && boxes.front().height > 0) {
        p = boxes.front();
        // The boxes are relative to the element's parent: place them like the element itself.
        const litehtml::element::ptr parent = el->parent();
        if (parent) {
            const litehtml::position at = parent->get_placement();
            p.x += at.x;
            p.y += at.y;
        }
    }
    const double ratio = env_->pixelRatio;
    // Turns the box into stage pixels and cuts it to the viewport. With the view at 0, a ratio of
    // 2 and a scroll of 220, a box from 100 to 150 runs from -20 to 80, so the part from 0 to 80
    // is returned.
    const double x0 = std::max(v.x, v.x + p.x * ratio - page_->scrollX);
    const double y0 = std::max(v.y, v.y + p.y * ratio - page_->scrollY);
    const double x1 = std::min(v.x + v.w, v.x + (p.x + p.width) * ratio - page_->scrollX);
    const double y1 = std::min(v.y + v.h, v.y + (p.y + p.height) * ratio - page_->scrollY);
    // The element lies wholly outside the view, so there is nothing to point at.
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

void HtmlWebView::dumpTree(std::ostream& out) const {
    out << "webview \"" << location() << "\"";
    if (viewPort_)
        out << " viewport " << viewPort_->x << "," << viewPort_->y << " " << viewPort_->w << "x" << viewPort_->h;
    out << (shown() ? "" : " hidden") << "\n";
}

// Keeps one shared copy of the environment: a change made through env(), such as setting the
// renderer later, also reaches the views already created. The default stylesheet is loaded once,
// for every view.
HtmlWebViewFactory::HtmlWebViewFactory(WebViewEnv env)
    : env_(std::make_shared<WebViewEnv>(env)), css_(std::make_shared<litehtml::context>()) {
    css_->load_master_stylesheet(web::defaultStyleSheet());
}

std::unique_ptr<WebView> HtmlWebViewFactory::create() { return std::make_unique<HtmlWebView>(env_, css_); }

} // namespace plat
