#pragma once
// A library symbol: one named definition that instances are made from. Clip symbols carry a
// timeline; shape, bitmap and text symbols carry their art. Shared read-only by every instance
// (std::shared_ptr<const Symbol>), so a library may be replaced while instances live on.
#include <memory>
#include <string>
#include <variant>

#include "platform/timeline/ArtDefs.h"
#include "platform/timeline/TimelineDef.h"

namespace plat::timeline {

// Deepest nesting of instances made from symbols: a document's root, the clips it places, the
// clips they place, down to the art (each counts one level). Readers refuse deeper documents;
// making an instance stops there with a trace.
constexpr int kMaxSymbolNesting = 32;

struct ClipDef {
    TimelineDef timeline;
};

struct Symbol {
    std::string className; // the name instances are created by ("" only for a document's root)
    std::variant<ClipDef, ShapeDef, BitmapDef, TextDef> def;

    bool isClip() const { return std::holds_alternative<ClipDef>(def); }
    const ClipDef* clip() const { return std::get_if<ClipDef>(&def); }
    const ShapeDef* shape() const { return std::get_if<ShapeDef>(&def); }
    const BitmapDef* bitmap() const { return std::get_if<BitmapDef>(&def); }
    const TextDef* text() const { return std::get_if<TextDef>(&def); }
};
using SymbolPtr = std::shared_ptr<const Symbol>;

} // namespace plat::timeline
