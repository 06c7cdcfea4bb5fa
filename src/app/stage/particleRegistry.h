#pragma once
// What the level flow and the games ask of the particle effect registry (one per stage) and of
// one running effect. The registry lives in src/app/stage's `GameCombined::theparticleManager`.
#include <functional>
#include <memory>
#include <string>

#include "platform/stage2d/Container.h"

namespace quorbit {

class runningEffect : public plat::stage2d::Sprite {
public:
    // true freezes the effect (no steps; it neither ages nor ends); false lets it run again.
    virtual void pauseResumeAnimation(bool b_pause = true) = 0;
    // Stops emission; the effect ends when its last particle is gone.
    virtual void stopAnim() = 0;
};

class particleRegistry {
public:
    virtual ~particleRegistry() = default;
    // Starts the named effect as a child of displayparent at (xpos, ypos) for itime seconds
    // (0: no stop time) at scale iscale; fcallBackFunction runs once its last particle is gone
    // (after it was detached). Null for an unknown name or one whose effect is still attached.
    virtual std::shared_ptr<runningEffect> createParticles(const std::string& sid,
                                                           plat::stage2d::Container& displayparent, double xpos = 0,
                                                           double ypos = 0, double itime = 0,
                                                           std::function<void()> fcallBackFunction = {},
                                                           double iscale = 1) = 0;
    // "*": every effect.
    virtual void stopAnim(const std::string& sid) = 0;
    virtual void clearReset(const std::string& sid = "*") = 0;
    virtual void destroy() = 0;
};

} // namespace quorbit
