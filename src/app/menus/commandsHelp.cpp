/*
 * Shows one help movie at a time in an overlay that flies in and out over the main clip. showHelp
 * attaches the overlay, loads the movie and starts the fly-in; the movie plays once both have
 * finished. The movie's labels and voice line lead to commandhelpContent::helpCompleted, which
 * reports to the overlay after a short delay; the overlay flies out, and clearhelpCompleted hides
 * it and runs the caller's completion. Many of these steps arrive as callbacks from timers,
 * tweens, sounds or loads, so they check a life token or destroyed() before touching members.
 */
#include "app/menus/commandsHelp.h"

#include <algorithm>

#include "app/audio/audioXML.h"
#include "app/menus/menuServices.h"
#include "app/common/resizeForAndroid.h"
#include "app/stage/Root.h"
#include "platform/runtime/Runtime.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/Shape.h"
#include "platform/timeline/Stage.h"

using namespace std::chrono_literals;

namespace quorbit {

using plat::timeline::Clip;
using plat::timeline::Ease;
using plat::timeline::TweenProperty;

// ---------------------------------------------------------------- fly tweens

tweenhelpdialog::tweenhelpdialog(plat::timeline::Tweener& tweens, std::shared_ptr<plat::timeline::DisplayObject> clip)
    : tweens_(tweens), clip_(clip) {
    if (!clip) return;
    // The resting pose is captured once, here. The overlay must therefore already be resized when
    // this object is made, or every fly would end at the wrong size and place.
    homeScaleX = clip->scaleX();
    homeScaleY = clip->scaleY();
    homeX = clip->x();
    homeY = clip->y();
}

tweenhelpdialog::~tweenhelpdialog() {
    if (tween_) tweens_.stop(tween_);
}

void tweenhelpdialog::tweenDialog(std::function<void()> done, bool ontoScreen) {
    auto clip = clip_.lock();
    // The clip is held weakly; once it is gone no fly starts and done is not called.
    if (!clip) return;
    // A new fly takes over from one still running.
    if (tween_) tweens_.stop(tween_);
    tween_ = 0;
    done_ = std::move(done);
    const double w = resizeForAndroid::stageWidth, h = resizeForAndroid::stageHeight;
    // The x offset uses the height and the y offset the width. On a 480 by 320 stage the point is
    // x = 288, y = 470.4, which is below the bottom edge.
    const double awayX = 0.9 * h, awayY = 0.98 * w;
    if (ontoScreen) {
        clip->setScaleX(kSmall);
        clip->setScaleY(kSmall);
        clip->setPosition(awayX, awayY);
        tween_ = tweens_.start(clip,
                               {{TweenProperty::ScaleX, homeScaleX},
                                {TweenProperty::ScaleY, homeScaleY},
                                {TweenProperty::X, homeX},
                                {TweenProperty::Y, homeY}},
                               kInLength, Ease::BounceOut, [this] { tweenFinish(); });
    } else {
        // Only targets are given, so the fly-out starts from wherever the clip is now, even in the
        // middle of a fly-in.
        tween_ = tweens_.start(clip,
                               {{TweenProperty::ScaleX, kSmall},
                                {TweenProperty::ScaleY, kSmall},
                                {TweenProperty::X, awayX},
                                {TweenProperty::Y, awayY}},
                               kOutLength, Ease::QuintIn, [this] { tweenFinish(); });
    }
}

// The id is cleared first so that destroy() does not stop a tween that has already ended. The
// completion is moved to a local and called last, because it may start another fly, which stores a
// new one in done_. destroy() also puts the clip back in its resting pose, after a fly-out too, so
// the next showing begins from a known state.
void tweenhelpdialog::tweenFinish() {
    tween_ = 0;
    auto done = std::move(done_);
    done_ = nullptr;
    destroy();
    if (done) done();
}

void tweenhelpdialog::destroy() {
    if (tween_) tweens_.stop(tween_);
    tween_ = 0;
    if (auto clip = clip_.lock()) {
        clip->setScaleX(homeScaleX);
        clip->setScaleY(homeScaleY);
        clip->setPosition(homeX, homeY);
    }
}

// ---------------------------------------------------------------- help movie

commandhelpContent::commandhelpContent(menuServices& services, std::shared_ptr<plat::timeline::Container> holder,
                                       std::shared_ptr<plat::timeline::DisplayObject> area, commandsHelp* overlay,
                                       std::function<void()> loaded)
    : timelinemc(services.screens, this), services_(services), holder_(holder), area_(std::move(area)),
      thehelpController_(overlay), loadedCb_(std::move(loaded)) {
    // The player is looked up at each use rather than stored, so a change of the game's audio
    // manager is noticed.
    voices = [] { return Root::audioManager(); };
    operations().add("playAudioEvent", {labelParam::text("event")}, [this](const labelArgs& a) {
        if (auto e = a.text(0)) playAudioEvent(*e);
    });
    operations().add("helpCompleted", {labelParam::flag("clear", false)},
                     [this](const labelArgs& a) { helpCompleted(a.flag(0)); });
}

commandhelpContent::~commandhelpContent() {
    destroy();
    life_.end();
}

void commandhelpContent::scrdocLoaded(timelinemc&) {
    if (destroyed() || !thismc) return;
    if (auto holder = holder_.lock()) holder->addChild(thismc);
    // The movie is held on its first frame until playAnimation, since the overlay may still be
    // flying in.
    thismc->gotoAndStop(1);
    thismc->setScale(0.5);
    loaded_ = true;
    // Moved out so that it runs once. The callback can start the movie straight away when the
    // fly-in is already over, and it may also destroy this object, hence the check after it.
    if (auto cb = std::move(loadedCb_)) {
        loadedCb_ = nullptr;
        const plat::LifeToken alive = life_.token();
        cb();
        if (!alive || destroyed()) return;
    }
    monitorLayer(true);
}

void commandhelpContent::scrdocFailed(timelinemc&, const std::string& reason) {
    services_.trace("help movie cannot be shown (" + reason + ")");
}

std::string commandhelpContent::playhead() const {
    if (!thismc) return "none";
    return std::to_string(thismc->currentFrame()) + "/" + std::to_string(thismc->totalFrames());
}

void commandhelpContent::playAudioEvent(const std::string& event) {
    voiceEvent_ = event;
    audioXML* player = voices ? voices() : nullptr;
    b_playAudio = true;
    // Cleared until playSound has returned, so checkLabel does not compare the new line with the
    // channel of an earlier one.
    voiceChannel_ = plat::kNoChannel;
    if (!player) {
        // With no player the line counts as spoken at once, so the help can still end.
        completedAudioEvent();
        return;
    }
    const plat::LifeToken alive = life_.token();
    player->playSound(
        event, audioXML::voiceOver,
        [this, alive](const soundNotice&) {
            if (alive && !destroyed()) completedAudioEvent();
        },
        true);
    voiceChannel_ = player->channelOf(audioXML::voiceOver);
}

void commandhelpContent::completedAudioEvent() {
    b_playAudio = false;
    helpCompleted();
}

void commandhelpContent::playAnimation() {
    b_playAnimation = true;
    playMC();
}

// Called by the movie's label, by the end of the voice and by the exit button. A label that comes
// first stops the movie and then waits, because b_playAudio is still set; the end of the voice
// calls again and completes. When the voice ends first, the movie is stopped where it is and the
// help completes. With clear set, the voice is silenced and not waited for.
void commandhelpContent::helpCompleted(bool clear) {
    if (destroyed()) return;
    if (clear) {
        b_playAudio = false;
        if (audioXML* player = voices ? voices() : nullptr) player->clearaudio(audioXML::voiceOver);
    }
    if (b_playAnimation) {
        stopMC();
        b_playAnimation = false;
    }
    // A timer already running means the end has been reported; several reports within the 50 ms
    // give the overlay a single call.
    if (b_playAudio || completeTimer_ != plat::kNoTimer) return;
    const plat::LifeToken alive = life_.token();
    // The delay lets the label, sound or button call that led here return before the overlay
    // begins to close and retire this object.
    completeTimer_ = services_.loop().setTimeout(50ms, [this, alive] {
        if (!alive || destroyed()) return;
        completeTimer_ = plat::kNoTimer;
        if (thehelpController_) thehelpController_->helpCompleted();
    });
}

void commandhelpContent::checkLabel(bool force) {
    timelinemc::checkLabel(force);
    // The base call can run label operations that destroy this object's content, so destroyed() is
    // asked again before the voice is examined.
    if (destroyed() || !b_playAudio || voiceChannel_ == plat::kNoChannel) return;
    // The voice line was cut off by another voice: it will never report; it counts as ended.
    audioXML* player = voices ? voices() : nullptr;
    if (!player || player->channelOf(audioXML::voiceOver) != voiceChannel_) {
        voiceChannel_ = plat::kNoChannel;
        completedAudioEvent();
    }
}

void commandhelpContent::destroy() {
    if (destroyed()) return;
    if (auto holder = holder_.lock(); holder && loaded_ && thismc) {
        // The clip is removed only while it still sits in this holder; it may have been moved or
        // removed already.
        if (thismc->parent() == holder.get()) holder->removeChild(thismc.get());
        thismc->stop();
    }
    services_.loop().cancel(completeTimer_);
    completeTimer_ = plat::kNoTimer;
    thehelpController_ = nullptr;
    timelinemc::destroy();
}

// ---------------------------------------------------------------- overlay

commandsHelp::commandsHelp(menuServices& services, std::shared_ptr<plat::timeline::Container> mainClip,
                           std::function<void()> loaded)
    : timelinemc(services.screens, this), services_(services), themainMC_(mainClip),
      callBackFuncWhenLoaded_(std::move(loaded)) {
    backdrop_ = std::make_shared<plat::timeline::Shape>();
    backdrop_->drawRect({0, 0, 480, 320}, plat::Color::rgb(0x000000));
    backdrop_->setAlpha(0.4);
    backdrop_->setName("helpBackdrop");
    voices = [] { return Root::audioManager(); };
}

commandsHelp::~commandsHelp() {
    destroy();
    life_.end();
}

void commandsHelp::scrdocLoaded(timelinemc&) {
    if (destroyed() || !thismc) return;
    auto mainClip = themainMC_.lock();
    if (mainClip) {
        mainClip->addChild(backdrop_);
        // The backdrop is drawn at 480 by 320 and stretched here to cover the whole screen.
        resizeForAndroid::expandToFillScreen(backdrop_.get());
        mainClip->addChild(thismc);
    }
    thismc->gotoAndStop(1);
    // Must come before the tweenhelpdialog below, which records the resized pose as its home.
    resizeComponent();
    thechildMC_ = thismc->childByNameAs<plat::timeline::Container>("childMC");
    area_ = thismc->childByName("areaMC");
    if (auto cb = std::move(callBackFuncWhenLoaded_)) {
        callBackFuncWhenLoaded_ = nullptr;
        const plat::LifeToken alive = life_.token();
        cb();
        if (!alive || destroyed()) return;
    }
    tweens_ = std::make_unique<tweenhelpdialog>(services_.stage.tweens(), thismc);
    // Taken out before the hide call, because showHelp with show false discards pending_. The hide
    // then removes the overlay just attached, and a help asked for during loading is shown from a
    // clean state. The loaded callback above may also have queued one, as tweens_ was still null
    // then.
    std::unique_ptr<request> early = std::move(pending_);
    showHelp("", false);
    if (early) showHelp(early->path, true, std::move(early->onDone), early->doNotClose);
}

void commandsHelp::scrdocFailed(timelinemc&, const std::string& reason) {
    services_.trace("the command help overlay cannot be shown (" + reason + "); helps complete at once");
    failed_ = true;
    if (auto r = std::move(pending_)) {
        // The waiting request's completion moves to the usual slot, so clearhelpCompleted can run
        // it as after a normal showing.
        callbackfuncwhencompleted_ = std::move(r->onDone);
        clearhelpCompleted();
    }
}

void commandsHelp::resizeComponent() {
    const double w = services_.stage.stageWidth(), h = services_.stage.stageHeight();
    // The longer side always counts as the width: a stage reported as 320 by 480 is stored as 480
    // by 320. tweenDialog computes its off-screen point from these shared values.
    resizeForAndroid::stageWidth = std::max(w, h);
    resizeForAndroid::stageHeight = std::min(w, h);
    resizeForAndroid::expandToScreen(thismc.get());
}

bool commandsHelp::callButtonMethod(const std::string& method, gbutton& button, plat::timeline::DisplayEvent& e) {
    // Both names lead to the same exit; false tells the caller that the method is not handled
    // here.
    if (method != "exitClicked" && method != "buttonCallBack") return false;
    exitClicked(button, e);
    return true;
}

void commandsHelp::dropChild() {
    if (child_) {
        child_->destroy();
        // The child and the exit button are parked, not deleted, because this can run inside one
        // of their own callbacks, such as the child's completion timer. They are freed on a later
        // turn of the loop, when those calls have returned.
        retiredChildren_.push_back(std::move(child_));
    }
    if (exit_) {
        exit_->destroy();
        retiredButtons_.push_back(std::move(exit_));
    }
    if (retiredChildren_.empty() && retiredButtons_.empty()) return;
    const plat::LifeToken alive = life_.token();
    services_.loop().post([this, alive] {
        if (!alive) return;
        retiredChildren_.clear();
        retiredButtons_.clear();
    });
}

void commandsHelp::showHelp(const std::string& path, bool show, std::function<void()> onDone, bool doNotClose) {
    if (destroyed()) return;
    // tweens_ is created at the end of the overlay's loading, so a null here means the document is
    // not ready yet. Hiding is never deferred.
    if (show && (failed_ || !tweens_)) {
        if (!path.empty()) callbackfuncwhencompleted_ = std::move(onDone);
        if (failed_) {
            // No overlay to show: the help is over on the next turn.
            const plat::LifeToken alive = life_.token();
            services_.loop().post([this, alive] {
                if (alive && !destroyed()) clearhelpCompleted();
            });
        } else {
            // One request is kept; a later one asked for before loading replaces it.
            pending_ = std::make_unique<request>(request{path, std::move(callbackfuncwhencompleted_), doNotClose});
        }
        return;
    }
    if (!show) pending_.reset();
    b_doNotClose = doNotClose;
    b_visible = show;
    // Hiding passes an empty path, which leaves the stored completion alone. clearhelpCompleted
    // depends on this: it hides first and runs the completion afterwards. A new help with a path
    // replaces it.
    if (!path.empty()) callbackfuncwhencompleted_ = std::move(onDone);
    // Stops any fly and restores the resting pose; with the flags reset and the child dropped, no
    // progress from the previous help can start the next movie.
    if (tweens_) tweens_->destroy();
    b_tweenCompleted = false;
    b_isChildLoaded = false;
    dropChild();
    auto mainClip = themainMC_.lock();
    if (!mainClip) return;
    plat::timeline::Stage& stage = services_.stage;
    if (!show) {
        if (thismc && thismc->parent() == mainClip.get()) mainClip->removeChild(thismc.get());
        if (backdrop_->parent() == mainClip.get()) mainClip->removeChild(backdrop_.get());
        if (stage.frameRate() != 60) stage.setFrameRate(60);
        return;
    }
    if (!thismc) return;
    // The backdrop is added before the overlay so that it lies beneath it.
    if (backdrop_->parent() != mainClip.get()) mainClip->addChild(backdrop_);
    if (thismc->parent() != mainClip.get()) mainClip->addChild(thismc);
    if (auto exitClip = thismc->childByNameAs<Clip>("exitbutton")) {
        exit_ = std::make_unique<gbutton>(services_.screens, exitClip);
        exit_->setController(this, "exitClicked");
        exit_->setSound(std::string("button"));
        exit_->addTheEvents(true);
    }
    stage.setFrameRate(24);
    const plat::LifeToken alive = life_.token();
    // The child is stored, and given its voice player, before loading starts, so the loaded
    // callback finds child_ set whenever it arrives.
    child_ = std::make_unique<commandhelpContent>(services_, thechildMC_, area_, this, [this, alive] {
        if (alive) childContentLoaded();
    });
    child_->voices = voices;
    child_->loadScrdoc(path);
    if (tweens_)
        tweens_->tweenDialog([this, alive] {
            if (alive) tweenCompleted();
        });
    else tweenCompleted();
}

// One half of a meeting with childContentLoaded: each sets its own flag and starts the movie only
// if the other is already set. If the load takes 0.3 s, the 1 s fly-in ends last and the movie
// starts here; if it takes 1.5 s, it starts there.
void commandsHelp::tweenCompleted() {
    b_tweenCompleted = true;
    if (b_isChildLoaded && child_) startMovie();
}

void commandsHelp::childContentLoaded() {
    b_isChildLoaded = true;
    if (b_tweenCompleted && child_) startMovie();
}

void commandsHelp::startMovie() {
    // A value of zero or more marks a movie as started; helpCompleted uses it for the duration
    // trace and sets it back to -1.
    movieStartMs_ = services_.screens.runtime.clock().nowMs();
    child_->playAnimation();
}

void commandsHelp::exitClicked(gbutton&, plat::timeline::DisplayEvent&) {
    // Cleared first, because helpCompleted ignores the end of a help that must stay open. The exit
    // button overrides that.
    b_doNotClose = false;
    if (child_) child_->helpCompleted(true);
    else helpCompleted();
}

void commandsHelp::helpCompleted() {
    // With b_doNotClose set, the overlay stays up after its movie ends, until the exit button or
    // another showHelp call.
    if (b_doNotClose || !b_visible) return;
    if (movieStartMs_ >= 0) {
        const double ms = services_.screens.runtime.clock().nowMs() - movieStartMs_;
        const std::string movie = child_ && !child_->voiceEvent().empty() ? " " + child_->voiceEvent() : "";
        services_.trace("help movie" + movie + " over at frame " + (child_ ? child_->playhead() : std::string("none")) +
                        " after " + std::to_string(static_cast<long>(ms)) + " ms");
        movieStartMs_ = -1;
    }
    // The button stops reacting, so a second press during the half-second fly-out cannot begin the
    // closing again.
    if (exit_) exit_->addTheEvents(false);
    const plat::LifeToken alive = life_.token();
    if (tweens_)
        tweens_->tweenDialog(
            [this, alive] {
                if (alive) clearhelpCompleted();
            },
            false);
    else clearhelpCompleted();
}

void commandsHelp::clearhelpCompleted() {
    showHelp("", false);
    // Moved to a local and cleared before the call, since the completion may ask for the next help
    // and store a new one. Nothing touches members after it, so it may also delete the overlay.
    auto done = std::move(callbackfuncwhencompleted_);
    callbackfuncwhencompleted_ = nullptr;
    if (done) done();
}

void commandsHelp::checkLabel(bool force) {
    if (destroyed()) return;
    // Only the movie's labels are followed; the base version is not called for the overlay's own
    // document.
    if (b_visible && child_) child_->checkLabel(force);
}

void commandsHelp::destroy() {
    if (destroyed()) return;
    // Runs while destroyed() is still false, as showHelp would otherwise return at once. It
    // removes the clips, retires the child and restores the frame rate of 60. The completion is
    // then discarded without being run.
    showHelp("", false);
    callbackfuncwhencompleted_ = nullptr;
    if (thismc) {
        auto mainClip = themainMC_.lock();
        if (mainClip && thismc->parent() == mainClip.get()) mainClip->removeChild(thismc.get());
    }
    services_.stage.setFocus(nullptr);
    themainMC_.reset();
    tweens_.reset();
    timelinemc::destroy();
}

} // namespace quorbit
