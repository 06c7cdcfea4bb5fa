// quorbit-caterpillar-sheet: the caterpillar's contact sheet, one row per pose family of the
// shared frame map, each showing the whole caterpillar (head, five body designs, tail) straight
// on a path at a few frames of the family, as packed in one texture folder.
//   quorbit-caterpillar-sheet [--samples N] [--zoom Z] TEXTURES_FOLDER OUT.png [FAMILY ...]
// TEXTURES_FOLDER is e.g. appdir/assets/glint/textures/game1/3x; FAMILY names rows to draw
// ("walk", "dig in", ...; default: all). Units are drawn at 4 pixels at 3x, 8/3 at 2x, 2 at 1x,
// times the zoom; each row shows N frames spread over its family (default 5).
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CaterpillarArt.h"
#include "app/caterpillar/segmentFrames.h"

namespace {

constexpr int kBodies = 5;

int fail(const std::string& what) {
    std::fprintf(stderr, "quorbit-caterpillar-sheet: %s\n", what.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    int kSamples = 5;
    double zoom = 1;
    while (argc >= 3 && (argv[1] == std::string("--samples") || argv[1] == std::string("--zoom"))) {
        (argv[1] == std::string("--samples") ? kSamples = std::max(1, std::atoi(argv[2]))
                                             : zoom = std::max(0.25, std::atof(argv[2])));
        argc -= 2, argv += 2;
    }
    if (argc < 3) {
        std::fprintf(
            stderr, "usage: quorbit-caterpillar-sheet [--samples N] [--zoom Z] TEXTURES_FOLDER OUT.png [FAMILY ...]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::vector<quorbit::segmentFrameRange> rows;
    for (const auto& f : quorbit::segmentFrames::families)
        if (argc == 3 || std::any_of(argv + 3, argv + argc, [&](const char* a) { return f.name == std::string(a); }))
            rows.push_back(f);
    if (rows.empty()) return fail("no such family");
    const std::string scale = folder.filename().string();
    const double units = zoom * (scale == "1x" ? 2.0 : scale == "2x" ? 8.0 / 3 : 4.0);
    // A cell holds the caterpillar: from the tail's tip (about 120 units behind the head's
    // pivot) to the head's antennae (about 25 ahead), and from 34 above the path to 10 below.
    const int cellW = int(160 * units), cellH = int(52 * units), labelH = 0;
    const int width = cellW * kSamples, height = (cellH + labelH) * int(rows.size());
    SDL_Init(0);
    int rc = 0;
    {
        auto renderer = plat::Renderer::createHeadless(width, height);
        sheet::CaterpillarArt art;
        std::string error;
        if (!renderer || !art.load(*renderer, folder, error)) {
            rc = fail(error.empty() ? "cannot make a renderer" : error);
        } else {
            renderer->beginFrame(plat::Color::rgb(0xbfe9ff));
            for (std::size_t r = 0; r < rows.size(); ++r) {
                const auto& fam = rows[r];
                // Alternate row shades and a ground line, so the path and the cells show.
                const double top = double(r) * (cellH + labelH);
                renderer->fillRect({0, top, double(width), double(cellH)}, {},
                                   plat::Color::rgb(r % 2 ? 0xd7f0c0 : 0xe6f6d6));
                for (int s = 0; s < kSamples; ++s) {
                    const int span = fam.last - fam.first;
                    const int frame = fam.first + (kSamples > 1 ? span * s / (kSamples - 1) : 0);
                    const double x = cellW * s + 135 * units, y = top + 38 * units;
                    renderer->fillRect({double(cellW * s) + 4, y - 0.5, double(cellW) - 8, 1}, {},
                                       plat::Color::rgb(0x7bc043));
                    // Walk and talk show the game's stagger: each part one frame further on.
                    const bool stagger = fam.first == quorbit::segmentFrames::walk.first;
                    sheet::drawStraight(*renderer, art, x, y, units, kBodies, [&](int part) {
                        if (!stagger) return frame;
                        const int len = fam.last - fam.first + 1;
                        return fam.first + (frame - fam.first + part) % len;
                    });
                }
            }
            if (!renderer->readPixels().savePng(argv[2])) rc = fail(std::string("cannot write ") + argv[2]);
        }
    }
    SDL_Quit();
    return rc;
}
