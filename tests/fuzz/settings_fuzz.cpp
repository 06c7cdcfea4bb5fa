// A settings store file as an earlier run (or a damaged disk) left it: decoded, and what decodes
// must encode and decode again to the same data; then the store reads it as "appinfo", the
// settings record is restored from it, saved and read back by a new start.
#include "FuzzSupport.h"
#include "app/common/globalSettings.h"
#include "app/shell/saveRetrieveDetails.h"
#include "platform/runtime/Trace.h"
#include "platform/storage/FileWriter.h"
#include "platform/storage/RecordCodec.h"
#include "platform/storage/SharedObjectStore.h"
#include "support/ScratchFolder.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file = fuzzsupport::text(data, size);
    const plat::DecodedSharedObject decoded = plat::decodeSharedObject(file);
    if (decoded.readable) {
        const plat::DecodedSharedObject again = plat::decodeSharedObject(plat::encodeSharedObject(decoded.data));
        FUZZ_CHECK(again.readable);
        FUZZ_CHECK(again.problems.empty());
        FUZZ_CHECK(again.data == decoded.data);
    }

    testsupport::ScratchFolder scratch;
    std::filesystem::create_directories(scratch / "sharedobjects");
    std::ofstream(scratch / "sharedobjects/appinfo.json", std::ios::binary) << file;
    plat::Trace trace;
    trace.setEchoToStderr(false);
    plat::FileWriter writer;
    plat::SharedObjectStore store(scratch / "sharedobjects", trace, writer);
    quorbit::globalSettings::restoreDefaults();
    {
        quorbit::saveRetrieveDetails keeper(store, trace);
        keeper.retrieveDetails();
        FUZZ_CHECK(keeper.saveDetails());
    }
    quorbit::globalSettings::restoreDefaults();
    {
        quorbit::saveRetrieveDetails keeper(store, trace);
        keeper.retrieveDetails();
    }
    quorbit::globalSettings::restoreDefaults();
    return 0;
}
