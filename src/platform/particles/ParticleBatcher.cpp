/*
 * Turns living particles into textured quads in target pixels and hands them to the renderer in
 * runs. build must come before draw, batches and quadCount, which read only the first used_
 * entries. Image names are looked up once per emitter, then particles refer to the results by
 * index.
 */
#include "platform/particles/ParticleBatcher.h"

namespace plat::particles {

// Compares with the last batch only: textures A, B, A give three batches, because joining the two
// A runs would change which particles overlap which. The reference holds only until the next call,
// which may grow the vector.
ParticleBatcher::Batch& ParticleBatcher::batchFor(const GpuTexture* texture, BlendMode blend) {
    if (used_ > 0) {
        Batch& last = batches_[used_ - 1];
        if (last.texture == texture && last.blend == blend) return last;
    }
    if (used_ == batches_.size()) batches_.emplace_back();
    Batch& b = batches_[used_++];
    b.texture = texture;
    b.blend = blend;
    return b;
}

void ParticleBatcher::build(const ParticleSystem& system, ImageLookup& images, const Affine& toTarget, Color tint) {
    // Clearing keeps the buffers' capacity for reuse. The texture pointer is reset so that unused
    // entries do not hold on to a texture that may be gone.
    for (std::size_t i = 0; i < used_; ++i) {
        batches_[i].vertices.clear();
        batches_[i].indices.clear();
        batches_[i].texture = nullptr;
    }
    used_ = 0;
    for (const auto& e : system.emitters()) {
        if (e.particles().empty()) continue;
        resolved_.clear();
        for (const auto& name : e.imageNames()) {
            auto img = images.find(name);
            if (img && (!img->texture || img->texture->disposed() || img->texture->width() <= 0 ||
                        img->texture->height() <= 0))
                img.reset();
            // A missing image is stored as an empty entry, so that the later indices still match
            // the particles' image numbers.
            resolved_.push_back(img);
        }
        for (const auto& p : e.particles()) {
            if (p.image < 0 || static_cast<std::size_t>(p.image) >= resolved_.size() || !resolved_[p.image]) continue;
            const ParticleImage& img = *resolved_[p.image];
            const float a = tint.a * p.colour.a * static_cast<float>(p.alpha);
            // Skipped before batchFor, so an invisible particle neither opens a batch nor splits a
            // run.
            if (a <= 0.002f) continue;
            Batch& batch = batchFor(img.texture, e.blend());
            // Applied right to left: the particle's own placement first, then canvas to target.
            const Affine m = toTarget * placement(p);
            const double tw = img.texture->width(), th = img.texture->height();
            // Texture coordinates are fractions of the texture: pixel 64 of a 256 wide one is
            // 0.25.
            const float u0 = float(img.region.x / tw), v0 = float(img.region.y / th);
            const float u1 = float(img.region.right() / tw), v1 = float(img.region.bottom() / th);
            const Color c{tint.r * p.colour.r, tint.g * p.colour.g, tint.b * p.colour.b, a};
            const Point q[4] = {m.apply(img.quad.x, img.quad.y), m.apply(img.quad.right(), img.quad.y),
                                m.apply(img.quad.right(), img.quad.bottom()), m.apply(img.quad.x, img.quad.bottom())};
            // Indices count from the start of the batch: the third quad has base 8 and uses 8, 9,
            // 10 and 8, 10, 11.
            const int base = static_cast<int>(batch.vertices.size());
            batch.vertices.push_back({float(q[0].x), float(q[0].y), c, u0, v0});
            batch.vertices.push_back({float(q[1].x), float(q[1].y), c, u1, v0});
            batch.vertices.push_back({float(q[2].x), float(q[2].y), c, u1, v1});
            batch.vertices.push_back({float(q[3].x), float(q[3].y), c, u0, v1});
            for (int i : {0, 1, 2, 0, 2, 3}) batch.indices.push_back(base + i);
        }
    }
}

void ParticleBatcher::draw(Renderer& renderer) const {
    for (std::size_t i = 0; i < used_; ++i) {
        const Batch& b = batches_[i];
        // The textures found by build must still be alive here, as only their pointers were kept.
        renderer.drawTriangles(b.texture, b.vertices, b.indices, b.blend);
    }
}

// The pointers lead into the reused buffers, so the next build changes what they show.
std::vector<const ParticleBatcher::Batch*> ParticleBatcher::batches() const {
    std::vector<const Batch*> out;
    for (std::size_t i = 0; i < used_; ++i) out.push_back(&batches_[i]);
    return out;
}

std::size_t ParticleBatcher::quadCount() const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < used_; ++i) n += batches_[i].vertices.size() / 4;
    return n;
}

} // namespace plat::particles
