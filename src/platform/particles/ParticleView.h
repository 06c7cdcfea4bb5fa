#pragma once
// A GPU-stage display object that shows a running particle system, with the textures of an
// asset store, one textured quad per particle, drawn in one batch per run of particles sharing
// a texture and blend mode (see ParticleBatcher).
//
// Images are looked up by name in the store on every draw (a texture removed or disposed in the
// meantime simply draws nothing). A texture is drawn centred on its particle at its untrimmed
// size in points times `unitsPerPoint` canvas units (so effects look alike with 1x, 2x and 3x
// art); a trimmed frame keeps its place inside the untrimmed one. The view's own transform, alpha
// and the filters above it apply to every particle, as to any display object. It has no bounds
// and is never hit. Its batches keep their room from frame to frame: a steady frame allocates
// nothing.
#include "platform/particles/ParticleBatcher.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/stage2d/DisplayObject.h"
#include "platform/stage2d/DrawList.h"

namespace plat::stage2d {
class AssetStore;
}

namespace plat::particles {

class ParticleView : public stage2d::DisplayObject, private stage2d::ItemDrawer {
public:
    ParticleView(const stage2d::AssetStore* images, double unitsPerPoint);

    // The system to draw (not owned; null draws nothing).
    void setSystem(const ParticleSystem* system) { system_ = system; }
    const ParticleSystem* system() const { return system_; }

    void render(stage2d::DrawList& list, const stage2d::RenderState& state) const override;
    stage2d::DisplayObject* hitTest(Point) override { return nullptr; }
    const char* typeName() const override { return "ParticleView"; }

    // The batches of the last draw (for tests and the statistics).
    const ParticleBatcher& batcher() const { return batcher_; }

private:
    void drawItem(Renderer& renderer, std::uint64_t contextGeneration, const stage2d::DrawItem& item) const override;

    const stage2d::AssetStore* images_;
    double unitsPerPoint_;
    const ParticleSystem* system_ = nullptr;
    mutable ParticleBatcher batcher_;
};

} // namespace plat::particles
