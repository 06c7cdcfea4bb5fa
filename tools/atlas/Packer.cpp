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

PixelBox opaqueBounds(const plat::Pixmap& image) {
    int l = image.width(), t = image.height(), r = -1, b = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) & 0xffu) {
                l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
            }
    if (r < 0) return {0, 0, 1, 1};
    return {l, t, r - l + 1, b - t + 1};
}

namespace {

struct Unique {
    plat::Pixmap pixels; // trimmed
    int x = 0, y = 0;   // placement in the atlas
};

plat::Pixmap crop(const plat::Pixmap& src, const PixelBox& box) {
    plat::Pixmap out(box.width, box.height);
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x) out.setPixel(x, y, src.pixel(box.x + x, box.y + y));
    return out;
}

// A fully transparent pixel is alike whatever its colour channels hold.
unsigned visible(unsigned rgba) { return (rgba & 0xffu) ? rgba : 0u; }

// FNV-1a over the size and the visible pixels: the bucket of frames that may be identical.
std::uint64_t pixelHash(const plat::Pixmap& img) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](unsigned v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    };
    mix(unsigned(img.width()));
    mix(unsigned(img.height()));
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) mix(visible(img.pixel(x, y)));
    return h;
}

bool samePixels(const plat::Pixmap& a, const plat::Pixmap& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (visible(a.pixel(x, y)) != visible(b.pixel(x, y))) return false;
    return true;
}

// Copies `src` to (x, y) and repeats its outermost pixels `extrude` pixels outwards.
void blit(plat::Pixmap& dst, const plat::Pixmap& src, int x, int y, int extrude) {
    for (int yy = -extrude; yy < src.height() + extrude; ++yy)
        for (int xx = -extrude; xx < src.width() + extrude; ++xx) {
            const int sx = std::clamp(xx, 0, src.width() - 1), sy = std::clamp(yy, 0, src.height() - 1);
            dst.setPixel(x + xx, y + yy, src.pixel(sx, sy));
        }
}

bool tryPack(std::vector<stbrp_rect>& rects, int w, int h) {
    std::vector<stbrp_node> nodes(static_cast<std::size_t>(w));
    stbrp_context ctx;
    stbrp_init_target(&ctx, w, h, nodes.data(), int(nodes.size()));
    for (auto& r : rects) r.was_packed = 0;
    return stbrp_pack_rects(&ctx, rects.data(), int(rects.size())) == 1;
}

} // namespace

PackResult pack(std::vector<SourceFrame> frames, int padding) {
    PackResult result;
    PackedAtlas out;
    std::vector<Unique> uniques;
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
    int w = 64, h = 64;
    while (long(w) * h < area) (w <= h ? w : h) *= 2;
    for (;;) {
        if (w > kLargestPage || h > kLargestPage) {
            result.error = "the frames do not fit on one " + std::to_string(kLargestPage) + " page";
            return result;
        }
        if (tryPack(rects, w, h)) break;
        (w <= h ? w : h) *= 2;
    }
    out.image = plat::Pixmap(w, h);
    const int extrude = padding / 2;
    for (const auto& r : rects) {
        Unique& u = uniques[std::size_t(r.id)];
        u.x = r.x + padding;
        u.y = r.y + padding;
        blit(out.image, u.pixels, u.x, u.y, extrude);
    }
    for (std::size_t i = 0; i < out.frames.size(); ++i) {
        out.frames[i].x = uniques[std::size_t(uniqueOf[i])].x;
        out.frames[i].y = uniques[std::size_t(uniqueOf[i])].y;
    }
    std::sort(out.frames.begin(), out.frames.end(), [](const PackedFrame& a, const PackedFrame& b) { return a.name < b.name; });
    out.distinctRectangles = int(uniques.size());
    result.atlas = std::move(out);
    return result;
}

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
