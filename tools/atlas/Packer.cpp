/*
 * Packs pictures into one page and describes the result as Sparrow XML. pack trims each frame to
 * its visible pixels, folds equal trimmed pictures into one, lets stb_rect_pack place the distinct
 * ones on the smallest page size it tries that holds them, and copies them there with repeated
 * edges. Each frame then takes the position of its shared picture, and sparrowXml writes the
 * frames out in the order pack left them. Two lists tie this together by index: uniques holds the
 * distinct pictures, uniqueOf the one each frame uses.
 */
#include "Packer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <unordered_map>
#include <pugixml.hpp>
#include <sstream>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

namespace atlas {

namespace {

// Rows of an RGBA32 picture as 32-bit pixels (byte order R, G, B, A whatever the machine): the
// loops below run over every pixel of long sequences, so they read memory directly.
struct Rows {
    // Holds a bare pointer into the picture, so it must not outlive the Pixmap.
    explicit Rows(const plat::Pixmap& img)
        : base(static_cast<std::uint8_t*>(img.surface()->pixels)), pitch(img.surface()->pitch), w(img.width()),
          h(img.height()) {}
    // The pitch counts bytes and may exceed four times the width, so the step is taken on the byte
    // pointer before the cast.
    std::uint32_t* row(int y) const { return reinterpret_cast<std::uint32_t*>(base + std::ptrdiff_t(y) * pitch); }
    // Looks at the alpha byte's place in memory, not at a shifted value, which works for either
    // byte order. Any alpha above 0 counts, even a faint edge.
    static bool opaque(std::uint32_t px) { return reinterpret_cast<const std::uint8_t*>(&px)[3] != 0; }
    std::uint8_t* base;
    int pitch, w, h;
};

} // namespace

PixelBox opaqueBounds(const plat::Pixmap& image) {
    const Rows in(image);
    // The box starts inside out, so the first visible pixel sets all four sides. Visible columns 3
    // to 7 give l = 3 and a width of 7 - 3 + 1 = 5.
    int l = in.w, t = in.h, r = -1, b = -1;
    for (int y = 0; y < in.h; ++y) {
        const std::uint32_t* row = in.row(y);
        for (int x = 0; x < in.w; ++x)
            if (Rows::opaque(row[x])) {
                l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
            }
    }
    // A wholly transparent picture yields one pixel rather than an empty box, so cropping and
    // packing never meet a zero size.
    if (r < 0) return {0, 0, 1, 1};
    return {l, t, r - l + 1, b - t + 1};
}

namespace {

struct Unique {
    plat::Pixmap pixels; // trimmed
    int x = 0, y = 0; // placement in the atlas
};

// The box must lie within src; the rows are copied without a check.
plat::Pixmap crop(const plat::Pixmap& src, const PixelBox& box) {
    plat::Pixmap out(box.width, box.height);
    const Rows in(src), to(out);
    for (int y = 0; y < box.height; ++y) std::memcpy(to.row(y), in.row(box.y + y) + box.x, std::size_t(box.width) * 4);
    return out;
}

// A fully transparent pixel is alike whatever its colour channels hold.
std::uint32_t visible(std::uint32_t px) { return Rows::opaque(px) ? px : 0u; }

// FNV-1a over the size and the visible pixels: the bucket of frames that may be identical.
std::uint64_t pixelHash(const plat::Pixmap& img) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](unsigned v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    };
    // With the size mixed in, a 2 x 8 and a 4 x 4 picture of the same colour get different
    // starting states.
    mix(unsigned(img.width()));
    mix(unsigned(img.height()));
    const Rows in(img);
    for (int y = 0; y < in.h; ++y) {
        const std::uint32_t* row = in.row(y);
        // Must treat pixels exactly as samePixels does, or equal pictures would land in different
        // buckets and never be compared.
        for (int x = 0; x < in.w; ++x) mix(visible(row[x]));
    }
    return h;
}

// Settles whether two pictures in a bucket are really equal, since different pictures can share a
// hash.
bool samePixels(const plat::Pixmap& a, const plat::Pixmap& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    const Rows ra(a), rb(b);
    for (int y = 0; y < ra.h; ++y) {
        const std::uint32_t *pa = ra.row(y), *pb = rb.row(y);
        for (int x = 0; x < ra.w; ++x)
            if (visible(pa[x]) != visible(pb[x])) return false;
    }
    return true;
}

// Copies `src` to (x, y) and repeats its outermost pixels `extrude` pixels outwards.
void blit(plat::Pixmap& dst, const plat::Pixmap& src, int x, int y, int extrude) {
    const Rows in(src), to(dst);
    for (int yy = -extrude; yy < in.h + extrude; ++yy) {
        const int ty = y + yy;
        if (ty < 0 || ty >= to.h) continue;
        // Clamping turns positions outside the picture into its nearest edge pixel. For a width of
        // 3 and an extrude of 1, columns -1 to 3 read 0, 0, 1, 2, 2; rows work alike, so corners
        // are filled too. Target pixels are overwritten, not blended.
        const std::uint32_t* from = in.row(std::clamp(yy, 0, in.h - 1));
        std::uint32_t* row = to.row(ty);
        for (int xx = -extrude; xx < in.w + extrude; ++xx) {
            const int tx = x + xx;
            if (tx >= 0 && tx < to.w) row[tx] = from[std::clamp(xx, 0, in.w - 1)];
        }
    }
}

bool tryPack(std::vector<stbrp_rect>& rects, int w, int h) {
    // One node per pixel of width lets stb_rect_pack work at full precision, without rounding
    // widths up.
    std::vector<stbrp_node> nodes(static_cast<std::size_t>(w));
    stbrp_context ctx;
    stbrp_init_target(&ctx, w, h, nodes.data(), int(nodes.size()));
    for (auto& r : rects) r.was_packed = 0;
    // The result is 1 only if every rectangle found a place; otherwise pack tries again on a
    // larger page.
    return stbrp_pack_rects(&ctx, rects.data(), int(rects.size())) == 1;
}

} // namespace

PackResult pack(std::vector<SourceFrame> frames, int padding) {
    PackResult result;
    PackedAtlas out;
    std::vector<Unique> uniques;
    // Maps a hash to indices into uniques. Indices stay right when that vector grows, where
    // pointers would not.
    std::unordered_map<std::uint64_t, std::vector<int>> byHash;
    std::vector<int> uniqueOf;
    for (const auto& f : frames) {
        if (!f.image.valid() || f.image.width() <= 0) {
            result.error = "frame '" + f.name + "' has no picture";
            return result;
        }
        const PixelBox box = opaqueBounds(f.image);
        PackedFrame pf;
        pf.name = f.name;
        pf.width = box.width;
        pf.height = box.height;
        pf.frameWidth = f.image.width();
        pf.frameHeight = f.image.height();
        // Sparrow gives the full frame's corner relative to the trimmed picture, hence the minus:
        // a drawing that starts 12 pixels in has frameX -12.
        pf.frameX = -box.x;
        pf.frameY = -box.y;
        pf.trimmed = box.x != 0 || box.y != 0 || box.width != f.image.width() || box.height != f.image.height();
        plat::Pixmap trimmed = crop(f.image, box);
        // Frames with the same trimmed pixels share one rectangle; only the hash is kept per
        // picture, so long sequences cost no more memory than their distinct frames.
        std::vector<int>& bucket = byHash[pixelHash(trimmed)];
        int same = -1;
        for (int u : bucket)
            if (samePixels(uniques[std::size_t(u)].pixels, trimmed)) same = u;
        if (same < 0) {
            same = int(uniques.size());
            bucket.push_back(same);
            uniques.push_back(Unique{std::move(trimmed)});
        }
        // Grows in step with out.frames, so entry i of one belongs to entry i of the other until
        // the sort below.
        uniqueOf.push_back(same);
        out.frames.push_back(pf);
    }
    // Each rectangle keeps `padding` pixels on every side (half extruded edge, half gap).
    std::vector<stbrp_rect> rects(uniques.size());
    long area = 0;
    for (std::size_t i = 0; i < uniques.size(); ++i) {
        rects[i].id = int(i);
        rects[i].w = uniques[i].pixels.width() + 2 * padding;
        rects[i].h = uniques[i].pixels.height() + 2 * padding;
        area += long(rects[i].w) * rects[i].h;
    }
    // Doubling the shorter side keeps both sides powers of two and the page at most twice as wide
    // as high: 64 x 64, 128 x 64, 128 x 128. The total area is only a lower bound, so the loop
    // after this one may still have to enlarge the page.
    int w = 64, h = 64;
    while (long(w) * h < area) (w <= h ? w : h) *= 2;
    for (;;) {
        // Tested before each attempt, because the area alone may already have pushed a side past
        // the limit.
        if (w > kLargestPage || h > kLargestPage) {
            result.error = "the frames do not fit on one " + std::to_string(kLargestPage) + " page";
            return result;
        }
        if (tryPack(rects, w, h)) break;
        (w <= h ? w : h) *= 2;
    }
    out.image = plat::Pixmap(w, h);
    // With a padding of 2, neighbouring pictures lie at least 4 pixels apart: one repeated edge
    // pixel from each and 2 blank ones between. An odd padding rounds down here and widens the
    // gap.
    const int extrude = padding / 2;
    for (const auto& r : rects) {
        // The id leads back to the picture, so this doesn't depend on the order of rects.
        Unique& u = uniques[std::size_t(r.id)];
        u.x = r.x + padding;
        u.y = r.y + padding;
        blit(out.image, u.pixels, u.x, u.y, extrude);
    }
    // Has to run before the sort, which breaks the match between out.frames and uniqueOf.
    for (std::size_t i = 0; i < out.frames.size(); ++i) {
        out.frames[i].x = uniques[std::size_t(uniqueOf[i])].x;
        out.frames[i].y = uniques[std::size_t(uniqueOf[i])].y;
    }
    std::sort(out.frames.begin(), out.frames.end(),
              [](const PackedFrame& a, const PackedFrame& b) { return a.name < b.name; });
    out.distinctRectangles = int(uniques.size());
    result.atlas = std::move(out);
    return result;
}

// Expects the positions that pack has filled in, and keeps the frames' order.
std::string sparrowXml(const PackedAtlas& atlas, const std::string& imagePath) {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    auto root = doc.append_child("TextureAtlas");
    root.append_attribute("imagePath") = imagePath.c_str();
    for (const auto& f : atlas.frames) {
        auto s = root.append_child("SubTexture");
        s.append_attribute("name") = f.name.c_str();
        s.append_attribute("x") = f.x;
        s.append_attribute("y") = f.y;
        s.append_attribute("width") = f.width;
        s.append_attribute("height") = f.height;
        // An untrimmed frame needs no offsets, as its rectangle is the whole frame. For a trimmed
        // one these four values let a reader put the picture back in its original place.
        if (f.trimmed) {
            s.append_attribute("frameX") = f.frameX;
            s.append_attribute("frameY") = f.frameY;
            s.append_attribute("frameWidth") = f.frameWidth;
            s.append_attribute("frameHeight") = f.frameHeight;
        }
    }
    std::ostringstream os;
    doc.save(os, "  ");
    return os.str();
}

} // namespace atlas
