#include "platform/render/DisplayLayer.h"

#include <algorithm>

namespace plat {

void LayerStack::add(DisplayLayer* layer, int z) {
    remove(layer);
    layers_.emplace_back(z, layer);
    std::stable_sort(layers_.begin(), layers_.end(), [](auto& a, auto& b) { return a.first < b.first; });
}

void LayerStack::remove(DisplayLayer* layer) {
    std::erase_if(layers_, [&](auto& e) { return e.second == layer; });
}

void LayerStack::draw(Renderer& renderer) const {
    const auto copy = layers_;
    for (auto& [z, l] : copy) l->draw(renderer);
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
