/*
 * Turns an authored timeline into sorted, cross-linked tables and answers questions about frames
 * from them. buildIndex() sorts labels and keys in place, stretches the length to cover what sits
 * on the timeline, then walks each layer key by key to record how ids carry over. The lookups rely
 * on that order and on those links, so they need buildIndex() to have run since the last edit.
 * Spans handed out point into the index and go stale when it is rebuilt.
 */
#include "platform/timeline/TimelineDef.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace plat::timeline {

namespace {

template <class T>
void sortByFrame(std::vector<T>& v) {
    // Stable, so entries on one frame keep their authored order; actions of a frame run in that
    // order.
    std::stable_sort(v.begin(), v.end(), [](const T& a, const T& b) { return a.frame < b.frame; });
}

template <class T>
std::span<const T> atFrame(const std::vector<T>& byFrame, int frame) {
    // Needs a vector sorted by frame. With entries on frames 2, 5, 5, 9, frame 5 yields the middle
    // two and frame 6 an empty span.
    const auto lo =
        std::lower_bound(byFrame.begin(), byFrame.end(), frame, [](const T& e, int f) { return e.frame < f; });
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
    // Copies are sorted here, so the authored `actions` and `sounds` keep their order, unlike
    // labels and keys.
    ix.actionsByFrame = actions;
    sortByFrame(ix.actionsByFrame);
    ix.soundsByFrame = sounds;
    sortByFrame(ix.soundsByFrame);
    // Where each id's run of keys starts, key by key: held over from the key before, or new.
    ix.links.resize(layers.size());
    // The views point at ids inside `layers`, which must not change while these maps are in use.
    std::unordered_map<std::string_view, int> runOf, runBefore; // id -> run start
    std::unordered_map<std::string_view, int> lastIndex; // id -> its last index in the key
    std::unordered_map<std::string_view, int> firstIndex, firstBefore; // id -> its first index
    for (std::size_t li = 0; li < layers.size(); ++li) {
        const auto& keys = layers[li].keys;
        auto& links = ix.links[li];
        links.resize(keys.size());
        runBefore.clear();
        firstBefore.clear();
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const auto& ps = keys[k].placements;
            links[k].assign(ps.size(), Index::Link{static_cast<int>(k), -1});
            runOf.clear();
            lastIndex.clear();
            firstIndex.clear();
            for (std::size_t pi = 0; pi < ps.size(); ++pi) {
                const std::string& id = ps[pi].id;
                if (id.empty()) continue;
                const auto held = runBefore.find(id);
                // An id in keys 0 and 1, missing from 2 and back in 3 gets run starts 0, 0 and 3:
                // the gap begins a new instance.
                const int run = held != runBefore.end() ? held->second : static_cast<int>(k);
                links[k][pi].runStart = run;
                runOf[id] = run;
                lastIndex[id] = static_cast<int>(pi);
                // try_emplace keeps the first index while the assignment above keeps the last: an
                // id at 1 and 4 gives first 1, last 4.
                firstIndex.try_emplace(id, static_cast<int>(pi));
                if (const auto f = firstBefore.find(id); f != firstBefore.end()) links[k][pi].prevFirst = f->second;
            }
            // The key before points at this key's last placement of each of its ids.
            if (k > 0)
                for (std::size_t pi = 0; pi < keys[k - 1].placements.size(); ++pi) {
                    const auto there = lastIndex.find(keys[k - 1].placements[pi].id);
                    if (there == lastIndex.end() || keys[k - 1].placements[pi].id.empty()) continue;
                    links[k - 1][pi].next = there->second;
                    links[k - 1][pi].nextFirst = firstIndex.at(keys[k - 1].placements[pi].id);
                }
            // This key's maps become the "before" maps; the old contents swapped in are cleared at
            // the next key.
            runBefore.swap(runOf);
            firstBefore.swap(firstIndex);
        }
    }
    index = std::move(ix);
}

int TimelineDef::keyAt(int layer, int frame) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers.size() || frame < 1 || frame > totalFrames) return -1;
    const auto& keys = layers[static_cast<std::size_t>(layer)].keys;
    // The last key starting at or before the frame (of keys on one frame, the last listed); a
    // first key after frame 1 leaves the frames before it empty.
    const auto it =
        std::upper_bound(keys.begin(), keys.end(), frame, [](int f, const Keyframe& k) { return f < k.frame; });
    // With keys on frames 1, 10 and 20, frame 15 finds the key at 20 (index 2) and answers 1.
    return it == keys.begin() ? -1 : static_cast<int>(it - keys.begin()) - 1;
}

bool TimelineDef::heldSince(int layer, int key, int index, int earlierKey) const {
    const auto& keys = layers[static_cast<std::size_t>(layer)].keys;
    const Placement& p = keys[static_cast<std::size_t>(key)].placements[static_cast<std::size_t>(index)];
    if (p.id.empty() || earlierKey < 0 || earlierKey > key) return false;
    // A run that starts at key 2 and reaches key 5 is held since key 3, but not since key 1.
    return link(layer, key, index).runStart <= earlierKey;
}

std::span<const FrameAction> TimelineDef::actionsAt(int frame) const { return atFrame(index.actionsByFrame, frame); }
std::span<const FrameSound> TimelineDef::soundsAt(int frame) const { return atFrame(index.soundsByFrame, frame); }

} // namespace plat::timeline
