// Save and load of the settings record through the real store: the whole record encoded and
// written atomically (temp file, fsync, rename), and read, decoded and applied to the settings.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/common/globalSettings.h"
#include "app/shell/saveRetrieveDetails.h"
#include "platform/runtime/Trace.h"
#include "platform/storage/FileWriter.h"
#include "platform/storage/SharedObjectStore.h"

namespace {

std::filesystem::path freshTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorbit-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    return pattern;
}

// A store in a fresh temporary folder holding a record like a player's after some weeks.
struct BenchStore {
    BenchStore() {
        trace.setEchoToStderr(false);
        quorbit::globalSettings::restoreDefaults();
        quorbit::globalSettings::maxLevel = 9;
        quorbit::globalSettings::Language = "fr";
        quorbit::globalSettings::UserName = "Ada";
        keeper.setAdXmlText({[this] { return ads; }, [this](const std::string& t) { ads = t; }});
        keeper.setPlayTipsText({[this] { return tips; }, [this](const std::string& t) { tips = t; }});
        keeper.saveDetails();
    }
    ~BenchStore() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        quorbit::globalSettings::restoreDefaults();
    }

    std::filesystem::path folder = freshTemporaryFolder(); // before the store that uses it
    plat::Trace trace;
    plat::FileWriter writer;
    plat::SharedObjectStore store{folder / "sharedobjects", trace, writer};
    quorbit::saveRetrieveDetails keeper{store, trace};
    // Cached texts of a usual size: an information-pages file of a few kilobytes.
    std::string ads = "<root xmlFormatVersion=\"2\">" + std::string(2000, 'a') + "</root>";
    std::string tips = "<root xmlFormatVersion=\"2\">" + std::string(8000, 't') + "</root>";
};

void BM_SettingsRecordSave(benchmark::State& state) {
    BenchStore b;
    for (auto _ : state) {
        quorbit::globalSettings::launchNum ^= 1;
        if (!b.keeper.saveDetails()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SettingsRecordSave)->Unit(benchmark::kMicrosecond);

void BM_SettingsRecordLoad(benchmark::State& state) {
    BenchStore b;
    for (auto _ : state) b.keeper.retrieveDetails();
    benchmark::DoNotOptimize(quorbit::globalSettings::maxLevel);
}
BENCHMARK(BM_SettingsRecordLoad)->Unit(benchmark::kMicrosecond);

} // namespace
