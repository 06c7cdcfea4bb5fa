#pragma once
// A vertical item picker on the drag scroller: the 13 items "item5" to "item17" of the scroll
// area shrink and fade by their distance from the marker "posFader" (to nothing at 110 x s
// stage pixels, s the screen scale), the content snaps so that the nearest item closes in on
// the marker by a third of the gap a frame, and the end of the motion reports that item's name.
// While a drag runs the full-screen clip `stageEvents` is shown so that moves and the release
// are caught wherever the pointer goes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class Runtime;
}
namespace plat::timeline {
class Clip;
class Container;
class DisplayObject;
} // namespace plat::timeline

namespace quorbit {

class scrollerIphone;
class showversionInfoFromScroller;

class fadepostionItemsSpinner {
public:
    fadepostionItemsSpinner(plat::Runtime& runtime, std::shared_ptr<plat::timeline::Clip> scrollerClip,
                            std::shared_ptr<plat::timeline::Container> menuClip,
                            std::shared_ptr<plat::timeline::Container> stageEvents, double screenScale,
                            showversionInfoFromScroller* versionInfo = nullptr);
    ~fadepostionItemsSpinner();
    fadepostionItemsSpinner(const fadepostionItemsSpinner&) = delete;
    fadepostionItemsSpinner& operator=(const fadepostionItemsSpinner&) = delete;

    void setSpinnerItemAtStart(const std::string& itemName);
    // The owner's method: called with the chosen item's name ("" when there is none).
    void setController(std::function<void(const std::string& item)> method) { method_ = std::move(method); }
    void startEndRender(bool start = false);
    void itemSelectedFromSpinner();
    void addEvents(bool arm);
    void render();
    void destroy();

    plat::timeline::Container* stageEventsClip() const;
    bool b_isRendering() const { return rendering_; }
    std::string closestItem() const;
    scrollerIphone& scroller() { return *scroller_; }

private:
    plat::Runtime& runtime_;
    double s_;
    std::weak_ptr<plat::timeline::DisplayObject> marker_;
    std::vector<std::weak_ptr<plat::timeline::DisplayObject>> items_;
    std::weak_ptr<plat::timeline::DisplayObject> closest_;
    std::weak_ptr<plat::timeline::Container> menu_, stageEvents_;
    double markerStageY_ = 0;
    std::unique_ptr<scrollerIphone> scroller_;
    std::function<void(const std::string&)> method_;
    bool rendering_ = false;
};

} // namespace quorbit
