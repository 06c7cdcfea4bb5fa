// A particle project from the content server: read, then a few seconds of the effect at frame
// steps and once as one long step, stopped, and left to die out.
#include "FuzzSupport.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ProjectReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const plat::particles::ReadResult r = plat::particles::readProject(fuzzsupport::text(data, size));
    FUZZ_CHECK(r.project.has_value() == r.error.empty());
    if (!r) return 0;
    plat::particles::ParticleSystem s(*r.project, 7);
    s.step(plat::Duration(0));
    for (int i = 0; i < 120; ++i) s.step(plat::Duration(1.0 / 60));
    s.step(plat::Duration(5));
    s.stopEmission();
    for (int i = 0; i < 4; ++i) s.step(plat::Duration(20));
    FUZZ_CHECK(s.livingCount() == 0);
    return 0;
}
