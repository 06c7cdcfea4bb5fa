/*
 * Puts a particle system into the stage's draw list and draws it when the list calls back.
 * render() only queues an item holding the transform and tint; drawItem() later builds the batches
 * from the system's particles and draws them. In between sits a short-lived image lookup that
 * turns store textures into GPU textures with their place around the particle.
 */
#include "platform/particles/ParticleView.h"

#include "platform/stage2d/AssetStore.h"
#include "platform/stage2d/Texture.h"

namespace plat::particles {

namespace {

// The pictures of a store, uploaded for the renderer that draws them.
class StoreImages : public ImageLookup {
public:
    StoreImages(const stage2d::AssetStore& store, double unitsPerPoint, Renderer& renderer, std::uint64_t generation)
        : store_(store), units_(unitsPerPoint), renderer_(renderer), generation_(generation) {}

    std::optional<ParticleImage> find(const std::string& name) override {
        const stage2d::TextureRef t = store_.getTexture(name);
        if (!t || t->disposed()) return std::nullopt;
        const GpuTexture* gpu = t->source()->gpu(renderer_, generation_);
        if (!gpu) return std::nullopt;
        // The untrimmed frame is centred on the particle; a trimmed region keeps its place in it.
        const double left = t->frame() ? -t->frame()->x : 0.0, top = t->frame() ? -t->frame()->y : 0.0;
        // The region is in texture pixels, so it is divided by the texture's scale before the
        // units apply: 100 px at scale 2 with 3 units per point is 150 units wide.
        const double k = units_ / t->scale();
        // The frame size is already in points and takes units_ alone. A frame 60 wide with x = -10
        // and 2 units per point puts the left edge at (10 - 30) * 2 = -40.
        const Rect quad{(left - t->frameWidth() / 2) * units_, (top - t->frameHeight() / 2) * units_, t->region().w * k,
                        t->region().h * k};
        return ParticleImage{gpu, t->region(), quad};
    }

private:
    const stage2d::AssetStore& store_;
    double units_;
    Renderer& renderer_;
    std::uint64_t generation_;
};

} // namespace

ParticleView::ParticleView(const stage2d::AssetStore* images, double unitsPerPoint)
    : images_(images), unitsPerPoint_(unitsPerPoint > 0 ? unitsPerPoint : 1.0) {
    setTouchable(false);
}

void ParticleView::render(stage2d::DrawList& list, const stage2d::RenderState& state) const {
    if (!system_ || !images_ || system_->livingCount() == 0) return;
    stage2d::DrawItem it;
    it.kind = stage2d::DrawItem::Kind::Drawer;
    it.drawer = this;
    it.transform = state.toStage;
    it.color = state.tint;
    list.add(it);
}

void ParticleView::drawItem(Renderer& renderer, std::uint64_t generation, const stage2d::DrawItem& item) const {
    // Checked again because setSystem() may have changed the pointer since render() queued the
    // item.
    if (!system_ || !images_) return;
    StoreImages images(*images_, unitsPerPoint_, renderer, generation);
    batcher_.build(*system_, images, item.transform, item.color);
    batcher_.draw(renderer);
}

} // namespace plat::particles
