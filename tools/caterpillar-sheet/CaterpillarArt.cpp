/*
 * Reads the caterpillar's atlases, groups their frames into clips and lays the clips out as a
 * straight body. load uploads the pictures as textures and also keeps them in memory: drawStraight
 * draws from the textures, framePicture reads the kept pixels. Both get their frames through clip,
 * so load must have succeeded first; before that clip gives empty lists, framePicture an empty
 * picture, and drawStraight draws nothing.
 */
#include "CaterpillarArt.h"

#include <algorithm>
#include <cctype>
#include <pugixml.hpp>

#include "app/caterpillar/segmentKind.h"

namespace sheet {

using quorbit::segmentKind;

const std::vector<std::string>& clipNames() {
    static const std::vector<std::string> names = {"caterpillarHead",     "caterpillarbodyseg1", "caterpillarbodyseg2",
                                                   "caterpillarbodyseg3", "caterpillarbodyseg4", "caterpillarbodyseg5",
                                                   "caterpillartail"};
    return names;
}

namespace {

// An empty string is refused, so a bare prefix without a frame number is no frame. The unsigned
// char parameter matters because isdigit is undefined for negative values.
bool digitsOnly(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

segmentKind kindOfPart(int part, int parts) {
    return part == 0 ? segmentKind::head : part == parts - 1 ? segmentKind::tail : segmentKind::body;
}

} // namespace

// Run it once per object, since it appends to what is already held. A failure returns before
// clips_ and pictureOf_ are filled.
bool CaterpillarArt::load(plat::Renderer& renderer, const std::filesystem::path& folder, std::string& error) {
    std::map<std::string, std::vector<std::pair<std::string, Frame>>> named;
    for (int i = 1; i <= 7; ++i) {
        const auto xml = folder / ("game1caterpillarp" + std::to_string(i) + ".xml");
        pugi::xml_document doc;
        if (!doc.load_file(xml.c_str())) {
            error = "cannot read " + xml.string();
            return false;
        }
        const auto root = doc.child("TextureAtlas");
        plat::Pixmap picture = plat::Pixmap::loadFile((folder / root.attribute("imagePath").value()).string());
        if (!picture.valid()) {
            error = "cannot read the picture of " + xml.string();
            return false;
        }
        textures_.push_back(renderer.upload(picture));
        pictures_.push_back(std::move(picture));
        const plat::GpuTexture* texture = textures_.back().get();
        for (auto s : root.children("SubTexture")) {
            const std::string name = s.attribute("name").value();
            Frame f;
            f.texture = texture;
            f.region = {s.attribute("x").as_double(), s.attribute("y").as_double(), s.attribute("width").as_double(),
                        s.attribute("height").as_double()};
            f.frameX = s.attribute("frameX").as_double();
            f.frameY = s.attribute("frameY").as_double();
            // Untrimmed frames may leave out the frame attributes: the size then falls back to the
            // region's, and the offsets above to 0.
            f.frameWidth = s.attribute("frameWidth").as_double(f.region.w);
            f.frameHeight = s.attribute("frameHeight").as_double(f.region.h);
            // No clip name is the beginning of another, so a name lands in one clip at most:
            // caterpillarbodyseg10002 is frame 0002 of caterpillarbodyseg1.
            for (const auto& prefix : clipNames())
                if (name.rfind(prefix, 0) == 0 && digitsOnly(name.substr(prefix.size())))
                    named[prefix].push_back({name, f});
        }
    }
    // Done only after the last push_back, because a growing pictures_ would move its elements and
    // leave these pointers dangling.
    for (std::size_t i = 0; i < pictures_.size(); ++i) pictureOf_[textures_[i].get()] = &pictures_[i];
    for (auto& [prefix, list] : named) {
        // Names compare as text, so frame numbers need equal digit counts: 0009 comes before 0010,
        // but 9 would come after 10.
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [n, f] : list) clips_[prefix].push_back(f);
    }
    return true;
}

const std::vector<Frame>& CaterpillarArt::clip(const std::string& prefix) const {
    static const std::vector<Frame> none;
    const auto it = clips_.find(prefix);
    return it == clips_.end() ? none : it->second;
}

plat::Pixmap CaterpillarArt::framePicture(const std::string& prefix, int index) const {
    const auto& frames = clip(prefix);
    if (index < 0 || index >= int(frames.size())) return plat::Pixmap();
    const Frame& f = frames[std::size_t(index)];
    plat::Pixmap out(int(f.frameWidth), int(f.frameHeight));
    const plat::Pixmap& src = *pictureOf_.at(f.texture);
    // Subtracting the negative offsets moves the pixels into the whole frame: with frameX -6 and
    // frameY -4, the region's first pixel lands at (6, 4).
    for (int y = 0; y < int(f.region.h); ++y)
        for (int x = 0; x < int(f.region.w); ++x)
            out.setPixel(x - int(f.frameX), y - int(f.frameY), src.pixel(int(f.region.x) + x, int(f.region.y) + y));
    return out;
}

// Four parts give 0, 19, 34, 49. A negative count is raised to 0 before it becomes a vector size.
std::vector<double> pivotDistances(int parts) {
    std::vector<double> d(std::size_t(std::max(parts, 0)), 0);
    for (int i = 1; i < parts; ++i) d[std::size_t(i)] = d[std::size_t(i - 1)] + (i == 1 ? 19 : 15);
    return d;
}

void drawStraight(plat::Renderer& renderer, const CaterpillarArt& art, double x, double y, double units, int bodies,
                  const std::function<int(int)>& frameOf) {
    const int parts = bodies + 2;
    const auto distance = pivotDistances(parts);
    for (int i = parts - 1; i >= 0; --i) {
        const segmentKind kind = kindOfPart(i, parts);
        // Body parts 1 to 5 take designs 1 to 5, and part 6 starts again at design 1.
        const std::string& prefix = kind == segmentKind::head   ? clipNames()[0]
                                    : kind == segmentKind::tail ? clipNames()[6]
                                                                : clipNames()[std::size_t(1 + (i - 1) % 5)];
        const auto& frames = art.clip(prefix);
        if (frames.empty()) continue;
        const Frame& first = frames.front();
        // A frame number past the end of a shorter clip holds its last frame. The empty check
        // above keeps the clamp's upper bound from falling below 0.
        const Frame& f = frames[std::size_t(std::clamp(frameOf(i), 0, int(frames.size()) - 1))];
        const auto info = quorbit::segmentKindOf(kind);
        // Pixels of the frame to target pixels: the shown height is designHeight / 4 units,
        // measured on the clip's first frame as the game does.
        const double s = units * info.designHeight / quorbit::kSegmentAssetScale / first.frameHeight;
        const double px = info.pivotX * first.frameWidth, py = info.pivotY * first.frameHeight;
        // Read from right to left: region pixels move so that the pivot is the origin, are scaled,
        // then go to the part's place. With px 50 and frameX -6 the region's left edge starts at
        // -44.
        const plat::Affine toTarget = plat::Affine::translation(x - distance[std::size_t(i)] * units, y) *
                                      plat::Affine::scaling(s, s) *
                                      plat::Affine::translation(-px - f.frameX, -py - f.frameY);
        renderer.drawTexture(*f.texture, f.region, toTarget);
    }
}

} // namespace sheet
