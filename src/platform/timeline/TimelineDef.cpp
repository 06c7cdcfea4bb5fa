#include "platform/timeline/TimelineDef.h"

#include <algorithm>

namespace plat::timeline {

namespace {

template <class T>
void sortByFrame(std::vector<T>& v) {
    std::stable_sort(v.begin(), v.end(), [](const T& a, const T& b) { return a.frame < b.frame; });
}

template <class T>
std::span<const T> atFrame(const std::vector<T>& byFrame, int frame) {
    const auto lo = std::lower_bound(byFrame.begin(), byFrame.end(), frame, [](const T& e, int f) { return e.frame < f; });
    const auto hi = std::upper_bound(lo, byFrame.end(), frame, [](int f, const T& e) { return f < e.frame; });
    return {lo, hi};
}

} // namespace

void TimelineDef::buildIndex() {
    sortByFrame(labels);
    int last = std::max(totalFrames, 1);
    for (auto& layer : layers) {
        sortByFrame(layer.keys);
        if (!layer.keys.empty()) last = std::max(last, layer.keys.back().frame);
    }
    for (const auto& l : labels) last = std::max(last, l.frame);
    for (const auto& a : actions) last = std::max(last, a.frame);
    for (const auto& s : sounds) last = std::max(last, s.frame);
    totalFrames = last;

    Index ix;
    ix.built = true;
    ix.actionsByFrame = actions;
    sortByFrame(ix.actionsByFrame);
    ix.soundsByFrame = sounds;
    sortByFrame(ix.soundsByFrame);
    index = std::move(ix);
}

int TimelineDef::keyAt(int layer, int frame) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers.size() || frame < 1 || frame > totalFrames) return -1;
    const auto& keys = layers[static_cast<std::size_t>(layer)].keys;
    // The last key starting at or before the frame (of keys on one frame, the last listed); a
    // first key after frame 1 leaves the frames before it empty.
    const auto it = std::upper_bound(keys.begin(), keys.end(), frame, [](int f, const Keyframe& k) { return f < k.frame; });
    return it == keys.begin() ? -1 : static_cast<int>(it - keys.begin()) - 1;
}

std::span<const FrameAction> TimelineDef::actionsAt(int frame) const { return atFrame(index.actionsByFrame, frame); }
std::span<const FrameSound> TimelineDef::soundsAt(int frame) const { return atFrame(index.soundsByFrame, frame); }

} // namespace plat::timeline
