#include "platform/timeline/TimelineDef.h"

#include <algorithm>

namespace plat::timeline {

namespace {

template <class T>
std::vector<int> rangeStarts(const std::vector<T>& byFrame, int totalFrames) {
    // starts[f - 1] is the first entry at frame f; starts[totalFrames] is the end.
    std::vector<int> starts(static_cast<std::size_t>(totalFrames) + 1, 0);
    std::size_t i = 0;
    for (int f = 1; f <= totalFrames + 1; ++f) {
        while (i < byFrame.size() && byFrame[i].frame < f) ++i;
        starts[static_cast<std::size_t>(f - 1)] = static_cast<int>(i);
    }
    starts[static_cast<std::size_t>(totalFrames)] = static_cast<int>(byFrame.size());
    return starts;
}

template <class T>
void sortByFrame(std::vector<T>& v) {
    std::stable_sort(v.begin(), v.end(), [](const T& a, const T& b) { return a.frame < b.frame; });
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
    ix.keyAt.resize(layers.size());
    for (std::size_t li = 0; li < layers.size(); ++li) {
        auto& table = ix.keyAt[li];
        table.assign(static_cast<std::size_t>(totalFrames), -1);
        const auto& keys = layers[li].keys;
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const int from = std::max(keys[k].frame, 1);
            const int to = k + 1 < keys.size() ? keys[k + 1].frame - 1 : totalFrames;
            for (int f = from; f <= to && f <= totalFrames; ++f)
                table[static_cast<std::size_t>(f - 1)] = static_cast<int>(k);
        }
    }
    ix.actionsByFrame = actions;
    sortByFrame(ix.actionsByFrame);
    ix.actionStart = rangeStarts(ix.actionsByFrame, totalFrames);
    ix.soundsByFrame = sounds;
    sortByFrame(ix.soundsByFrame);
    ix.soundStart = rangeStarts(ix.soundsByFrame, totalFrames);
    index = std::move(ix);
}

} // namespace plat::timeline
