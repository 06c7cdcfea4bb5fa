#pragma once
// How the particle renderer finds the picture for an image name of a project. The display side
// implements it over its texture store (by texture name); tests implement it with a map.
#include <optional>
#include <string>

#include "platform/render/Geometry.h"

namespace plat {
class GpuTexture;
}

namespace plat::particles {

struct ParticleImage {
    const GpuTexture* texture = nullptr; // owned by the store; must outlive the draw call
    Rect region; // pixels of the picture inside the texture
    // Where the region lands, in canvas units, relative to the centre of the untrimmed picture
    // (the particle's position). A trimmed atlas frame has its region offset inside its frame.
    Rect quad;
};

class ImageLookup {
public:
    virtual ~ImageLookup() = default;
    // The picture of a name, or nothing (the particles of a missing image are not drawn).
    virtual std::optional<ParticleImage> find(const std::string& name) = 0;
};

} // namespace plat::particles
