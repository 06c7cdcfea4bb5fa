#pragma once
// A texture atlas: one picture and the named regions of it, read from the Sparrow XML format:
//
//   <TextureAtlas imagePath="game10.png">
//     <SubTexture name="tile01" x="0" y="0" width="64" height="60"
//                 frameX="-2" frameY="-4" frameWidth="68" frameHeight="64"/>
//   </TextureAtlas>
//
// Positions and sizes are in atlas pixels; the frame attributes (all four optional together)
// describe a trimmed frame. Several names may share one rectangle (identical frames packed once).
// Sub-textures have the atlas texture's scale: sizes in points = pixels / scale.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "platform/stage2d/Texture.h"

namespace plat::stage2d {

class TextureAtlas {
public:
    // Reads every SubTexture of the description; entries without a name or with a region outside
    // the picture or with a coordinate that is not a finite number are skipped (reported through
    // `skipped`).
    TextureAtlas(TextureRef atlasTexture, const pugi::xml_node& textureAtlasElement);

    TextureRef texture(std::string_view name) const;
    // Names beginning with prefix, sorted by name.
    std::vector<std::string> names(std::string_view prefix = {}) const;
    const TextureRef& atlasTexture() const { return atlas_; }
    std::size_t size() const { return subs_.size(); }
    const std::vector<std::string>& skipped() const { return skipped_; }
    void dispose() {
        if (atlas_) atlas_->dispose();
    }

private:
    TextureRef atlas_;
    std::map<std::string, TextureRef, std::less<>> subs_;
    std::vector<std::string> skipped_;
};

// True when a name is `prefix` followed by one or more decimal digits and nothing else (the
// frames of a texture sequence: "L02_QRBHead0001" for prefix "L02_QRBHead").
bool isSequenceFrameName(std::string_view name, std::string_view prefix);

} // namespace plat::stage2d
