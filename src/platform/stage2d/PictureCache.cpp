/*
 * Loads pictures through a least-recently-used cache bounded by decoded bytes. order_ holds the
 * entries and byPath_ points into it by resolved path; bytes_ is the sum of the entries' sizes, so
 * the three must change together. load() checks the file's time and size, then returns the
 * matching entry or reads and decodes the file, with fitIn() making room before the new entry goes
 * in.
 */
#include "platform/stage2d/PictureCache.h"

#include <system_error>

#include "platform/storage/Folders.h"

namespace fs = std::filesystem;

namespace plat::stage2d {

Pixmap PictureCache::decodeImage(std::string_view bytes) { return Pixmap::loadMemory(bytes.data(), bytes.size()); }

PictureCache::PictureCache(std::size_t budgetBytes, Decoder decoder)
    : budget_(budgetBytes), decoder_(decoder ? std::move(decoder) : Decoder(&PictureCache::decodeImage)) {}

PictureCache::Result PictureCache::load(const fs::path& file) {
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(file, ec);
    if (ec) resolved = file;
    const std::string key = resolved.string();
    const fs::file_time_type modified = fs::last_write_time(resolved, ec);
    const bool stated = !ec;
    const std::uintmax_t fileSize = stated ? fs::file_size(resolved, ec) : 0;
    // Without both time and size a stale copy could not be told from a current one, so such a
    // picture is neither served from the cache nor stored.
    const bool known = stated && !ec;

    if (auto it = byPath_.find(key); it != byPath_.end()) {
        Entry& e = *it->second;
        if (known && e.modified == modified && e.fileSize == fileSize) {
            // splice moves the node without invalidating iterators, so the one in byPath_ stays
            // good.
            order_.splice(order_.begin(), order_, it->second);
            return {e.picture, Failure::None, true};
        }
        drop(it->second); // replaced or gone since: read it again
    }

    std::optional<std::string> data = readFile(resolved);
    if (!data) return {nullptr, Failure::Unreadable, false};
    ++decodes_;
    Pixmap pixels = decoder_(*data);
    if (!pixels.valid()) return {nullptr, Failure::Undecodable, false};
    const std::size_t bytes = std::size_t(pixels.width()) * std::size_t(pixels.height()) * 4;
    auto picture = std::make_shared<SharedPicture>(std::move(pixels));
    if (known && bytes <= budget_) {
        fitIn(bytes);
        order_.push_front(Entry{key, modified, fileSize, picture, bytes});
        byPath_[key] = order_.begin();
        bytes_ += bytes;
    }
    return {std::move(picture), Failure::None, false};
}

void PictureCache::drop(std::list<Entry>::iterator it) {
    bytes_ -= it->bytes;
    // The key is read from the entry itself, so the list node must be erased last.
    byPath_.erase(it->path);
    order_.erase(it);
}

void PictureCache::fitIn(std::size_t more) {
    while (!order_.empty() && bytes_ + more > budget_) drop(std::prev(order_.end()));
}

void PictureCache::clear() {
    order_.clear();
    byPath_.clear();
    bytes_ = 0;
}

void PictureCache::dropGpuCopies() {
    for (Entry& e : order_) e.picture->dropGpuCopy();
}

void PictureCache::setBudget(std::size_t budgetBytes) {
    budget_ = budgetBytes;
    fitIn(0);
}

std::size_t PictureCache::inUse() const {
    std::size_t n = 0;
    // The cache's own reference counts as one; 2 or more means the picture is held elsewhere as
    // well.
    for (const Entry& e : order_) n += e.picture.use_count() > 1 ? 1 : 0;
    return n;
}

} // namespace plat::stage2d
