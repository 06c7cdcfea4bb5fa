#pragma once
// A clump of one to five leaf pictures fanned out from one stem point, all in one colour, and
// the leaf colours of the feeding game (`leafColor`: the frame of the leaf sequence that shows
// each colour).
//
// The five leaves are clips of one texture sequence ("Leaf1"), each sized to the design
// rectangle 78.7 x 72.4, turned about its stem point (96.16 %, 79.18 % of its picture) and placed
// at its offset in the clump. The shown leaves are added back to front, leaf 0 on top; a filled
// clump adds the others hidden, so it measures like a clump of five (bounds count hidden
// children) and clumps of every size get one scale. A count outside 1..5 shows nothing.
#include <array>
#include <memory>
#include <string>

#include "platform/stage2d/Container.h"
#include "platform/stage2d/MovieClip.h"

namespace plat::stage2d {
class AssetStore;
}

namespace quorbit {

struct leafColor {
    static constexpr const char* flash = "flash";
    // The frame of a colour name, or -1 for a name outside the set.
    static int frameOf(const std::string& name);
};

class clumpsOfLeaves : public plat::stage2d::Sprite {
public:
    clumpsOfLeaves(const plat::stage2d::AssetStore* store, const std::string& itemId, int numLeaves,
                   const std::string& colour = "green", bool b_forLeafSizingBug = true);
    ~clumpsOfLeaves() override;

    // Every leaf, shown or hidden, to the frame of that colour; other names change nothing.
    void setLeafColor(const std::string& colour);
    void addToDisplay(bool fill = true);
    void destroy();

    std::array<std::shared_ptr<plat::stage2d::MovieClip>, 5> leaveslst;
    int inumLeaves = 0;
    std::string scolor;

    const char* typeName() const override { return "clumpsOfLeaves"; }

private:
    bool destroyed_ = false;
};

} // namespace quorbit
