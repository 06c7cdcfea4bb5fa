/*
 * Turns library symbols into display objects, either by class name or as the root clip of a
 * document. The public entry points check their input and then go through instantiate(), which
 * picks the object type from the symbol's kind. The count in nesting_ is shared by all of them,
 * and a refused request comes back as null, so callers must test the result.
 */
#include "platform/timeline/DisplayEnv.h"

#include "platform/runtime/Trace.h"
#include "platform/timeline/Bitmap.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/Shape.h"
#include "platform/timeline/TextField.h"

namespace plat::timeline {

std::shared_ptr<DisplayObject> DisplayEnv::create(std::string_view className) {
    SymbolPtr s = library_.find(className);
    if (!s) {
        trace_.write("timeline: no symbol with the class name \"" + std::string(className) + "\"");
        return nullptr;
    }
    return instantiate(s, library_.homeOf(className));
}

std::shared_ptr<Clip> DisplayEnv::createClip(std::string_view className) {
    SymbolPtr s = library_.find(className);
    if (!s || !s->isClip()) {
        trace_.write("timeline: no clip symbol with the class name \"" + std::string(className) + "\"");
        return nullptr;
    }
    // The isClip() test above makes this unchecked cast valid; a null from the nesting limit stays
    // null through it.
    return std::static_pointer_cast<Clip>(instantiate(s, library_.homeOf(className)));
}

std::shared_ptr<DisplayObject> DisplayEnv::instantiate(const SymbolPtr& s, std::shared_ptr<const SymbolLibrary> home) {
    if (!s) return nullptr;
    if (nesting_ >= kMaxSymbolNesting) {
        trace_.write("timeline: symbol \"" + s->className + "\" nests deeper than " +
                     std::to_string(kMaxSymbolNesting) + " levels; not placed");
        return nullptr;
    }
    // Counts constructions in progress, not objects alive: the destructor runs after the return
    // value is built, on every exit including an exception, so siblings made one after another
    // each start from the same depth.
    struct Depth {
        int& n;
        explicit Depth(int& v) : n(v) { ++n; }
        ~Depth() { --n; }
    } depth(nesting_);
    if (s->isClip()) return std::make_shared<Clip>(*this, s, std::move(home));
    // The aliasing constructor points at the definition but shares ownership of the whole symbol,
    // so the definition cannot dangle while the pointer is held.
    if (const ShapeDef* d = s->shape()) return std::make_shared<Shape>(std::shared_ptr<const ShapeDef>(s, d));
    if (const BitmapDef* d = s->bitmap()) return std::make_shared<Bitmap>(std::shared_ptr<const BitmapDef>(s, d));
    if (const TextDef* d = s->text()) return std::make_shared<TextField>(*this, *d);
    return nullptr;
}

std::shared_ptr<Clip> DisplayEnv::createRoot(const Document& doc, std::shared_ptr<const SymbolLibrary> home) {
    if (!doc.root || !doc.root->isClip()) {
        trace_.write("timeline: document " + doc.path + " has no root timeline");
        return nullptr;
    }
    if (!home) home = SymbolLibrary().addAll(doc.library);
    return std::static_pointer_cast<Clip>(instantiate(doc.root, std::move(home)));
}

} // namespace plat::timeline
