/*
 * Serves decoded pictures from a list ordered by last use and bounded in bytes. Both load() and
 * the completions of warm() store through keep(), and order_, byPath_ and bytes_ have to change
 * together there and in drop(). A read-ahead is an Ahead record shared by the loop and the worker:
 * its mutex guards the flags and pixels, while the ahead_ map is touched on the loop side only. A
 * FileState taken before the file is read decides later whether the result still fits the file.
 */
#include "platform/stage2d/PictureCache.h"

#include <system_error>

#include "platform/storage/Folders.h"

namespace fs = std::filesystem;

namespace plat::stage2d {

Pixmap PictureCache::decodeImage(std::string_view bytes) { return Pixmap::loadMemory(bytes.data(), bytes.size()); }

PictureCache::PictureCache(std::size_t budgetBytes, Decoder decoder)
    : budget_(budgetBytes), decoder_(decoder ? std::move(decoder) : Decoder(&PictureCache::decodeImage)) {}

PictureCache::~PictureCache() { destroy(); }

PictureCache::FileState PictureCache::stateOf(const fs::path& file) {
    FileState st;
    std::error_code ec;
    // Different spellings of one path resolve to one key, and a missing file is no error here; on
    // failure the path is used as given.
    st.resolved = fs::weakly_canonical(file, ec);
    if (ec) st.resolved = file;
    st.key = st.resolved.string();
    st.modified = fs::last_write_time(st.resolved, ec);
    const bool stated = !ec;
    // The size is asked for only after the time was read, because a successful second call would
    // clear the first error from ec.
    st.fileSize = stated ? fs::file_size(st.resolved, ec) : 0;
    st.known = stated && !ec;
    return st;
}

PictureCache::Result PictureCache::load(const fs::path& file) {
    const FileState st = stateOf(file);

    if (auto it = byPath_.find(st.key); it != byPath_.end()) {
        Entry& e = *it->second;
        if (st.sameAs(e.state)) {
            // Splicing moves the node without invalidating its iterator, so the one stored in
            // byPath_ stays right.
            order_.splice(order_.begin(), order_, it->second);
            return {e.picture, Failure::None, true};
        }
        drop(it->second); // replaced or gone since: read it again
    }

    if (auto a = ahead_.find(st.key); a != ahead_.end()) {
        const std::shared_ptr<Ahead> ahead = a->second;
        // With the record out of the map, a completion already queued finds nothing in
        // finishAhead() and keeps no second copy.
        ahead_.erase(a);
        if (worker_) worker_->cancel(ahead->job);
        std::unique_lock lock(ahead->m);
        // A decode the worker has begun is waited for rather than done a second time here.
        ahead->finished.wait(lock, [&] { return ahead->done || !ahead->started; });
        ahead->cancelled = true; // whatever the worker still makes of it is thrown away
        if (ahead->done && ahead->pixels.valid() && ahead->state.sameAs(st))
            return {keep(st, std::move(ahead->pixels)), Failure::None, true};
    }

    // A failed read-ahead ends up here too, so the reported failure is that of this read.
    std::optional<std::string> data = readFile(st.resolved);
    if (!data) return {nullptr, Failure::Unreadable, false};
    ++*decodes_;
    Pixmap pixels = decoder_(*data);
    if (!pixels.valid()) return {nullptr, Failure::Undecodable, false};
    return {keep(st, std::move(pixels)), Failure::None, false};
}

std::shared_ptr<SharedPicture> PictureCache::keep(const FileState& st, Pixmap pixels) {
    // Four bytes a pixel, multiplied as size_t: 1024 x 512 gives 2 MiB, and 48 such pictures fill
    // the default budget.
    const std::size_t bytes = std::size_t(pixels.width()) * std::size_t(pixels.height()) * 4;
    // Once uploaded, the picture is made again from its file when its GPU copy is lost.
    SharedPicture::Remake remake;
    // The function holds copies of what it needs and not the cache, since a picture may outlive
    // it.
    if (st.known)
        remake = [path = st.resolved, decoder = decoder_, decodes = decodes_]() -> Pixmap {
            std::optional<std::string> data = readFile(path);
            if (!data) return {};
            ++*decodes;
            return decoder(*data);
        };
    auto picture = std::make_shared<SharedPicture>(std::move(pixels), std::move(remake));
    // Returns before anything is dropped, so an oversized picture pushes out no others. A file of
    // unknown state could never pass sameAs() later.
    if (!st.known || bytes > budget_) return picture;
    if (auto it = byPath_.find(st.key); it != byPath_.end()) drop(it->second);
    fitIn(bytes);
    order_.push_front(Entry{st, picture, bytes});
    byPath_[st.key] = order_.begin();
    bytes_ += bytes;
    return picture;
}

void PictureCache::warm(const std::vector<fs::path>& files, FileSystem& worker) {
    if (budget_ == 0 || life_.ended()) return;
    worker_ = &worker;
    const LifeToken alive = life_.token();
    for (const fs::path& file : files) {
        FileState st = stateOf(file);
        if (!st.known || ahead_.count(st.key)) continue;
        // A kept picture whose file has changed gets past this test; keep() replaces it when the
        // new one arrives.
        if (auto it = byPath_.find(st.key); it != byPath_.end() && st.sameAs(it->second->state)) continue;
        auto ahead = std::make_shared<Ahead>();
        ahead->state = std::move(st);
        ahead_[ahead->state.key] = ahead;
        // The worker touches only what the job holds (never the cache, which may go meanwhile);
        // the completion runs on the loop, while the cache lasts.
        ahead->job = worker.runJob([this, alive, ahead, path = ahead->state.resolved, decoder = decoder_,
                                    decodes = decodes_]() -> std::function<void()> {
            {
                // Testing cancelled and setting started under one lock settles the race with
                // load(): either load() sees started and waits, or it cancels first and the job
                // stops here.
                std::lock_guard lock(ahead->m);
                if (ahead->cancelled) return {};
                ahead->started = true;
            }
            Pixmap pixels;
            if (std::optional<std::string> data = readFile(path)) {
                ++*decodes;
                pixels = decoder(*data);
                Pixmap::releaseThreadState();
            }
            bool cancelled = false;
            {
                std::lock_guard lock(ahead->m);
                // Set even when the read or decode failed, otherwise a load() waiting on this
                // record would never wake.
                ahead->done = true;
                cancelled = ahead->cancelled;
                if (!cancelled) ahead->pixels = std::move(pixels);
            }
            ahead->finished.notify_all();
            if (cancelled) return {};
            return [this, alive, ahead] {
                if (alive) finishAhead(ahead);
            };
        });
    }
}

void PictureCache::finishAhead(const std::shared_ptr<Ahead>& ahead) {
    auto it = ahead_.find(ahead->state.key);
    // Comparing the pointer as well catches a newer record that a later warm() put under the same
    // key.
    if (it == ahead_.end() || it->second != ahead) return; // taken by a load, or cancelled
    ahead_.erase(it);
    std::lock_guard lock(ahead->m);
    if (ahead->cancelled || !ahead->pixels.valid()) return; // unreadable or undecodable: load() will say so
    // Stored under the state found before decoding, so a file replaced in between fails the check
    // at the next load() and is read again.
    const std::shared_ptr<SharedPicture> picture = keep(ahead->state, std::move(ahead->pixels));
    if (renderer_) picture->upload(*renderer_);
}

// Does not wait for a running decode: the job holds its own reference to the record, sees
// cancelled when it finishes and discards the pixels.
void PictureCache::cancelAhead() {
    for (auto& [key, ahead] : ahead_) {
        if (worker_) worker_->cancel(ahead->job);
        std::lock_guard lock(ahead->m);
        ahead->cancelled = true;
        ahead->pixels = Pixmap();
    }
    ahead_.clear();
}

void PictureCache::destroy() {
    // Runs while worker_ is still set, because cancelling the queued jobs needs it.
    clear();
    life_.end();
    worker_ = nullptr;
}

void PictureCache::drop(std::list<Entry>::iterator it) {
    bytes_ -= it->bytes;
    // The key lives in the list node, so the map entry goes before the node does.
    byPath_.erase(it->state.key);
    order_.erase(it);
}

// Drops from the least recently used end: with a budget of 100 and 90 held, asking for 30 more
// drops entries until at most 70 remain. Asking for 0 enforces a lowered budget.
void PictureCache::fitIn(std::size_t more) {
    while (!order_.empty() && bytes_ + more > budget_) drop(std::prev(order_.end()));
}

void PictureCache::clear() {
    cancelAhead();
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
    // The entry itself accounts for one reference, so a higher count means a holder elsewhere.
    for (const Entry& e : order_) n += e.picture.use_count() > 1 ? 1 : 0;
    return n;
}

} // namespace plat::stage2d
