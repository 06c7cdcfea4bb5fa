#pragma once
// Memory for one piece of work, given back all at once when the arena goes. For C libraries that
// take a custom allocator (allocate / release with the arena as their user data) and whose own
// way of freeing what they built recurses through it: the HTML parser's tree, whose clean-up
// exhausts the call stack on deeply nested markup. release() does nothing, so what the library
// frees on the way stays taken until the end: an arena is for one bounded piece of work.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace plat {

class MemoryArena {
public:
    static void* allocate(void* self, std::size_t size) { return static_cast<MemoryArena*>(self)->take(size); }
    static void release(void*, void*) {}

private:
    // Blocks grow from 16 KB to 1 MB, so small work takes little; a large request gets its own.
    static constexpr std::size_t kFirstBlock = 16u << 10, kLastBlock = 1u << 20;
    using Unit = std::max_align_t;

    void* take(std::size_t size) {
        size = (size + sizeof(Unit) - 1) / sizeof(Unit) * sizeof(Unit);
        if (size > kLastBlock / 4) return blocks_.emplace_back(new Unit[size / sizeof(Unit)]).get();
        if (!current_ || used_ + size > blockSize_) {
            blockSize_ = current_ ? std::min(kLastBlock, blockSize_ * 2) : kFirstBlock;
            current_ = blocks_.emplace_back(new Unit[blockSize_ / sizeof(Unit)]).get();
            used_ = 0;
        }
        void* at = reinterpret_cast<char*>(current_) + used_;
        used_ += size;
        return at;
    }

    std::vector<std::unique_ptr<Unit[]>> blocks_;
    Unit* current_ = nullptr;
    std::size_t blockSize_ = 0, used_ = 0;
};

} // namespace plat
