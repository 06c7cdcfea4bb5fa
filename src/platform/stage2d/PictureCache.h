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
// source made from it shares (so a revisit uploads nothing either). The GPU copies are not
// counted in the budget; they are as large again on the GPU and go with their picture.
// Dropping a picture here never disturbs a store still using it: its memory goes once the last
// user lets go.
//
// The program's platform owns one cache (plat::Services::pictures, kDefaultBudgetBytes) and
// empties it when the system reports low memory; a graphics reset drops the GPU copies.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/stage2d/Texture.h"

namespace plat::stage2d {

class PictureCache {
public:
    // Enough for the games' pictures at the phone and tablet resolutions (~44 and ~76 MB decoded).
    static constexpr std::size_t kDefaultBudgetBytes = std::size_t(96) << 20;

    // Turns a file's bytes into pixels (the seam tests count decodes through).
    using Decoder = std::function<Pixmap(std::string_view bytes)>;
    static Pixmap decodeImage(std::string_view bytes);

    explicit PictureCache(std::size_t budgetBytes = kDefaultBudgetBytes, Decoder decoder = &PictureCache::decodeImage);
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

    // Drops every kept picture (low memory).
    void clear();
    // Drops the GPU copies of the kept pictures (the graphics device was reset).
    void dropGpuCopies();
    void setBudget(std::size_t budgetBytes);

    std::size_t budget() const { return budget_; }
    std::size_t bytes() const { return bytes_; }
    std::size_t size() const { return order_.size(); }
    // Kept pictures that a texture source also holds.
    std::size_t inUse() const;
    std::uint64_t decodes() const { return decodes_; }

private:
    struct Entry {
        std::string path;
        std::filesystem::file_time_type modified;
        std::uintmax_t fileSize = 0;
        std::shared_ptr<SharedPicture> picture;
        std::size_t bytes = 0;
    };
    void drop(std::list<Entry>::iterator it);
    void fitIn(std::size_t more);

    std::size_t budget_;
    Decoder decoder_;
    std::size_t bytes_ = 0;
    std::uint64_t decodes_ = 0;
    std::list<Entry> order_; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> byPath_;
};

} // namespace plat::stage2d
