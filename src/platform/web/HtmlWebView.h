#pragma once
// The program's web view: pages laid out by an HTML and CSS layout library (litehtml, over the
// gumbo parser), drawn through our renderer and packaged fonts as a native overlay layer above
// both display trees. See WebView.h for what it reports and refuses.
//
// Drawing: the laid-out page is recorded once (PagePaint) and painted into opaque tiles of 256
// device pixels' height as they come into view; a frame copies the visible tiles, so scrolling
// costs a few copies. Tiles far from the view are dropped (at most 12 are kept).
// Input: a press in the viewport binds the pointer; moving it drags the page (no further than
// its ends); a release that moved less than 12 pixels is a tap, which follows the link under it.
// The wheel scrolls the page under the pointer. One CSS pixel is `pixelRatio` stage pixels.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/DisplayLayer.h"
#include "platform/web/PageLoad.h"
#include "platform/web/WebView.h"

namespace litehtml {
class context;
}

namespace plat {

class Runtime;
class HttpClient;
class FontLibrary;
class Renderer;

// What every web view of a run shares.
struct WebViewEnv {
    Runtime& runtime;
    LayerStack* layers = nullptr; // the view adds itself while it lives
    HttpClient* http = nullptr; // null: every address fails to load
    FontLibrary* fonts = nullptr;
    Renderer* renderer = nullptr; // for snapshots; may be set later (drawing gets its own)
    double pixelRatio = 1.0;
    web::PageLimits limits = {}; // what a page may bring and make
};

class HtmlWebView final : public WebView, public DisplayLayer {
public:
    HtmlWebView(std::shared_ptr<WebViewEnv> env, std::shared_ptr<litehtml::context> css);
    ~HtmlWebView() override;

    // WebView
    void setViewPort(std::optional<Rect> area) override;
    std::optional<Rect> viewPort() const override { return viewPort_; }
    void setOnStage(bool on) override { onStage_ = on; }
    bool onStage() const override { return onStage_; }
    void loadUrl(const std::string& url) override;
    void loadString(const std::string& html) override;
    void stop() override;
    bool isHistoryBackEnabled() const override { return index_ > 0; }
    bool isHistoryForwardEnabled() const override { return index_ + 1 < int(history_.size()); }
    void historyBack() override;
    void historyForward() override;
    std::string location() const override;
    Pixmap drawViewPortToImage() override;
    void dispose() override;
    bool disposed() const override { return disposed_; }

    // DisplayLayer
    void draw(Renderer& renderer) override;
    bool handlePointer(const PointerEvent& e) override;
    bool handleWheel(const WheelEvent& e) override;
    // "webview" names the shown viewport.
    std::optional<Rect> findNamed(std::string_view path) const override;
    void dumpTree(std::ostream& out) const override;

    // For tests and the page tool: the page's laid-out size in stage pixels (0 x 0 before the
    // first page), the scroll offset, and scrolling to a point.
    double pageWidth() const;
    double pageHeight() const;
    Point scroll() const;
    void scrollTo(double x, double y);
    // Lays the page out now if it waits for it (normally done on the next turn).
    void settle();

private:
    struct Entry {
        std::string location;
        std::optional<std::string> html; // a page given as text
    };
    struct Page;

    void navigate(const Entry& entry);
    // Lays the page out and shows it, or reports `fail` with why it cannot be shown.
    void commit(std::unique_ptr<Page> page, const std::function<void(const std::string&)>& fail);
    void follow(const std::string& url);
    // Lays the page out when it must be (anew); "" or why it cannot be shown.
    std::string layout(Page& page);
    // A stylesheet or picture of `page` arrived or failed.
    void arrived(Page& page);
    void scheduleSettle();
    void checkComplete();
    void drawContent(Renderer& renderer, Point at, const Rect& area);
    bool shown() const;
    void clampScroll();
    void postReport(std::function<void()> report);

    std::shared_ptr<WebViewEnv> env_;
    std::shared_ptr<litehtml::context> css_;
    std::optional<Rect> viewPort_;
    bool onStage_ = true;
    bool disposed_ = false;
    std::vector<Entry> history_;
    int index_ = -1;
    std::unique_ptr<Page> page_; // shown
    std::unique_ptr<Page> pending_; // loading
    bool settleQueued_ = false;
    bool firstLoadFailed_ = false; // nothing was shown and the last load failed
    // Dragging.
    bool dragging_ = false;
    Point dragStart_, scrollStart_;
    double travel_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Makes HtmlWebViews that share one environment and one default stylesheet.
class HtmlWebViewFactory final : public WebViewFactory {
public:
    explicit HtmlWebViewFactory(WebViewEnv env);
    std::unique_ptr<WebView> create() override;
    WebViewEnv& env() { return *env_; }

private:
    std::shared_ptr<WebViewEnv> env_;
    std::shared_ptr<litehtml::context> css_;
};

} // namespace plat
