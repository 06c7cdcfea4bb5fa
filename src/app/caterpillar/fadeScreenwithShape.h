#pragma once
// The darkness around a light that follows the caterpillar's head.
//
// An effect container ("beamcontainer") holds a canvas of black rectangles at 60 % and, while
// the light shows, the light picture ("beamShadow", its pivot at its left edge, half its height)
// above it. fadeOutScreen darkens the whole screen, or lifts the darkness, over 1 s; 1 s after a
// fade fadeCompletedAtterDelay runs. showBeam puts the light on the head with darkness all around
// it; renderBeam keeps it there every frame step.
//
// The container lies in the caterpillar's layer, which is scaled by the maze scale: sizes and
// offsets are caterpillar units, so the full-screen rectangle and the bands around the light are
// worked out from the screen size divided by that scale (mended: at every maze scale the
// darkness covers the whole screen, corners included).
//
// Everything scheduled runs on the frame scheduler; reset() cancels it, destroy() frees it all.
#include <functional>
#include <memory>
#include <string>

#include "platform/stage2d/Container.h"
#include "platform/stage2d/Image.h"
#include "platform/stage2d/Juggler.h"
#include "platform/stage2d/Quad.h"
#include "platform/stage2d/Tween.h"

namespace quorbit {

class caterPillarSegment;
class mazeGame;

class fadeScreenwithShape {
public:
    // (offsetX, offsetY): the maze's position on the screen in pixels.
    fadeScreenwithShape(caterPillarSegment& head, mazeGame& game, const std::string& lightTexture,
                        std::shared_ptr<plat::stage2d::Sprite> holder, double offsetX, double offsetY);
    virtual ~fadeScreenwithShape();
    fadeScreenwithShape(const fadeScreenwithShape&) = delete;
    fadeScreenwithShape& operator=(const fadeScreenwithShape&) = delete;

    virtual void drawAroundBeams();
    virtual void fadeOutScreen(bool fadeOut = true, std::function<void(plat::stage2d::Tween&)> perUpdate = nullptr);
    virtual void fadeoutGradually(double seconds = 0.5, std::function<void()> done = nullptr);
    virtual void fadeCompletedAtterDelay(const std::string& argument = "");
    virtual void fixBugWithRotation();
    virtual void showBeam(bool show = true, bool noDarknessAround = false);
    virtual void renderBeam();
    virtual void reset();
    virtual void destroy();

    caterPillarSegment* theheadsegment;
    std::shared_ptr<plat::stage2d::Sprite> headlightsSprite;
    double xoffsetWithMaze, yoffsetWithMaze;
    std::shared_ptr<plat::stage2d::Sprite> theContainer;
    std::shared_ptr<plat::stage2d::Canvas> thecanvas;
    std::shared_ptr<plat::stage2d::Image> theBeams;
    double fadeValue = 0.6;
    std::shared_ptr<plat::stage2d::Tween> tweenFade;
    plat::TimerId animateDelay = plat::kNoTimer;
    plat::Lifetime life_; // guards the calls handed to the schedulers
    bool b_FadeOut = false;
    bool b_show = false;
    bool b_dontDrawAroundBeam = false;
    std::function<void(plat::stage2d::Tween&)> renderFadeCallBack;

    // How far the darkness reaches around the light (caterpillar units): the screen's width and
    // height together at the maze scale, and at least 1000.
    double reach() const;

protected:
    void fadeCompleted(const std::string& argument);
    void clearFade();
    mazeGame* game_;
    bool destroyed_ = false;
};

} // namespace quorbit
