// The levels source, as `quorbit-maze build` reads it: it compiles to a levels file or reports
// errors, never both; a levels file it writes is XML the content check reads.
#include "FuzzSupport.h"
#include "MazeSource.h"
#include "app/maze/mazeCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string source(fuzzsupport::text(data, size));
    const mazesource::BuildResult built = mazesource::build(source, "fuzz.maze");
    FUZZ_CHECK(built.xml.empty() != built.errors.empty());
    for (const auto& e : built.errors) FUZZ_CHECK(e.rfind("line ", 0) == 0);
    if (built.xml.empty()) return 0;
    quorbit::mazeCheckOptions options;
    options.requireAllLevels = false;
    const quorbit::mazeCheckReport report = quorbit::checkLevelsText(built.xml, options);
    for (const auto& e : report.errors) FUZZ_CHECK(e.rfind("the file is not XML", 0) != 0);
    return 0;
}
