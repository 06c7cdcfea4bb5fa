/*
 * Acts out a web view's loads, history and events without fetching or laying out anything, and
 * records what it was asked to do. Loads pass through start, which either queues its own
 * completion or waits for finishLoad or failLoad to be called. Events raised by the view itself
 * come on a later loop turn, guarded by alive_, while finishLoad, failLoad and followLink emit at
 * once. The factory keeps plain pointers to the views it made, and each side tells the other when
 * it goes.
 */
#include "platform/web/ScriptedWebView.h"

#include "platform/runtime/EventLoop.h"
#include "platform/web/WebAddress.h"

namespace plat {

void ScriptedWebView::later(std::function<void()> fn) {
    std::weak_ptr<bool> alive = alive_;
    loop_.post([alive, fn = std::move(fn)] {
        if (auto a = alive.lock(); a && *a) fn();
    });
}

void ScriptedWebView::setViewPort(std::optional<Rect> area) {
    if (disposed_) return;
    viewPort_ = area;
    viewPorts.push_back(area);
}

void ScriptedWebView::start(const std::string& location, const std::string& record) {
    loads.push_back(record);
    if (factory_) factory_->loads.push_back(record);
    loading_ = true;
    // Each start and each stop() takes a new number, so a completion queued for an earlier load
    // finds a mismatch and does nothing.
    const std::uint64_t gen = ++generation_;
    if (!autoComplete) return;
    later([this, gen] {
        if (gen == generation_ && loading_) finishLoad();
    });
    (void)location;
}

void ScriptedWebView::loadUrl(const std::string& url) {
    if (disposed_) return;
    // Drops the entries ahead of the current one, as a new load ends the way forward. With three
    // entries and index 0, one is kept and the new address becomes index 1.
    history_.resize(std::size_t(index_ + 1));
    history_.push_back(url);
    index_ = int(history_.size()) - 1;
    if (!web::isLoadable(url)) {
        loads.push_back(url);
        if (factory_) factory_->loads.push_back(url);
        later([this, url] { error.emit("only http and https addresses load (" + url + ")"); });
        return;
    }
    start(url, url);
}

void ScriptedWebView::loadString(const std::string& html) {
    if (disposed_) return;
    history_.resize(std::size_t(index_ + 1));
    history_.push_back(std::string(web::kBlankPage));
    index_ = int(history_.size()) - 1;
    start(std::string(web::kBlankPage), "html:" + html);
}

void ScriptedWebView::stop() {
    if (disposed_) return;
    ++stops;
    loading_ = false;
    ++generation_;
}

void ScriptedWebView::historyBack() {
    if (disposed_ || !isHistoryBackEnabled()) return;
    --index_;
    // The entry is loaded by address, so returning to a loadString page records the blank address,
    // not its HTML.
    start(history_[index_], history_[index_]);
}

void ScriptedWebView::historyForward() {
    if (disposed_ || !isHistoryForwardEnabled()) return;
    ++index_;
    start(history_[index_], history_[index_]);
}

std::string ScriptedWebView::location() const {
    return index_ >= 0 && index_ < int(history_.size()) ? history_[index_] : "";
}

Pixmap ScriptedWebView::drawViewPortToImage() {
    if (disposed_ || !viewPort_ || viewPort_->empty()) return Pixmap();
    ++snapshots;
    // Fractional sizes are cut to whole pixels: 100.7 becomes 100.
    Pixmap img(int(viewPort_->w), int(viewPort_->h));
    img.fill(snapshotColor);
    return img;
}

void ScriptedWebView::finishLoad() {
    if (disposed_ || !loading_) return;
    loading_ = false;
    const std::string where = location();
    locationChanged.emit(where);
    // A locationChanged handler may have disposed the view, and then complete must not follow.
    if (disposed_) return;
    complete.emit();
}

void ScriptedWebView::failLoad(const std::string& why) {
    if (disposed_) return;
    loading_ = false;
    error.emit(why);
}

bool ScriptedWebView::followLink(const std::string& url) {
    if (disposed_) return false;
    const bool fragment = web::isSameDocumentFragment(location(), url);
    if (!fragment && !web::isLoadable(url)) return false;
    LocationChange change(url);
    locationChanging.emit(change);
    if (disposed_ || change.cancelled()) return false;
    // A move within the page replaces the current history entry and loads nothing, so complete is
    // not emitted.
    if (fragment) {
        history_[index_] = url;
        locationChanged.emit(url);
        return true;
    }
    loadUrl(url);
    return true;
}

// Calls after the first do nothing. Clearing the flag drops callbacks still queued in the loop.
void ScriptedWebView::dispose() {
    if (disposed_) return;
    disposed_ = true;
    *alive_ = false;
    locationChanging.clear();
    locationChanged.clear();
    complete.clear();
    error.clear();
}

ScriptedWebView::~ScriptedWebView() {
    dispose();
    if (factory_) factory_->forget(this);
}

std::unique_ptr<WebView> ScriptedWebViewFactory::create() {
    auto v = std::make_unique<ScriptedWebView>(loop_, this);
    // Copied at creation, so changing the factory's setting later does not affect this view.
    v->autoComplete = autoComplete;
    // The caller owns the view; this pointer is removed by forget() when the view is destroyed.
    made.push_back(v.get());
    lastAlive_ = v.get();
    ++created;
    return v;
}

void ScriptedWebViewFactory::forget(ScriptedWebView* v) {
    std::erase(made, v);
    if (lastAlive_ == v) lastAlive_ = nullptr;
}

ScriptedWebViewFactory::~ScriptedWebViewFactory() {
    // Views may outlive the factory, and their destructors would otherwise call forget() on it.
    for (ScriptedWebView* v : made) v->detachFromFactory();
}

} // namespace plat
