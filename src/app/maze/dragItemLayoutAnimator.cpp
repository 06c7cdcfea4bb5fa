/*
 * Runs the slide-in as a chain of callbacks instead of a loop. repositionUpdate collects the shown
 * items, animateIn parks them beyond the panel, and then advance starts one slide whose end calls
 * tweenCompleted, which leads back to advance. A new command interrupts the chain until
 * displayHelp calls back into tweenCompleted. index_ names the item that is sliding or has landed,
 * and is -1 before the first one. Callbacks handed to sounds, particles and help carry a life
 * token, so stop and destroy can cut the chain at any point.
 */
#include "app/maze/dragItemLayoutAnimator.h"

#include "app/audio/audioXML.h"
#include "app/caterpillar/caterPillarController.h"
#include "app/maze/dragDropController.h"
#include "app/maze/dragItem.h"
#include "app/caterpillar/mazeGame.h"
#include "app/stage/glintResizer.h"
#include "app/stage/particleRegistry.h"
#include "app/stage/stageHost.h"
#include "platform/stage2d/Tween.h"

using namespace std::chrono_literals;

namespace quorbit {

using namespace plat::stage2d;

dragItemLayoutAnimator::dragItemLayoutAnimator(mazeGame& game, plat::Rect panel, dragDropController& controller)
    : game_(&game), panel_(panel), controller_(&controller), columnX_(panel.x + panel.w / 2), firstY_(panel.y + 5),
      gap_(4 * glintResizer::scaleFactor) {}

dragItemLayoutAnimator::~dragItemLayoutAnimator() { destroy(); }

std::string dragItemLayoutAnimator::helpPathOf(const std::string& id) {
    // Ids that contain "special" share one movie, while "forward" gives assets/helpforward.scrdoc.
    if (id.find("special") != std::string::npos) return "assets/helpspecial.scrdoc";
    return "assets/help" + id + ".scrdoc";
}

void dragItemLayoutAnimator::repositionUpdate() {
    inUse_.clear();
    if (!controller_) return;
    // With a first y of 25, icons 60 high and a gap of 8, the items stand at 25, 93 and 161.
    // Hidden items take no room.
    double y = firstY_;
    for (const auto& d : controller_->lstDraggables) {
        if (d->b_isdone) continue;
        d->setXinitPos(columnX_);
        d->setYinitPos(y);
        // These are plain pointers, valid while the controller's list keeps the items, so the
        // layout must be redone after the list changes.
        inUse_.push_back(d.get());
        y += (d->theMc ? d->theMc->height() : 0) + gap_;
    }
}

void dragItemLayoutAnimator::animateIn(std::function<void()> done) {
    done_ = std::move(done);
    counter_ = 1;
    index_ = -1;
    const double right = panel_.x + panel_.w;
    for (dragItem* d : inUse_) {
        if (!d->theMc) continue;
        const double w = d->theMc->width();
        // Only the icon moves and the home position stays. With the panel's right edge at 960 and
        // an icon 80 wide, x becomes 1040, or 1120 when b_iphonex is set.
        d->theMc->setX(right + (glintResizer::b_iphonex ? 2 * w : w));
    }
    // With index_ at -1 there is no landed item, so this goes straight to the first slide, or to
    // the done callback when nothing is shown.
    tweenCompleted();
}

void dragItemLayoutAnimator::tweenCompleted() {
    if (!game_) return;
    if (index_ >= 0 && index_ < int(inUse_.size())) {
        dragItem* X = inUse_[std::size_t(index_)];
        // The landing step runs twice for a new command: first to introduce it, then when the help
        // step calls back. The second time announced_ matches, so the introduction is skipped and
        // the chain moves on.
        if (X != announced_) {
            announced_ = X;
            if (X->newItem) {
                // The help that follows is the one of the command being introduced.
                slabelforhelp = helpPathOf(X->theID);
                audioXML* audio = game_->audio();
                if (audio) audio->playSound("SFX_HUD_New_Command Appears", audioXML::SFX);
                caterPillarController* cat = game_->thecaterPillarController();
                if (audio) {
                    const std::string voice = "qrb_command_" + dragItem::getCommandNameForSound(X->theID);
                    audio->playSound(
                        voice, audioXML::voiceOver,
                        [this, alive = life_.token()](const soundNotice&) {
                            if (alive && game_)
                                if (caterPillarController* c = game_->thecaterPillarController()) c->stoptalking();
                        },
                        true);
                }
                if (cat) cat->starttalking();
                particleRegistry* particles = game_->particles();
                std::shared_ptr<DisplayObject> sparkle;
                if (particles)
                    sparkle = particles->createParticles(
                        "sparkleontile", game_->scene(), X->initPosition.x, X->initPosition.y, 2,
                        [this, alive = life_.token()] {
                            if (alive) displayHelp();
                        },
                        glintResizer::ifullscreenWidth / 960.0);
                // An effect that cannot start must not hold the slide-in up.
                if (!sparkle) displayHelp();
                return;
            }
        }
        if (!X->newItem) {
            if (audioXML* audio = game_->audio())
                audio->playSound("SFX_HUD_Command_Appears_0" + std::to_string(counter_), audioXML::SFX, {}, true);
            // The sound number runs from 1 to 8 and starts again, so the ninth ordinary command
            // plays 01. New commands do not use up a number.
            counter_ = counter_ >= 8 ? 1 : counter_ + 1;
        }
    }
    advance();
}

void dragItemLayoutAnimator::advance() {
    ++index_;
    Juggler& clock = game_->animationClock();
    if (slide_) clock.removeByID(slide_);
    slide_ = plat::kNoTimer;
    if (index_ >= int(inUse_.size())) {
        // Moved out before the call, so the callback may start another slide-in with its own done
        // callback.
        auto done = std::move(done_);
        done_ = nullptr;
        if (done) done();
        return;
    }
    dragItem* next = inUse_[std::size_t(index_)];
    // An item without an icon counts as landed at once, otherwise the chain would end here and
    // done would not be called.
    if (!next->theMc) {
        tweenCompleted();
        return;
    }
    auto tw = clock.tween(next->theMc.get(), 1s, transitions::easeOutBounce);
    tw->animate(*next->theMc, TweenProperty::X, columnX_);
    tw->onComplete = [this] {
        // The finished tween is forgotten first, so advance does not try to remove it from the
        // clock.
        slide_ = plat::kNoTimer;
        tweenCompleted();
    };
    slide_ = clock.idOf(tw.get());
}

void dragItemLayoutAnimator::displayHelp(std::function<void()> callback, bool keepOpen) {
    if (!game_) return;
    if (!callback)
        callback = [this, alive = life_.token()] {
            if (alive) tweenCompleted();
        };
    commandHelpOverlay* help = game_->help();
    const stageSettings& s = game_->settings();
    // With maxLevel 5 and gameLevel 3 the movie is skipped and the callback runs directly, unless
    // keepOpen asks for it.
    const bool furthest = s.maxLevel() == s.gameLevel() && !s.gameCompleted();
    if (help && (keepOpen || furthest)) {
        std::string path = slabelforhelp.value_or("");
        if (path.empty() && controller_) {
            // Before any command was introduced: the help of the panel's first command.
            for (const auto& d : controller_->lstDraggables)
                if (!d->b_isdone) {
                    path = helpPathOf(d->theID);
                    break;
                }
            if (path.empty()) path = helpPathOf("forward");
        }
        help->showHelp(path, true, std::move(callback), keepOpen);
        return;
    }
    callback();
}

void dragItemLayoutAnimator::stop() {
    // Renewing kills the tokens already handed out but lets the animator start again, whereas
    // destroy ends them for good.
    life_.renew();
    if (game_ && slide_) game_->animationClock().removeByID(slide_);
    slide_ = plat::kNoTimer;
    done_ = nullptr;
    index_ = -1;
}

void dragItemLayoutAnimator::destroy() {
    life_.end();
    if (game_ && slide_) game_->animationClock().removeByID(slide_);
    slide_ = plat::kNoTimer;
    done_ = nullptr;
    inUse_.clear();
    controller_ = nullptr;
    game_ = nullptr;
}

} // namespace quorbit
