/*
 * Turns one JSON cell of a maze into typed fields and makes the pictures for it. The constructor
 * reads the array by position through the cellValue conversions, which give a neutral value for
 * input they cannot use instead of failing. createTile and createTunnelTile later look up textures
 * by the names read there and keep a shared reference to what they return, so that a repeated call
 * or destroy() can take the old picture off its parent.
 */
#include "app/common/tileInfo.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

#include "app/common/cellOptions.h"
#include "platform/runtime/WholeNumber.h"
#include "platform/stage2d/AssetStore.h"
#include "platform/stage2d/MovieClip.h"

namespace quorbit {

using json = nlohmann::json;

namespace cellValue {

std::string text(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    if (v.is_number()) {
        // Fractions keep JSON's own spelling: 1.5 gives "1.5" and 2.0 gives "2.0", while the
        // integer 2 has already given "2" above.
        std::string s = v.dump();
        return s;
    }
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    return "";
}

bool flag(const json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_string()) return !v.get_ref<const std::string&>().empty();
    if (v.is_number()) return v.get<double>() != 0;
    if (v.is_null()) return false;
    // Even an empty array or object counts as true.
    return true; // arrays and objects
}

namespace {
// A whole number from a double, cut toward zero and held inside int.
int cut(double d) { return std::isfinite(d) ? plat::clampedWhole<int>(d) : 0; }
// The decimal number a whole text spells, or nothing.
bool parseDecimal(const std::string& s, double& out) {
    if (s.empty()) return false;
    const char* b = s.c_str();
    char* e = nullptr;
    out = std::strtod(b, &e);
    while (e && (*e == ' ' || *e == '\t')) ++e;
    // The number must reach the end of the text, apart from trailing spaces and tabs: "12 " gives
    // 12, but "12px" is refused. The finite test turns away "inf" and "nan", which strtod accepts.
    return e != b && *e == '\0' && std::isfinite(out);
}
} // namespace

int whole(const json& v) {
    if (v.is_number()) return cut(v.get<double>());
    if (v.is_string()) {
        double d = 0;
        return parseDecimal(v.get<std::string>(), d) ? cut(d) : 0;
    }
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    return 0;
}

double decimal(const json& v) {
    if (v.is_number()) {
        const double d = v.get<double>();
        return std::isfinite(d) ? d : 0;
    }
    if (v.is_string()) {
        double d = 0;
        return parseDecimal(v.get<std::string>(), d) ? d : 0;
    }
    // A boolean ends here and gives 0, unlike in whole, where true gives 1.
    return 0;
}

} // namespace cellValue

tileInfo::tileInfo(const json& cell, const plat::stage2d::AssetStore* assets) : assets_(assets) {
    // Anything but an array leaves the type empty, so isPath() is false and every field keeps its
    // default.
    if (!cell.is_array()) return;
    const std::size_t n = cell.size();
    auto at = [&](std::size_t i) -> const json& { return cell[i]; };
    if (n > 0) type = cellValue::text(at(0));
    if (n > 1) graphicId = cellValue::text(at(1));
    if (type == PATH) {
        if (n > 2) s_animateGraphicObject = cellValue::text(at(2));
        if (n > 3) idirection = cellValue::text(at(3));
        if (n > 4) sCaterpillarDirection = cellValue::text(at(4));
        if (n > 5) b_Fillin = cellValue::flag(at(5));
        // The default is true, so a shorter array leaves it on, whereas a null in this position
        // turns it off.
        if (n > 6) b_startPosition = cellValue::flag(at(6));
        if (n > 7) bDestination = cellValue::flag(at(7));
        if (n > 8) b_displayinfront = cellValue::flag(at(8));
        if (n > 9) iHint = std::max(0, cellValue::whole(at(9)));
        if (n > 10) iFrame = std::max(0, cellValue::whole(at(10)) - 1);
        // The file counts frames from 1 and the field from 0: 3 becomes 2, and both 1 and 0 become
        // 0.
        if (n > 11) b_swim = cellValue::flag(at(11));
        if (n > 12) b_eat = cellValue::flag(at(12));
        if (n > 13) b_dig = cellValue::flag(at(13));
        if (n > 14) b_climb = cellValue::flag(at(14));
        if (n > 15) b_Headlights = cellValue::flag(at(15));
        if (n > 16) b_Special = cellValue::flag(at(16));
        if (n > 17) sTunnelGraphic = cellValue::text(at(17));
        if (n > 18) b_tunnel = cellValue::flag(at(18));
        // b_Special does not count as an effect here.
        b_effectTile = b_swim || b_eat || b_dig || b_climb || b_Headlights || b_tunnel;
    } else {
        if (n > 2) xposOffset = cellValue::decimal(at(2));
        if (n > 3) yposOffset = cellValue::decimal(at(3));
        if (n > 4) irotationblock = cellValue::decimal(at(4));
        // A null or unreadable scale gives 0; the default of 1 stays only when the array ends
        // before this position.
        if (n > 5) iscale = cellValue::decimal(at(5));
    }
}

tileInfo::~tileInfo() { destroy(); }

std::shared_ptr<plat::stage2d::MovieClip> tileInfo::createTile(int column, int row) {
    xCellPos = column;
    yCellPos = row;
    if (picture_) picture_->removeFromParent(true);
    std::vector<plat::stage2d::TextureRef> frames;
    if (assets_ && !graphicId.empty()) frames = assets_->getTextures(graphicId);
    // Without a store nothing is reported missing, which also lets the next line use assets_
    // untested. With a store, an empty graphicId counts as missing.
    pictureMissing = assets_ && frames.empty();
    if (pictureMissing && isPath()) frames = assets_->getTextures(standInPicture(*this));
    picture_ = std::make_shared<plat::stage2d::MovieClip>(std::move(frames), 12);
    return picture_;
}

std::shared_ptr<plat::stage2d::Image> tileInfo::createTunnelTile() {
    if (sTunnelGraphic.empty() || !assets_) return nullptr;
    plat::stage2d::TextureRef t = assets_->getTexture(sTunnelGraphic);
    // Returns before the earlier image is touched, so a failed lookup leaves the previous tunnel
    // picture in place.
    if (!t) return nullptr;
    if (tunnel_) tunnel_->removeFromParent(true);
    tunnel_ = std::make_shared<plat::stage2d::Image>(std::move(t));
    tunnel_->setTouchable(false);
    return tunnel_;
}

// Also run by the destructor; the pointers are emptied, so a second call finds nothing to remove.
void tileInfo::destroy() {
    if (picture_) picture_->removeFromParent(true);
    if (tunnel_) tunnel_->removeFromParent(true);
    picture_.reset();
    tunnel_.reset();
}

} // namespace quorbit
