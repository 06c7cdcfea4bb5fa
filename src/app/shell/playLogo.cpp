/*
 * Plays one logo movie and reports how it ended through the callbacks. The constructor starts the
 * load, which leads to ready() or giveUp(); ready() places the movie and has watch() called at
 * each frame exit until the movie ends or is cut off. The watching_ flag and the exitFrame
 * listener are switched off together, and the listener is keyed by this object's address.
 */
#include "app/shell/playLogo.h"

#include "app/shell/logoFit.h"
#include "platform/runtime/Runtime.h"
#include "platform/timeline/Clip.h"

using namespace std::chrono_literals;

namespace quorbit {

playLogo::playLogo(plat::Runtime& runtime, plat::timeline::DisplayEnv& env,
                   std::vector<plat::scrdoc::LoadCandidate> candidates, int designWidth, int designHeight,
                   plat::timeline::Container& owner, std::shared_ptr<plat::timeline::DisplayObject> placeholder,
                   callbacks cb)
    : runtime_(runtime), loader_(std::make_unique<plat::scrdoc::DocumentLoader>(runtime.loop(), env)),
      designWidth_(designWidth), designHeight_(designHeight), owner_(owner), placeholder_(std::move(placeholder)),
      cb_(std::move(cb)) {
    // Both handlers are in place before load() is called, so no result can arrive unheard.
    loader_->onComplete = [this](plat::scrdoc::DocumentLoader&) { ready(); };
    loader_->onError = [this](plat::scrdoc::DocumentLoader&, const plat::scrdoc::ReadError& e) { giveUp(e.text()); };
    loader_->load(std::move(candidates));
}

// Unlike destroy(), this unloads once and cancels the repeating timer, as no later tick may reach
// a deleted object.
playLogo::~playLogo() {
    destroyed_ = true;
    watching_ = false;
    runtime_.frames().exitFrame.remove(this);
    runtime_.loop().cancel(teardown_);
    clearLoader();
}

void playLogo::giveUp(const std::string& why) {
    runtime_.trace().write("intro logo cannot be loaded (" + why + "); the intro goes on");
    // Set before the callback, so that code called from endLogo already finds ended() true.
    ended_ = true;
    if (cb_.endLogo) cb_.endLogo();
}

void playLogo::ready() {
    movie_ = loader_->content();
    if (!movie_) {
        giveUp("the document has no root clip");
        return;
    }
    const double w = cb_.stageWidth ? cb_.stageWidth() : designWidth_;
    const double h = cb_.stageHeight ? cb_.stageHeight() : designHeight_;
    const logoFit fit = logoFit::forStage(w, h, designWidth_, designHeight_);
    owner_.addChild(movie_);
    // The swap gives the movie the placeholder's depth. It is left out when the placeholder is
    // missing or has moved to another parent, and the movie then stays where addChild put it.
    if (placeholder_ && placeholder_->parent() == &owner_) owner_.swapChildren(movie_.get(), placeholder_.get());
    movie_->setScale(fit.scale);
    movie_->setPosition(fit.x, fit.y);
    watching_ = true;
    runtime_.frames().exitFrame.add(this, [this] { watch(); });
    if (cb_.launchedFromDrumlet && cb_.launchedFromDrumlet()) {
        // Takes back the watch added just above, so this path reports calledForDrumlet and not
        // endLogo, and ended_ stays false.
        stopVideo();
        if (cb_.calledForDrumlet) cb_.calledForDrumlet();
    }
}

void playLogo::watch() {
    if (!watching_ || !movie_) return;
    if (movie_->currentFrame() != movie_->totalFrames()) {
        // A logo whose frame actions keep sending its playhead back never gets there: it has
        // twice its own length and two seconds more.
        const int bound = 2 * movie_->totalFrames() + int(2 * runtime_.frames().frameRate());
        // With 60 frames at 24 per second the bound is 120 + 48 = 168: the first 168 calls that
        // find the movie playing short of its end return here, and the 169th cuts it off.
        if (movie_->isPlaying() && ++framesWatched_ <= bound) return;
        if (movie_->isPlaying()) {
            runtime_.trace().write("intro logo still short of its last frame after " + std::to_string(bound) +
                                   " frames (on frame " + std::to_string(movie_->currentFrame()) + " of " +
                                   std::to_string(movie_->totalFrames()) + "); it is cut off and the intro goes on");
        } else {
            // A logo that stops itself before its end would hold the intro for ever.
            runtime_.trace().write("intro logo stopped on frame " + std::to_string(movie_->currentFrame()) + " of " +
                                   std::to_string(movie_->totalFrames()) + "; the intro goes on");
        }
        if (cb_.logoCutOff) cb_.logoCutOff(loader_->loadedName());
    }
    movie_->stop();
    watching_ = false;
    runtime_.frames().exitFrame.remove(this);
    ended_ = true;
    // Comes last, after the movie has stopped and the listener is gone, so the callback finds the
    // watch finished.
    if (cb_.endLogo) cb_.endLogo();
}

void playLogo::stopVideo() {
    if (!movie_) return;
    movie_->gotoAndStop(1);
    watching_ = false;
    runtime_.frames().exitFrame.remove(this);
}

// Can be repeated: movie_ and loader_ are kept, so a later call can find the movie back under the
// owner and remove it again. The parent test skips a movie that is already off.
void playLogo::clearLoader() {
    if (!loader_) return;
    if (movie_) {
        movie_->stop();
        if (movie_->parent() == &owner_) owner_.removeChild(movie_.get());
    }
    loader_->cancel();
    loader_->unloadAndStop();
}

void playLogo::destroy() {
    life_.renew();
    if (destroyed_) return;
    destroyed_ = true;
    watching_ = false;
    runtime_.frames().exitFrame.remove(this);
    clearLoader();
    teardownCount_ = 0;
    // The object has to live about 500 ms longer for all the repeats to run; deleting it sooner
    // ends them through the destructor.
    teardown_ = runtime_.loop().setInterval(100ms, life_.guard([this] {
        clearLoader();
        if (++teardownCount_ >= kTeardownRepeats) {
            runtime_.loop().cancel(teardown_);
            teardown_ = plat::kNoTimer;
        }
    }));
}

} // namespace quorbit
