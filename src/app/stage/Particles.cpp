/*
 * Plays one effect through the phases waiting, loading, playing and ended, with destroyed
 * reachable from any of them. Joining the stage starts the load, loaded() hands the parsed project
 * or nothing to play(), and frame() then steps the system until finish() may run. Two conditions
 * must meet for the end: endAllowed_, set by stopAnim() or by a duration of 0 or less, and a
 * system with nothing left to show. release() is shared by the natural end and by destroy(), but
 * only the natural end calls the completion.
 */
#include "app/stage/Particles.h"

#include <cmath>
#include <numbers>

#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ProjectReader.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage2d/AssetStore.h"

namespace quorbit {

namespace {
// NaN, infinity, zero and negative values all give the fallback; a scale of 0 would otherwise
// break the division in the constructor.
double positiveOr(double v, double fallback) { return std::isfinite(v) && v > 0 ? v : fallback; }
double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

// Every zone of every position initializer goes to the point, turned by the angle.
void placeZones(plat::particles::ParticleSystem& system, double x, double y, double radians) {
    for (auto& e : system.emitters())
        for (auto& init : e.initializers()) {
            // The kind check is what permits the downcast below; other initializers have no zones
            // to move.
            if (init->kind() != plat::particles::InitKind::Position) continue;
            for (auto& z : static_cast<plat::particles::PositionInitializer&>(*init).zones()) {
                z.setRotation(radians);
                z.setPosition({x, y});
            }
        }
}
} // namespace

Particles::Particles(ParticleServices services, std::string simFile, double posx, double posy, double duration,
                     Callback callback, double scale, double rotation)
    : services_(services), simFile_(std::move(simFile)), duration_(finiteOr(duration, 0)), scale_(positiveOr(scale, 1)),
      rotation_(finiteOr(rotation, 0)), callback_(std::move(callback)) {
    // The view is scaled later, so the point is divided here to land where the caller asked: y =
    // -160 with scale 2 is kept as -80 and drawn at -160.
    x_ = finiteOr(posx, 0) / scale_;
    y_ = finiteOr(posy, 0) / scale_;
    setTouchable(false);
    addedToStage.add(this, [this] { startLoading(); });
    enterFrame.add(this, [this](double seconds) { frame(seconds); });
}

Particles::~Particles() {
    if (stopTimer_ != plat::kNoTimer && services_.runtime) services_.runtime->loop().cancel(stopTimer_);
}

void Particles::startLoading() {
    // Only the first time on the stage loads; being removed and added again changes nothing.
    // Without a runtime or folders the effect stays in waiting.
    if (phase_ != Phase::waiting || !services_.runtime || !services_.folders) return;
    phase_ = Phase::loading;
    store_ = std::make_unique<plat::stage2d::AssetStore>(*services_.runtime, 1.0);
    if (!store_->enqueue(*services_.folders, plat::stage2d::FolderRoot::App, simFile_))
        services_.runtime->trace().write("particles: refused project path " + simFile_);
    // Runs even after a refused path: loaded() then finds no bytes and plays the empty effect, so
    // the completion still comes.
    store_->loadQueue([this](double ratio) { loaded(ratio); });
}

void Particles::loaded(double ratio) {
    // Lower ratios are progress reports. The phase check drops a result that arrives after
    // destroy().
    if (ratio < 1 || phase_ != Phase::loading) return;
    // The asset name: the file name after the last "/" without its extension.
    const auto slash = simFile_.find_last_of('/');
    const std::string file = slash == std::string::npos ? simFile_ : simFile_.substr(slash + 1);
    const std::string name = plat::stage2d::AssetStore::nameOf(file);
    const std::string* bytes = store_ ? store_->getByteArray(name) : nullptr;
    if (!bytes) {
        services_.runtime->trace().write("particles: cannot read the project " + simFile_ +
                                         " (plays as an empty effect)");
        play(std::nullopt);
        return;
    }
    plat::particles::ReadResult r = plat::particles::readProject(*bytes);
    if (!r) services_.runtime->trace().write("particles: " + simFile_ + ": " + r.error + " (plays as an empty effect)");
    play(std::move(r.project));
}

void Particles::play(std::optional<plat::particles::Project> project) {
    phase_ = Phase::playing;
    if (project) {
        project_ = std::move(project);
        // Scales the random number by 2^53, the range in which a double holds whole numbers
        // exactly; 0.5 gives the seed 4503599627370496.
        const auto seed = static_cast<std::uint64_t>(services_.runtime->random().next() * 9007199254740992.0);
        // The system is built on project_, so project_ has to be filled first and freed after it.
        system_ = std::make_unique<plat::particles::ParticleSystem>(*project_, seed);
        placeZones(*system_, x_, y_, rotation_ * std::numbers::pi / 180.0);
        view_ = std::make_shared<plat::particles::ParticleView>(services_.images, services_.unitsPerPoint);
        view_->setScale(scale_);
        view_->setSystem(system_.get());
        addChild(view_);
    }
    // An earlier stopAnim() wins over the duration. It can take effect now because phase_ is
    // already playing.
    if (stopAsked_) {
        stopAnim();
    } else if (duration_ > 0) {
        std::weak_ptr<DisplayObject> weak = weak_from_this();
        // Guarded twice: life_ is renewed by destroy(), and the weak pointer tells whether the
        // effect still has an owner.
        stopTimer_ = services_.runtime->loop().setTimeout(plat::Duration(duration_), life_.guard([this, weak] {
            stopTimer_ = plat::kNoTimer;
            if (!weak.expired()) stopAnim();
        }));
    } else {
        // Emission is not stopped here; the effect ends by itself at the first moment without
        // living particles once it has emitted some.
        endAllowed_ = true;
    }
}

void Particles::stopAnim() {
    if (phase_ == Phase::waiting || phase_ == Phase::loading) {
        stopAsked_ = true;
        return;
    }
    if (phase_ != Phase::playing) return;
    if (stopTimer_ != plat::kNoTimer) {
        services_.runtime->loop().cancel(stopTimer_);
        stopTimer_ = plat::kNoTimer;
    }
    // Only new particles stop. Those alive play out, and frame() finishes the effect when the last
    // is gone.
    if (system_) system_->stopEmission();
    endAllowed_ = true;
}

void Particles::pauseResumeAnimation(bool b_pause) { paused_ = b_pause; }

void Particles::frame(double seconds) {
    if (phase_ != Phase::playing || paused_) return;
    if (system_) system_->step(plat::Duration(seconds));
    // Having no living particles is not enough: before the first emission there are 0 living and 0
    // emitted, and while canEmit() holds the effect is still to begin. Without a system it counts
    // as empty at once.
    const bool empty =
        !system_ || (system_->livingCount() == 0 && (system_->emittedCount() > 0 || !system_->canEmit()));
    if (endAllowed_ && empty) finish();
}

void Particles::finish() {
    // The completion may drop the last owner of this effect (the wrapper detaches it).
    const auto keep = self();
    release();
    phase_ = Phase::ended;
    // The callback is moved out and the member cleared before the call, so it runs once even if it
    // calls destroy() on this effect. The phase is already ended by then.
    Callback done = std::move(callback_);
    callback_ = nullptr;
    if (done) done();
}

void Particles::release() {
    if (stopTimer_ != plat::kNoTimer && services_.runtime) services_.runtime->loop().cancel(stopTimer_);
    stopTimer_ = plat::kNoTimer;
    if (view_) {
        // The view holds a plain pointer to the system, so it is detached before the system is
        // freed. Each step tolerates having run already, which lets destroy() follow finish().
        view_->setSystem(nullptr);
        removeChild(view_.get(), true);
        view_.reset();
    }
    system_.reset();
    project_.reset();
    if (store_) store_->purge();
    store_.reset();
}

void Particles::destroy() {
    life_.renew();
    if (phase_ == Phase::destroyed) return;
    release();
    phase_ = Phase::destroyed;
    callback_ = nullptr;
    // Both handlers capture this; removing them stops further loads and frames from reaching a
    // destroyed effect.
    addedToStage.removeOwner(this);
    enterFrame.removeOwner(this);
    // The qualified call goes to the base class directly; a virtual dispose() would lead back into
    // destroy().
    Sprite::dispose();
}

void Particles::dispose() { destroy(); }

} // namespace quorbit
