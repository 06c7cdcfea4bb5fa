// quorbit-rawwindow: the plain SDL2 program that window measurements compare the game with. It
// opens the game's window and renderer (the same set-up: plat::Window), decodes and uploads the
// same atlases (every PNG under the folders given), then presents frames at a fixed rate for a
// while, each one full-screen opaque picture:
//   direct  drawn onto the screen (one pass over the screen per frame)
//   target  drawn into a screen-sized target texture, then the target copied to the screen
// It draws nothing else and keeps no pixels once they are uploaded.
//
//   quorbit-rawwindow WIDTH HEIGHT FPS SECONDS direct|target [ATLAS_FOLDER ...]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/Pixmap.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: quorbit-rawwindow WIDTH HEIGHT FPS SECONDS direct|target [ATLAS_FOLDER ...]\n");
        return 2;
    }
    const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
    const double fps = std::atof(argv[3]), seconds = std::atof(argv[4]);
    const std::string mode = argv[5];
    if (width <= 0 || height <= 0 || fps <= 0 || seconds <= 0 || (mode != "direct" && mode != "target")) {
        std::fprintf(stderr, "quorbit-rawwindow: bad arguments\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "quorbit-rawwindow: %s\n", SDL_GetError());
        return 1;
    }
    int status = 0;
    {
        plat::Window window("Quorbit raw reference", width, height);
        plat::Renderer& r = window.renderer();
        std::vector<plat::GpuTexturePtr> atlases;
        for (int i = 6; i < argc; ++i) {
            std::error_code ec;
            for (const auto& e : fs::recursive_directory_iterator(argv[i], ec))
                if (e.is_regular_file() && e.path().extension() == ".png")
                    if (auto t = r.upload(plat::Pixmap::loadFile(e.path().string()))) atlases.push_back(t);
        }
        // The full-screen picture: the first atlas stretched over an opaque background.
        const plat::Pixmap screen = r.renderToImage(width, height, plat::Color{0.2f, 0.5f, 0.3f, 1}, [&] {
            if (!atlases.empty())
                r.drawTexture(*atlases.front(), {},
                              plat::Affine::scaling(double(width) / atlases.front()->width(),
                                                    double(height) / atlases.front()->height()));
        });
        const plat::GpuTexturePtr picture = r.upload(screen);
        const plat::GpuTexturePtr target = mode == "target" ? r.createTarget(width, height, true) : nullptr;
        const Uint64 hz = SDL_GetPerformanceFrequency(), start = SDL_GetPerformanceCounter();
        const double period = 1.0 / fps;
        long frames = 0;
        const plat::Affine all;
        for (;;) {
            const double now = double(SDL_GetPerformanceCounter() - start) / double(hz);
            if (now >= seconds) break;
            SDL_Event e;
            while (SDL_PollEvent(&e)) {}
            if (target) {
                r.setTarget(target);
                r.drawTexture(*picture, {}, all, plat::Color{1, 1, 1, 1}, plat::BlendMode::Opaque);
                r.setTarget(nullptr);
                r.drawTexture(*target, {}, all, plat::Color{1, 1, 1, 1}, plat::BlendMode::Opaque);
            } else {
                r.drawTexture(*picture, {}, all, plat::Color{1, 1, 1, 1}, plat::BlendMode::Opaque);
            }
            r.endFrame();
            ++frames;
            const double next = frames * period;
            const double left = next - double(SDL_GetPerformanceCounter() - start) / double(hz);
            if (left > 0) SDL_Delay(Uint32(left * 1000));
        }
        std::printf("rawwindow: %ld frames in %.1f s, %zu atlases, %s\n", frames, seconds, atlases.size(),
                    r.backendName().c_str());
    }
    SDL_Quit();
    return status;
}
