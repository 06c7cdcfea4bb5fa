#include "Builder.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <future>
#include <unordered_map>

#include "Generators.h"
#include "platform/storage/Folders.h"

namespace atlas {

int scaledSize(int size3x, double ratio) { return std::max(1, static_cast<int>(std::lround(size3x * ratio))); }

namespace {

// Clears every pixel outside `keep` (given in 3x pixels, drawn at `ratio`).
void keepOnly(plat::Pixmap& img, const PixelRect& keep, double ratio) {
    const double l = keep.x * ratio, t = keep.y * ratio, r = (keep.x + keep.width) * ratio,
                 b = (keep.y + keep.height) * ratio;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // A pixel stays when its centre lies inside.
            const double cx = x + 0.5, cy = y + 0.5;
            if (cx < l || cx >= r || cy < t || cy >= b) img.setPixel(x, y, 0);
        }
}

// The picture moved by (dx, dy) pixels inside a frame of its size; copied, not blended.
plat::Pixmap shifted(const plat::Pixmap& img, int dx, int dy) {
    const int w = img.width(), h = img.height();
    plat::Pixmap moved(w, h);
    const SDL_Surface *from = img.surface(), *to = moved.surface();
    const int x0 = std::max(0, dx), x1 = std::min(w, w + dx);
    for (int y = std::max(0, dy); y < std::min(h, h + dy) && x1 > x0; ++y)
        std::memcpy(static_cast<std::uint8_t*>(to->pixels) + std::ptrdiff_t(y) * to->pitch + x0 * 4,
                    static_cast<const std::uint8_t*>(from->pixels) + std::ptrdiff_t(y - dy) * from->pitch +
                        (x0 - dx) * 4,
                    std::size_t(x1 - x0) * 4);
    return moved;
}

} // namespace

std::optional<std::vector<SourceFrame>> renderFrames(const Manifest& manifest, const std::filesystem::path& sourceDir,
                                                     double ratio, std::string& error) {
    std::vector<SourceFrame> out;
    // Frames that come out as the same SVG at the same size are rasterised once (long
    // sequences repeat their poses many times).
    std::unordered_map<std::string, plat::Pixmap> drawn;
    for (const auto& f : manifest.frames) {
        const int w = scaledSize(f.width, ratio), h = scaledSize(f.height, ratio);
        const std::string where = "line " + std::to_string(f.line) + " (" + f.name + "): ";
        std::string svgText;
        std::optional<PixelRect> keep;
        int shiftX = 0, shiftY = 0;
        if (!f.svgFile.empty()) {
            const auto path = plat::confine(sourceDir, f.svgFile);
            const auto text = path ? plat::readFile(*path) : std::nullopt;
            if (!text) {
                error = where + "cannot read " + f.svgFile;
                return std::nullopt;
            }
            svgText = *text;
        } else {
            SvgResult g = generateSvg(f.generator, f.params, f.width, f.height);
            if (!g.svg) {
                error = where + g.error;
                return std::nullopt;
            }
            svgText = std::move(*g.svg);
            keep = g.keep;
            // A pose that only stands elsewhere: drawn (once) in place, then moved.
            shiftX = int(std::lround(g.shiftX * ratio));
            shiftY = int(std::lround(g.shiftY * ratio));
        }
        std::string key = std::to_string(w) + "x" + std::to_string(h) + "|" + svgText;
        if (keep)
            key += "|" + std::to_string(keep->x) + "," + std::to_string(keep->y) + "," + std::to_string(keep->width) +
                   "," + std::to_string(keep->height);
        auto known = drawn.find(key);
        if (known == drawn.end()) {
            plat::Pixmap img = plat::Pixmap::loadSvgText(svgText, w, h);
            if (!img.valid()) {
                error = where + "the SVG cannot be drawn";
                return std::nullopt;
            }
            if (img.width() != w || img.height() != h) {
                // An SVG whose own size has another aspect is drawn into the frame at its top left.
                plat::Pixmap framed(w, h);
                framed.draw(img, 0, 0);
                img = std::move(framed);
            }
            if (keep) keepOnly(img, *keep, ratio);
            known = drawn.emplace(std::move(key), std::move(img)).first;
        }
        out.push_back(
            SourceFrame{f.name, shiftX || shiftY ? shifted(known->second, shiftX, shiftY) : known->second.copy()});
    }
    return out;
}

namespace {

// One scale: draw, pack and write.
bool buildScale(const Manifest& manifest, const std::filesystem::path& sourceDir,
                const std::filesystem::path& texturesRoot, const FolderScale& s, std::string& error) {
    auto frames = renderFrames(manifest, sourceDir, s.ratio, error);
    if (!frames) return false;
    PackResult packed = pack(std::move(*frames), manifest.padding);
    if (!packed.atlas) {
        error = packed.error;
        return false;
    }
    const auto dir = texturesRoot / manifest.folder / (std::to_string(s.folder) + "x");
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const auto png = dir / (manifest.atlas + ".png"), xml = dir / (manifest.atlas + ".xml");
    if (!packed.atlas->image.savePng(png.string())) {
        error = "cannot write " + png.string();
        return false;
    }
    std::ofstream out(xml, std::ios::binary | std::ios::trunc);
    out << sparrowXml(*packed.atlas, manifest.atlas + ".png");
    out.close(); // the buffered bytes reach the file here: a full disk shows now
    if (!out) {
        error = "cannot write " + xml.string();
        return false;
    }
    return true;
}

} // namespace

bool buildAtlas(const Manifest& manifest, const std::filesystem::path& sourceDir,
                const std::filesystem::path& texturesRoot, std::string& error) {
    // The three scales are independent: each draws and packs on a thread of its own.
    std::vector<std::future<std::pair<bool, std::string>>> jobs;
    for (const auto& s : kFolderScales)
        jobs.push_back(std::async(std::launch::async, [&, s] {
            std::string e;
            const bool ok = buildScale(manifest, sourceDir, texturesRoot, s, e);
            return std::pair{ok, e};
        }));
    bool ok = true;
    for (auto& j : jobs) {
        auto [done, e] = j.get();
        if (!done && ok) {
            ok = false;
            error = e;
        }
    }
    return ok;
}

} // namespace atlas
