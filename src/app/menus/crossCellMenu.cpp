/*
 * Runs a panel that shows one cross-sell ad as a banner or a large page and hosts a web view.
 * chooseAd() picks an ad and requests its pictures; the updater answers through adAssetsLoaded(),
 * which leads to displayAd() a frame later, or problemLoading(), which chooses again. Button
 * presses arrive in buttonCallBack() and switch between timeline frames 1 and 2 or open a page.
 * Buttons are rebuilt by addEvents() instead of being kept, so it has to run after each change of
 * frame or visibility. destroyed_ is the shared stop flag that callbacks and public actions test
 * first.
 */
#include "app/menus/crossCellMenu.h"

#include <algorithm>

#include "app/menus/ipadInfo.h"
#include "app/menus/menuServices.h"
#include "app/common/onlineSettings.h"
#include "app/common/Tallyhub/trackUsageApps.h"
#include "app/common/globalSettings.h"
#include "app/common/resizeForAndroid.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/Container.h"

namespace quorbit {

using plat::timeline::Clip;
using plat::timeline::Container;
using plat::timeline::DisplayObject;

std::string crossCellMenu::theWebLink = std::string(kMakerSite) + "/en_US/index.html";

// ---------------------------------------------------------------- fitting

adFitting::box adFitting::pictureBox(int index, bool portraitDesign) {
    // The index is clamped, so -1 gives the banner box and 5 the large one instead of reading past
    // the table.
    static const box landscape[2] = {{580, 80}, {480, 320}};
    static const box portrait[2] = {{390, 104}, {320, 480}};
    const int i = std::clamp(index, 0, 1);
    return portraitDesign ? portrait[i] : landscape[i];
}

// Works from the clip's current scale and y and multiplies them, so a second call on an already
// fitted clip would scale it again. The picture is set to an absolute scale and does not
// accumulate.
void adFitting::fit(DisplayObject& clip, DisplayObject& picture, box b, kind k) {
    const plat::Rect own = picture.contentBounds();
    double pictureH = 0;
    // A picture without a size keeps its scale, and pictureH stays 0, so the shifts below treat it
    // as having no height.
    if (own.w > 0 && own.h > 0) {
        const double s = std::min(b.w / own.w, b.h / own.h);
        picture.setScale(s);
        pictureH = own.h * s;
    }
    const double designW = resizeForAndroid::WIDTH, designH = resizeForAndroid::HEIGHT;
    const double stageW = resizeForAndroid::stageWidth, stageH = resizeForAndroid::stageHeight;
    // The negated test also catches NaN. By now the picture has its scale, but the clip is still
    // untouched.
    if (!(designW > 0 && designH > 0 && stageW > 0 && stageH > 0)) return;
    const double v = stageH / designH;
    // Example: design 480 x 320 on a 1024 x 768 stage gives v = 2.4 and u = min(2.4, 2.133) =
    // 2.133, so the width limits the scale while y still follows the height.
    const double u = std::min(v, stageW / designW);
    clip.setY(clip.y() * v);
    // Taken before the clip is scaled below; read afterwards, the height would already contain u.
    const double preH = clip.height() * v;
    clip.setScaleX(clip.scaleX() * u);
    clip.setScaleY(clip.scaleY() * u);
    clip.setY(clip.y() + (preH - pictureH * u) / 2);
    if (k == kind::banner) {
        const bool portrait = designH > designW;
        // With the numbers above, a clip and picture both 80 high give preH = 192 and a scaled
        // picture of about 170.7. The clip moves down 10.7 in the common step and 10.7 again here.
        clip.setY(clip.y() + (portrait ? preH + 2 * v - pictureH * u : preH - pictureH * u) / 2);
        return;
    }
    const double w = clip.width(), h = clip.height();
    if (!(w > 0 && h > 0)) return;
    // Only one side is matched: a clip measuring 500 high on a landscape stage 1000 high gets
    // factor 2, and its width may then leave a margin or run over the edge.
    const double factor = stageH > stageW ? stageW / w : stageH / h;
    clip.setScaleX(clip.scaleX() * factor);
    clip.setScaleY(clip.scaleY() * factor);
    // Measured after the last scaling and in the parent's coordinates, because the clip's origin
    // need not be its top left corner. Example: stageW 960, r.w 900 and r.x 20 move x by 30 - 20 =
    // 10, which puts the left edge at 30.
    const plat::Rect r = clip.bounds(clip.parent());
    clip.setX(clip.x() + (stageW - r.w) / 2 - r.x);
    clip.setY(clip.y() + (stageH - r.h) / 2 - r.y);
}

// ---------------------------------------------------------------- the panel

namespace {
// The web button's caption in the content language.
std::string webButtonCaption() {
    // Codes not listed here, an empty one included, fall through to the English caption.
    const std::string& l = globalSettings::Language;
    if (l == "fr") return "Découvrir";
    if (l == "bpo" || l == "epo") return "Saiba mais";
    if (l == "laam") return "Ver más";
    return "Learn more";
}
} // namespace

crossCellMenu::crossCellMenu(menuServices& services, std::shared_ptr<Clip> panel, babygate* gate, ipadInfo*,
                             std::shared_ptr<DisplayObject>, std::shared_ptr<DisplayObject> borderOverlay,
                             gbutton* infoButton)
    : services_(services), thismc_(std::move(panel)), theinfobutton(infoButton), thebkRnd(borderOverlay),
      display_(services.frames()) {
    if (thismc_) {
        thismc_->gotoAndStop(1);
        if (auto large = child("largeAd")) large->setVisible(false);
    }
    // Created before the cross-sell test, since the web view is needed even when no ads are shown.
    webController_ = std::make_unique<stageWebViewObj>(services_, child("webController"), gate, this);
    addEvents(true);
    if (!crossSellsOn()) {
        addEvents(false);
        if (thismc_) thismc_->setVisible(false);
        services_.shell().showScreenShot(false);
        return;
    }
    if (thismc_) thismc_->setVisible(true);
    chooseAd();
}

// The web view is deleted by hand after destroy(), while the other members still exist; left to
// member order, it would go after the buttons and the ad.
crossCellMenu::~crossCellMenu() {
    destroy();
    webController_.reset();
}

bool crossCellMenu::crossSellsOn() const { return !globalSettings::b_disableCrossSells; }

std::shared_ptr<Clip> crossCellMenu::child(const std::string& name) const {
    return thismc_ ? thismc_->childByNameAs<Clip>(name) : nullptr;
}

// A missing link anywhere in the chain gives null, and callers then skip that picture.
std::shared_ptr<Container> crossCellMenu::pictureHolder(const std::string& ad) const {
    auto clip = child(ad);
    auto obj = clip ? clip->childByNameAs<Container>("obj") : nullptr;
    return obj ? obj->childByNameAs<Container>("loaderObj") : nullptr;
}

void crossCellMenu::chooseAd() {
    updatingCrossSells* updater = services_.shell().theupdatingCrossSells();
    const auto ads = updater ? updater->getAdsLoaded() : std::vector<std::shared_ptr<adAssets>>{};
    // A missing updater counts as an empty list, so updater is known to be non-null below this
    // block.
    if (ads.empty()) {
        idAd_.reset();
        addEvents(false);
        if (thismc_ && thismc_->totalFrames() >= 3) thismc_->gotoAndStop(3);
        // displayAd() normally takes the screenshot away; without an ad it does not run, so that
        // is done here.
        services_.shell().showScreenShot(false);
        services_.trace("link panel: no usable cross-sell ad");
        return;
    }
    const int n = static_cast<int>(ads.size());
    // Wraps the saved index before it is advanced. With 3 ads, 0 becomes 1, while 2 is set to -1
    // and becomes 0. An index left over from a longer list, say 7, also restarts at 0. The signed
    // n keeps the comparison with -1 valid.
    if (globalSettings::adRandomNumber >= n - 1 || globalSettings::adRandomNumber < -1)
        globalSettings::adRandomNumber = -1;
    ++globalSettings::adRandomNumber;
    // Saved before the pictures load, so the next build moves on even if this ad fails.
    services_.shell().saveData();
    idAd_ = ads[static_cast<std::size_t>(globalSettings::adRandomNumber)];
    services_.trace("link panel: ad " + idAd_->id);
    // Comes last because both answers to the request read idAd_, which must be set by then.
    updater->loadImagesForAd(idAd_->id, this);
}

void crossCellMenu::problemLoading() {
    if (destroyed_) return;
    if (idAd_) {
        services_.trace("link panel: a picture of ad " + idAd_->id + " failed; the next ad is tried");
        idAd_->downloadCount = 0;
        idAd_.reset();
    }
    chooseAd();
}

void crossCellMenu::adAssetsLoaded() {
    // An answer that comes after destroy(), or when no ad is chosen, is dropped.
    if (destroyed_ || !idAd_) return;
    if (auto holder = pictureHolder("smallAd")) idAd_->adSmallImage(*holder);
    if (auto holder = pictureHolder("largeAd")) idAd_->adLargeImage(*holder);
    // Hidden until displayAd() has fitted it, so the unscaled picture is not seen for that frame.
    if (auto small = child("smallAd")) small->setVisible(false);
    display_.nextFrame([this] { displayAd(); });
}

void crossCellMenu::displayAd() {
    if (destroyed_ || !idAd_) return;
    services_.shell().showScreenShot(false);
    const bool portrait = resizeForAndroid::HEIGHT > resizeForAndroid::WIDTH;
    auto small = child("smallAd");
    auto large = child("largeAd");
    // Made visible before the addEvents(true) at the end, which creates the banner button only for
    // a visible banner.
    if (small) small->setVisible(true);
    if (small && idAd_->imageSmallAdAsset)
        adFitting::fit(*small, *idAd_->imageSmallAdAsset, adFitting::pictureBox(0, portrait), adFitting::kind::banner);
    if (large && idAd_->imageLargeAdAsset)
        adFitting::fit(*large, *idAd_->imageLargeAdAsset, adFitting::pictureBox(1, portrait),
                       adFitting::kind::centredLarge);
    if (small) {
        auto holder = pictureHolder("smallAd");
        const double w = holder ? holder->width() : 0;
        // The holder's width is in the clip's own units, hence the factor. Stage width 960, w 400
        // and scale 2 give x = (960 - 800) / 2 = 80.
        small->setX((resizeForAndroid::stageWidth - w * small->scaleX()) / 2);
    }
    addEvents(true);
}

void crossCellMenu::showWebLink(const std::string& link, webViewOwner* pages, bool noGate, webViewOwner* owner) {
    if (destroyed_ || !webController_) return;
    addEvents(false);
    webController_->showPage(link, pages, noGate, owner);
    // The view re-arms the panel when it closes; while it is open its frame covers the panel.
    if (!webController_->isOpen()) addEvents(true);
}

void crossCellMenu::showBorderAndButtons(bool show) {
    if (destroyed_) return;
    // The overlay is held weakly, so it may already be gone; the panel does not keep it alive.
    if (auto border = thebkRnd.lock()) border->setVisible(show);
    if (!globalSettings::b_showGesturesInfoPlayTips) {
        if (theinfobutton) theinfobutton->setVisible(show);
        if (themsgGestureDiag) themsgGestureDiag->setVisible(show);
    }
    if (globalSettings::b_disableCrossSells && thismc_) thismc_->setVisible(!show);
}

// Unhooks the buttons now but deletes them on a later loop turn, because this is often reached
// from inside a press on one of them. The guard is needed since the destructor also gets here, and
// the panel may be gone when the post runs.
void crossCellMenu::clearButtons() {
    for (auto* slot : {&but_addg, &back_buttong, &webButton_but}) {
        if (!*slot) continue;
        (*slot)->destroy();
        retired_.push_back(std::move(*slot));
    }
    if (!retired_.empty()) services_.loop().post(life_.guard([this] { retired_.clear(); }));
}

// Replaces the buttons on every call, even when arm is false, so pointers from bannerButton(),
// backButton() and webButton() hold only until the next call. Clips absent from the current frame
// get no button.
void crossCellMenu::addEvents(bool arm) {
    if (destroyed_) return;
    clearButtons();
    auto make = [this](const char* name, std::unique_ptr<gbutton>& slot, bool present) {
        auto clip = present ? child(name) : nullptr;
        if (!clip) return;
        slot = std::make_unique<gbutton>(services_.screens, clip);
        slot->setController(this, "buttonCallBack");
    };
    auto small = child("smallAd");
    make("smallAd", but_addg, small && small->visible() && idAd_);
    make("back_but", back_buttong, true);
    make("webButton", webButton_but, true);
    if (webButton_but) webButton_but->setText(webButtonCaption());
    for (auto* slot : {&but_addg, &back_buttong, &webButton_but})
        if (*slot) (*slot)->addTheEvents(arm);
}

void crossCellMenu::track(const std::string& eventName) const {
    if (services_.shell().TallyhubTracker()) services_.shell().TallyhubTracker()->customevent(eventName);
}

// The old frame's buttons are dropped before the jump and new ones made after it, since the back
// and web clips are looked up on the frame shown. The banner is hidden before the last
// addEvents(), so it gets no button here.
void crossCellMenu::showLargeAd() {
    track("Cross_sell_Main");
    showBorderAndButtons(false);
    addEvents(false);
    if (thismc_) thismc_->gotoAndStop(2);
    auto any = [this](const char* name) { return thismc_ ? thismc_->childByName(name) : nullptr; };
    if (auto bg = any("backgroundAd")) resizeForAndroid::expandToFillScreen(bg.get());
    for (const char* n : {"webButton", "back_but"})
        if (auto b = any(n)) resizeForAndroid::expandToScreen(b.get());
    if (auto border = any("theadBorder")) resizeForAndroid::expandToFillScreen(border.get());
    if (auto large = child("largeAd")) large->setVisible(true);
    if (auto small = child("smallAd")) small->setVisible(false);
    addEvents(true);
}

void crossCellMenu::showBanner() {
    showBorderAndButtons(true);
    addEvents(false);
    if (thismc_) thismc_->gotoAndStop(1);
    if (auto large = child("largeAd")) large->setVisible(false);
    if (auto small = child("smallAd")) small->setVisible(true);
    addEvents(true);
}

void crossCellMenu::buttonCallBack(gbutton& button, plat::timeline::DisplayEvent&) {
    if (destroyed_) return;
    // Presses are told apart by object identity, so a button that has been replaced matches no
    // slot and is ignored.
    if (&button == but_addg.get()) {
        showLargeAd();
    } else if (&button == webButton_but.get()) {
        // From here `button` is a retired object; the code below uses the fresh one in
        // webButton_but.
        addEvents(false);
        track("Cross_sell_Website");
        const std::string link = idAd_ && !idAd_->theURL.empty() ? idAd_->theURL : theWebLink;
        if (webController_) webController_->showPage(link);
        if (webButton_but) webButton_but->rollup();
        if (webController_ && webController_->isOpen()) {
            // The view re-arms everything when it closes; until then the web button stays off.
            addEvents(true);
            if (webButton_but) webButton_but->addTheEvents(false);
        } else {
            addEvents(true);
        }
    } else if (&button == back_buttong.get()) {
        showBanner();
    }
}

// Unwinds one layer per key press: web page first, then the large ad. False means nothing here
// used the key.
bool crossCellMenu::goBackForAndroid() {
    if (destroyed_) return false;
    if (webController_ && webController_->b_show) {
        webController_->goBack();
        return true;
    }
    if (thismc_ && thismc_->currentFrame() == 2) {
        showBanner();
        return true;
    }
    return false;
}

void crossCellMenu::destroy() {
    if (destroyed_) return;
    display_.off();
    for (auto* slot : {&but_addg, &back_buttong, &webButton_but})
        if (*slot) (*slot)->addTheEvents(false);
    clearButtons();
    // Set after the buttons are cleared and before the updater is called, so a callback from it
    // returns at once.
    destroyed_ = true;
    if (idAd_) {
        // The pictures leave their clips before the updater is told to unload them.
        idAd_->unloadChildren();
        if (services_.shell().theupdatingCrossSells())
            services_.shell().theupdatingCrossSells()->unloadAdImages(idAd_->id);
    }
    if (services_.shell().theupdatingCrossSells()) services_.shell().theupdatingCrossSells()->forgetPanel(this);
    // The screen goes with its gate: the view closes (a page cannot be up then: its frame
    // covers every control that leads away) and lets go of the gate.
    if (webController_) webController_->release();
    themsgGestureDiag = nullptr;
    theinfobutton = nullptr;
}

} // namespace quorbit
