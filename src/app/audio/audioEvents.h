#pragma once
// The events of an audio list by name, read once: a hashed, case-blind lookup of each event's
// recordings (several elements of one name add up, in the list's order). A damaged list (an
// element without a name) is read up to that element; `damaged()` then says so.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "app/audio/audioEntry.h"

namespace quorbit {

class audioEvents {
public:
    audioEvents() = default;
    explicit audioEvents(const pugi::xml_document& list);

    // The recordings of an event (any case of its name), or null when it has none.
    const std::vector<audioEntry>* find(std::string_view event) const;
    bool damaged() const { return damaged_; }

private:
    // ASCII case folding only: event names are plain identifiers.
    struct CaseBlindHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const;
    };
    struct CaseBlindEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    std::unordered_map<std::string, std::vector<audioEntry>, CaseBlindHash, CaseBlindEqual> events_;
    bool damaged_ = false;
};

} // namespace quorbit
