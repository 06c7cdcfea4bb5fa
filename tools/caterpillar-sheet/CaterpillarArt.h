#pragma once
// The caterpillar's seven clips as packed in one texture folder (the Sparrow atlases
// game1caterpillarp1..p7), and a straight caterpillar drawn from them with the pivots, scales and
// spacing the game uses: the contact sheet and the art checks build on it.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/render/Pixmap.h"
#include "platform/render/Renderer.h"

namespace sheet {

// One frame of a clip: its trimmed pixels in the atlas and where they lie in the whole frame.
struct Frame {
    const plat::GpuTexture* texture = nullptr;
    plat::Rect region; // in the atlas picture
    double frameX = 0, frameY = 0; // <= 0: the frame's corner relative to the region
    double frameWidth = 0, frameHeight = 0; // the untrimmed frame
};

// The clip prefixes, head first: caterpillarHead, caterpillarbodyseg1..5, caterpillartail.
const std::vector<std::string>& clipNames();

class CaterpillarArt {
public:
    // Loads every atlas of the folder whose name begins with "game1caterpillarp"; false with
    // an error when one cannot be read.
    bool load(plat::Renderer& renderer, const std::filesystem::path& folder, std::string& error);
    // The frames of a clip in order (names: prefix + digits), as the asset store lists them.
    const std::vector<Frame>& clip(const std::string& prefix) const;
    // The picture of one frame, untrimmed (for pixel checks).
    plat::Pixmap framePicture(const std::string& prefix, int index) const;

private:
    std::vector<plat::GpuTexturePtr> textures_;
    std::vector<plat::Pixmap> pictures_;
    std::map<std::string, std::vector<Frame>> clips_;
    std::map<const plat::GpuTexture*, const plat::Pixmap*> pictureOf_;
};

// Draws a straight caterpillar facing right: the head's pivot at (x, y) target pixels, `units`
// target pixels per caterpillar unit, `bodies` body parts (designs 1..5 repeating) and the
// tail; part i (0 = head) shows frame frameOf(i). Parts are drawn tail first, as the game does.
void drawStraight(plat::Renderer& renderer, const CaterpillarArt& art, double x, double y, double units, int bodies,
                  const std::function<int(int)>& frameOf);

// The distance of each part's pivot behind the head's, in caterpillar units (19, then 15 more
// for every further part), for n parts in all.
std::vector<double> pivotDistances(int parts);

} // namespace sheet
