#pragma once
// Turns the particles of a system into triangle batches: every run of particles that share a
// texture and a blend mode becomes one batch, so an effect whose pictures lie on one atlas page
// costs one drawTriangles call per blend mode change, and particles still overlap in the order
// they are drawn one by one (emitter by emitter, oldest first). The batcher keeps its buffers
// from frame to frame (no allocation once warmed up).
#include <optional>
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

    // Builds the batches. `toTarget` maps canvas units to target pixels; `tint` multiplies every
    // particle's colour and alpha (the display object's own alpha and the filters above it).
    // Particles whose alpha is about zero are left out.
    void build(const ParticleSystem& system, ImageLookup& images, const Affine& toTarget, Color tint = {});
    // Draws what build() made, in order.
    void draw(Renderer& renderer) const;

    // The batches of the last build, in drawing order (each holds at least one particle).
    std::vector<const Batch*> batches() const;
    std::size_t quadCount() const;

private:
    Batch& batchFor(const GpuTexture* texture, BlendMode blend);
    std::vector<Batch> batches_; // the first used_ hold this build's runs; the rest keep their room
    std::size_t used_ = 0;
    std::vector<std::optional<ParticleImage>> resolved_; // per image of the emitter being built
};

} // namespace plat::particles
