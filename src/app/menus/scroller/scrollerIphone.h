#pragma once
// A vertical drag scroller for editor-drawn content: the clip's "scrollArea" moves under its
// "theMask" window, dragged by a press (up to 100 units past either end), flung on release with
// the last move's speed (at most 14 units a frame, decaying by 0.9 a frame), braked and bounced
// back at the ends, and snapped to an item for a spinner. An optional "theScrollBar" follows
// and fades in while the content moves.
//
// Motion directions (bounceDirection): 0 still, 1 back to the top, 2 back to the bottom,
// 3 fling, 4 snap to an item. Units are the scroller clip's own.
// destroy() stops everything (no report) and removes every listener; nothing fires after it.
#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/EventLoop.h"

namespace plat {
class Runtime;
}
namespace plat::timeline {
class Clip;
class Container;
class DisplayObject;
class TextField;
class Tweener;
struct DisplayEvent;
} // namespace plat::timeline

namespace quorbit {

class scrollbar;
class fadepostionItemsSpinner;
class showversionInfoFromScroller;

class scrollerIphone {
public:
    static constexpr double DampingSpeed = 3;

    // `versionInfo` (may be null) sees every press first and shows its first hotspot only.
    scrollerIphone(plat::Runtime& runtime, std::shared_ptr<plat::timeline::Clip> clip,
                   std::shared_ptr<plat::timeline::Container> parentClip = nullptr,
                   showversionInfoFromScroller* versionInfo = nullptr);
    ~scrollerIphone();
    scrollerIphone(const scrollerIphone&) = delete;
    scrollerIphone& operator=(const scrollerIphone&) = delete;

    void init();
    void addEvents(bool arm = true);
    // The text field "txt" shows HTML and grows to it; the background and "close" follow.
    void setText(const std::string& html);
    // A picture scaled to the background's width under the text ("imageObject").
    void addImage(std::shared_ptr<plat::timeline::DisplayObject> picture);
    void removeImage();
    // Where the links of the text go (the information pages' web link).
    void setLinkHandler(std::function<void(const std::string&)> handler) { linkHandler_ = std::move(handler); }
    void setCallbackForSpinner(fadepostionItemsSpinner* spinner) { spinner_ = spinner; }
    void renderFinished(bool fromTeardown = false);
    void destroy();

    // State read by the spinner and tests.
    double maxScroll() const { return maxScroll_; }
    double speedFing() const { return speedFing_; }
    int bounceDirection() const { return bounceDirection_; }
    void snapTo(double speed) {
        bounceDirection_ = 4;
        speedFing_ = speed;
    }
    bool moving() const { return rendering_; }
    plat::timeline::DisplayObject* scrollArea() const;
    scrollbar* bar() const { return bar_.get(); }

private:
    void press(plat::timeline::DisplayEvent& e);
    void move(plat::timeline::DisplayEvent& e);
    void release();
    void step();
    void listenDrag(bool on);
    double pointerY(const plat::timeline::DisplayEvent& e) const;
    double contentHeight() const;
    plat::timeline::Container* dragSurface() const;
    plat::timeline::Tweener& fallbackTweens();

    plat::Runtime& runtime_;
    std::weak_ptr<plat::timeline::Clip> clip_;
    std::weak_ptr<plat::timeline::Container> parent_;
    std::weak_ptr<plat::timeline::DisplayObject> mask_, area_;
    std::unique_ptr<plat::timeline::Tweener> ownTweens_; // only for a clip made off the stage
    std::unique_ptr<scrollbar> bar_;
    showversionInfoFromScroller* versionInfo_;
    fadepostionItemsSpinner* spinner_ = nullptr;
    std::function<void(const std::string&)> linkHandler_;
    std::weak_ptr<plat::timeline::TextField> linkedText_;

    double maskHeight_ = 0;
    double maxScroll_ = 0;
    double speedFing_ = 0;
    double lastY_ = 0;
    int bounceDirection_ = 0;
    int moves_ = 0;
    bool dragging_ = false;
    double dragStartPointer_ = 0, dragStartContent_ = 0;
    bool rendering_ = false;
    bool armed_ = false;
};

} // namespace quorbit
