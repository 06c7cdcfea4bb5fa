/*
 * Shows information pages in a native web view and hides the changes of that view behind snapshots
 * and the screen cover. showHtml schedules a load, onComplete counts frames before moving the view
 * from the strip to viewRect_, and onLocationChanging diverts followed links to the panel, with
 * linkDone as the way back. Delayed work is keyed by step, so a new request for a step replaces
 * the pending one. A page can appear at full size only after setViewPort has given the area.
 */
#include "app/menus/stageWebViewForTabs.h"

#include <algorithm>
#include <cctype>

#include "app/menus/menuServices.h"
#include "app/menus/crossCellMenu.h"
#include "app/common/Tallyhub/eventNames.h"
#include "app/common/Tallyhub/trackUsageApps.h"
#include "app/menus/showversionInfoFromScroller.h"
#include "platform/runtime/EventLoop.h"
#include "platform/runtime/FramePump.h"
#include "platform/timeline/Bitmap.h"
#include "platform/timeline/BitmapData.h"
#include "platform/timeline/Clip.h"
#include "platform/web/WebAddress.h"
#include "platform/web/WebView.h"

namespace quorbit {

using plat::timeline::Bitmap;
using plat::timeline::BitmapData;
using plat::timeline::Container;

bool stageWebViewForTabs::b_loadingContent = false;

namespace {
// The look of a page's HTML in the small page area of the information pages (the text's own
// styles come after it and win).
constexpr const char* kPageStyle =
    "<style>body{margin:6px 10px;font-size:12px;line-height:1.4;color:#2b3a2e;background:#ffffff}"
    "h1{font-size:16px;color:#5d4037;margin:8px 0 4px}h2{font-size:14px;color:#5d4037;margin:8px 0 4px}"
    "h3{font-size:13px;margin:6px 0 3px}p{margin:0 0 7px}ul,ol{margin:0 0 7px;padding-left:18px}"
    "li{margin:0 0 3px}a{color:#1b6fb5}</style>";

// The lambda takes an unsigned char because tolower has undefined behaviour for negative values,
// which non-ASCII bytes can give.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}
} // namespace

stageWebViewForTabs::stageWebViewForTabs(menuServices& services, std::shared_ptr<plat::timeline::Clip> tabs,
                                         crossCellMenu* panel)
    : services_(services), thetabs(std::move(tabs)), panel_(panel) {
    if (thetabs && thetabs->parent()) {
        if (auto holder = thetabs->parent()->childByNameAs<Container>("mcScreenGrab")) holder_ = holder;
    }
    if (services_.webViews) {
        view_ = services_.webViews->create();
        if (view_) {
            view_->setViewPort(std::nullopt);
            listen(*view_);
        }
    }
}

stageWebViewForTabs::~stageWebViewForTabs() {
    destroy();
    life_.end();
}

// Keeps the width of the page area, so a page loads at the width it is shown at: an area of 300 by
// 200 gives 300 by 1. Before setViewPort has been called the strip is a single pixel.
plat::Rect stageWebViewForTabs::strip() const { return plat::Rect{0, 0, viewRect_ ? viewRect_->w : 1.0, 1}; }

void stageWebViewForTabs::listen(plat::WebView& view) {
    view.locationChanged.add(this,
                             [this](const std::string& where) { services_.trace("information page at " + where); });
    view.locationChanging.add(this, [this](plat::LocationChange& change) { onLocationChanging(change); });
    view.complete.add(this, [this] { onComplete(); });
    view.error.add(this, [this](const std::string& why) { services_.trace("information page: " + why); });
}

// Listeners go before dispose, so that nothing the view reports while closing reaches this object.
// view_ is empty afterwards, which the other methods test for.
void stageWebViewForTabs::dropView() {
    if (!view_) return;
    for (auto* s : {&view_->locationChanged}) s->removeOwner(this);
    view_->locationChanging.removeOwner(this);
    view_->complete.removeOwner(this);
    view_->error.removeOwner(this);
    view_->setOnStage(false);
    view_->setViewPort(std::nullopt);
    view_->dispose();
    // It may be inside one of its own reports: deleted on a later turn.
    std::shared_ptr<plat::WebView> old(view_.release());
    services_.loop().post([old] {});
}

void stageWebViewForTabs::recreate() {
    dropView();
    if (!services_.webViews) return;
    view_ = services_.webViews->create();
    if (!view_) return;
    view_->setViewPort(strip());
    listen(*view_);
}

void stageWebViewForTabs::remove(step s) {
    services_.frames().enterFrame.remove(this, s);
    services_.frames().exitFrame.remove(this, s);
}

void stageWebViewForTabs::everyFrame(step s, std::function<void()> fn) {
    remove(s);
    services_.frames().enterFrame.add(this, std::move(fn), s);
}

void stageWebViewForTabs::endOfFrame(step s, std::function<void()> fn) {
    remove(s);
    services_.frames().exitFrame.add(this, std::move(fn), s);
}

// Later calls store the new area but leave the view where it is; it takes the area up when a load
// next completes or linkDone runs.
void stageWebViewForTabs::setViewPort(const plat::Rect& area) {
    if (destroyed_) return;
    viewRect_ = area;
    if (!b_isLoaded) {
        b_isLoaded = true;
        if (view_) {
            view_->setViewPort(area);
            view_->setViewPort(std::nullopt);
        }
    }
    if (services_.shell().theshowversionInfo() && thetabs) {
        Container* root = thetabs->parent();
        services_.shell().theshowversionInfo()->init(root, thetabs);
    }
}

void stageWebViewForTabs::showHtml(const std::string& textOrAddress, bool show, bool asAddress, bool noGrab) {
    if (destroyed_) return;
    if (show) {
        b_loadingContent = true;
        b_show = true;
        content_ = textOrAddress;
        asAddress_ = asAddress;
        b_dontDoScreenGrab = noGrab;
        auto n = std::make_shared<int>(0);
        // Frame 1 takes the picture of the old page while its view still exists; frame 2 replaces
        // the view and starts the load. The text is read from content_, so of two requests in
        // quick succession the later one is loaded.
        everyFrame(kLoad, [this, n] {
            if (++*n == 1) {
                if (!b_dontDoScreenGrab) {
                    takeScreenGrab();
                    paintSnapshotIntoCover();
                }
                return;
            }
            remove(kLoad);
            recreate();
            if (!view_) return;
            if (asAddress_) view_->loadUrl(content_);
            else view_->loadString(kPageStyle + content_);
        });
        return;
    }
    // Hiding: the cover goes up at once, its picture is renewed on the first frame, and on the
    // second the view gives up its port. The order matters because takeScreenGrab gets no picture
    // from a view without a port.
    b_show = false;
    takeScreenGrab();
    services_.shell().showScreenShot(true);
    auto n = std::make_shared<int>(0);
    everyFrame(kHide, [this, n] {
        if (++*n == 1) {
            takeScreenGrab();
            paintSnapshotIntoCover();
            return;
        }
        remove(kHide);
        if (view_) view_->setViewPort(std::nullopt);
        removeScreenGrab();
        services_.shell().showScreenShot(false);
    });
}

// A new report restarts the count, so a page that completes twice waits the full time after the
// second report. If the page was hidden meanwhile, b_show is false and the view stays in the
// strip.
void stageWebViewForTabs::onComplete() {
    iRenterCnt = 0;
    if (view_) view_->setViewPort(strip());
    endOfFrame(kShow, [this] {
        if (++iRenterCnt <= itotalRender) return;
        remove(kShow);
        b_loadingContent = false;
        if (view_) view_->setViewPort(b_show && viewRect_ ? *viewRect_ : strip());
        services_.shell().showScreenShot(false);
        removeScreenGrab();
    });
}

void stageWebViewForTabs::onLocationChanging(plat::LocationChange& change) {
    // Only a move within the page being shown stays here (and skips the gate).
    if (view_ && plat::web::isSameDocumentFragment(view_->location(), change.location())) return;
    change.cancel();
    openURLLink(change.location());
}

// The address is copied into thelocation because the step runs on a later frame. The snapshot
// comes first, while the view still has its port. Without a panel the page is brought back
// directly.
void stageWebViewForTabs::openURLLink(const std::string& address) {
    if (destroyed_) return;
    thelocation = address;
    takeScreenGrab();
    const std::string l = lower(address);
    if ((l.find("privacy-statement-summary") != std::string::npos || l.find("privacystatement") != std::string::npos) &&
        services_.shell().TallyhubTracker())
        services_.shell().TallyhubTracker()->customevent(eventNames::Privacy_statement_link);
    everyFrame(kLink, [this] {
        remove(kLink);
        if (view_) view_->setViewPort(std::nullopt);
        if (panel_) panel_->showWebLink(thelocation, nullptr, false, this);
        else linkDone();
    });
}

void stageWebViewForTabs::linkDone() {
    if (destroyed_) return;
    setVisible(true);
    auto n = std::make_shared<int>(0);
    // Frames 1 and 2 set the port and frame 3 removes the snapshot, so the picture stays until the
    // view is back in place.
    everyFrame(kBack, [this, n] {
        ++*n;
        if (*n <= 2) {
            if (view_ && viewRect_) view_->setViewPort(*viewRect_);
            return;
        }
        remove(kBack);
        removeScreenGrab();
    });
}

void stageWebViewForTabs::setVisible(bool shown) {
    if (thetabs) thetabs->setVisible(shown);
}

bool stageWebViewForTabs::hasSnapshot() const { return snapshot_ && snapshot_->parent(); }

// Drops the previous snapshot even when no new one can be made. snapshotAt_ stays in stage pixels
// for the cover, while the bitmap is placed in the holder's own coordinates.
void stageWebViewForTabs::takeScreenGrab() {
    removeScreenGrab();
    if (!view_ || !view_->viewPort()) return;
    plat::Pixmap picture = view_->drawViewPortToImage();
    if (!picture.valid()) return;
    const plat::Rect vp = *view_->viewPort();
    snapshot_ = std::make_shared<Bitmap>(std::make_shared<BitmapData>(std::move(picture)));
    snapshot_->setName("screenobj");
    snapshotAt_ = {vp.x, vp.y};
    if (auto holder = holder_.lock()) {
        const plat::Point local = holder->globalToLocal(snapshotAt_);
        snapshot_->setPosition(local.x, local.y);
        holder->addChild(snapshot_);
    }
}

void stageWebViewForTabs::paintSnapshotIntoCover() {
    if (!snapshot_ || !snapshot_->data()) return;
    services_.shell().paintOnCover(snapshot_->data().get(), snapshotAt_.x, snapshotAt_.y);
}

void stageWebViewForTabs::removeScreenGrab() {
    if (!snapshot_) return;
    if (auto* p = snapshot_->parent()) p->removeChild(snapshot_.get());
    if (snapshot_->data()) snapshot_->data()->dispose();
    snapshot_.reset();
}

// destroyed_ is set first, so the destructor's second call returns at once and a late linkDone
// does nothing. The web controller has to forget this object because openURLLink handed the panel
// a pointer to it.
void stageWebViewForTabs::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    removeScreenGrab();
    for (step s : {kLoad, kHide, kLink, kBack, kShow}) remove(s);
    dropView();
    // A load that never completed must not hold the tabs of the next screen.
    b_loadingContent = false;
    thetabs.reset();
    if (panel_ && panel_->webController()) panel_->webController()->forgetCaller(this);
    panel_ = nullptr;
    if (services_.shell().theshowversionInfo()) services_.shell().theshowversionInfo()->reset();
}

} // namespace quorbit
