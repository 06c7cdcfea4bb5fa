/*
 * Adapts the particle manager to the registry interface that the level flow uses: forRoot gathers
 * the services from a root, and the other calls pass straight on to the one manager owned here.
 */
#include "app/stage/particleRegistry.h"

#include "app/stage/Root.h"
#include "app/stage/Scaffold_Mobile.h"
#include "app/stage/particleManager.h"
#include "app/stage/stageServices.h"

namespace quorbit {

stageParticles::stageParticles(ParticleServices services) : manager_(std::make_unique<particleManager>(services)) {}

// Defined here because the header only forward-declares particleManager, and unique_ptr needs the
// complete type to delete it.
stageParticles::~stageParticles() = default;

std::unique_ptr<particleRegistry> stageParticles::forRoot(Root& root) {
    // The first two members are pointers into the root's services, so those have to outlive the
    // registry.
    ParticleServices s{&root.services().runtime, &root.services().folders, root.store(),
                       Scaffold_Mobile::scaleupdownfix};
    return std::make_unique<stageParticles>(s);
}

std::shared_ptr<plat::stage2d::DisplayObject> stageParticles::createParticles(const std::string& sid,
                                                                              plat::stage2d::Container& parent,
                                                                              double xpos, double ypos, double itime,
                                                                              std::function<void()> cb, double iscale) {
    return manager_->createParticles(sid, &parent, xpos, ypos, itime, std::move(cb), iscale);
}

void stageParticles::pauseResumeAnimation(plat::stage2d::DisplayObject& effect, bool b_pause) {
    // The interface accepts any display object; one that is not a Particles object is ignored.
    if (auto* p = dynamic_cast<Particles*>(&effect)) p->pauseResumeAnimation(b_pause);
}

std::function<std::unique_ptr<particleRegistry>(Root&)> gameFactories::standardParticles() {
    // Nothing is built yet: each call of the returned function makes a new registry for the root
    // it is given.
    return [](Root& root) { return stageParticles::forRoot(root); };
}

void stageParticles::stopAnim(const std::string& sid) { manager_->stopAnim(sid); }
void stageParticles::clearReset(const std::string& sid) { manager_->clearReset(sid); }
void stageParticles::destroy() { manager_->destroy(); }

} // namespace quorbit
