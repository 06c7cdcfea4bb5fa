/*
 * Connects a display environment to the sound layer through two lambdas, which hold the sounds by
 * reference and so depend on detachFrameSounds.
 */
#include "app/audio/frameSoundHooks.h"

#include "platform/audio/FrameSounds.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/DisplayEnv.h"

namespace quorbit {

void attachFrameSounds(plat::timeline::DisplayEnv& env, plat::FrameSounds& sounds) {
    using plat::timeline::Clip;
    using plat::timeline::DisplayObject;
    env.frameSound = [&sounds](const std::string& name, Clip& clip) {
        sounds.play(name, std::weak_ptr<const DisplayObject>(clip.weak_from_this()));
    };
    env.stopFrameSounds = [&sounds](Clip& root) {
        // The clip went to play as a DisplayObject, so the address is cast back to that type; root
        // is matched alongside its contents.
        sounds.stopSoundsOf([&root](const void* starter) {
            const auto* o = static_cast<const DisplayObject*>(starter);
            return o == &root || root.contains(o);
        });
    };
}

void detachFrameSounds(plat::timeline::DisplayEnv& env) {
    env.frameSound = nullptr;
    env.stopFrameSounds = nullptr;
}

} // namespace quorbit
