#pragma once
// What the level flow and the games ask of the stage's particle effect registry (one per stage,
// `GameCombined::theparticleManager`). stageParticles is the registry over particleManager;
// tests give the flow scripted registries.
#include <functional>
#include <memory>
#include <string>

#include "app/stage/Particles.h"
#include "platform/stage2d/Container.h"

namespace quorbit {

class Root;
class particleManager;

class particleRegistry {
public:
    virtual ~particleRegistry() = default;
    // Starts the named effect as a child of displayparent at (xpos, ypos) for itime seconds
    // (0: no stop time) at scale iscale; fcallBackFunction runs once its last particle is gone
    // (after it was detached). Null for an unknown name or one whose effect is still attached.
    virtual std::shared_ptr<plat::stage2d::DisplayObject>
    createParticles(const std::string& sid, plat::stage2d::Container& displayparent, double xpos = 0, double ypos = 0,
                    double itime = 0, std::function<void()> fcallBackFunction = {}, double iscale = 1) = 0;
    // true freezes an effect this registry started (it neither ages nor ends); false resumes it.
    virtual void pauseResumeAnimation(plat::stage2d::DisplayObject& effect, bool b_pause = true) = 0;
    // "*": every effect.
    virtual void stopAnim(const std::string& sid) = 0;
    virtual void clearReset(const std::string& sid = "*") = 0;
    virtual void destroy() = 0;
};

class stageParticles final : public particleRegistry {
public:
    explicit stageParticles(ParticleServices services);
    ~stageParticles() override;
    // The registry of a root's stage: effects read their images from the root's store.
    static std::unique_ptr<particleRegistry> forRoot(Root& root);

    std::shared_ptr<plat::stage2d::DisplayObject>
    createParticles(const std::string& sid, plat::stage2d::Container& displayparent, double xpos, double ypos,
                    double itime, std::function<void()> fcallBackFunction, double iscale) override;
    void pauseResumeAnimation(plat::stage2d::DisplayObject& effect, bool b_pause) override;
    void stopAnim(const std::string& sid) override;
    void clearReset(const std::string& sid) override;
    void destroy() override;
    particleManager& manager() { return *manager_; }

private:
    std::unique_ptr<particleManager> manager_;
};

} // namespace quorbit
