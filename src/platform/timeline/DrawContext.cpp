#include "platform/timeline/DrawContext.h"

namespace plat::timeline {

// Runs before the rasterise callback, so allowance() already includes the room freed here. Half
// the budget is 16777216 pixels: four 2048x2048 textures reach it exactly and drop nothing, a
// fifth goes past it.
void ArtCache::makeRoomFor(const Key& key) {
    if (heldPixels_ > kPixelBudget / 2) {
        // Short of room: this art's rasters at other scales (a scale tween leaves one per step)
        // give theirs back first; one comes back if its scale does. Those drawn in this frame (by
        // other instances of the art) stay, or two instances would take turns rasterising.
        std::erase_if(entries_, [&](const auto& e) {
            const bool drop = e.first.art == key.art && e.first.renderer == key.renderer && e.second.drawn != frame_;
            if (drop) heldPixels_ -= pixelsOf(e.second);
            return drop;
        });
    }
}

GpuTexturePtr ArtCache::addVector(Renderer& renderer, const Key& key, const std::shared_ptr<const void>& art,
                                  const Pixmap& img) {
    ++rasters_;
    // A failed raster is stored as a null texture of zero pixels, so later lookups find it and do
    // not rasterise again each frame.
    GpuTexturePtr tex = img.valid() ? renderer.upload(img) : nullptr;
    add(key, Entry{art, tex, frame_});
    return tex;
}

GpuTexturePtr ArtCache::image(Renderer& renderer, const std::shared_ptr<const Pixmap>& image) {
    if (!image || !image->valid()) return nullptr;
    const Key key{image.get(), 1.0, &renderer};
    if (Entry* e = live(key)) {
        markDrawn(key, *e);
        return e->texture;
    }
    GpuTexturePtr tex = renderer.upload(*image);
    add(key, Entry{image, tex, frame_});
    return tex;
}

GpuTexturePtr ArtCache::addKept(Renderer& renderer, const Key& key, const std::shared_ptr<const void>& art,
                                const VectorContent& c) {
    // The size goes first and ends at the line break, so different sizes or texts cannot produce
    // the same key.
    std::string content = std::to_string(c.width) + "x" + std::to_string(c.height) + "\n" + c.svg;
    GpuTexturePtr tex;
    if (auto it = kept_.find(content); it != kept_.end()) {
        if (it->second->renderer == &renderer) {
            // splice() relinks the node without invalidating iterators, so the one stored in kept_
            // stays valid.
            keptOrder_.splice(keptOrder_.begin(), keptOrder_, it->second);
            tex = it->second->texture;
            ++reused_;
        } else {
            dropKept(it->second);
        }
    }
    if (!tex) {
        ++rasters_;
        const Pixmap img = Pixmap::loadSvgText(c.svg, c.width, c.height);
        tex = img.valid() ? renderer.upload(img) : nullptr;
        const long long px = tex ? static_cast<long long>(tex->width()) * tex->height() : 0;
        // A raster larger than the whole budget is not kept, as it would evict everything and
        // still not fit. With the default 8388608 pixels, two 2048x2048 rasters fit exactly and a
        // third drops the least recently used.
        if (tex && px <= keptBudget_) {
            while (!keptOrder_.empty() && keptPixels_ + px > keptBudget_) dropKept(std::prev(keptOrder_.end()));
            // The list needs its own copy of the content, since dropKept() finds the map entry
            // through it; only afterwards may the string be moved.
            keptOrder_.push_front(Kept{content, tex, &renderer});
            kept_.emplace(std::move(content), keptOrder_.begin());
            keptPixels_ += px;
        }
    }
    add(key, Entry{art, tex, frame_});
    return tex;
}

void ArtCache::dropKept(std::list<Kept>::iterator it) {
    // The total and the map key are read from the node, so the node must be erased last.
    keptPixels_ -= it->texture ? static_cast<long long>(it->texture->width()) * it->texture->height() : 0;
    kept_.erase(it->content);
    keptOrder_.erase(it);
}

void ArtCache::dropKept() {
    kept_.clear();
    keptOrder_.clear();
    keptPixels_ = 0;
}

ArtCache::Entry* ArtCache::live(const Key& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    if (!it->second.art.expired()) return &it->second;
    // The art this entry was made for is gone and other art now lives at its address.
    heldPixels_ -= pixelsOf(it->second);
    entries_.erase(it);
    return nullptr;
}

void ArtCache::add(const Key& key, Entry entry) {
    added_ = true;
    heldPixels_ += pixelsOf(entry);
    entries_.emplace(key, std::move(entry));
}

void ArtCache::prune(const Renderer* renderer) {
    const bool drawnChanged = drawnCount_ != lastDrawnCount_ || drawnSum_ != lastDrawnSum_;
    lastDrawnCount_ = drawnCount_;
    lastDrawnSum_ = drawnSum_;
    drawnCount_ = 0;
    drawnSum_ = 0;
    ++frame_;
    const bool shortOfRoom = heldPixels_ > kPixelBudget / 2 && frame_ - prunedFrame_ >= kPruneEveryFramesWhenShort;
    const bool changed = drawnChanged || added_;
    // The frame after a change walks as well: art let go of after the frame that stopped drawing it.
    if (!changed && !settling_ && renderer == prunedFor_ && !shortOfRoom) return;
    settling_ = changed;
    added_ = false;
    prunedFor_ = renderer;
    prunedFrame_ = frame_;
    std::erase_if(entries_, [&](const auto& e) {
        const bool drop = e.second.art.expired() || e.first.renderer != renderer;
        if (drop) heldPixels_ -= pixelsOf(e.second);
        return drop;
    });
    for (auto it = keptOrder_.begin(); it != keptOrder_.end();) {
        auto next = std::next(it);
        if (it->renderer != renderer) dropKept(it);
        it = next;
    }
}

} // namespace plat::timeline
