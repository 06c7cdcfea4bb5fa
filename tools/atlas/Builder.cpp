#include "Builder.h"

#include <cmath>
#include <fstream>
#include <unordered_map>

#include "Generators.h"
#include "platform/storage/Folders.h"

namespace atlas {

int scaledSize(int size3x, double ratio) { return std::max(1, static_cast<int>(std::lround(size3x * ratio))); }

namespace {

// Clears every pixel outside `keep` (given in 3x pixels, drawn at `ratio`).
void keepOnly(plat::Pixmap& img, const PixelRect& keep, double ratio) {
    const double l = keep.x * ratio, t = keep.y * ratio, r = (keep.x + keep.width) * ratio, b = (keep.y + keep.height) * ratio;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // A pixel stays when its centre lies inside.
            const double cx = x + 0.5, cy = y + 0.5;
            if (cx < l || cx >= r || cy < t || cy >= b) img.setPixel(x, y, 0);
        }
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
        }
        std::string key = std::to_string(w) + "x" + std::to_string(h) + "|" + svgText;
        if (keep) key += "|" + std::to_string(keep->x) + "," + std::to_string(keep->y) + "," + std::to_string(keep->width) + "," +
                         std::to_string(keep->height);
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
        out.push_back(SourceFrame{f.name, known->second.copy()});
    }
    return out;
}

bool buildAtlas(const Manifest& manifest, const std::filesystem::path& sourceDir, const std::filesystem::path& texturesRoot,
                std::string& error) {
    for (const auto& s : kFolderScales) {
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
    }
    return true;
}

} // namespace atlas
