// The partner server's answer to the start-up query: a variant of at most five bytes, or none.
#include "FuzzSupport.h"
#include "app/shell/partnerQuery.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto variant = quorbit::partnerQuery::variableFromAnswer(fuzzsupport::text(data, size));
    FUZZ_CHECK(!variant || variant->size() <= 5);
    return 0;
}
