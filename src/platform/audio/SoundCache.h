#pragma once
// Decoded sounds kept for reuse, so that a sound played again starts at once instead of being
// decoded from its file again.
//
// An entry serves only while its file keeps the size and modification time it had when it was
// decoded: a downloaded replacement is decoded anew, and a file that is gone is asked for again.
// With a clock, a file is looked at (one stat) at most once a second of it: a sound played many
// times a second costs no system call, and a replacement is noticed within a second.
// The least recently used entries are dropped once the decoded bytes pass the budget; a sound
// that is still playing stays alive through its channel.
#include <cstdint>
#include <filesystem>
#include <list>
#include <string>
#include <unordered_map>
#include <optional>

#include "platform/audio/Sound.h"
#include "platform/runtime/Recheck.h"

namespace plat {

class SoundCache {
public:
    explicit SoundCache(std::size_t budgetBytes, const Clock* clock = nullptr)
        : budget_(budgetBytes), recheck_(clock) {}

    // The cached sound of the file, or null when there is none or the file has changed.
    SoundPtr find(const std::filesystem::path& file);
    // Keeps a sound just decoded from the file (replacing an older one).
    void put(const std::filesystem::path& file, SoundPtr sound);
    void clear();

    std::size_t entries() const { return index_.size(); }
    std::size_t bytes() const { return bytes_; }

private:
    struct Stamp {
        std::uintmax_t size;
        std::int64_t modifiedNs; // the file's modification time
        bool operator==(const Stamp&) const = default;
    };
    struct Entry {
        std::filesystem::path file;
        Stamp stamp;
        std::int64_t checkedUs; // when the stamp was last compared with the file's
        SoundPtr sound;
        std::size_t bytes;
    };
    using List = std::list<Entry>;
    static std::optional<Stamp> stampOf(const std::filesystem::path& file);
    void erase(List::iterator it);

    std::size_t budget_;
    Recheck recheck_;
    std::size_t bytes_ = 0;
    List recent_; // most recently used first
    std::unordered_map<std::string, List::iterator> index_; // by the file's path text
};

} // namespace plat
