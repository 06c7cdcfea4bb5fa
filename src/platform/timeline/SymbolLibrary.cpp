/*
 * Keeps display symbols in an ordered map from class name to a shared, immutable definition. A
 * clip passes through an index check on its way in, so what find hands out has its timeline index
 * built.
 */
#include "platform/timeline/SymbolLibrary.h"

namespace plat::timeline {

bool SymbolLibrary::add(Symbol symbol) {
    if (symbol.className.empty()) return false;
    if (auto* clip = std::get_if<ClipDef>(&symbol.def); clip && !clip->timeline.index.built)
        clip->timeline.buildIndex();
    // The name is copied first because symbol is moved from on the next line.
    std::string key = symbol.className;
    symbols_[std::move(key)] = std::make_shared<const Symbol>(std::move(symbol));
    return true;
}

bool SymbolLibrary::add(SymbolPtr symbol) {
    if (!symbol || symbol->className.empty()) return false;
    if (symbol->isClip() && !symbol->clip()->timeline.index.built) {
        // A shared symbol is const, so the index is built in a copy; the library then holds that
        // copy, not the caller's object.
        Symbol copy = *symbol;
        return add(std::move(copy));
    }
    symbols_[symbol->className] = std::move(symbol);
    return true;
}

void SymbolLibrary::addAll(const SymbolLibrary& other) {
    for (const auto& [name, sym] : other.symbols_) symbols_[name] = sym;
}

bool SymbolLibrary::remove(std::string_view className) {
    auto it = symbols_.find(className);
    if (it == symbols_.end()) return false;
    symbols_.erase(it);
    return true;
}

SymbolPtr SymbolLibrary::find(std::string_view className) const {
    auto it = symbols_.find(className);
    return it == symbols_.end() ? nullptr : it->second;
}

std::vector<std::string> SymbolLibrary::classNames() const {
    std::vector<std::string> out;
    out.reserve(symbols_.size());
    for (const auto& [name, sym] : symbols_) out.push_back(name);
    return out;
}

} // namespace plat::timeline
