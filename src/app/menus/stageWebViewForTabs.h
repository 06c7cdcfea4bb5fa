#pragma once
// The web view of the information pages: page HTML shown in a web view laid over the page area
// of the information clip ("theTabs"). The view lies over the app's own display and is not in the
// screen cover, so every change of it is hidden: a page loads into a one-pixel strip and is shown
// at its area only on the fourth end-of-frame event after the load completed; meanwhile a
// snapshot of the view ("screenobj", in the document root's "mcScreenGrab") stands where it was
// and is painted into the screen cover.
//
// Followed links leave the page: only a move to a fragment of the page being shown goes ahead in
// it; any other address is stopped and opened in the full-screen web view behind the parental
// gate, through the link panel (crossCellMenu). When that view closes, the page comes back.
//
// Timed steps run on the display frames' enter-frame (per-frame) and exit-frame (end-of-frame)
// phases; each is pending at most once, and destroy() removes them all.
#include <memory>
#include <optional>
#include <string>

#include "app/menus/stageWebViewObj.h"
#include "platform/render/Geometry.h"
#include "platform/runtime/Lifetime.h"

namespace plat {
class WebView;
class LocationChange;
class FramePump;
} // namespace plat
namespace plat::timeline {
class Bitmap;
class Clip;
class Container;
} // namespace plat::timeline

namespace quorbit {

struct menuServices;
class crossCellMenu;

class stageWebViewForTabs final : public webViewOwner {
public:
    static constexpr int itotalRender = 3;
    // A page is being loaded to be shown; tab taps are ignored meanwhile.
    static bool b_loadingContent;

    stageWebViewForTabs(menuServices& services, std::shared_ptr<plat::timeline::Clip> tabs, crossCellMenu* panel);
    ~stageWebViewForTabs() override;
    stageWebViewForTabs(const stageWebViewForTabs&) = delete;
    stageWebViewForTabs& operator=(const stageWebViewForTabs&) = delete;

    // The page area in stage pixels; the first call also gives the view that area (hidden at once).
    // Every call hands the clip to the hidden version-info mode.
    void setViewPort(const plat::Rect& area);
    // With show: loads an HTML text (or an address), shown when it has loaded; without: hides the
    // view behind the cover over two frames.
    void showHtml(const std::string& textOrAddress, bool show = true, bool asAddress = false, bool noGrab = false);
    void takeScreenGrab();
    void removeScreenGrab();
    // Hands a link to the full-screen web view (the parental gate first).
    void openURLLink(const std::string& address);
    void linkDone() override;
    void setVisible(bool shown) override;
    void recreate();
    void destroy();

    plat::WebView* nativeView() const { return view_.get(); }
    const std::optional<plat::Rect>& theviewRect() const { return viewRect_; }
    bool hasSnapshot() const;

private:
    enum step : std::uintptr_t { kLoad = 1, kHide, kLink, kBack, kShow };
    void listen(plat::WebView& view);
    void dropView();
    void onLocationChanging(plat::LocationChange& change);
    void onComplete();
    void everyFrame(step s, std::function<void()> fn);
    void endOfFrame(step s, std::function<void()> fn);
    void remove(step s);
    void paintSnapshotIntoCover();
    plat::Rect strip() const;

    menuServices& services_;
    std::shared_ptr<plat::timeline::Clip> thetabs;
    std::weak_ptr<plat::timeline::Container> holder_;
    crossCellMenu* panel_;
    std::unique_ptr<plat::WebView> view_;
    std::shared_ptr<plat::timeline::Bitmap> snapshot_;
    plat::Point snapshotAt_;
    std::optional<plat::Rect> viewRect_;
    std::string content_;
    bool asAddress_ = false;
    bool b_show = false;
    bool b_dontDoScreenGrab = false;
    bool b_isLoaded = false;
    std::string thelocation;
    int iRenterCnt = 0;
    int stepCount_ = 0; // events seen by the multi-frame step under way
    bool destroyed_ = false;
    plat::Lifetime life_;
};

} // namespace quorbit
