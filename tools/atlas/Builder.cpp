#include "Builder.h"

#include <cmath>
#include <fstream>

#include "Generators.h"
#include "platform/storage/Folders.h"

namespace atlas {

int scaledSize(int size3x, double ratio) { return std::max(1, static_cast<int>(std::lround(size3x * ratio))); }

std::optional<std::vector<SourceFrame>> renderFrames(const Manifest& manifest, const std::filesystem::path& sourceDir,
                                                     double ratio, std::string& error) {
    std::vector<SourceFrame> out;
    for (const auto& f : manifest.frames) {
        const int w = scaledSize(f.width, ratio), h = scaledSize(f.height, ratio);
        const std::string where = "line " + std::to_string(f.line) + " (" + f.name + "): ";
        std::string svgText;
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
            svgText = *g.svg;
        }
        plat::Pixmap img = plat::Pixmap::loadSvgText(svgText, w, h);
        if (!img.valid() || img.width() != w || img.height() != h) {
            // An SVG whose own size has another aspect is drawn into the frame at its top left.
            if (!img.valid()) {
                error = where + "the SVG cannot be drawn";
                return std::nullopt;
            }
            plat::Pixmap framed(w, h);
            framed.draw(img, 0, 0);
            img = std::move(framed);
        }
        out.push_back(SourceFrame{f.name, std::move(img)});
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
