#include "app/feeding/clumpsOfLeaves.h"

#include <numbers>

#include "app/stage/glintResizer.h"
#include "platform/stage2d/AssetStore.h"

namespace quorbit {

using namespace plat::stage2d;

namespace {

// Every leaf grows from one stem point, fanned 46 degrees apart: a leaf's blade is at most 23
// degrees wide on either side of its midline, so no leaf covers another's blade and a child can
// count each one. Leaf 0 points up to the left; the others alternate either side of it.
struct leafSpot {
    double x, y, degrees;
};
constexpr leafSpot kSpots[5] = {
    {1.35, 3.05, -10}, {1.35, 3.05, 36}, {1.35, 3.05, -56}, {1.35, 3.05, 82}, {1.35, 3.05, -102},
};

// Shown back to front, then added hidden when filling (index: leaves - 1).
constexpr int kShown[5][5] = {{0}, {1, 0}, {2, 1, 0}, {3, 2, 1, 0}, {4, 3, 2, 1, 0}};
constexpr int kHidden[5][4] = {{2, 1, 3, 4}, {2, 3, 4}, {3, 4}, {4}, {}};
// Shorter rows of kHidden are padded with zeros, and 0 is a real leaf index, so this count must
// bound the loop. For three leaves it is 2: leaves 3 and 4.
constexpr int kHiddenCount[5] = {4, 3, 2, 1, 0};

} // namespace

int leafColor::frameOf(const std::string& name) {
    if (name == "flash") return 0;
    if (name == "yellow") return 1;
    if (name == "red") return 2;
    if (name == "blue") return 3;
    if (name == "pink") return 4;
    if (name == "green") return 5;
    if (name == "purple") return 6;
    return -1;
}

clumpsOfLeaves::clumpsOfLeaves(const AssetStore* store, const std::string& itemId, int numLeaves,
                               const std::string& colour, bool b_forLeafSizingBug)
    : inumLeaves(numLeaves), scolor(colour) {
    std::vector<TextureRef> frames = store ? store->getTextures(itemId) : std::vector<TextureRef>{};
    for (int i = 0; i < 5; ++i) {
        auto leaf = make<MovieClip>(frames, 12);
        leaf->setName("leaf" + std::to_string(i));
        leaf->setLoop(false);
        leaf->pause();
        const Texture* first = frames.empty() ? nullptr : frames.front().get();
        glintResizer::expandToScreen(*leaf, plat::Rect{0, 0, 78.7, 72.4}, first);
        const leafSpot& s = kSpots[i];
        leaf->setPosition(s.x / glintResizer::assetScale, s.y / glintResizer::assetScale);
        const plat::Rect local = leaf->localBounds();
        leaf->setPivot(0.9616 * local.w, 0.7918 * local.h);
        leaf->setRotation(s.degrees * std::numbers::pi / 180.0);
        leaveslst[std::size_t(i)] = std::move(leaf);
    }
    setLeafColor(colour);
    addToDisplay(b_forLeafSizingBug);
}

clumpsOfLeaves::~clumpsOfLeaves() { destroy(); }

void clumpsOfLeaves::setLeafColor(const std::string& colour) {
    const int frame = leafColor::frameOf(colour);
    if (frame < 0) return;
    scolor = colour;
    for (auto& leaf : leaveslst)
        if (leaf) leaf->setCurrentFrame(frame);
}

void clumpsOfLeaves::addToDisplay(bool fill) {
    // The guard also keeps k inside the index tables, which have rows only for 1 to 5 leaves.
    if (inumLeaves < 1 || inumLeaves > 5) return;
    const int k = inumLeaves - 1;
    for (int j = 0; j < inumLeaves; ++j) {
        auto& leaf = leaveslst[std::size_t(kShown[k][j])];
        leaf->setVisible(true);
        addChild(leaf);
    }
    if (!fill) return;
    for (int j = 0; j < kHiddenCount[k]; ++j) {
        auto& leaf = leaveslst[std::size_t(kHidden[k][j])];
        leaf->setVisible(false);
        addChild(leaf);
    }
}

void clumpsOfLeaves::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    for (auto& leaf : leaveslst) {
        if (!leaf) continue;
        // A leaf that was never added, because filling was off or the count was out of range, has
        // no parent here and is disposed directly.
        if (leaf->parent() == this) removeChild(leaf.get(), true);
        else leaf->dispose();
        leaf.reset();
    }
}

} // namespace quorbit
