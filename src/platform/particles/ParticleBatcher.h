#pragma once
// Turns the particles of a system into triangle batches, one per texture and blend mode, so a
// whole effect costs one drawTriangles call per texture. The batcher keeps its buffers from
// frame to frame (no allocation once warmed up).
#include <vector>

#include "platform/particles/ImageLookup.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace plat::particles {

class ParticleBatcher {
public:
    struct Batch {
        const GpuTexture* texture = nullptr;
        BlendMode blend = BlendMode::Normal;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };

    // Builds the batches. `toTarget` maps canvas units to target pixels; `alpha` multiplies
    // every particle's alpha (the display object's own alpha).
    void build(const ParticleSystem& system, ImageLookup& images, const Affine& toTarget, double alpha = 1.0);
    // Draws what build() made.
    void draw(Renderer& renderer) const;

    // The batches holding at least one particle.
    std::vector<const Batch*> batches() const;
    std::size_t quadCount() const;

private:
    Batch& batchFor(const GpuTexture* texture, BlendMode blend);
    std::vector<Batch> batches_;
    std::vector<std::optional<ParticleImage>> resolved_; // per image of the emitter being built
};

} // namespace plat::particles
