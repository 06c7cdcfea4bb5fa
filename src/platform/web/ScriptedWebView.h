#pragma once
// A web view for tests of the code that drives one: it lays nothing out, records what it is
// asked, keeps a real history, and lets the test play the page's part (finish a load, fail it,
// follow a link). Reports follow the WebView rules: a load by the app is answered on a later
// turn (location changed, then complete) unless `autoComplete` is off; followLink() raises
// locationChanging at once and, unless cancelled, goes on like a load.
#include <string>
#include <vector>

#include "platform/web/WebView.h"

namespace plat {

class EventLoop;
class ScriptedWebViewFactory;

class ScriptedWebView final : public WebView {
public:
    explicit ScriptedWebView(EventLoop& loop, ScriptedWebViewFactory* factory = nullptr)
        : loop_(loop), factory_(factory) {}
    ~ScriptedWebView() override;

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
    // A picture of the viewport's size filled with `snapshotColor`.
    Pixmap drawViewPortToImage() override;
    void dispose() override;
    bool disposed() const override { return disposed_; }

    // Test side.
    bool autoComplete = true;
    Color snapshotColor{0.2f, 0.4f, 0.8f, 1};
    // Completes the load under way (location changed is reported first when it was not yet).
    void finishLoad();
    void failLoad(const std::string& why);
    // The page follows a link: returns whether the navigation went ahead.
    bool followLink(const std::string& url);

    std::vector<std::string> loads; // addresses and "html:" + texts, in order
    std::vector<std::optional<Rect>> viewPorts; // every viewport given
    int stops = 0, snapshots = 0;
    bool loading() const { return loading_; }
    void detachFromFactory() { factory_ = nullptr; }
    const std::vector<std::string>& history() const { return history_; }

private:
    void start(const std::string& location, const std::string& record);
    void later(std::function<void()> fn);

    EventLoop& loop_;
    ScriptedWebViewFactory* factory_;
    std::optional<Rect> viewPort_;
    bool onStage_ = true;
    bool disposed_ = false;
    bool loading_ = false;
    std::uint64_t generation_ = 0;
    std::vector<std::string> history_;
    int index_ = -1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Hands out ScriptedWebViews and keeps track of them for the test.
class ScriptedWebViewFactory final : public WebViewFactory {
public:
    explicit ScriptedWebViewFactory(EventLoop& loop) : loop_(loop) {}
    ~ScriptedWebViewFactory() override;
    std::unique_ptr<WebView> create() override;
    // The views made so far that still exist (a view its owner deleted leaves the list).
    std::vector<ScriptedWebView*> made;
    // The last view made, while it exists.
    ScriptedWebView* last() const { return lastAlive_; }
    // How many views were made, and every load of every view, in order.
    int created = 0;
    std::vector<std::string> loads;
    bool autoComplete = true;
    void forget(ScriptedWebView* v);

private:
    EventLoop& loop_;
    ScriptedWebView* lastAlive_ = nullptr;
};

} // namespace plat
