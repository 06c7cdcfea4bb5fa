/*
 * Keeps symbols by class name in one map and the home library of those added through addAll() in a
 * second. Every name in homes_ is also in symbols_, so adding or removing a single symbol must
 * drop its home too. Replacing an entry swaps a shared pointer and leaves the old definition to
 * whoever still holds it.
 */
#include "platform/timeline/SymbolLibrary.h"

namespace plat::timeline {

bool SymbolLibrary::add(Symbol symbol) {
    if (symbol.className.empty()) return false;
    // The index has to be built while the symbol is still mutable; it is stored as const.
    if (auto* clip = std::get_if<ClipDef>(&symbol.def); clip && !clip->timeline.index.built)
        clip->timeline.buildIndex();
    // Copied first, as the name is moved away with the symbol below.
    std::string key = symbol.className;
    if (auto h = homes_.find(key); h != homes_.end()) homes_.erase(h);
    symbols_[std::move(key)] = std::make_shared<const Symbol>(std::move(symbol));
    return true;
}

bool SymbolLibrary::add(SymbolPtr symbol) {
    if (!symbol || symbol->className.empty()) return false;
    if (symbol->isClip() && !symbol->clip()->timeline.index.built) {
        // The shared symbol is const, so a copy gets the index, and find() then returns a
        // different pointer from the one passed in.
        Symbol copy = *symbol;
        return add(std::move(copy));
    }
    if (auto h = homes_.find(symbol->className); h != homes_.end()) homes_.erase(h);
    symbols_[symbol->className] = std::move(symbol);
    return true;
}

std::shared_ptr<const SymbolLibrary> SymbolLibrary::addAll(const SymbolLibrary& other) {
    auto home = std::make_shared<SymbolLibrary>();
    // Copies the pointers, not the definitions; later changes to `other` do not reach this home.
    home->symbols_ = other.symbols_;
    for (const auto& [name, sym] : other.symbols_) {
        symbols_[name] = sym;
        homes_[name] = home;
    }
    return home;
}

std::shared_ptr<const SymbolLibrary> SymbolLibrary::homeOf(std::string_view className) const {
    auto it = homes_.find(className);
    return it == homes_.end() ? nullptr : it->second;
}

bool SymbolLibrary::remove(std::string_view className) {
    auto it = symbols_.find(className);
    if (it == symbols_.end()) return false;
    symbols_.erase(it);
    if (auto h = homes_.find(className); h != homes_.end()) homes_.erase(h);
    return true;
}

SymbolPtr SymbolLibrary::find(std::string_view className) const {
    auto it = symbols_.find(className);
    return it == symbols_.end() ? nullptr : it->second;
}

std::vector<std::string> SymbolLibrary::classNames() const {
    std::vector<std::string> out;
    out.reserve(symbols_.size());
    // Names come out sorted, in map order.
    for (const auto& [name, sym] : symbols_) out.push_back(name);
    return out;
}

} // namespace plat::timeline
