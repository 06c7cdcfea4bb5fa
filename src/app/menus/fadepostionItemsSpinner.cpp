/*
 * Turns a drag scroller into a picker by measuring each item's distance from a marker in stage
 * pixels. The scroller drives the motion; while rendering is on, render runs every frame, sizes
 * and fades the items, remembers the nearest in closest_ and asks the scroller to snap to it.
 * itemSelectedFromSpinner then hands that item's name to the owner's method and stops the frame
 * work.
 */
#include "app/menus/fadepostionItemsSpinner.h"

#include <cmath>

#include "app/menus/scroller/scrollerIphone.h"
#include "platform/runtime/Runtime.h"
#include "platform/timeline/Clip.h"

namespace quorbit {

using namespace plat::timeline;

namespace {
double stageY(const DisplayObject& o) { return o.localToGlobal({0, 0}).y; }
} // namespace

// A screen scale of 0 or less becomes 1, because it is used as a divisor. Without a scroller clip
// there are no items and no scroller_, which is why the methods below test it.
fadepostionItemsSpinner::fadepostionItemsSpinner(plat::Runtime& runtime, std::shared_ptr<Clip> scrollerClip,
                                                 std::shared_ptr<Container> menuClip,
                                                 std::shared_ptr<Container> stageEvents, double screenScale,
                                                 showversionInfoFromScroller* versionInfo)
    : runtime_(runtime), s_(screenScale > 0 ? screenScale : 1), menu_(menuClip), stageEvents_(stageEvents) {
    if (stageEvents) stageEvents->setVisible(false);
    if (!scrollerClip) return;
    if (auto marker = scrollerClip->childByName("posFader")) {
        marker->setMouseEnabled(false);
        marker_ = marker;
        // Measured once; a marker that moves later is not followed.
        markerStageY_ = stageY(*marker);
    }
    if (auto area = scrollerClip->childByNameAs<Container>("scrollArea")) {
        for (int n = 5; n <= 17; ++n) {
            auto item = area->childByName("item" + std::to_string(n));
            if (!item) continue;
            // Items take no pointer input themselves: the choice goes by position, not by a tap on
            // an item.
            item->setMouseEnabled(false);
            if (auto c = std::dynamic_pointer_cast<Container>(item)) c->setMouseChildren(false);
            items_.push_back(item);
        }
    }
    scroller_ = std::make_unique<scrollerIphone>(runtime, scrollerClip, nullptr, versionInfo);
    scroller_->setCallbackForSpinner(this);
    // The scroller armed itself before it knew about the spinner; arm again for the stage clip.
    scroller_->addEvents(false);
    scroller_->addEvents(true);
    render();
}

fadepostionItemsSpinner::~fadepostionItemsSpinner() { destroy(); }

Container* fadepostionItemsSpinner::stageEventsClip() const { return stageEvents_.lock().get(); }

std::string fadepostionItemsSpinner::closestItem() const {
    auto c = closest_.lock();
    return c ? c->name() : "";
}

void fadepostionItemsSpinner::setSpinnerItemAtStart(const std::string& itemName) {
    if (!scroller_) return;
    DisplayObject* area = scroller_->scrollArea();
    for (const auto& w : items_) {
        auto item = w.lock();
        if (!item || item->name() != itemName) continue;
        closest_ = item;
        // The gap is in stage pixels and the area's y in unscaled units, hence the division. With
        // s_ 2, an item at 500 and the marker at 300, the area moves up by 100. An unknown name
        // changes nothing.
        if (area) area->setY(area->y() - (stageY(*item) - markerStageY_) / s_);
        render();
        return;
    }
}

void fadepostionItemsSpinner::startEndRender(bool start) {
    rendering_ = start;
    if (start) runtime_.frames().enterFrame.add(this, [this] { render(); });
    else runtime_.frames().enterFrame.remove(this);
}

void fadepostionItemsSpinner::itemSelectedFromSpinner() {
    const std::string name = closestItem();
    if (method_) method_(name);
    startEndRender(false);
}

void fadepostionItemsSpinner::addEvents(bool arm) {
    if (scroller_) scroller_->addEvents(arm);
}

void fadepostionItemsSpinner::render() {
    double best = 1000;
    double bestD = 0;
    std::shared_ptr<DisplayObject> closest;
    for (const auto& w : items_) {
        auto item = w.lock();
        if (!item) continue;
        const double d = markerStageY_ - stageY(*item);
        // Within 5 pixels an item keeps full size. With s_ 1, a distance of 55 gives 1 - 55 / 110
        // = 0.5 for both scale and alpha.
        const double f = std::abs(d) > 5 ? 1 - std::abs(d) / (110 * s_) : 1.0;
        item->setScaleX(f);
        item->setScaleY(f);
        item->setAlpha(f);
        // The strict comparison lets the earlier item win a tie, and an item 1000 pixels or more
        // away is not picked.
        if (std::abs(d) < best) {
            best = std::abs(d);
            bestD = d;
            closest = item;
        }
    }
    // With no item in reach the former choice stays.
    if (closest) closest_ = closest;
    if (!scroller_ || !closest) return;
    const int dir = scroller_->bounceDirection();
    // Snapping waits until the speed is below 2, so it does not fight a fast fling. bestD is
    // turned back into unscaled units.
    if (std::abs(scroller_->speedFing()) < 2 && (dir == 3 || dir == 4)) scroller_->snapTo(bestD / s_);
}

void fadepostionItemsSpinner::destroy() {
    // The frame handler holds a plain this, so it must be gone before the spinner is.
    startEndRender(false);
    if (scroller_) scroller_->destroy();
}

} // namespace quorbit
