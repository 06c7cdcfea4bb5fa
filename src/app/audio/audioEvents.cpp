/*
 * Builds the event table in one pass over the XML and answers lookups from it without parsing
 * again. Hash and equality fold ASCII case alike, so "Mus_A" and "MUS_a" share one entry. The
 * table does not change after construction, so a pointer from find stays good while the object
 * lives.
 */
#include "app/audio/audioEvents.h"

namespace quorbit {

namespace {
char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
} // namespace

std::size_t audioEvents::CaseBlindHash::operator()(std::string_view s) const {
    std::size_t h = 14695981039346656037ULL; // FNV-1a over the folded bytes
    for (char c : s) h = (h ^ static_cast<unsigned char>(fold(c))) * 1099511628211ULL;
    return h;
}

bool audioEvents::CaseBlindEqual::operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

audioEvents::audioEvents(const pugi::xml_document& list) {
    for (pugi::xml_node e : list.document_element().children("event")) {
        if (!e.attribute("eventname")) {
            damaged_ = true;
            break;
        }
        // A repeated name gets its existing vector and appends to it; an event without recordings
        // leaves an empty vector, which find turns into null.
        std::vector<audioEntry>& entries = events_[e.attribute("eventname").as_string()];
        std::string volume = e.attribute("volume").as_string();
        if (volume.empty()) volume = "100";
        for (pugi::xml_node a : e.children("audio"))
            entries.push_back(audioEntry{volume, a.attribute("file").as_string(), a.attribute("lips").as_string()});
    }
}

const std::vector<audioEntry>* audioEvents::find(std::string_view event) const {
    auto it = events_.find(event);
    return it == events_.end() || it->second.empty() ? nullptr : &it->second;
}

} // namespace quorbit
