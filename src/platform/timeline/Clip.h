#pragma once
// A clip: a container with its own timeline (frames from 1), made from a clip symbol.
//
// Playhead: a new clip stands on frame 1 and plays. Its frame-1 children are placed at once;
// frame 1's sounds, actions and scripts run on its first tick (its first timeline phase on the
// stage; that tick does not advance), or at once when code sends it to a frame before that.
// Each later tick of a playing clip moves it one frame on, from the last frame back to frame 1.
// A one-frame clip never moves. Hidden clips tick like visible ones; clips off the stage do not.
//
// Arrival at a frame (by tick or by goto) runs, in this order: placements of the frame's
// keyframes (see TimelineDef for identity and depth), the frame's sounds (through the env's sound
// hook), the frame's document actions, then the frame script registered from code. If one of
// them moves the playhead, the rest of that frame's work is skipped (the new frame's runs
// instead). A goto to the frame the clip already stands on changes only the play state.
// A goto made by that work (or by code it calls) places the new frame's children at once; the new
// frame's sounds, actions and scripts run when the work in hand has returned, in a loop, never
// nested. One run works through at most 64 arrivals (frames that send the playhead to each other
// go on for ever): the arrival still due then runs on the next tick instead of a frame advance.
//
// Bad gotos (frame outside 1..totalFrames, unknown label) leave the playhead where it is, keep
// the play state, write a trace line and return false.
//
// Depth: an instance placed by the timeline goes just above the topmost child that was placed
// with a smaller depth (layer, then order in the keyframe), or at the bottom when there is none;
// children added by code keep their places. swapChildren trades the two children's depth slots.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/timeline/Container.h"
#include "platform/timeline/Symbol.h"

namespace plat::timeline {

class DisplayEnv;
class SymbolLibrary;

class Clip : public Container {
public:
    // An empty clip of one frame (made by code).
    explicit Clip(DisplayEnv& env);
    // A clip playing a clip symbol's timeline (a symbol of another kind gives an empty clip). The
    // symbols it places are taken from `home` first (its document's library), then from the env's.
    Clip(DisplayEnv& env, SymbolPtr symbol, std::shared_ptr<const SymbolLibrary> home = {});
    ~Clip() override;

    int currentFrame() const { return frame_; }
    int totalFrames() const { return timeline_->totalFrames; }
    bool isPlaying() const { return playing_; }

    void play();
    void stop();
    bool gotoAndPlay(int frame);
    bool gotoAndPlay(std::string_view label);
    bool gotoAndStop(int frame);
    bool gotoAndStop(std::string_view label);
    // One frame on / back, and stop (no wrap: at the end nothing moves).
    void nextFrame();
    void prevFrame();

    // The label placed on exactly the current frame, or null.
    const std::string* frameLabel() const;
    // The nearest label at or before the current frame ("" when none).
    const std::string& currentLabel() const;
    // Every label with its frame, ascending.
    const std::vector<FrameLabel>& labels() const { return timeline_->labels; }
    // Frame of a label (exact text), -1 when none.
    int frameOfLabel(std::string_view label) const;

    // " frame=N/TOTAL[ label="L"] playing|stopped"
    void dumpDetails(std::ostream& out) const override;

    // Code run on every arrival at `frame` (replaces an earlier script for that frame; an empty
    // function removes it). Runs after the frame's document actions.
    void addFrameScript(int frame, std::function<void()> script);
    void removeFrameScripts() { scripts_.clear(); }

    // One tick of this clip's timeline (the stage calls it once per frame, parents before
    // children). Does nothing once destroyed.
    void tick();

    const SymbolPtr& symbol() const { return symbol_; }
    DisplayEnv& env() const { return *env_; }

    // Stops the playhead, drops the frame scripts, and destroys the subtree.
    void destroy() override;

private:
    struct Placed {
        int key; // keyframe index it was last placed by
        int index; // its placement's index in that keyframe
        const Placement* placement;
        const Placement* tweenTo; // same id in the next keyframe when the key tweens, else null
        DisplayPtr object;
    };
    // What a key change works with, kept from change to change (a clip that loops through its
    // keys allocates nothing for it once warm).
    struct PlaceScratch {
        std::vector<Placed> now;
        std::vector<char> reused;
        std::vector<int> slotOf; // old placement index -> its entry in the old instances
        std::vector<std::pair<std::string_view, std::size_t>> byId; // old instances, sorted by id
        std::vector<std::pair<int, DisplayPtr>> fresh; // new instances and their depths
        std::vector<DisplayPtr> gone;
    };

    void moveTo(int frame);
    bool gotoFrame(int frame, bool play);
    bool gotoLabel(std::string_view label, bool play);
    void runArrivals();
    void runArrival();
    void placeLayer(int layer, int frame);
    void tweenLayer(int layer, int frame);
    void trace(std::string_view what) const;

    DisplayEnv* env_;
    SymbolPtr symbol_;
    std::shared_ptr<const SymbolLibrary> home_;
    const TimelineDef* timeline_;
    int frame_ = 1;
    bool playing_ = true;
    bool firstPending_ = true;
    bool arrivalDue_ = false; // the current frame's sounds, actions and scripts are still to run
    bool inArrivals_ = false; // runArrivals is on the stack
    bool boundTraced_ = false;
    std::uint64_t moves_ = 0; // bumped on every frame change
    std::vector<int> layerKey_; // keyframe applied per layer, -1 none
    std::vector<std::vector<Placed>> placed_; // per layer, in its keyframe's order
    std::unique_ptr<PlaceScratch> scratch_;
    std::map<int, std::function<void()>> scripts_;
};

} // namespace plat::timeline
