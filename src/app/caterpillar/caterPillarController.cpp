#include "app/caterpillar/caterPillarController.h"

#include <algorithm>

#include "app/maze/cellOptions.h"
#include "app/maze/mazeGame.h"
#include "app/maze/tile.h"
#include "app/maze/tilesMazeController.h"
#include "app/stage/kinoletButton.h"
#include "app/stage/particleRegistry.h"
#include "platform/stage2d/Quad.h"

namespace quorbit {

using namespace plat::stage2d;

void ambientCaterpillargame1::startAmbients(bool) { scheduled_ = true; }
void ambientCaterpillargame1::stopAmbients() { scheduled_ = false; }

namespace {
// Tiles per frame step at speed 1 (the walk-in of 0.97 tile takes about 0.85 s at speed 3).
constexpr double kTilesPerStep = 0.00634;
} // namespace

caterPillarController::caterPillarController(mazeGame& game, int bodyLength, tilesMazeController& maze,
                                             std::vector<std::string>)
    : game_(&game), maze_(&maze), bodyLength_(std::clamp(bodyLength, 0, 8)) {
    setName("caterpillar");
    setTouchable(false);
    theambientCaterpillargame1 = std::make_unique<ambientCaterpillargame1>(*this);
    for (int i = 0; i < bodyLength_ + 2; ++i) {
        auto s = std::make_shared<caterPillarSegment>();
        s->theSegmentMC = std::make_shared<MovieClip>(std::vector<TextureRef>{}, 12);
        lstSegments.push_back(std::move(s));
    }
    auto head = std::make_shared<Canvas>();
    head_ = make<Sprite>();
    head_->setName("caterpillarHead");
    head_->addChild(head);
    addChild(head_);
}

caterPillarController::~caterPillarController() { destroy(); }

void caterPillarController::setSpeed(int speed) { speed_ = speed > 20 ? 20 : (speed < 0 ? 1 : speed); }

void caterPillarController::buildCaterPillar() {
    if (!maze_ || !maze_->startPosition) return;
    col_ = int(maze_->startPosition->x);
    row_ = int(maze_->startPosition->y);
    const tile* start = maze_->getTileFromMaze(col_, row_);
    direction_ = start ? start->options.exit(0) : "right";
    if (!heading::isHeading(direction_)) direction_ = "right";
    progress_ = 0.5;
    askedHere_ = true;
    if (b_intro) {
        int dc = 0, dr = 0;
        heading::step(direction_, dc, dr);
        col_ -= dc;
        row_ -= dr;
        progress_ = 0.52;
    }
    thetile = maze_->getTileFromMaze(col_, row_);
    if (auto* c = dynamic_cast<Canvas*>(head_->getChildAt(0).get())) {
        const double w = maze_->tileWidthHeight;
        c->clear();
        c->beginFill(0x6fbf3a);
        c->drawRectangle(-w * 0.3, -w * 0.3, w * 0.6, w * 0.6);
    }
    place();
}

void caterPillarController::startCaterPillar() {
    if (started_) return;
    if (maze_) maze_->addEvents(false);
    started_ = true;
    b_render = true;
}

void caterPillarController::stopCaterpillar() {
    started_ = false;
    b_render = false;
}

void caterPillarController::place() {
    if (!maze_) return;
    const double w = maze_->tileWidthHeight;
    int dc = 0, dr = 0;
    heading::step(direction_, dc, dr);
    const double along = (progress_ - 0.5) * w;
    head_->setPosition((col_ + 0.5) * w + dc * along, (row_ + 0.5) * w + dr * along);
    head_->setRotation(heading::angleOf(direction_));
}

void caterPillarController::enterCell() {
    thetile = maze_->getTileFromMaze(col_, row_);
    askedHere_ = false;
}

void caterPillarController::renderFrame(double offset) {
    if (!b_render || !maze_) return;
    const double step = speed_ * kTilesPerStep * (1 + 60 * offset);
    progress_ += step;
    while (progress_ >= 1) {
        progress_ -= 1;
        int dc = 0, dr = 0;
        heading::step(direction_, dc, dr);
        col_ += dc;
        row_ += dr;
        enterCell();
    }
    if (walkingOff_) {
        // The tail trails the head by about 0.425 tile per part; it is 0.9 through the target when
        // the head has gone that far beyond it.
        walkedOff_ += step;
        place();
        if (walkedOff_ >= 0.425 * double(lstSegments.size() - 1) + 0.4) {
            walkingOff_ = false;
            game_->resetCaterpillar(lstSegments.empty() ? nullptr : lstSegments.back().get());
        }
        return;
    }
    if (!askedHere_ && thetile && !game_->b_levelEnded && (!thetile->getfilledin() || thetile->getIsDestination())) {
        askedHere_ = true;
        const std::optional<std::string> turn = game_->caterPillarMakeDecision(thetile, direction_);
        if (!b_render || !started_) {
            place();
            return;
        }
        if (turn && heading::isHeading(*turn)) direction_ = *turn;
    }
    askedHere_ = true;
    place();
    if (b_intro && thetile && thetile->getIsStartPosition() && progress_ >= 0.49) {
        b_intro = false;
        stopWalkAnimation();
        game_->startMazeintro();
    }
}

void caterPillarController::playAnimation(const std::string&, std::function<void(caterPillarSegment*)> callback) {
    b_render = false;
    if (callback) callback(lstSegments.empty() ? nullptr : lstSegments.front().get());
}

void caterPillarController::continueOnFromDestination() {
    b_render = true;
    walkingOff_ = true;
    walkedOff_ = 0;
}

void caterPillarController::reset() {
    started_ = false;
    walkingOff_ = false;
    clearAnimations();
    for (auto& s : lstSegments) s->sfxSound.clear();
    const bool intro = b_intro;
    b_intro = false;
    buildCaterPillar();
    b_intro = intro;
}

void caterPillarController::stopWalkAnimation() { clearAnimations(); }

void caterPillarController::startWalkAnimation(caterPillarSegment* part) {
    for (auto& s : lstSegments)
        if ((!part || s.get() == part) && s->s_AnimationType.empty()) s->s_AnimationType = "walk";
}

void caterPillarController::clearAnimations() {
    for (auto& s : lstSegments)
        if (s->s_AnimationType != "dig") s->s_AnimationType.clear();
}

void caterPillarController::stoptalking(const void*) {
    talking_ = false;
    if (theambientCaterpillargame1) theambientCaterpillargame1->startAmbients(false);
}

void caterPillarController::addRemoveClickon(bool add) {
    head_->touch.removeOwner(this);
    headTap_ = false;
    if (theambientCaterpillargame1) theambientCaterpillargame1->stopAmbients();
    if (!add) return;
    headTap_ = true;
    head_->touch.add(this, [this](TouchEvent& e) {
        const Touch* t = e.getTouch(*head_, TouchPhase::Began);
        if (t && headTap_ && game_) game_->onButtonTriggered();
    });
    setTouchable(true);
    if (theambientCaterpillargame1) theambientCaterpillargame1->startAmbients();
}

std::shared_ptr<DisplayObject> caterPillarController::createParticles(const std::string& name,
                                                                      std::function<void()> callback, double x,
                                                                      double y, double scale, double duration) {
    particleRegistry* r = game_ ? game_->particles() : nullptr;
    if (!r || !maze_) return nullptr;
    return r->createParticles(name, *maze_, x, y, duration, std::move(callback), scale);
}

void caterPillarController::destroy() {
    if (head_) head_->touch.removeOwner(this);
    headTap_ = false;
    b_render = false;
    started_ = false;
    theambientCaterpillargame1.reset();
    lstSegments.clear();
    game_ = nullptr;
    maze_ = nullptr;
    thetile = nullptr;
}

} // namespace quorbit
