#pragma once
// Decoded pictures kept between the visits of the GPU stage's asset stores (a game entered again
// reads and decodes none of its pictures a second time).
//
// A picture is kept under its file's resolved path together with the file's modification time
// and size: a file replaced since (a content update) is read and decoded again, and the new
// picture takes the old one's place. The kept pixels are counted against a byte budget; when a
// new picture would exceed it, the least recently used ones are dropped first, and a picture
// larger than the whole budget is decoded but not kept. A budget of 0 keeps nothing.
//
// Each kept picture is a SharedPicture: the pixels and the one GPU copy that every texture
// source made from it shares (so a revisit uploads nothing either). A picture lives once: when
// its GPU copy is made, its pixels go, and a lost GPU copy (a lost context, a graphics reset) is
// made from the file decoded again. The budget counts each kept picture's bytes once, whether
// they are pixels or the GPU copy.
// Dropping a picture here never disturbs a store still using it: its memory goes once the last
// user lets go.
//
// Decoding ahead: warm(files, worker) reads and decodes, on the file system's worker thread,
// each file that is neither kept nor already on its way; the picture is kept on the loop thread
// (the job's completion), exactly as load() would have kept it. A load() of a file still on its
// way takes the picture when the worker has finished it and the file is unchanged since; a file
// the worker is decoding at that moment is waited for (one decode, never two); a file still
// queued is read by the load itself and the worker's job dropped. What the worker makes of a
// file changed since is thrown away and the file read again: one copy is ever kept. clear() and destroy() cancel what is on its way: nothing of
// it is kept and nothing of it runs after. The worker must outlive the cache or its destroy().
//
// The program's platform owns one cache (plat::Services::pictures, kDefaultBudgetBytes) and
// empties it when the system reports low memory; a graphics reset drops the GPU copies.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include <vector>

#include "platform/runtime/Lifetime.h"
#include "platform/stage2d/Texture.h"
#include "platform/storage/FileSystem.h"

namespace plat::stage2d {

class PictureCache {
public:
    // Enough for the games' pictures at the phone and tablet resolutions (~44 and ~76 MB decoded).
    static constexpr std::size_t kDefaultBudgetBytes = std::size_t(96) << 20;

    // Turns a file's bytes into pixels (the seam tests count decodes through).
    using Decoder = std::function<Pixmap(std::string_view bytes)>;
    static Pixmap decodeImage(std::string_view bytes);

    explicit PictureCache(std::size_t budgetBytes = kDefaultBudgetBytes, Decoder decoder = &PictureCache::decodeImage);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    enum class Failure { None, Unreadable, Undecodable };
    struct Result {
        std::shared_ptr<SharedPicture> picture; // null on failure
        Failure failure = Failure::None;
        bool kept = false; // true when it came from the cache without reading the file
    };
    // The picture of a file: the kept one when the same file (path, time, size) was decoded
    // before, otherwise read, decoded and kept.
    Result load(const std::filesystem::path& file);

    // Decodes the files ahead on the worker (see above); nothing when the budget is 0.
    void warm(const std::vector<std::filesystem::path>& files, FileSystem& worker);
    // With a renderer, a picture decoded ahead is also uploaded to it as it is kept (on the loop,
    // one picture per completion), so the game's first frame uploads nothing either; its pixels
    // then go. The renderer must outlive the cache or be set back to null.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    // Files on their way.
    std::size_t warming() const { return ahead_.size(); }

    // Drops every kept picture and cancels what is on its way (low memory).
    void clear();
    // clear(), and nothing of this cache runs any more.
    void destroy();
    // Drops the GPU copies of the kept pictures (the graphics device was reset).
    void dropGpuCopies();
    void setBudget(std::size_t budgetBytes);

    std::size_t budget() const { return budget_; }
    std::size_t bytes() const { return bytes_; }
    std::size_t size() const { return order_.size(); }
    // Kept pictures that a texture source also holds.
    std::size_t inUse() const;
    // Files decoded, here or on the worker.
    std::uint64_t decodes() const { return *decodes_; }

private:
    // A file as found now: its resolved path (the key), time and size (known: both read).
    struct FileState {
        std::filesystem::path resolved;
        std::string key;
        std::filesystem::file_time_type modified;
        std::uintmax_t fileSize = 0;
        bool known = false;
        // The one freshness check: a picture made from `o` is still the picture of this file.
        bool sameAs(const FileState& o) const {
            return known && o.known && modified == o.modified && fileSize == o.fileSize;
        }
    };
    static FileState stateOf(const std::filesystem::path& file);
    // A file being decoded ahead: the worker fills it in, the loop takes it.
    struct Ahead {
        std::mutex m;
        FileState state; // as found when it was asked for
        std::condition_variable finished; // done, told to a load waiting for it
        bool cancelled = false, started = false, done = false;
        Pixmap pixels;
        FileJobId job = 0;
    };
    void finishAhead(const std::shared_ptr<Ahead>& ahead);
    void cancelAhead();
    std::shared_ptr<SharedPicture> keep(const FileState& state, Pixmap pixels);

    struct Entry {
        FileState state; // the file as it was when its picture was made
        std::shared_ptr<SharedPicture> picture;
        std::size_t bytes = 0;
    };
    void drop(std::list<Entry>::iterator it);
    void fitIn(std::size_t more);

    std::size_t budget_;
    Decoder decoder_;
    std::size_t bytes_ = 0;
    // Shared with the worker's jobs, which may still run while the cache goes.
    std::shared_ptr<std::atomic<std::uint64_t>> decodes_ = std::make_shared<std::atomic<std::uint64_t>>(0);
    std::list<Entry> order_; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> byPath_;
    std::unordered_map<std::string, std::shared_ptr<Ahead>> ahead_;
    FileSystem* worker_ = nullptr;
    Renderer* renderer_ = nullptr;
    Lifetime life_;
};

} // namespace plat::stage2d
