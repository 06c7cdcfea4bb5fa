// quorbit-particles-preview: plays a particle project over the grass background and writes one
// frame as PNG, to look at an effect while authoring it.
//   quorbit-particles-preview PROJECT.spj SECONDS OUT.png [X Y [TEXTURES_3X_FOLDER]]
// The scene is 960 x 640 effect units at scale 1 (one unit = one pixel); the effect starts at
// (X, Y) (default the centre). Images come from the particles and bgtile atlases of the folder
// (default: the packaged game-1 3x folder next to this build's application folder).
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <string>

#include "platform/particles/ParticleBatcher.h"
#include "platform/particles/ProjectReader.h"
#include "platform/render/Pixmap.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Folders.h"

namespace {

constexpr int kWidth = 960, kHeight = 640;
constexpr double kPixelsPerUnit = 4; // 3x pixels per effect unit (texture scale 4)
// The background as on a 1920-pixel-wide screen with 3x art: tiles of 480 pixels, 240 units.
constexpr double kTileUnitsPerPixel = 0.5;

// The frames of one Sparrow atlas over its uploaded picture.
class AtlasLookup : public plat::particles::ImageLookup {
public:
    bool load(plat::Renderer& renderer, const std::filesystem::path& xmlPath) {
        pugi::xml_document doc;
        if (!doc.load_file(xmlPath.c_str())) return false;
        const auto root = doc.child("TextureAtlas");
        const plat::Pixmap picture =
            plat::Pixmap::loadFile((xmlPath.parent_path() / root.attribute("imagePath").value()).string());
        if (!picture.valid()) return false;
        texture_ = renderer.upload(picture);
        for (auto s : root.children("SubTexture")) {
            const double x = s.attribute("x").as_double(), y = s.attribute("y").as_double();
            const double w = s.attribute("width").as_double(), h = s.attribute("height").as_double();
            const double fx = s.attribute("frameX").as_double(), fy = s.attribute("frameY").as_double();
            const double fw = s.attribute("frameWidth").as_double(w), fh = s.attribute("frameHeight").as_double(h);
            frames_[s.attribute("name").value()] =
                plat::particles::ParticleImage{texture_.get(),
                                               {x, y, w, h},
                                               {(-fx - fw / 2) / kPixelsPerUnit, (-fy - fh / 2) / kPixelsPerUnit,
                                                w / kPixelsPerUnit, h / kPixelsPerUnit}};
        }
        return true;
    }
    std::optional<plat::particles::ParticleImage> find(const std::string& name) override {
        const auto it = frames_.find(name);
        if (it == frames_.end()) return std::nullopt;
        return it->second;
    }

private:
    plat::GpuTexturePtr texture_;
    std::map<std::string, plat::particles::ParticleImage> frames_;
};

int fail(const std::string& what) {
    std::fprintf(stderr, "quorbit-particles-preview: %s\n", what.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 6 && argc != 7) {
        std::fprintf(stderr,
                     "usage: quorbit-particles-preview PROJECT.spj SECONDS OUT.png [X Y [TEXTURES_3X_FOLDER]]\n");
        return 2;
    }
    const auto bytes = plat::readFile(argv[1]);
    if (!bytes) return fail(std::string("cannot read ") + argv[1]);
    const auto project = plat::particles::readProject(*bytes);
    if (!project) return fail(std::string(argv[1]) + ": " + project.error);
    const double seconds = std::atof(argv[2]);
    const double x = argc >= 6 ? std::atof(argv[4]) : kWidth / 2.0, y = argc >= 6 ? std::atof(argv[5]) : kHeight / 2.0;
    const std::filesystem::path textures = argc == 7 ? std::filesystem::path(argv[6])
                                                     : std::filesystem::path(argv[0]).parent_path().parent_path() /
                                                           "appdir/assets/glint/textures/game1/3x";

    SDL_Init(0);
    int rc = 0;
    {
        auto renderer = plat::Renderer::createHeadless(kWidth, kHeight);
        AtlasLookup particles, background;
        if (!renderer || !particles.load(*renderer, textures / "particles.xml") ||
            !background.load(*renderer, textures / "bgtile.xml")) {
            rc = fail("cannot load the atlases of " + textures.string());
        } else {
            plat::particles::ParticleSystem system(*project.project, 1);
            for (auto& e : system.emitters())
                for (auto& i : e.initializers())
                    if (i->kind() == plat::particles::InitKind::Position)
                        for (auto& z : static_cast<plat::particles::PositionInitializer&>(*i).zones())
                            z.setPosition({x, y});
            for (double t = 0; t < seconds; t += 1.0 / 60) system.step(plat::Duration(1.0 / 60));

            renderer->beginFrame(plat::Color::rgb(0x7bc043));
            const auto tile = background.find("bgtile");
            if (tile)
                for (double ty = 0; ty < kHeight; ty += tile->region.h * kTileUnitsPerPixel)
                    for (double tx = 0; tx < kWidth; tx += tile->region.w * kTileUnitsPerPixel)
                        renderer->drawTexture(*tile->texture, tile->region,
                                              plat::Affine::translation(tx, ty) *
                                                  plat::Affine::scaling(kTileUnitsPerPixel, kTileUnitsPerPixel));
            plat::particles::ParticleBatcher batcher;
            batcher.build(system, particles, plat::Affine{});
            batcher.draw(*renderer);
            if (!renderer->readPixels().savePng(argv[3])) rc = fail(std::string("cannot write ") + argv[3]);
            std::printf("%zu particles after %.2f s\n", system.livingCount(), seconds);
        }
    }
    SDL_Quit();
    return rc;
}
