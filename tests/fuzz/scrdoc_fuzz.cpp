// Screen documents from the content server: read, made, played and drawn on the headless
// renderer at the tall phone's scale, as a screen would show one.
#include "FuzzSupport.h"
#include "support/DocumentPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    testsupport::DocumentPlayer player(480, 320, 2.5);
    const auto& r = player.read(fuzzsupport::text(data, size));
    FUZZ_CHECK(r.ok() != r.error.has_value());
    if (r.ok()) {
        FUZZ_CHECK(player.root() != nullptr);
        player.play(6);
    }
    return 0;
}
