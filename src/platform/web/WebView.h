#pragma once
// A web view laid over the program's own display (the native overlay layer), as a phone's
// runtime offers one: it shows one page in a viewport rectangle of stage pixels, keeps a history,
// and reports what happens to the app on the event loop.
//
// Reports (each a Signal):
//   locationChanging - a navigation the page itself starts (a followed link), before it
//                      begins; the listener may cancel it. Never raised for the app's own
//                      loadUrl / loadString, nor for history steps.
//   locationChanged  - the shown location changed (every navigation that goes ahead, loads by
//                      the app included, and a move to a fragment of the same page).
//   complete         - the page, its stylesheets and its pictures have arrived and it is laid
//                      out (pictures that fail do not hold it back).
//   error            - the page could not be shown: an address that is not http or https, no
//                      connection, an HTTP error status, a body that is no text. The view keeps
//                      the page it had.
// Reports arrive on later loop turns, never inside the call that caused them.
//
// The view runs no scripts: script elements and "javascript:" links do nothing. Only http and
// https addresses load; a navigation to any other scheme is refused (traced, nothing else).
//
// Hidden while it has no viewport or is detached from the stage. dispose() ends it: no report
// comes afterwards, and every call after it does nothing.
#include <memory>
#include <optional>
#include <string>

#include "platform/render/Geometry.h"
#include "platform/render/Pixmap.h"
#include "platform/runtime/Signal.h"

namespace plat {

// A navigation the page started; cancel() stops it before anything loads.
class LocationChange {
public:
    explicit LocationChange(std::string location) : location_(std::move(location)) {}
    const std::string& location() const { return location_; }
    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }

private:
    std::string location_;
    bool cancelled_ = false;
};

class WebView {
public:
    virtual ~WebView() = default;

    // The area of the stage the page is shown in, in stage pixels; nullopt hides the view.
    virtual void setViewPort(std::optional<Rect> area) = 0;
    virtual std::optional<Rect> viewPort() const = 0;
    // On the stage or off it (off: hidden, takes no input, keeps its page).
    virtual void setOnStage(bool on) = 0;
    virtual bool onStage() const = 0;

    // Loads an address (http or https) as a new history entry.
    virtual void loadUrl(const std::string& url) = 0;
    // Shows an HTML text as a new history entry ("about:blank" is its location); relative
    // addresses in it resolve against nothing, so only absolute http(s) pictures and links work.
    virtual void loadString(const std::string& html) = 0;
    // Stops a load under way (no report for it follows).
    virtual void stop() = 0;

    virtual bool isHistoryBackEnabled() const = 0;
    virtual bool isHistoryForwardEnabled() const = 0;
    virtual void historyBack() = 0;
    virtual void historyForward() = 0;

    // The location shown (or being loaded); "" before the first load.
    virtual std::string location() const = 0;

    // The viewport as it looks now, as an opaque picture of the viewport's size (invalid when
    // there is no viewport).
    virtual Pixmap drawViewPortToImage() = 0;

    virtual void dispose() = 0;
    virtual bool disposed() const = 0;

    Signal<LocationChange&> locationChanging;
    Signal<const std::string&> locationChanged;
    Signal<> complete;
    Signal<const std::string&> error;
};

// Makes the program's web views (one service per run).
class WebViewFactory {
public:
    virtual ~WebViewFactory() = default;
    virtual std::unique_ptr<WebView> create() = 0;
};

} // namespace plat
