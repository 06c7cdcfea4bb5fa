/*
 * Turns an atlas description into named textures that are all views of one source, so disposing
 * the atlas disposes every one of them. The constructor does all the parsing; later calls only
 * read the sorted map.
 */
#include "platform/stage2d/TextureAtlas.h"

#include <cmath>

namespace plat::stage2d {

namespace {
bool finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}
} // namespace

TextureAtlas::TextureAtlas(TextureRef atlasTexture, const pugi::xml_node& root) : atlas_(std::move(atlasTexture)) {
    // Without a picture the atlas stays empty and reports nothing as skipped.
    if (!atlas_) return;
    const double scale = atlas_->scale();
    const Rect base = atlas_->region();
    for (pugi::xml_node st : root.children("SubTexture")) {
        const std::string name = st.attribute("name").as_string();
        const Rect r{st.attribute("x").as_double(), st.attribute("y").as_double(), st.attribute("width").as_double(),
                     st.attribute("height").as_double()};
        std::optional<Rect> frame;
        // Width and height decide whether there is a frame; a missing offset reads as 0. At scale
        // 2, frameX -2 and frameWidth 68 become -1 and 34 points.
        if (st.attribute("frameWidth") && st.attribute("frameHeight")) {
            frame =
                Rect{st.attribute("frameX").as_double() / scale, st.attribute("frameY").as_double() / scale,
                     st.attribute("frameWidth").as_double() / scale, st.attribute("frameHeight").as_double() / scale};
        }
        // Written so that a coordinate that is not a number ("nan") fails every test.
        const bool inside = r.x >= 0 && r.y >= 0 && r.w >= 0 && r.h >= 0 && r.right() <= base.w && r.bottom() <= base.h;
        if (name.empty() || !inside || !finite(r) || (frame && !finite(*frame))) {
            // An entry without a name is reported as an empty string.
            skipped_.push_back(name);
            continue;
        }
        // Entries are relative to the atlas's own region: with its origin at (100, 50), an entry
        // at (10, 20) starts at (110, 70). A repeated name replaces the earlier entry.
        subs_[name] =
            std::make_shared<Texture>(atlas_->source(), Rect{base.x + r.x, base.y + r.y, r.w, r.h}, scale, frame);
    }
}

TextureRef TextureAtlas::texture(std::string_view name) const {
    auto it = subs_.find(name);
    return it == subs_.end() ? nullptr : it->second;
}

std::vector<std::string> TextureAtlas::names(std::string_view prefix) const {
    std::vector<std::string> out;
    // In sorted order, names sharing a prefix are neighbours, so the scan starts at the first
    // candidate and stops at the first mismatch.
    for (auto it = subs_.lower_bound(prefix); it != subs_.end() && it->first.starts_with(prefix); ++it)
        out.push_back(it->first);
    return out;
}

bool isSequenceFrameName(std::string_view name, std::string_view prefix) {
    // The bare prefix is no frame: for "tile", "tile12" passes but "tile" and "tile1a" do not.
    if (!name.starts_with(prefix) || name.size() == prefix.size()) return false;
    for (char c : name.substr(prefix.size()))
        if (c < '0' || c > '9') return false;
    return true;
}

} // namespace plat::stage2d
