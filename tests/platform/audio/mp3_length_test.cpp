/*
 * Checks mp3LengthMs() on byte strings built in memory, so no sound files are needed. The helpers
 * make single frames, an Info frame with encoder data and an ID3v2 tag, and the table joins them
 * into whole files with the expected length, or a negative number where no length may be given.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/Mp3Length.h"

using namespace plat;

namespace {

// MPEG-1 layer III, 128 kbit/s, 44.1 kHz, joint stereo, no padding: 417 bytes, 1152 samples.
std::string frame(bool stereo = true) {
    std::string f(417, '\0');
    // 0xFF 0xFB holds the sync bits, version and layer; 0x90 gives the bit rate and sample rate.
    // The fourth byte's top two bits are the channel mode: 01 in 0x44 is joint stereo, 11 in 0xC4
    // is mono.
    f[0] = char(0xFF);
    f[1] = char(0xFB);
    f[2] = char(0x90);
    f[3] = char(stereo ? 0x44 : 0xC4);
    return f;
}

// An Info frame with an encoder tag giving `delay` and `padding` samples.
std::string infoFrame(int delay, int padding) {
    std::string f = frame();
    // The tag follows the 4-byte header and the 32 bytes of side information of a stereo frame;
    // mono would have 17.
    const std::size_t tag = 4 + 32;
    f.replace(tag, 4, "Info");
    f[tag + 7] = 0x0F; // frames, bytes, seek table and quality present
    // Skips the tag name and flags (8), frame count (4), byte count (4), seek table (100) and
    // quality (4). Both counts stay zero, so the expected length cannot come from them.
    const std::size_t enc = tag + 8 + 4 + 4 + 100 + 4;
    f.replace(enc, 9, "LAME3.100");
    // Delay and padding are 12 bits each, packed into three bytes, so both must be at most 4095.
    // 576 and 1000 (0x240 and 0x3E8) become 24 03 E8.
    f[enc + 21] = char(delay >> 4);
    f[enc + 22] = char(((delay & 0x0F) << 4) | (padding >> 8));
    f[enc + 23] = char(padding & 0xFF);
    return f;
}

std::string frames(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += frame();
    return s;
}

std::string id3(std::size_t size) {
    std::string t = "ID3";
    t += char(4);
    t += char(0);
    t += char(0);
    // The size is stored seven bits a byte and leaves out the 10-byte header: 300 = 2 * 128 + 44
    // is written as 0, 0, 2, 44.
    t += char((size >> 21) & 0x7F);
    t += char((size >> 14) & 0x7F);
    t += char((size >> 7) & 0x7F);
    t += char(size & 0x7F);
    t += std::string(size, 'x');
    return t;
}

} // namespace

TEST(Mp3Length, FramesTagsAndTrim) {
    const double frameMs = 1152 * 1000.0 / 44100;
    struct Case {
        const char* what;
        std::string bytes;
        double expectMs; // < 0: not an mp3
    };
    // The Info frame adds no time of its own: with ten frames after it, 11520 samples less 576 +
    // 1000 leave 9944, about 225.5 ms.
    const Case cases[] = {
        {"plain frames", frames(10), 10 * frameMs},
        {"one frame", frames(1), frameMs},
        {"leading ID3v2 tag", id3(300) + frames(4), 4 * frameMs},
        {"encoder tag delay and padding", infoFrame(576, 1000) + frames(10), (10 * 1152 - 1576) * 1000.0 / 44100},
        {"trailing ID3v1 tag", frames(3) + "TAG" + std::string(125, ' '), 3 * frameMs},
        {"cut-off last frame", frames(3) + frame().substr(0, 100), 3 * frameMs},
        {"garbage before the frames", std::string(50, 'z') + frames(2), 2 * frameMs},
        {"empty", "", -1},
        {"text", "this is not a sound file at all", -1},
        {"a lone sync word", std::string("\xFF\xFB\x90\x44", 4), -1},
        {"only an Info frame", infoFrame(576, 0), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto ms = mp3LengthMs(c.bytes);
        if (c.expectMs < 0) {
            EXPECT_FALSE(ms.has_value());
        } else {
            ASSERT_TRUE(ms.has_value());
            EXPECT_NEAR(*ms, c.expectMs, 1e-6);
        }
    }
}
