/*
 * Works out an mp3's playing time by walking its frame headers and adding up samples, with no
 * audio decoded. mp3LengthMs() skips a leading tag, searches for a believable first frame, then
 * steps from frame to frame by the size each header yields. The first frame gets one extra look:
 * if it carries encoder information, it adds no samples but supplies the number to subtract.
 */
#include "platform/audio/Mp3Length.h"

#include <cstdint>
#include <algorithm>

namespace plat {

namespace {

struct FrameHeader {
    int sampleRate = 0;
    int samples = 0;    // per frame
    int size = 0;       // bytes, header included
    int sideInfo = 0;   // bytes of side information after the header
};

std::uint8_t at(std::string_view b, std::size_t i) { return static_cast<std::uint8_t>(b[i]); }

std::optional<FrameHeader> readHeader(std::string_view b, std::size_t pos) {
    if (pos + 4 > b.size()) return std::nullopt;
    const std::uint32_t h = (std::uint32_t(at(b, pos)) << 24) | (std::uint32_t(at(b, pos + 1)) << 16) |
                            (std::uint32_t(at(b, pos + 2)) << 8) | std::uint32_t(at(b, pos + 3));
    if ((h >> 21) != 0x7FF) return std::nullopt;
    const int version = (h >> 19) & 3; // 0: 2.5, 2: 2, 3: 1
    const int layer = (h >> 17) & 3;   // 1: layer III
    const int bitrateIndex = (h >> 12) & 15;
    const int rateIndex = (h >> 10) & 3;
    const int padding = (h >> 9) & 1;
    const int mode = (h >> 6) & 3; // 3: mono
    // Besides reserved values and other layers, this turns away bitrate index 0 (free format),
    // whose frame size cannot be computed from the header.
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return std::nullopt;
    static const int kRates[3] = {44100, 48000, 32000};
    static const int kBitratesV1[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int kBitratesV2[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    const bool v1 = version == 3;
    FrameHeader f;
    f.sampleRate = kRates[rateIndex] >> (v1 ? 0 : version == 2 ? 1 : 2);
    const int kbps = v1 ? kBitratesV1[bitrateIndex] : kBitratesV2[bitrateIndex];
    f.samples = v1 ? 1152 : 576;
    // Integer division drops the fraction and padding adds one byte: 128 kbps at 44100 Hz gives
    // 144 * 128000 / 44100 = 417, or 418 when padded.
    f.size = (v1 ? 144 : 72) * kbps * 1000 / f.sampleRate + padding;
    f.sideInfo = v1 ? (mode == 3 ? 17 : 32) : (mode == 3 ? 9 : 17);
    return f;
}

// Encoder delay and padding in samples from an Info/Xing frame; empty when it is not one.
std::optional<int> infoFrameTrim(std::string_view b, std::size_t pos, const FrameHeader& f) {
    const std::size_t tag = pos + 4 + f.sideInfo;
    if (tag + 8 > b.size() || tag + 8 > pos + f.size) return std::nullopt;
    const std::string_view id = b.substr(tag, 4);
    if (id != "Xing" && id != "Info") return std::nullopt;
    const std::uint32_t flags = (std::uint32_t(at(b, tag + 4)) << 24) | (std::uint32_t(at(b, tag + 5)) << 16) |
                                (std::uint32_t(at(b, tag + 6)) << 8) | std::uint32_t(at(b, tag + 7));
    std::size_t p = tag + 8;
    if (flags & 1) p += 4;   // frame count
    if (flags & 2) p += 4;   // byte count
    if (flags & 4) p += 100; // seek table
    if (flags & 8) p += 4;   // quality
    // Encoder tag: 9 bytes of version text, then 12 more bytes, then 24 bits of delay/padding.
    if (p + 24 > b.size() || p + 24 > pos + f.size) return 0;
    // Two 12-bit numbers share three bytes: 24 04 5A (hex) gives a delay of 576 and a padding of
    // 1114, so 1690 in all.
    const std::size_t d = p + 21;
    const int delay = (at(b, d) << 4) | (at(b, d + 1) >> 4);
    const int pad = ((at(b, d + 1) & 0x0F) << 8) | at(b, d + 2);
    return delay + pad;
}

} // namespace

std::optional<double> mp3LengthMs(std::string_view b) {
    std::size_t pos = 0;
    if (b.size() >= 10 && b.substr(0, 3) == "ID3") {
        // Each size byte carries 7 bits, so 00 00 02 01 means 2 * 128 + 1 = 257; the 10-byte
        // header is not included in it, nor is the optional 10-byte footer.
        const std::size_t size = (std::size_t(at(b, 6) & 0x7F) << 21) | (std::size_t(at(b, 7) & 0x7F) << 14) |
                                 (std::size_t(at(b, 8) & 0x7F) << 7) | std::size_t(at(b, 9) & 0x7F);
        pos = 10 + size + ((at(b, 5) & 0x10) ? 10 : 0);
    }
    // Find the first frame that is followed by another one (or ends the file exactly).
    const std::size_t searchEnd = std::min(b.size(), pos + 65536);
    std::optional<FrameHeader> first;
    for (; pos < searchEnd; ++pos) {
        first = readHeader(b, pos);
        if (!first) continue;
        const std::size_t next = pos + first->size;
        if (next == b.size() || readHeader(b, next)) break;
        // Without the reset, a rejected candidate would survive the end of the search and pass for
        // a found frame.
        first.reset();
    }
    if (!first) return std::nullopt;

    long long samples = 0;
    long long trim = 0;
    int frames = 0;
    const int rate = first->sampleRate;
    bool firstFrame = true;
    // The walk ends at the first bytes that are not a header, such as a trailing tag; what follows
    // is not counted.
    while (auto f = readHeader(b, pos)) {
        if (pos + f->size > b.size()) break; // a cut-off last frame is not played
        if (firstFrame) {
            firstFrame = false;
            // A trim of zero still marks an info frame, so the frame is skipped even without an
            // encoder tag.
            if (auto t = infoFrameTrim(b, pos, *f)) {
                trim = *t;
                pos += f->size;
                continue;
            }
        }
        samples += f->samples;
        ++frames;
        pos += f->size;
    }
    if (frames == 0 || rate <= 0) return std::nullopt;
    samples = samples > trim ? samples - trim : 0;
    return static_cast<double>(samples) * 1000.0 / rate;
}

} // namespace plat
