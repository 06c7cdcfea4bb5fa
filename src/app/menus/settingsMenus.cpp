/*
 * Owns the main menu's clip and switches it between the play screen and the parents' settings
 * page. scrdocLoaded() starts the work: it attaches and fits the clip, builds the gate, opens
 * screen 1, runs the loaded callback and starts the ambient animations. Screens ask for a change
 * through showMenuScreen(), often from their own button handlers, so an old screen is shut down at
 * once but deleted in a later loop task. Delayed work holds a life token and does nothing once the
 * menu is gone.
 */
#include "app/menus/settingsMenus.h"

#include <cmath>

#include "app/menus/babygate.h"
#include "app/menus/menuServices.h"
#include "app/menus/settingsMenuFrame1.h"
#include "app/menus/settingsMenuFrame2.h"
#include "app/common/resizeForAndroid.h"
#include "app/menus/showversionInfoFromScroller.h"
#include "platform/runtime/Runtime.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/DisplayEnv.h"
#include "platform/timeline/Stage.h"

using namespace std::chrono_literals;

namespace quorbit {

using plat::timeline::Clip;

// Shared by all instances: the constructor sets it to true and destroy() to false.
bool settingsMenus::b_resizeWebScreen = true;

const std::vector<std::string>& settingsMenus::ambientClips() {
    static const std::vector<std::string> names{"mcDragonfly", "mcBug1",  "mcButterfly", "leaves1",
                                                "leaves2",     "leaves5", "leaves6"};
    return names;
}
// The list the random pick is made from. It must not be empty, because ambientStep() computes
// size() - 1; a name entered twice would come up twice as often.
const std::vector<std::string>& settingsMenus::ambientDraw() { return ambientClips(); }

namespace {
// Creatures are hidden while at rest and shown for their turn; the leaves stay visible on frame 1.
bool isCreature(const std::string& name) { return name == "mcDragonfly" || name == "mcBug1" || name == "mcButterfly"; }
} // namespace

settingsMenus::settingsMenus(menuServices& services, std::shared_ptr<plat::timeline::Container> mainClip,
                             std::function<void()> play, std::shared_ptr<plat::timeline::DisplayObject> stageEvents,
                             std::function<void()> loaded, std::function<void()> music, partnerCallback partner)
    : timelinemc(services.screens, this), services_(services), themainMC_(mainClip), thefunctCallback_(std::move(play)),
      loadedfuncCallback_(std::move(loaded)), bgMusicClick_(std::move(music)), mcStageEvents_(stageEvents),
      pondleCallback_(std::move(partner)), watch_(services.frames()) {
    if (stageEvents) stageEvents->setVisible(false);
    b_resizeWebScreen = true;
    operations().add("reloadForLanguage", {}, [this](const labelArgs&) { reloadForLanguage(); });
}

settingsMenus::~settingsMenus() {
    // The tear-down comes first, while members are intact. Ending the life then stops the deletion
    // task it may have posted; the retired screens are freed with their vectors instead.
    destroy();
    life_.end();
}

std::shared_ptr<Clip> settingsMenus::child(const std::string& name) const {
    return thismc ? thismc->childByNameAs<Clip>(name) : nullptr;
}

void settingsMenus::scrdocLoaded(timelinemc&) {
    if (destroyed() || !thismc) return;
    auto mainClip = themainMC_.lock();
    if (mainClip) mainClip->addChild(thismc);
    // The gate keeps the design's proportions in the middle of the screen.
    if (auto gateClip = child("thebabygate")) {
        // Built before showMenuScreen(1) below, which hands the gate's pointer to the first
        // screen.
        gate_ = std::make_unique<babygate>(services_, gateClip);
        resizeForAndroid::expandToScreen(gateClip.get(), -1, -1, false, false, true);
    }
    // The replacement background is the only child of "background".
    replacebg_ = services_.screens.display.createClip("replacebgsettings");
    if (auto background = child("background")) {
        resizeForAndroid::expandToScreen(background.get());
        background->removeChildren();
        if (replacebg_) {
            replacebg_->setScale(2);
            replacebg_->setPosition(-659.25, -413.3);
            background->addChild(replacebg_);
        }
    }
    const double stageH = resizeForAndroid::stageHeight;
    for (const char* name : {"foreground", "leaves1", "leaves2", "leaves3", "leaves4", "leaves5", "leaves6",
                             "thesettingsButton", "pwicon", "info", "pwlogo", "mcBug1", "mcButterfly", "mcDragonfly"}) {
        auto clip = child(name);
        resizeForAndroid::expandToScreen(clip.get());
        if (!clip) continue;
        const std::string n = name;
        // Stands the clip on the bottom edge, using its height after the fit: stage height 768 and
        // clip height 200 give y = 568.
        if (n == "leaves3" || n == "leaves4") clip->setY(stageH - clip->height());
        // Here the sign inside the clip is what must meet the bottom edge. Its height is in the
        // clip's own units, hence the factor: 100 at scale 1.5 covers 150, so on a stage of 768 y
        // becomes 618.
        if (n == "thesettingsButton")
            if (auto sign = clip->childByName("mcSign")) clip->setY(stageH - sign->height() * clip->scaleY());
    }
    // The drifting clouds belong to the scene and are fitted with it.
    if (auto clouds = child("ambientClouds")) resizeForAndroid::expandToScreen(clouds.get());
    loaded_ = true;
    showMenuScreen(1);
    if (destroyed()) return;
    // Moved out before the call, so it runs once and stays alive even if it deletes this menu. The
    // token is tested before destroyed(), which would read a deleted object.
    if (auto cb = std::move(loadedfuncCallback_)) {
        loadedfuncCallback_ = nullptr;
        const plat::LifeToken alive = life_.token();
        cb();
        if (!alive || destroyed()) return;
    }
    services_.shell().showScreenShot(false);
    for (const std::string& n : ambientClips()) {
        auto clip = child(n);
        if (!clip) continue;
        // ambientStep() takes a frame above 1 as "still playing", so each clip has to start from
        // frame 1.
        clip->gotoAndStop(1);
        if (isCreature(n)) clip->setVisible(false);
    }
    ambientStep();
    const plat::LifeToken alive = life_.token();
    idleAmbient = services_.loop().setInterval(7s, [this, alive] {
        if (alive) ambientStep();
    });
}

// Plays one clip at a time: if one from the list is past frame 1, this turn is skipped and the
// timer tries again 7 seconds later.
void settingsMenus::ambientStep() {
    if (destroyed() || !thismc) return;
    for (const std::string& n : ambientClips())
        if (auto clip = child(n); clip && clip->currentFrame() > 1) return;
    const auto& draw = ambientDraw();
    // With 7 names, a random value of 0.5 gives floor(3.5) = 3, which is "leaves1". The min covers
    // a value of exactly 1, where 7 would be past the end and becomes 6.
    const std::size_t r = std::min(draw.size() - 1, std::size_t(std::floor(services_.random() * double(draw.size()))));
    auto clip = child(draw[r]);
    if (clip) {
        if (isCreature(draw[r])) clip->setVisible(true);
        // Frame 1 is the resting frame, so play starts at 2.
        clip->gotoAndPlay(2);
    }
    watchAmbient();
}

void settingsMenus::watchAmbient() {
    // One hook serves whichever clip is playing; a second call while it is on changes nothing.
    if (watch_.isOn()) return;
    watch_.on([this] {
        if (destroyed() || !thismc) {
            watch_.off();
            return;
        }
        for (const std::string& n : ambientClips()) {
            auto clip = child(n);
            if (!clip || clip->currentFrame() != clip->totalFrames()) continue;
            // The clip has reached its last frame: the hook ends and the clip goes back to frame
            // 1, which lets the next ambientStep() pick again.
            watch_.off();
            clip->gotoAndStop(1);
            if (isCreature(n)) clip->setVisible(false);
            return;
        }
    });
}

// The caller may be a handler of the very screen being retired, so the object moves to a list and
// is deleted by a posted task, after that handler has returned.
void settingsMenus::retireScreens() {
    if (first_) {
        first_->destroy();
        retiredFirst_.push_back(std::move(first_));
    }
    if (second_) {
        second_->destroy();
        retiredSecond_.push_back(std::move(second_));
    }
    if (retiredFirst_.empty() && retiredSecond_.empty()) return;
    const plat::LifeToken alive = life_.token();
    services_.loop().post([this, alive] {
        if (!alive) return;
        retiredFirst_.clear();
        retiredSecond_.clear();
    });
}

void settingsMenus::showMenuScreen(int screen) {
    // Runs for every number, so a value other than 1 or 2 leaves the menu with no screen object.
    retireScreens();
    if (destroyed() || !thismc) return;
    auto mainClip = themainMC_.lock();
    if (screen == 1) {
        thismc->gotoAndStop("firstScreen");
        first_ = std::make_unique<settingsMenuFrame1>(services_, thismc, this, mainClip.get(), mcStageEvents_.lock(),
                                                      gate_.get(), pondleCallback_);
    } else if (screen == 2) {
        // The frame must change before the page is built, because its constructor looks up its
        // controls by name in this clip.
        thismc->gotoAndStop("secondScreen");
        second_ = std::make_unique<settingsMenuFrame2>(services_, thismc, this, mainClip.get(), mcStageEvents_.lock());
    }
    services_.shell().showScreenShot(false);
}

void settingsMenus::gotoGame() {
    // With no play callback the menu stays up, so the ambient timer is left running.
    if (!thefunctCallback_) return;
    services_.loop().cancel(idleAmbient);
    idleAmbient = plat::kNoTimer;
    // A copy, so the function being run stays alive if it destroys the menu and with it the
    // member.
    auto cb = thefunctCallback_;
    cb();
}

void settingsMenus::bgMusicChange() {
    if (auto cb = bgMusicClick_) cb();
}

void settingsMenus::reloadForLanguage() {
    services_.shell().showScreenShot(true);
    // A repeated request replaces the waiting one: calls at 0 and 20 ms give one reload, at about
    // 50 ms.
    services_.loop().cancel(reloadTimer_);
    const plat::LifeToken alive = life_.token();
    reloadTimer_ = services_.loop().setTimeout(30ms, [this, alive] {
        if (!alive) return;
        // Cleared before the callback, which may lead to destroy(), so that no finished timer is
        // cancelled there.
        reloadTimer_ = plat::kNoTimer;
        if (auto cb = services_.reloadForLanguage) cb();
    });
}

void settingsMenus::pause(bool paused) {
    timelinemc::pause(paused);
    if (first_) first_->pause(paused);
}

// The first screen gives its own answer; from the settings page the key leads back to screen 1.
// With neither screen, as before loading, the result is false.
bool settingsMenus::goBackForAndroid() {
    if (first_) return first_->goBackForAndroid();
    if (second_) {
        showMenuScreen(1);
        return true;
    }
    return false;
}

void settingsMenus::destroy() {
    if (destroyed()) return;
    if (services_.shell().theshowversionInfo()) services_.shell().theshowversionInfo()->reset();
    // The first screen holds a plain pointer to the gate, so its destroy() runs while the gate
    // still exists.
    retireScreens();
    if (gate_) gate_->destroy();
    gate_.reset();
    if (auto mainClip = themainMC_.lock()) {
        services_.stage.setFocus(nullptr);
        // Removed only if the clip still hangs under the main clip; it may not have been added yet
        // or may have been moved.
        if (thismc && thismc->parent() == mainClip.get()) mainClip->removeChild(thismc.get());
    }
    themainMC_.reset();
    if (replacebg_ && replacebg_->parent()) replacebg_->parent()->removeChild(replacebg_.get());
    replacebg_.reset();
    b_resizeWebScreen = false;
    services_.loop().cancel(idleAmbient);
    idleAmbient = plat::kNoTimer;
    services_.loop().cancel(reloadTimer_);
    watch_.off();
    // The base class goes last, since the steps above still use thismc.
    timelinemc::destroy();
}

} // namespace quorbit
