#pragma once
// The root of the timeline display list and its place in the frame: a display layer at
// layer_z::kTimeline (above the GPU stage, below the native overlays).
//
// Size: the device profile's screen size (1 unit = 1 pixel, top-left origin). Frame rate: the
// frame pump's (global; setFrameRate changes it for everything).
// Per frame (the pump's timeline phase): every clip on the stage ticks once, parents before
// children, in child order (a clip placed during the pass gets its first tick in the same
// pass); then the tweens step. Nothing is allocated for clips that do not change.
// Pointer input: the stage registers itself with the runtime's pointer router at its layer's
// order (layer_z::kTimeline unless made for another layer); see PointerDispatch for the event flow. Stage-level listeners are listeners on the stage itself
// (every event reaches it, through capture and bubble).
// destroy() (also run by the destructor): unhooks from the pump and the router, stops every
// tween, destroys the whole tree and drops the cached textures. Nothing fires afterwards.
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/DisplayLayer.h"
#include "platform/render/Pixmap.h"
#include "platform/runtime/Lifetime.h"
#include "platform/timeline/Container.h"
#include "platform/timeline/DrawContext.h"
#include "platform/timeline/PointerDispatch.h"
#include "platform/timeline/Tween.h"

namespace plat {
class Runtime;
}

namespace plat::timeline {

class DisplayEnv;
class TextField;

class Stage : public Container, public DisplayLayer {
public:
    Stage(Runtime& runtime, DisplayEnv& env, int layerZ = layer_z::kTimeline);
    ~Stage() override;

    Runtime& runtime() const { return runtime_; }
    DisplayEnv& env() const { return env_; }

    double stageWidth() const { return width_; }
    double stageHeight() const { return height_; }
    void setStageSize(double w, double h) {
        width_ = w;
        height_ = h;
    }
    double frameRate() const;
    void setFrameRate(double fps);
    // The stage's drawing quality as the app asks for it ("high", "medium", "low"). The renderer
    // draws at one quality; the value is kept for the app and its tests.
    const std::string& quality() const { return quality_; }
    void setQuality(std::string quality) { quality_ = std::move(quality); }

    // One timeline phase (the pump calls it; tests may too).
    void tick();
    Tweener& tweens() { return tweens_; }
    // The textures made from drawn art (tests and benchmarks read its raster count).
    const ArtCache& artCache() const { return art_; }

    // Keyboard focus for input fields (null: none).
    TextField* focus() const;
    void setFocus(TextField* field);
    void textInput(std::string_view utf8);
    void backspace();

    // The innermost target under a stage point (null when nothing takes it).
    DisplayObject* hitTarget(Point stagePoint) const;
    PointerDispatch& pointerDispatch() { return dispatch_; }

    // Renders a subtree (this stage's or a detached one) offscreen into an image of w x h, with
    // `transform` mapping the object's coordinates to the image (default: its own, unscaled).
    Pixmap renderToImage(Renderer& renderer, const DisplayObject& object, int w, int h, Color background = {0, 0, 0, 0},
                         std::optional<Affine> transform = std::nullopt);

    // DisplayLayer
    using Container::draw;
    void draw(Renderer& renderer) override;
    bool handlePointer(const PointerEvent& e) override;
    std::optional<Rect> findNamed(std::string_view path) const override;
    void dumpTree(std::ostream& out) const override;

    void destroy() override;

private:
    Runtime& runtime_;
    DisplayEnv& env_;
    double width_, height_;
    std::string quality_ = "high";
    Tweener tweens_;
    PointerDispatch dispatch_;
    ArtCache art_;
    std::weak_ptr<DisplayObject> focus_;
    std::vector<std::shared_ptr<DisplayObject>> walk_; // reused by tick()
    bool hooked_ = false;
    Lifetime life_; // ends once deleted
};

} // namespace plat::timeline
