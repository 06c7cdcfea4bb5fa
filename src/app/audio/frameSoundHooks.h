#pragma once
// Routes the screen documents' frame sounds to the sound layer: the display environment's
// frame-sound hook plays a frame's sound through plat::FrameSounds (remembering the clip that
// started it), and a document being unloaded stops the sounds its clips started.
namespace plat {
class FrameSounds;
namespace timeline {
class DisplayEnv;
}
} // namespace plat

namespace quorbit {

void attachFrameSounds(plat::timeline::DisplayEnv& env, plat::FrameSounds& sounds);
// Clears both hooks (before the sounds go).
void detachFrameSounds(plat::timeline::DisplayEnv& env);

} // namespace quorbit
