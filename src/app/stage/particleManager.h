#pragma once
// The registry of the named particle effects of one stage: at most one running effect per name.
//
// createParticles starts the named effect as a child of a container, for a time, with a
// completion. It refuses (null, and the completion is never called) an unknown name and a name
// whose last effect is still a child of a container. The completion it hands the effect first
// detaches the effect from its container, then calls the caller's function once; the entry is
// free again as soon as its effect is detached. stopAnim stops the emission (the living particles
// finish and the effect ends normally); clearReset destroys and detaches at once without the
// completion; destroy does that for every entry and drops the list.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/stage/Particles.h"

namespace quorbit {

// One entry of the registry.
struct paricleContainerProps {
    std::shared_ptr<Particles> particleObj; // the effect last started, or null
    std::weak_ptr<plat::stage2d::DisplayObject> displayparent; // the container it was added to
    std::string name;
    std::string path; // the project file, relative to the application folder
};

struct particleEffectEntry {
    const char* name;
    const char* file; // under "assets/glint/"
};

// The 21 effect names in registry order (case-sensitive), with their project files.
extern const particleEffectEntry particleEffectName[21];

class particleManager {
public:
    explicit particleManager(ParticleServices services);
    ~particleManager();
    particleManager(const particleManager&) = delete;
    particleManager& operator=(const particleManager&) = delete;

    std::shared_ptr<Particles> createParticles(std::string_view sid, plat::stage2d::Container* displayparent,
                                               double xpos = 0, double ypos = 0, double itime = 0,
                                               std::function<void()> fcallBackFunction = nullptr, double iscale = 1);
    // For the entries named sid, or every entry for "*".
    void stopAnim(std::string_view sid);
    void clearReset(std::string_view sid = "*");
    paricleContainerProps* getObjectFromList(std::string_view sid);
    void destroy();

    const std::vector<paricleContainerProps>& lstParticles() const { return lstParticles_; }

private:
    ParticleServices services_;
    std::vector<paricleContainerProps> lstParticles_;
};

} // namespace quorbit
