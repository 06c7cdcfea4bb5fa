/*
 * Turns the living particles of a system into textured draw items. For each emitter it first
 * resolves the image names to textures, then places one quad per particle by combining the stage
 * transform, the particle's placement and a texture-to-canvas matrix. Without a system or store
 * nothing is drawn.
 */
#include "app/stage/ParticleCanvas.h"

#include "platform/stage2d/AssetStore.h"
#include "platform/stage2d/DrawList.h"

namespace quorbit {

using namespace plat::stage2d;

ParticleCanvas::ParticleCanvas(const AssetStore* images, double unitsPerPoint)
    : images_(images), unitsPerPoint_(unitsPerPoint > 0 ? unitsPerPoint : 1.0) {
    setTouchable(false);
}

void ParticleCanvas::render(DrawList& list, const RenderState& state) const {
    if (!system_ || !images_) return;
    std::vector<TextureRef>& textures = textures_;
    for (const auto& e : system_->emitters()) {
        if (e.particles().empty()) continue;
        textures.clear();
        for (const auto& name : e.imageNames()) {
            TextureRef t = images_->getTexture(name);
            // An unusable texture still takes a slot as null, because p.image indexes this list by
            // position.
            textures.push_back(t && !t->disposed() ? std::move(t) : nullptr);
        }
        for (const auto& p : e.particles()) {
            if (p.image < 0 || std::size_t(p.image) >= textures.size() || !textures[std::size_t(p.image)]) continue;
            const Texture& t = *textures[std::size_t(p.image)];
            const float a = state.tint.a * p.colour.a * float(p.alpha);
            if (a <= 0.002f) continue;
            // Texture pixels -> canvas units, with the untrimmed frame centred on the particle.
            const double u = unitsPerPoint_;
            const double left = t.frame() ? -t.frame()->x : 0.0, top = t.frame() ? -t.frame()->y : 0.0;
            const double k = u / t.scale();
            // With u = 1, t.scale() = 2, frameWidth() = 100 and a frame x of -10, k is 0.5, left
            // is 10 and the x offset is 10 - 50 = -40.
            const plat::Affine toUnits{k, 0, 0, k, (left - t.frameWidth() / 2) * u, (top - t.frameHeight() / 2) * u};
            DrawItem it;
            it.kind = DrawItem::Kind::Texture;
            it.source = t.source().get();
            it.rect = t.region();
            it.transform = state.toStage * plat::particles::placement(p) * toUnits;
            it.color = plat::Color{state.tint.r * p.colour.r, state.tint.g * p.colour.g, state.tint.b * p.colour.b, a};
            it.blend = e.blend();
            list.add(it);
        }
    }
    textures.clear(); // holds no texture past the draw; keeps its room for the next frame
}

} // namespace quorbit
