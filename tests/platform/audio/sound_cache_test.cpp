// The cache of decoded sounds: an entry serves while its file is unchanged, and the least
// recently used entries go once the decoded bytes pass the budget.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/audio/SoundCache.h"
#include "platform/runtime/Clock.h"
#include "support/ScratchFolder.h"

using namespace plat;

namespace {

struct SizedSound final : Sound {
    SizedSound(std::filesystem::path file, std::size_t bytes) : Sound(std::move(file), 1000), bytes_(bytes) {}
    std::size_t decodedBytes() const override { return bytes_; }
    std::size_t bytes_;
};

struct Cache : ::testing::Test {
    testsupport::ScratchFolder dir;
    std::filesystem::path file(const std::string& name, const std::string& content = "mp3") {
        const auto path = dir / name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    static SoundPtr sized(const std::filesystem::path& f, std::size_t bytes) {
        return std::make_shared<SizedSound>(f, bytes);
    }
};

} // namespace

TEST_F(Cache, AnEntryServesWhileItsFileIsUnchanged) {
    SoundCache cache(1000);
    const auto a = file("a.mp3");
    EXPECT_EQ(cache.find(a), nullptr);
    const SoundPtr sound = sized(a, 10);
    cache.put(a, sound);
    EXPECT_EQ(cache.find(a), sound);
    EXPECT_EQ(cache.find(a), sound);
    file("a.mp3", "a longer replacement"); // a downloaded copy replaces it
    EXPECT_EQ(cache.find(a), nullptr);
    EXPECT_EQ(cache.entries(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
    cache.put(a, sized(a, 10));
    std::filesystem::remove(a);
    EXPECT_EQ(cache.find(a), nullptr);
    // A file that is not there cannot be checked later, so it is not kept.
    cache.put(dir / "missing.mp3", sized(dir / "missing.mp3", 10));
    EXPECT_EQ(cache.entries(), 0u);
}

// With a clock, a file is looked at once a second of it: plays in between make no system call,
// and a replaced or removed file is noticed at the next look.
TEST_F(Cache, WithAClockAFileIsLookedAtOnceASecond) {
    VirtualClock clock;
    SoundCache cache(1000, &clock);
    const auto a = file("a.mp3");
    const SoundPtr sound = sized(a, 10);
    cache.put(a, sound);
    file("a.mp3", "a longer replacement");
    clock.advanceMs(999);
    EXPECT_EQ(cache.find(a), sound) << "looked at less than a second ago";
    clock.advanceMs(1);
    EXPECT_EQ(cache.find(a), nullptr) << "the replacement is decoded anew";
    const SoundPtr replacement = sized(a, 10);
    cache.put(a, replacement);
    clock.advanceMs(1500);
    EXPECT_EQ(cache.find(a), replacement) << "unchanged at the next look";
    std::filesystem::remove(a);
    clock.advanceMs(500);
    EXPECT_EQ(cache.find(a), replacement);
    clock.advanceMs(500);
    EXPECT_EQ(cache.find(a), nullptr) << "gone at the next look";
}

TEST_F(Cache, TheLeastRecentlyUsedGoWhenTheBudgetIsPassed) {
    SoundCache cache(100);
    const auto a = file("a.mp3"), b = file("b.mp3"), c = file("c.mp3"), big = file("big.mp3");
    cache.put(a, sized(a, 40));
    cache.put(b, sized(b, 40));
    ASSERT_NE(cache.find(a), nullptr); // a is now the most recent
    cache.put(c, sized(c, 40));
    EXPECT_NE(cache.find(a), nullptr);
    EXPECT_EQ(cache.find(b), nullptr);
    EXPECT_NE(cache.find(c), nullptr);
    EXPECT_EQ(cache.bytes(), 80u);
    // Putting a file again replaces its entry and its bytes.
    cache.put(c, sized(c, 20));
    EXPECT_EQ(cache.bytes(), 60u);
    // A sound larger than the whole budget stays alone until the next one.
    cache.put(big, sized(big, 500));
    EXPECT_EQ(cache.entries(), 1u);
    EXPECT_NE(cache.find(big), nullptr);
    cache.put(a, sized(a, 40));
    EXPECT_EQ(cache.entries(), 1u);
    EXPECT_EQ(cache.bytes(), 40u);
}
