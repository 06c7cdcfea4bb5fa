#pragma once
// The GPU stage: the root of one display tree over the screen (stage space = screen pixels), its
// frame scheduler, its touch processing and its GPU context. It is one plat::DisplayLayer at
// layer_z::kGpuStage (bottom of the frame) and steps in the FramePump's `stage` phase.
//
// Running: a new stage is stopped. While stopped it draws nothing, its scheduler stands still,
// no enterFrame event is sent and touches are ignored; runtime timers (the EventLoop) go on.
// Stopping ends every touch that is down as cancelled (its target hears that end before the
// stage stops), since its release would arrive while the stage ignores touches: a finger held
// across a deactivation neither stays bound nor keeps a press lock.
// step() (called by the frame pump once installed) advances the scheduler by the passed span,
// then sends enterFrame to every object on the stage that listens (collected before sending, so
// listeners may change the tree; an object removed meanwhile is skipped).
//
// Touch: pointer events in stage pixels become touches (mouse = touch 0). A press hits the topmost
// visible, touchable object under it through every transform (the stage itself when nothing
// else), binds the touch to it until release, and each change is emitted on the target's `touch`
// signal and bubbles to the stage. With multi-touch off only the first pressed touch counts.
// injectTouch() feeds the same path (tests, automation).
//
// GPU context: simulateContextLoss() drops every GPU copy at once; on a later loop turn the
// context is recreated and contextCreated() fires (asset stores then upload again and report
// their textures restored). Nothing draws between the two.
#include <map>
#include <memory>
#include <optional>
#include <ostream>

#include "platform/render/DisplayLayer.h"
#include "platform/render/Pixmap.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage2d/Container.h"
#include "platform/stage2d/DrawList.h"
#include "platform/stage2d/Juggler.h"
#include "platform/stage2d/Texture.h"

namespace plat::stage2d {

class TextField;
class TextRenderer;

class Stage : public Container, public DisplayLayer {
public:
    Stage(Runtime& runtime, int width, int height, Renderer* renderer = nullptr);
    ~Stage() override;
    static std::shared_ptr<Stage> create(Runtime& runtime, int width, int height, Renderer* renderer = nullptr) {
        return std::make_shared<Stage>(runtime, width, height, renderer);
    }

    int stageWidth() const { return width_; }
    int stageHeight() const { return height_; }
    Runtime& runtime() { return runtime_; }
    Juggler& juggler() { return juggler_; }
    const std::shared_ptr<GpuContext>& context() const { return context_; }
    Signal<>& contextCreated() { return context_->contextCreated; }

    // Registers the stage with the frame pump, the pointer router and (when given) the layer stack.
    void install(LayerStack* layers);
    void uninstall();

    void start() { started_ = true; }
    void stop();
    bool isStarted() const { return started_; }
    void setMultitouchEnabled(bool on) { multitouch_ = on; }
    bool multitouchEnabled() const { return multitouch_; }
    void setColor(Color c) { color_ = c; }
    // Glyph source for the text fields on this stage (not owned; may be null).
    void setTextRenderer(TextRenderer* r) { textRenderer_ = r; }
    TextRenderer* textRenderer() const { return textRenderer_; }

    // One frame of logic; nothing while stopped.
    void step(Duration delta);

    // Drawing.
    void buildDrawList(DrawList& list) const;
    void draw(Renderer& renderer) override;
    // The stage as it shows now, drawn into a bitmap of the stage size (also while stopped).
    Pixmap drawToImage(Renderer& renderer);
    void setShowStats(bool on);
    bool showStats() const { return showStats_; }
    // The statistics line: frames per second over the last second, draw items of the last draw.
    std::string statsText() const;

    // Lost GPU context (also what an installed stage does when the application reports a
    // graphics device reset).
    void simulateContextLoss();

    // Touch.
    bool handlePointer(const PointerEvent& e) override;
    void injectTouch(int id, TouchPhase phase, double x, double y, bool cancelled = false);
    int activeTouches() const { return int(touches_.size()); }

    // Inspection (automation).
    std::optional<Rect> findNamed(std::string_view path) const override;
    void dumpTree(std::ostream& out) const override;
    DisplayObject* hitTestStage(double x, double y);

    DisplayObject* hitTest(Point local) override;
    Stage* asStage() override { return this; }
    const char* typeName() const override { return "Stage"; }
    void dispose() override;

private:
    void dispatch(TouchEvent& event, const std::shared_ptr<DisplayObject>& target);
    void processTouch(int id, TouchPhase phase, double x, double y, bool cancelled);
    void cancelTouches();

    Runtime& runtime_;
    int width_, height_;
    std::shared_ptr<GpuContext> context_;
    Juggler juggler_;
    LayerStack* layers_ = nullptr;
    bool installed_ = false;
    bool started_ = false, multitouch_ = true, showStats_ = false;
    Color color_{0, 0, 0, 0};
    std::map<int, Touch> touches_;
    std::weak_ptr<DisplayObject> hoverTarget_;
    DrawList drawList_;
    std::vector<DisplayObjectPtr> listeners_; // step()'s enterFrame list, storage reused
    // Statistics.
    int framesThisSecond_ = 0, fps_ = 0;
    double secondAcc_ = 0;
    std::size_t lastDrawItems_ = 0;
    std::shared_ptr<TextField> statsField_;
    TextRenderer* textRenderer_ = nullptr;
};

} // namespace plat::stage2d
