#pragma once
// One cell of a maze as the levels file describes it (docs/formats/mazes.md), parsed from its
// JSON array, and the pictures made from it.
//
// A cell array starts with its type ("path", or "block" for decoration) and its graphic. A path
// cell reads positions 2 to 18 where present, a block cell positions 2 to 5; a shorter array keeps
// the defaults. Conversions: texts are JSON strings (null gives ""; a number gives its decimal
// text); flags are booleans, and any other value counts as true when it is a non-empty string
// (also "false") or a non-zero number, false when null, 0 or ""; whole numbers take a number or a
// numeric text, cut toward zero ("" and any other text give 0); block numbers take a number or a
// decimal text ("" gives 0).
//
// The record owns the cell picture and the tunnel image it makes; destroy() releases both.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace plat::stage2d {
class AssetStore;
class Image;
class MovieClip;
} // namespace plat::stage2d

namespace quorbit {

class tileInfo {
public:
    static constexpr const char* PATH = "path";
    static constexpr const char* BLOCKER = "block";

    // `assets` names the store the pictures come from (may be null: no pictures).
    explicit tileInfo(const nlohmann::json& cell, const plat::stage2d::AssetStore* assets = nullptr);
    ~tileInfo();
    tileInfo(const tileInfo&) = delete;
    tileInfo& operator=(const tileInfo&) = delete;

    bool isPath() const { return type == PATH; }

    // Stores the cell's column and row; a 12 fps clip over the texture sequence `graphicId`. When
    // the store lacks it, a path cell is drawn with its stand-in piece (`standInPicture`) and a
    // decoration with no frames; `pictureMissing` then tells the caller to report it.
    std::shared_ptr<plat::stage2d::MovieClip> createTile(int column, int row);
    bool pictureMissing = false;
    // An image of `sTunnelGraphic` that takes no touches; null without a name or texture.
    std::shared_ptr<plat::stage2d::Image> createTunnelTile();
    void destroy();

    std::string type;
    std::string graphicId;
    // Block fields (units of 1/40 tile, degrees clockwise, a factor).
    double xposOffset = 0, yposOffset = 0, irotationblock = 0, iscale = 1;
    // Path fields.
    std::string s_animateGraphicObject;
    std::string idirection = "-1";
    std::string sCaterpillarDirection;
    bool b_Fillin = true;
    bool b_startPosition = false;
    bool bDestination = false;
    bool b_displayinfront = false;
    int iHint = 0;
    int iFrame = 0;
    bool b_swim = false, b_eat = false, b_dig = false, b_climb = false, b_Headlights = false, b_Special = false;
    std::string sTunnelGraphic;
    bool b_tunnel = false;
    // Derived.
    bool b_effectTile = false;
    int xCellPos = 0, yCellPos = 0;

private:
    const plat::stage2d::AssetStore* assets_;
    std::shared_ptr<plat::stage2d::MovieClip> picture_;
    std::shared_ptr<plat::stage2d::Image> tunnel_;
};

// The conversions above, for the cell reader and the content check.
namespace cellValue {
std::string text(const nlohmann::json& v);
bool flag(const nlohmann::json& v);
int whole(const nlohmann::json& v);
double decimal(const nlohmann::json& v);
} // namespace cellValue

} // namespace quorbit
