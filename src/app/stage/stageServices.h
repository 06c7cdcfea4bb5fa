#pragma once
// Everything one game stage is built from: platform services, the shell and the settings as the
// stage sees them, and the makers of the game scenes and the particle registry (left empty,
// that part of the level is skipped: no game scene, or no effects).
#include <functional>
#include <memory>
#include <string>

#include "app/stage/gameInterface.h"
#include "app/stage/particleRegistry.h"
#include "app/stage/stageHost.h"

namespace plat {
class Runtime;
class Folders;
class AudioEngine;
class Renderer;
class LayerStack;
namespace stage2d {
class TextRenderer;
class PictureCache;
} // namespace stage2d
} // namespace plat

namespace quorbit {

class Root;
class commandsHelp;

struct gameFactories {
    std::function<std::shared_ptr<mazeScene>(Root&)> game1;
    std::function<std::shared_ptr<feedingScene>(Root&)> game2;
    std::function<std::unique_ptr<particleRegistry>(Root&)> particles;
    // The content check of a downloaded maze levels file: empty when the copy may be used, else
    // the reason it is refused. Unset: a downloaded copy is used unchecked.
    std::function<std::string(const std::string& text)> mazeLevelsFault;
    // The stage's own registry (stageParticles) as the maker of effects.
    static std::function<std::unique_ptr<particleRegistry>(Root&)> standardParticles();
};

struct gameStageServices {
    plat::Runtime& runtime;
    const plat::Folders& folders;
    stageShell& shell;
    stageSettings& settings;
    plat::AudioEngine* audio = nullptr; // null: no game audio player
    plat::Renderer* renderer = nullptr; // null: snapshots are blank pictures
    plat::LayerStack* layers = nullptr; // null: the stage is not drawn in the frame
    plat::stage2d::TextRenderer* text = nullptr; // glyphs for text fields
    gameFactories games;
    plat::stage2d::PictureCache* pictures = nullptr; // null: every visit decodes its pictures again
};

} // namespace quorbit
