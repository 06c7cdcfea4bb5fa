#pragma once
// The render target of one running effect: draws the particles of a particle system with the
// textures of an asset store, one textured quad per particle.
//
// Images are looked up by name in the store on every draw (a texture removed or disposed in the
// meantime simply draws nothing). A texture is drawn centred on its particle at its untrimmed
// size in points times `unitsPerPoint` canvas units (the folder's scaleupdownfix, so effects look
// alike with 1x, 2x and 3x art); a trimmed frame keeps its place inside the untrimmed one.
// The canvas has no bounds and is never hit.
#include <vector>

#include "platform/particles/ParticleSystem.h"
#include "platform/stage2d/DisplayObject.h"
#include "platform/stage2d/Texture.h"

namespace plat::stage2d {
class AssetStore;
}

namespace quorbit {

class ParticleCanvas : public plat::stage2d::DisplayObject {
public:
    ParticleCanvas(const plat::stage2d::AssetStore* images, double unitsPerPoint);

    // The system to draw (not owned; null draws nothing).
    void setSystem(const plat::particles::ParticleSystem* system) { system_ = system; }

    void render(plat::stage2d::DrawList& list, const plat::stage2d::RenderState& state) const override;
    plat::stage2d::DisplayObject* hitTest(plat::Point) override { return nullptr; }
    const char* typeName() const override { return "ParticleCanvas"; }

private:
    const plat::stage2d::AssetStore* images_;
    double unitsPerPoint_;
    const plat::particles::ParticleSystem* system_ = nullptr;
    mutable std::vector<plat::stage2d::TextureRef> textures_; // an emitter's pictures, reused each frame
};

} // namespace quorbit
