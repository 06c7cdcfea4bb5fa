#pragma once
// The class domain of the display list: symbols by class name. The app has one library; a loaded
// document adds its symbols to it (so the definitions a document carries are shared with the app
// and with documents loaded later). Creating instances by class name is DisplayFactory's job.
//
// Replacing: adding a symbol whose class name is already present replaces it for instances made
// from then on; instances made earlier keep their own definition (they hold it shared).
//
// Home: a symbol added with a document's library (addAll) remembers that library. An instance of
// it places the symbols it names from its home first and from this library only when its home
// has no such name, so two documents that define one class name differently each keep their own
// look, whichever was loaded last.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/timeline/Symbol.h"

namespace plat::timeline {

class SymbolLibrary {
public:
    // Adds (or replaces) a symbol under its class name; an empty class name is refused (false).
    // Clip timelines get their index built here.
    bool add(Symbol symbol);
    bool add(SymbolPtr symbol);
    // Adds every symbol of another library (a loaded document's), replacing same-named ones;
    // the added symbols' home is (a copy of) that library, which is returned.
    std::shared_ptr<const SymbolLibrary> addAll(const SymbolLibrary& other);
    bool remove(std::string_view className);

    SymbolPtr find(std::string_view className) const;
    // The library a symbol came with (null for one added on its own, or none).
    std::shared_ptr<const SymbolLibrary> homeOf(std::string_view className) const;
    bool has(std::string_view className) const { return find(className) != nullptr; }
    std::vector<std::string> classNames() const;
    std::size_t size() const { return symbols_.size(); }

private:
    std::map<std::string, SymbolPtr, std::less<>> symbols_;
    std::map<std::string, std::shared_ptr<const SymbolLibrary>, std::less<>> homes_;
};

} // namespace plat::timeline
