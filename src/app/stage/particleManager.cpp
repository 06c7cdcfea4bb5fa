/*
 * Builds a list of entries from a fixed table and finds them by a linear, case-sensitive name
 * search. A started effect is held both by its entry and by its container. Whether an entry is
 * busy is judged by the effect's parent and not by the pointer, so a finished effect stays
 * referenced until the next start or clearReset. After destroy() the list is empty and every name
 * is unknown.
 */
#include "app/stage/particleManager.h"

namespace quorbit {

// The limit of one attached effect counts per name, not per file: the five confetti names share
// one project file, so up to five of them can run at once.
const particleEffectEntry particleEffectName[21] = {
    {"specialbutterflies", "ButterflyParticles_160425.spj"},
    {"sparkleontile", "Very Final Target Sparkle.spj"},
    {"gameTransition", "colored leaf transition.spj"},
    {"game1target", "Target Celebration.spj"},
    {"specialparty", "party lights.spj"},
    {"speciallightshow", "lightshow.spj"},
    {"dragonfly", "Dragonfl.spj"},
    {"eat", "eat.spj"},
    {"specialsleep", "ZZZ_160525.spj"},
    {"flies", "flies.spj"},
    {"bluebutterfly", "bluebutterfly.spj"},
    {"bug", "bug.spj"},
    {"YellowButterfly", "YellowButterfly.spj"},
    {"specialdance", "musicnotes.spj"},
    {"specialpartyConfetti1", "PartyConfetti.spj"},
    {"specialpartyConfetti2", "PartyConfetti.spj"},
    {"specialpartyConfetti3", "PartyConfetti.spj"},
    {"specialpartyConfetti4", "PartyConfetti.spj"},
    {"specialpartyConfetti5", "PartyConfetti.spj"},
    {"discolightsA1", "disco lightsA_160602.spj"},
    {"discolightsB1", "discolightsB_160602.spj"},
};

particleManager::particleManager(ParticleServices services) : services_(services) {
    for (const auto& e : particleEffectName)
        lstParticles_.push_back({nullptr, {}, e.name, std::string("assets/glint/") + e.file});
}

particleManager::~particleManager() { destroy(); }

std::shared_ptr<Particles> particleManager::createParticles(std::string_view sid,
                                                            plat::stage2d::Container* displayparent, double xpos,
                                                            double ypos, double itime,
                                                            std::function<void()> fcallBackFunction, double iscale) {
    paricleContainerProps* entry = getObjectFromList(sid);
    if (!entry || !displayparent) return nullptr;
    // A refusal leaves the entry and the running effect as they were; the caller's function is
    // dropped with the call.
    if (entry->particleObj && entry->particleObj->parent()) return nullptr;
    entry->displayparent = displayparent->weak_from_this();
    // The wrapper names its own effect, which exists only once it is made.
    auto self = std::make_shared<std::weak_ptr<Particles>>();
    // The effect is given this function, so a shared pointer to the effect inside it would make
    // the effect keep itself alive. The weak one is filled in right after construction, and if the
    // effect is gone by then only the detaching is skipped.
    auto wrapped = [self, done = std::move(fcallBackFunction)] {
        if (auto e = self->lock()) e->removeFromParent();
        if (done) done();
    };
    auto effect = std::make_shared<Particles>(services_, entry->path, xpos, ypos, itime, std::move(wrapped), iscale);
    *self = effect;
    entry->particleObj = effect;
    displayparent->addChild(effect);
    return effect;
}

void particleManager::stopAnim(std::string_view sid) {
    for (auto& e : lstParticles_)
        if ((sid == "*" || e.name == sid) && e.particleObj) e.particleObj->stopAnim();
}

void particleManager::clearReset(std::string_view sid) {
    for (auto& e : lstParticles_) {
        if (sid != "*" && e.name != sid) continue;
        // Moving the effect out empties the entry first, and the local pointer keeps the effect
        // alive through both calls, even when its container lets go of it.
        if (auto effect = std::move(e.particleObj)) {
            effect->destroy();
            effect->removeFromParent();
        }
        e.particleObj = nullptr;
    }
}

paricleContainerProps* particleManager::getObjectFromList(std::string_view sid) {
    for (auto& e : lstParticles_)
        if (e.name == sid) return &e;
    return nullptr;
}

void particleManager::destroy() {
    clearReset("*");
    lstParticles_.clear();
}

} // namespace quorbit
