// quorbit-atlas: builds texture atlases from art manifests.
//   quorbit-atlas MANIFEST TEXTURES_ROOT
// writes TEXTURES_ROOT/<folder>/{1,2,3}x/<atlas>.png and .xml (see docs/art.md).
#include <SDL.h>

#include <cstdio>
#include <filesystem>

#include "Builder.h"
#include "platform/storage/Folders.h"

// Returns 2 for a wrong argument count and 1 when reading, parsing or building fails, so a calling
// script can tell misuse from bad input. The manifest is read and checked before SDL starts.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: quorbit-atlas MANIFEST TEXTURES_ROOT\n");
        return 2;
    }
    const std::filesystem::path manifestPath = argv[1];
    const auto text = plat::readFile(manifestPath);
    if (!text) {
        std::fprintf(stderr, "quorbit-atlas: cannot read %s\n", argv[1]);
        return 1;
    }
    const atlas::ManifestResult m = atlas::readManifest(*text);
    if (!m.manifest) {
        std::fprintf(stderr, "quorbit-atlas: %s: %s\n", argv[1], m.error.c_str());
        return 1;
    }
    SDL_Init(0);
    // The outcome is kept in ok and error instead of returning at once, so SDL_Quit runs after a
    // failed build too.
    std::string error;
    const bool ok = atlas::buildAtlas(*m.manifest, manifestPath.parent_path(), argv[2], error);
    SDL_Quit();
    if (!ok) {
        std::fprintf(stderr, "quorbit-atlas: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    return 0;
}
