#pragma once
// The authored timeline of a clip, as data: what a screen document (or code) describes and what a
// Clip plays. Nothing here runs; a Clip reads it.
//
// Frames are counted from 1. A layer holds keyframes in ascending frame order; a keyframe holds
// from its frame up to the frame before the next keyframe of the same layer (the last one holds to
// the end of the timeline). A keyframe with no placements leaves its layer empty for its span.
//
// Identity: within one layer, a placement whose `id` also appears in the layer's previous
// keyframe (contiguous spans) is the same instance: it keeps the display object, its own playhead
// and the properties code set on it. A placement whose id is new, or that follows a keyframe
// without that id, is made afresh from its symbol. An empty id means "always a new instance".
//
// Depth: layers are listed bottom first; inside a keyframe, placements are listed bottom first.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plat::timeline {

// The authored properties of one instance on one keyframe.
struct Placement {
    std::string id; // identity across keyframes of the same layer (see above)
    std::string name; // instance name ("" = unnamed)
    std::string symbol; // class name of a library symbol (clip, shape, bitmap or text)
    double x = 0, y = 0;
    double scaleX = 1, scaleY = 1;
    double rotation = 0; // degrees, clockwise (y grows downwards)
    double alpha = 1;
    bool visible = true;
};

struct Keyframe {
    int frame = 1; // first frame of the span, 1-based
    // Interpolate linearly from this keyframe's properties to the next keyframe's, for the
    // placements (same id) present in both.
    bool tween = false;
    std::vector<Placement> placements;
};

struct Layer {
    std::string name;
    std::vector<Keyframe> keys; // ascending `frame`, the first normally at frame 1
};

struct FrameLabel {
    int frame = 1;
    std::string name; // free text, may hold ':', '(', ')', ',', '"', '_', spaces
};

// The fixed set of data-only frame actions. They run on every arrival at their frame (after the
// frame's placements and sounds, before the frame scripts registered from code).
enum class FrameActionKind {
    Stop, // stop the playhead on this frame
    Play, // play on from this frame
    GotoAndStop, // go to `frame` or `label`, stop there
    GotoAndPlay, // go to `frame` or `label`, play from there
    GotoLanguage, // go to and stop on the frame labelled with the current content language
    Hide, // hide the clip itself (visible = false; keyframes no longer show it)
};

struct FrameAction {
    int frame = 1; // where the action sits
    FrameActionKind kind = FrameActionKind::Stop;
    int targetFrame = 0; // Goto*: a frame number, used when `targetLabel` is empty
    std::string targetLabel; // Goto*: a label text (exact match)
};

// A sound started when the playhead arrives at the frame (through the stage's sound hook).
struct FrameSound {
    int frame = 1;
    std::string name; // sound name as the audio subsystem knows it
};

struct TimelineDef {
    int totalFrames = 1;
    std::vector<Layer> layers; // bottom first
    std::vector<FrameLabel> labels; // ascending frame; at most one label per frame recommended
    std::vector<FrameAction> actions;
    std::vector<FrameSound> sounds;

    // Derived tables, built by buildIndex() (the loader calls it once when the timeline is
    // complete; a Clip calls it if it was not done). Not part of the authored data. Their size
    // follows what the timeline holds, never layers x frames: a long timeline of many empty
    // layers costs nothing per frame.
    struct Index {
        bool built = false;
        std::vector<FrameAction> actionsByFrame; // stable-sorted copies
        std::vector<FrameSound> soundsByFrame;
        // links[layer][key][placement]: how a placement's instance carries on across keys.
        struct Link {
            int runStart = 0; // the first key of the unbroken run of keys holding its id up to
                // this one (this key itself for an empty or a new id)
            int next = -1; // its id's placement in the next key (the last listed), or -1
            int nextFirst = -1; // ... the first listed in the next key, or -1
            int prevFirst = -1; // ... the first listed in the key before, or -1
        };
        std::vector<std::vector<std::vector<Link>>> links;
    };
    Index index;

    // Sorts labels, actions and sounds by frame (stable), clamps `totalFrames` to at least the
    // last keyframe, label, action or sound, and builds the index. Safe to call again after edits.
    void buildIndex();

    // With the index built: the keyframe of a layer holding a frame (-1 for none), and the actions
    // and sounds of a frame in their authored order.
    int keyAt(int layer, int frame) const;
    // True when the id of placement `index` of key `key` of `layer` has been held by every key
    // from `earlierKey` to this one: an instance of it placed by `earlierKey` is the same instance
    // (see "Identity" above). False for an empty id.
    bool heldSince(int layer, int key, int index, int earlierKey) const;
    const Index::Link& link(int layer, int key, int index) const {
        return this->index
            .links[static_cast<std::size_t>(layer)][static_cast<std::size_t>(key)][static_cast<std::size_t>(index)];
    }
    std::span<const FrameAction> actionsAt(int frame) const;
    std::span<const FrameSound> soundsAt(int frame) const;
};

} // namespace plat::timeline
