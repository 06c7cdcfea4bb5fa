/*
 * Routes pointer and wheel events through a list sorted by z. A press that a layer takes records
 * it in bound_, which then steers that pointer's moves and its release past the list. Without a
 * binding, moves are offered to the layers in turn and releases are dropped.
 */
#include "platform/runtime/Pointer.h"

#include <algorithm>

namespace plat {

void PointerRouter::addLayer(PointerLayer* layer, int zOrder) {
    for (auto& e : layers_)
        if (e.layer == layer) return;
    layers_.push_back({layer, zOrder});
    // Highest z first; layers of equal z keep the order they were added in, as the sort is stable.
    std::stable_sort(layers_.begin(), layers_.end(), [](const Entry& a, const Entry& b) { return a.z > b.z; });
}

void PointerRouter::removeLayer(PointerLayer* layer) {
    std::erase_if(layers_, [&](const Entry& e) { return e.layer == layer; });
    for (auto it = bound_.begin(); it != bound_.end();) {
        // A pointer held by the removed layer becomes unbound, so its next Move is a hover and its
        // Up is ignored.
        if (it->second == layer) it = bound_.erase(it);
        else ++it;
    }
}

void PointerRouter::wheel(const WheelEvent& e) {
    const std::vector<Entry> layers = layers_;
    for (const auto& entry : layers) {
        const bool present =
            std::any_of(layers_.begin(), layers_.end(), [&](const Entry& x) { return x.layer == entry.layer; });
        if (present && entry.layer->handleWheel(e)) return;
    }
}

void PointerRouter::dispatch(PointerEvent e) {
    // Work on a copy: a handler may add or remove layers.
    const std::vector<Entry> layers = layers_;
    auto stillThere = [&](PointerLayer* l) {
        return std::any_of(layers_.begin(), layers_.end(), [&](const Entry& x) { return x.layer == l; });
    };
    switch (e.phase) {
    case PointerPhase::Down:
        for (const auto& entry : layers) {
            if (!stillThere(entry.layer)) continue;
            if (entry.layer->handlePointer(e)) {
                bound_[e.id] = entry.layer;
                return;
            }
        }
        return;
    case PointerPhase::Move: {
        auto it = bound_.find(e.id);
        if (it != bound_.end()) {
            e.pressed = true;
            it->second->handlePointer(e);
            return;
        }
        bool covered = false;
        for (const auto& entry : layers) {
            if (!stillThere(entry.layer)) continue;
            // If the second of three layers takes the hover, they see false, false, true.
            e.coveredAbove = covered;
            if (entry.layer->handlePointer(e)) covered = true;
        }
        return;
    }
    case PointerPhase::Up:
    case PointerPhase::Cancel: {
        auto it = bound_.find(e.id);
        if (it == bound_.end()) return;
        PointerLayer* l = it->second;
        // Unbind before the call, which may remove layers and so change bound_; isBound() is
        // already false inside the handler.
        bound_.erase(it);
        l->handlePointer(e);
        return;
    }
    }
}

} // namespace plat
