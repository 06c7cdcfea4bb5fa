#pragma once
// The link panel of the main menu's first screen ("thewebComponent"): it hosts the full-screen
// web view (its child "webController") and shows the cross-sell ads: a banner of one of the
// maker's other apps ("smallAd", frame 1) that opens a large ad page ("largeAd", frame 2, with
// "backgroundAd", "theadBorder", the back button "back_but" and the web button "webButton").
// Frame 3 is the look without ads. A picture goes into the clip's "obj" > "loaderObj".
//
// With cross-sells off (b_disableCrossSells, the packaged game) the panel stays hidden, asks for
// no ads and only hosts the web view: it is visible exactly while a web page is up.
//
// With cross-sells on, each build shows the next usable ad of the updater in cyclic order (the
// index adRandomNumber is saved); a picture that fails moves on to the next ad. The ad shows one
// frame after its pictures are in place, fitted by adFitting (below).
//
// Nothing fires after destroy(): the pending display is dropped, the buttons go, the ad's pictures
// leave their clips and the updater unloads them. The web view (owned here) closes when the panel
// goes.
#include <memory>
#include <string>
#include <vector>

#include "app/menus/frameHook.h"
#include "app/online/crossCell/adAssets.h"
#include "app/online/crossCell/updatingCrossSells.h"
#include "app/menus/stageWebViewObj.h"
#include "app/common/gbutton.h"
#include "platform/runtime/Lifetime.h"

namespace plat::timeline {
class Clip;
class Container;
class DisplayObject;
} // namespace plat::timeline

namespace quorbit {

struct menuServices;
class babygate;
class ipadInfo;

// Fitting an ad picture into its clip (the design is resizeForAndroid's WIDTH x HEIGHT, the
// stage its stageWidth x stageHeight).
struct adFitting {
    struct box {
        double w = 0, h = 0;
    };
    // The two picture boxes: 0 the banner, 1 the large ad. Landscape design (480 x 320):
    // 580 x 80 and 480 x 320; portrait: 390 x 104 and 320 x 480.
    static box pictureBox(int index, bool portraitDesign);
    enum class kind { banner, centredLarge };
    // The picture is scaled to fit its box (min(box w / its w, box h / its h)). With v = stage h /
    // design h and u = min(v, stage w / design w), the clip's y is scaled by v (preH = its height x
    // v), the clip itself by u, and its y moves down by (preH - picture h x u) / 2, the banner's
    // by the same once more (portrait: (preH + 2v - picture h x u) / 2). The large ad is then
    // scaled to the stage's height (its width on a portrait stage) and centred.
    static void fit(plat::timeline::DisplayObject& clip, plat::timeline::DisplayObject& picture, box b, kind k);
};

class crossCellMenu final : public gbuttonController, public crossSellPanel {
public:
    // The maker's web site: what the web button opens when no ad is shown.
    static std::string theWebLink;

    crossCellMenu(menuServices& services, std::shared_ptr<plat::timeline::Clip> panel, babygate* gate, ipadInfo* pages,
                  std::shared_ptr<plat::timeline::DisplayObject> retShelf,
                  std::shared_ptr<plat::timeline::DisplayObject> borderOverlay, gbutton* infoButton);
    ~crossCellMenu() override;
    crossCellMenu(const crossCellMenu&) = delete;
    crossCellMenu& operator=(const crossCellMenu&) = delete;

    // Disarms the panel's buttons, opens the link in the web view (same arguments as its
    // showPage), re-arms them.
    void showWebLink(const std::string& link, webViewOwner* pages = nullptr, bool noGate = false,
                     webViewOwner* owner = nullptr);
    // The screen's border overlay and info button (and the information pages, when given) shown
    // or hidden; with cross-sells off the panel is visible exactly when `show` is false.
    void showBorderAndButtons(bool show = true);
    void addEvents(bool arm);
    // The device back key: one page back in the web view, or from the large ad to the banner.
    bool goBackForAndroid();
    void buttonCallBack(gbutton& button, plat::timeline::DisplayEvent& event) override;
    void problemLoading() override;
    void adAssetsLoaded() override;
    void destroy();

    stageWebViewObj* webController() const { return webController_.get(); }
    const std::shared_ptr<adAssets>& idAd() const { return idAd_; }
    const std::shared_ptr<plat::timeline::Clip>& panel() const { return thismc_; }
    gbutton* bannerButton() const { return but_addg.get(); }
    gbutton* backButton() const { return back_buttong.get(); }
    gbutton* webButton() const { return webButton_but.get(); }

private:
    bool crossSellsOn() const;
    std::shared_ptr<plat::timeline::Clip> child(const std::string& name) const;
    std::shared_ptr<plat::timeline::Container> pictureHolder(const std::string& ad) const;
    void chooseAd();
    void displayAd();
    void clearButtons();
    void showLargeAd();
    void showBanner();
    void track(const std::string& eventName) const;

    menuServices& services_;
    std::shared_ptr<plat::timeline::Clip> thismc_;
    std::unique_ptr<stageWebViewObj> webController_;
    std::shared_ptr<adAssets> idAd_;
    std::unique_ptr<gbutton> but_addg, back_buttong, webButton_but;
    std::vector<std::unique_ptr<gbutton>> retired_;
    gbutton* theinfobutton;
    std::weak_ptr<plat::timeline::DisplayObject> thebkRnd;
    webViewOwner* themsgGestureDiag = nullptr;
    frameHook display_;
    bool destroyed_ = false;
    plat::Lifetime life_;
};

} // namespace quorbit
