#pragma once
// One running particle effect: a display container that loads its project file when it joins
// the stage, plays it at a point for a time and reports when its last particle is gone.
//
// Life: construction keeps the arguments (the point divided by the scale). Added to the stage,
// it loads the project file into an asset store of its own; when the project is read it makes
// the particle system, adds a particle view scaled by the scale, and moves every zone of every position
// initializer to the kept point, turned by the rotation. A duration > 0 starts a runtime timer
// (it runs on while the stage is stopped) that stops the emission; only then may the effect end.
// A duration <= 0 lets it end from the first frame on. Every frame of the stage steps the
// particles by the passed seconds; once ending is allowed and no particle lives (after the
// project has made its first particles, or can make none), the effect frees its project and
// store and calls its completion once.
//
// stopAnim() before the project is read is remembered: the emission is stopped as soon as the
// project is there, so the effect then ends on its first empty frame. A project that cannot be
// read or parsed is traced and plays as an empty effect, ending by the same rule, so a caller
// waiting for the completion is never left waiting for good.
//
// pauseResumeAnimation(true) freezes it (no steps, no end) until resumed. destroy() (and
// dispose()) frees it at once without the completion; nothing of it fires afterwards.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/particles/ParticleView.h"
#include "platform/particles/Project.h"
#include "platform/runtime/EventLoop.h"
#include "platform/stage2d/Container.h"

namespace plat {
class Runtime;
class Folders;
} // namespace plat
namespace plat::stage2d {
class AssetStore;
}

namespace quorbit {

// What an effect needs of the running stage.
struct ParticleServices {
    plat::Runtime* runtime = nullptr;
    const plat::Folders* folders = nullptr; // the project files lie in the application folder
    const plat::stage2d::AssetStore* images = nullptr; // the game store holding the particle images
    double unitsPerPoint = 1.0; // the art folder's scaleupdownfix
};

class Particles : public plat::stage2d::Sprite {
public:
    using Callback = std::function<void()>;
    enum class Phase { waiting, loading, playing, ended, destroyed };

    Particles(ParticleServices services, std::string simFile, double posx, double posy, double duration,
              Callback callback = nullptr, double scale = 1, double rotation = 0);
    ~Particles() override;

    void pauseResumeAnimation(bool b_pause = true);
    void stopAnim();
    void destroy();
    void dispose() override;

    Phase phase() const { return phase_; }
    bool paused() const { return paused_; }
    bool endAllowed() const { return endAllowed_; }
    // The running system once the project is read (null before, after the end and for a project
    // that could not be read).
    plat::particles::ParticleSystem* system() { return system_.get(); }
    const std::shared_ptr<plat::particles::ParticleView>& view() const { return view_; }
    const std::string& simFile() const { return simFile_; }
    const char* typeName() const override { return "Particles"; }

private:
    void startLoading();
    void loaded(double ratio);
    void play(std::optional<plat::particles::Project> project);
    void frame(double seconds);
    void finish();
    void release();

    ParticleServices services_;
    std::string simFile_;
    double x_, y_, duration_, scale_, rotation_;
    Callback callback_;
    Phase phase_ = Phase::waiting;
    bool paused_ = false, endAllowed_ = false, stopAsked_ = false;
    plat::TimerId stopTimer_ = plat::kNoTimer;
    plat::Lifetime life_; // guards the calls handed to the schedulers
    std::unique_ptr<plat::stage2d::AssetStore> store_;
    std::optional<plat::particles::Project> project_;
    std::unique_ptr<plat::particles::ParticleSystem> system_;
    std::shared_ptr<plat::particles::ParticleView> view_;
};

} // namespace quorbit
