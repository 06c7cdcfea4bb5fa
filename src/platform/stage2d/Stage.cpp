/*
 * Drives one display tree from the runtime's frames and pointer events. step() advances the
 * juggler and then emits enterFrame, while pointer events and injected touches meet in
 * processTouch(), which records pressed touches in touches_ and sends each change up the parents
 * through dispatch(). Listeners run in the middle of these methods and may stop or dispose the
 * stage, so started_ and disposed() are read again after calling out. Drawing rebuilds the draw
 * list from the tree each time, and draw() does nothing while the GPU context is lost.
 */
#include "platform/stage2d/Stage.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "platform/stage2d/Quad.h"
#include "platform/stage2d/TextField.h"

namespace plat::stage2d {

Stage::Stage(Runtime& runtime, int width, int height, Renderer* renderer)
    : runtime_(runtime), width_(width), height_(height), context_(std::make_shared<GpuContext>(renderer)) {}

// The registered callbacks capture this, so they have to be gone before the object is.
Stage::~Stage() { uninstall(); }

void Stage::install(LayerStack* layers) {
    // Makes a repeated install() replace the earlier registrations instead of doubling them.
    uninstall();
    layers_ = layers;
    if (layers_) layers_->add(this, layer_z::kGpuStage);
    runtime_.pointers().addLayer(this, layer_z::kGpuStage);
    runtime_.frames().stage.add(this, [this] { step(Milliseconds(runtime_.frames().deltaMs())); });
    runtime_.app().graphicsReset.add(this, [this] { simulateContextLoss(); });
    installed_ = true;
}

void Stage::uninstall() {
    if (!installed_) return;
    if (layers_) layers_->remove(this);
    layers_ = nullptr;
    runtime_.pointers().removeLayer(this);
    runtime_.frames().stage.removeOwner(this);
    runtime_.app().graphicsReset.removeOwner(this);
    installed_ = false;
}

void Stage::dispose() {
    // Leaves the runtime first, so no frame or pointer event reaches a tree being taken down.
    // Touches still down are then forgotten without an Ended event, unlike in stop().
    uninstall();
    started_ = false;
    juggler_.purge();
    touches_.clear();
    statsField_.reset();
    Container::dispose();
}

namespace {
// The listening objects in tree order, visiting only the subtrees that hold one.
void collectListeners(const DisplayObject& o, std::vector<DisplayObjectPtr>& out) {
    // Collects strong references, so an object removed by an earlier listener stays alive until
    // step() has looked at it.
    if (o.listeningBelow() == 0) return;
    if (!o.enterFrame.empty())
        if (auto p = const_cast<DisplayObject&>(o).self()) out.push_back(std::move(p));
    if (const Container* c = o.asContainer())
        for (const auto& child : c->children()) collectListeners(*child, out);
}
} // namespace

void Stage::stop() {
    if (started_) cancelTouches();
    started_ = false;
}

void Stage::cancelTouches() {
    hoverTarget_.reset();
    // Starts from begin() each round because a listener may change the map. The touch is erased
    // before its event goes out, so a nested stop() cannot end it twice.
    while (!touches_.empty() && !disposed()) {
        auto it = touches_.begin();
        Touch t = it->second;
        touches_.erase(it);
        // Both positions become the last known one, so the cancelled end carries no movement.
        t.previousGlobalX = t.globalX;
        t.previousGlobalY = t.globalY;
        t.phase = TouchPhase::Ended;
        t.cancelled = true;
        if (std::shared_ptr<DisplayObject> target = t.target.lock()) {
            TouchEvent ev({t}, target);
            dispatch(ev, target);
        }
    }
}

void Stage::step(Duration delta) {
    double seconds = delta.count();
    if (!started_ || disposed()) return;
    if (!(seconds >= 0) || !std::isfinite(seconds)) seconds = 0; // a bad clock reading passes no time
    ++framesThisSecond_;
    secondAcc_ += seconds;
    if (secondAcc_ >= 1.0 - 1e-9) { // a second of 60 steps of 1/60 s may sum to just below 1
        fps_ = framesThisSecond_;
        framesThisSecond_ = 0;
        // Keeps the remainder, so 1.02 s carries 0.02 s into the next second; the max() absorbs
        // the tiny negative value the tolerance allows.
        secondAcc_ = std::max(0.0, secondAcc_ - 1.0);
    }
    juggler_.advanceTime(Duration(seconds));
    // Something the scheduler ran may have stopped or disposed the stage.
    if (!started_ || disposed()) return;
    // The list's storage is kept from frame to frame (a nested step would start from an empty one).
    std::vector<DisplayObjectPtr> listeners;
    listeners.swap(listeners_);
    collectListeners(*this, listeners);
    for (auto& o : listeners) {
        if (!started_ || disposed()) break;
        // Skips objects that an earlier listener disposed, took off the stage or moved to another
        // one.
        if (o->disposed() || o->stage() != this) continue;
        o->enterFrame.emit(seconds);
    }
    // Releases the references before the storage is handed back, otherwise the stage would keep
    // removed objects alive until the next frame.
    listeners.clear();
    listeners_.swap(listeners);
}

void Stage::buildDrawList(DrawList& list) const {
    list.clear();
    RenderState root;
    root.toStage = Affine{};
    if (color_.a > 0) {
        DrawItem bg;
        bg.kind = DrawItem::Kind::Fill;
        bg.rect = Rect{0, 0, double(width_), double(height_)};
        bg.color = color_;
        list.add(bg);
    }
    Container::render(list, root);
    if (showStats_ && statsField_) {
        // The item count in this text is that of the previous drawing, as lastDrawItems_ is
        // updated only after the list is built.
        const_cast<TextField&>(*statsField_).setText(statsText());
        DrawItem box;
        box.kind = DrawItem::Kind::Fill;
        box.rect = Rect{0, 0, statsField_->boxWidth(), statsField_->boxHeight()};
        box.color = Color{0, 0, 0, 0.6f};
        list.add(box);
        statsField_->render(list, root);
    }
}

void Stage::draw(Renderer& renderer) {
    if (!started_ || context_->lost() || disposed()) return;
    // A stage created without a renderer adopts the first one it is drawn with.
    if (!context_->renderer()) context_->setRenderer(&renderer);
    buildDrawList(drawList_);
    lastDrawItems_ = drawList_.size();
    drawList_.execute(renderer, context_->generation());
}

Pixmap Stage::drawToImage(Renderer& renderer) {
    if (!context_->renderer()) context_->setRenderer(&renderer);
    return renderer.renderToImage(width_, height_, Color{0, 0, 0, 0}, [&] {
        buildDrawList(drawList_);
        // Shared with draw(), so taking an image also changes the count that the statistics line
        // shows next.
        lastDrawItems_ = drawList_.size();
        drawList_.execute(renderer, context_->generation());
    });
}

void Stage::setShowStats(bool on) {
    showStats_ = on;
    // Created on first use and then kept while hidden; the field receives the text renderer set at
    // that moment.
    if (on && !statsField_) {
        statsField_ = std::make_shared<TextField>(120, 16, "", "Verdana", 11, 0xffffff);
        statsField_->setHAlign(TextAlign::Left);
        statsField_->setTextRenderer(textRenderer_);
    }
}

std::string Stage::statsText() const {
    std::ostringstream s;
    s << "FPS: " << fps_ << "  DRW: " << lastDrawItems_;
    return s.str();
}

void Stage::simulateContextLoss() {
    context_->lose();
    // The posted task may run after the stage has gone. The weak reference lets it do nothing
    // then, unless someone else still holds the context.
    std::weak_ptr<GpuContext> weak = context_;
    runtime_.loop().post([weak] {
        if (auto c = weak.lock()) c->recreate();
    });
}

// Children come first and are not limited to the stage's rectangle; the stage itself catches what
// they miss. The far edges are excluded: at width 800, x = 799.5 hits and 800 does not.
DisplayObject* Stage::hitTest(Point local) {
    if (DisplayObject* hit = Container::hitTest(local)) return hit;
    if (!visible() || !touchable()) return nullptr;
    return (local.x >= 0 && local.y >= 0 && local.x < width_ && local.y < height_) ? this : nullptr;
}

DisplayObject* Stage::hitTestStage(double x, double y) { return hitTest(Point{x, y}); }

bool Stage::handlePointer(const PointerEvent& e) {
    if (!started_ || disposed()) return false;
    switch (e.phase) {
    case PointerPhase::Down:
        processTouch(e.id, TouchPhase::Began, e.x, e.y, false);
        return true;
    case PointerPhase::Move:
        // A pressed pointer keeps reaching its bound target even when something above covers it;
        // only hovering respects the cover.
        if (e.pressed) processTouch(e.id, TouchPhase::Moved, e.x, e.y, false);
        else if (!e.coveredAbove) processTouch(e.id, TouchPhase::Hover, e.x, e.y, false);
        return true;
    case PointerPhase::Up:
        processTouch(e.id, TouchPhase::Ended, e.x, e.y, false);
        return true;
    case PointerPhase::Cancel:
        // Cancellation arrives as an ordinary Ended with a flag, so listeners that only release on
        // Ended still do so.
        processTouch(e.id, TouchPhase::Ended, e.x, e.y, true);
        return true;
    }
    return false;
}

void Stage::injectTouch(int id, TouchPhase phase, double x, double y, bool cancelled) {
    if (!started_ || disposed()) return;
    processTouch(id, phase, x, y, cancelled);
}

namespace {
Touch freshTouch(int id, TouchPhase phase, double x, double y, const std::shared_ptr<DisplayObject>& target) {
    Touch t;
    t.id = id;
    t.phase = phase;
    // Previous and current positions start equal, so a new touch reports no movement.
    t.globalX = t.previousGlobalX = x;
    t.globalY = t.previousGlobalY = y;
    t.target = target;
    return t;
}
} // namespace

void Stage::processTouch(int id, TouchPhase phase, double x, double y, bool cancelled) {
    switch (phase) {
    case TouchPhase::Began: {
        if (touches_.count(id)) return; // already down
        if (!multitouch_ && !touches_.empty()) return;
        DisplayObject* hit = hitTestStage(x, y);
        std::shared_ptr<DisplayObject> target = hit ? hit->self() : nullptr;
        if (!target) return;
        const Touch t = freshTouch(id, TouchPhase::Began, x, y, target);
        // Recorded before the dispatch, so a listener that stops the stage finds this touch in the
        // map and ends it.
        touches_[id] = t;
        TouchEvent ev({t}, target);
        dispatch(ev, target);
        return;
    }
    case TouchPhase::Moved:
    case TouchPhase::Ended: {
        auto it = touches_.find(id);
        if (it == touches_.end()) return;
        // Works on a copy and updates the map before dispatching, since listeners may alter the
        // map. A touch going from x = 10 to 14 is sent with previous 10 and current 14.
        Touch t = it->second;
        t.previousGlobalX = t.globalX;
        t.previousGlobalY = t.globalY;
        t.globalX = x;
        t.globalY = y;
        t.phase = phase;
        t.cancelled = cancelled && phase == TouchPhase::Ended;
        if (phase == TouchPhase::Ended) touches_.erase(it);
        else it->second = t;
        // No new hit test is made: the touch stays with the object it was pressed on, wherever it
        // moves. If that object is gone, the entry is still updated or erased, but nobody is told.
        std::shared_ptr<DisplayObject> target = t.target.lock();
        if (!target) return;
        TouchEvent ev({t}, target);
        dispatch(ev, target);
        return;
    }
    case TouchPhase::Hover: {
        if (touches_.count(id)) return; // a pressed pointer moves, it does not hover
        DisplayObject* hit = hitTestStage(x, y);
        std::shared_ptr<DisplayObject> target = hit ? hit->self() : nullptr;
        const Touch t = freshTouch(id, TouchPhase::Hover, x, y, target);
        std::shared_ptr<DisplayObject> old = hoverTarget_.lock();
        // Updated before the events go out, so a hover nested in a listener compares against the
        // new target.
        hoverTarget_ = target;
        if (old && old != target && !old->disposed()) {
            // The object being left gets an event that names the new target, possibly null, which
            // is how it learns that the pointer moved off. Parents shared by both objects can hear
            // this event as well as the one below.
            TouchEvent out({t}, target);
            dispatch(out, old);
        }
        if (target) {
            TouchEvent ev({t}, target);
            dispatch(ev, target);
        }
        return;
    }
    }
}

void Stage::dispatch(TouchEvent& event, const std::shared_ptr<DisplayObject>& target) {
    // The whole path is fixed, with strong references, before the first listener runs. Moving or
    // removing an object meanwhile does not change who is told; only disposed objects are passed
    // over.
    std::vector<DisplayObjectPtr> path;
    for (DisplayObject* o = target.get(); o; o = o->parent())
        if (auto p = o->self()) path.push_back(std::move(p));
    for (auto& o : path) {
        if (o->disposed()) continue;
        o->touch.emit(event);
        if (event.stopped()) break;
    }
}

std::optional<Rect> Stage::findNamed(std::string_view path) const {
    const std::vector<std::string_view> parts = splitNamePath(path);
    // A path without parts finds nothing, rather than the stage itself.
    if (parts.empty()) return std::nullopt;
    // Hidden objects are found too (the timeline list leaves them out).
    if (const DisplayObject* f =
            findByNamePath<DisplayObject>(*this, parts, [](const DisplayObject&) { return false; }))
        return f->getBounds(nullptr);
    return std::nullopt;
}

void Stage::dumpTree(std::ostream& out) const { writeTree<DisplayObject>(out, *this); }

} // namespace plat::stage2d
