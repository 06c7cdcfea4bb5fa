#pragma once
// The screen cover: a still picture of the screen laid over everything while screens change, so
// the user never sees a half-built screen. The shell makes one for the whole run (held in
// main::thedisplayPreloadImage) with its main clip as the scene.
//
// Showing (takeScreenGrab): any cover that shows goes first; the picture is the one handed in, or
// a new stage-sized opaque white picture with the scene drawn into it (the display list only: a
// GPU stage is not in it, its users hand in a picture of it); the holder "screenCapture" goes on
// top of the stage with the picture and takes every press on it; it goes by itself 10000 ms later.
// Removing (destroy): the timer is cancelled, the holder emptied and taken off the stage, the
// picture freed (a handed-in one too: the cover owns it; its pixels are disposed, so a giver that
// kept a reference draws nothing with it). Removing while hidden does nothing.
#include <functional>
#include <memory>

#include "platform/render/Pixmap.h"
#include "platform/runtime/EventLoop.h"

namespace plat {
class Runtime;
}
namespace plat::timeline {
class BitmapData;
class Bitmap;
class Container;
class DisplayObject;
class Stage;
} // namespace plat::timeline

namespace quorbit {

class displayPreloadImage {
public:
    static constexpr std::chrono::milliseconds kRemoveAfter{10000};

    // Draws the scene into a picture of w x h (the program renders it offscreen). Unset: the
    // picture stays plain white.
    using sceneRenderer = std::function<plat::Pixmap(const plat::timeline::DisplayObject& scene, int w, int h)>;

    displayPreloadImage(plat::Runtime& runtime, plat::timeline::Stage& stage,
                        std::shared_ptr<plat::timeline::DisplayObject> scene, sceneRenderer render = {});
    ~displayPreloadImage();
    displayPreloadImage(const displayPreloadImage&) = delete;
    displayPreloadImage& operator=(const displayPreloadImage&) = delete;

    // The clip argument is not used.
    void takeScreenGrab(plat::timeline::DisplayObject* unused = nullptr,
                        std::shared_ptr<plat::timeline::BitmapData> picture = nullptr);
    // Re-arms the removal, whether or not a cover shows.
    void resetTimer();
    // Paints a picture into the cover's picture at (x, y), unscaled; nothing without a cover.
    void appendDraw(const plat::timeline::BitmapData* bitmap, double x, double y);
    void destroy();

    bool showing() const { return picture_ != nullptr; }
    const std::shared_ptr<plat::timeline::Container>& holder() const { return holder_; }
    const std::shared_ptr<plat::timeline::BitmapData>& picture() const { return picture_; }
    plat::Runtime& runtime() const { return runtime_; }

private:
    plat::Runtime& runtime_;
    plat::timeline::Stage& stage_;
    std::weak_ptr<plat::timeline::DisplayObject> scene_;
    sceneRenderer render_;
    std::shared_ptr<plat::timeline::Container> holder_;
    std::shared_ptr<plat::timeline::BitmapData> picture_;
    std::shared_ptr<plat::timeline::Bitmap> shown_;
    plat::TimerId removal_ = plat::kNoTimer;
    plat::Lifetime life_; // guards the calls handed to the schedulers
};

} // namespace quorbit
