// A texture atlas description (the games' atlases, which a content update may replace), loaded
// through the asset store beside the packaged atlas pictures, every frame looked up and drawn on
// a GPU stage.
#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage2d/AssetStore.h"
#include "platform/stage2d/Image.h"
#include "platform/stage2d/Stage.h"
#include "platform/stage2d/TextureAtlas.h"
#include "support/ScratchFolder.h"
#include "support/ScreenProfile.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    testsupport::ScratchFolder folder;
    const fs::path pictures = fs::path(QUORBIT_TEST_APP_DIR) / "assets/glint/textures/game1/1x";
    for (const char* picture : {"particles.png", "bgtile.png"}) fs::copy_file(pictures / picture, folder / picture);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the store reads it.
    std::ofstream(folder / "particles.xml", std::ios::binary) << fuzzsupport::text(data, size);

    plat::VirtualClock clock;
    plat::Runtime rt(clock, testsupport::screenProfile(480, 320));
    rt.trace().setEchoToStderr(false);
    auto renderer = plat::Renderer::createHeadless(480, 320);
    plat::stage2d::AssetStore store(rt, 1.0);
    store.enqueue(folder.path());
    bool done = false;
    store.loadQueue([&](double ratio) { done = done || ratio >= 1; });
    // Loading moves on only as the virtual clock does. At most 100 turns of 10 ms are given, and
    // the check after the loop demands that loading ends for malformed descriptions too.
    for (int turn = 0; turn < 100 && !done; ++turn) rt.advance(10);
    FUZZ_CHECK(done);

    plat::stage2d::Stage stage(rt, 480, 320, renderer.get());
    int placed = 0;
    for (const std::string& name : store.getTextureNames()) {
        // Caps the work for a description that names very many frames: at most 200 images are
        // placed.
        if (++placed > 200) break;
        auto texture = store.getTexture(name);
        // A name the store lists must also resolve to a texture.
        FUZZ_CHECK(texture != nullptr);
        auto image = std::make_shared<plat::stage2d::Image>(texture);
        // Lays the images out in 20 columns, 24 pixels apart: number 45 goes to x 120, y 48, and
        // number 200 to x 0, y 240, still inside the 480 by 320 stage.
        image->setPosition(placed % 20 * 24, placed / 20 * 24);
        stage.addChild(image);
    }
    (void)store.getTextureAtlas("particles");
    stage.drawToImage(*renderer);
    // The stage goes before the store is purged, since its images hold textures that came from the
    // store.
    stage.dispose();
    store.purge();
    return 0;
}
