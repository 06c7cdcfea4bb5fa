/*
 * Keeps decoded sounds in a list ordered by last use, with an index from path to list position and
 * a running byte total. The three must change together, so removals go through erase() or clear().
 * When a recheck is due, a hit is compared with the file's current size and modification time, and
 * a mismatch counts as a miss.
 */
#include "platform/audio/SoundCache.h"

#include <sys/stat.h>

#include <algorithm>
#include <system_error>

namespace plat {

std::optional<SoundCache::Stamp> SoundCache::stampOf(const std::filesystem::path& file) {
    // One stat for both.
    struct ::stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return Stamp{static_cast<std::uintmax_t>(st.st_size),
                 static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

SoundPtr SoundCache::find(const std::filesystem::path& file) {
    auto it = index_.find(file.native());
    if (it == index_.end()) return nullptr;
    Entry& entry = *it->second;
    if (recheck_.due(entry.checkedUs)) {
        const auto stamp = stampOf(file);
        if (!stamp || !(*stamp == entry.stamp)) {
            erase(it->second);
            return nullptr;
        }
        entry.checkedUs = recheck_.now();
    }
    // splice() relinks the node without moving it in memory, so the iterator held in index_ stays
    // valid.
    recent_.splice(recent_.begin(), recent_, it->second);
    return recent_.front().sound;
}

void SoundCache::put(const std::filesystem::path& file, SoundPtr sound) {
    if (auto old = index_.find(file.native()); old != index_.end()) erase(old->second);
    const auto stamp = stampOf(file);
    if (!sound || !stamp) return; // a file without a stamp could not be checked later
    // Every entry counts at least one byte, so sounds without decoded data still have a bound.
    const std::size_t bytes = std::max<std::size_t>(1, sound->decodedBytes());
    recent_.push_front(Entry{file, *stamp, recheck_.now(), std::move(sound), bytes});
    index_[file.native()] = recent_.begin();
    // Eviction starts at the least recently used end and spares the new entry even if it alone
    // exceeds the budget.
    bytes_ += bytes;
    while (bytes_ > budget_ && recent_.size() > 1) erase(std::prev(recent_.end()));
}

void SoundCache::erase(List::iterator it) {
    // The list node goes last, because the byte count and the index key are still read from it.
    bytes_ -= it->bytes;
    index_.erase(it->file.native());
    recent_.erase(it);
}

void SoundCache::clear() {
    recent_.clear();
    index_.clear();
    bytes_ = 0;
}

} // namespace plat
