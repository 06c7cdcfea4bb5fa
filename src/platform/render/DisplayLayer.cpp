/*
 * Keeps the layers of a frame sorted by z and passes drawing, name lookup and tree dumps on to
 * them, lowest first for drawing and highest first for the other two.
 */
#include "platform/render/DisplayLayer.h"

#include <algorithm>

namespace plat {

// The views point into the caller's text, which must outlive them. '/a//b/' gives a and b.
std::vector<std::string_view> splitNamePath(std::string_view path) {
    std::vector<std::string_view> names;
    while (!path.empty()) {
        const auto slash = path.find('/');
        if (const auto name = path.substr(0, slash); !name.empty()) names.push_back(name);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return names;
}

// Removing first keeps a layer from being listed twice, so adding it again moves it. The stable
// sort puts it above layers already at the same z.
void LayerStack::add(DisplayLayer* layer, int z) {
    remove(layer);
    layers_.emplace_back(z, layer);
    std::stable_sort(layers_.begin(), layers_.end(), [](auto& a, auto& b) { return a.first < b.first; });
}

void LayerStack::remove(DisplayLayer* layer) {
    std::erase_if(layers_, [&](auto& e) { return e.second == layer; });
}

void LayerStack::draw(Renderer& renderer) const {
    // The layers as the frame starts (a layer may add or remove layers while it draws); the
    // list's storage is kept from frame to frame.
    std::vector<std::pair<int, DisplayLayer*>> drawing;
    drawing.swap(drawing_);
    drawing.assign(layers_.begin(), layers_.end());
    for (auto& entry : drawing) {
        // Keeps a layer that was removed, and perhaps destroyed, from being called. One moved to
        // another z meanwhile no longer matches either and is skipped.
        if (std::find(layers_.begin(), layers_.end(), entry) == layers_.end()) continue; // removed meanwhile
        entry.second->draw(renderer);
    }
    drawing.clear();
    drawing_.swap(drawing);
}

std::optional<Rect> LayerStack::findNamed(std::string_view path) const {
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it)
        if (auto r = it->second->findNamed(path)) return r;
    return std::nullopt;
}

void LayerStack::dumpTree(std::ostream& out) const {
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
        out << "# layer z=" << it->first << "\n";
        it->second->dumpTree(out);
    }
}

} // namespace plat
