// Audio benchmarks: playing an event from the packaged list (lookup among all its elements, the
// file search and the start of a channel), decoding a packaged tune whole, as a backend does the
// first time it opens a file, and opening it again once it is decoded.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/audio/audioXML.h"
#include "platform/audio/Mp3Decoder.h"
#include "platform/audio/VirtualAudioEngine.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Folders.h"

namespace {

const std::filesystem::path kAppDir = QUORBIT_BENCH_APP_DIR;

void BM_PlayEventFromThePackagedList(benchmark::State& state) {
    plat::VirtualClock clock;
    plat::Runtime rt{clock, plat::DeviceProfile::defaultProfile()};
    rt.trace().setEchoToStderr(false);
    // Lengths known up front: this measures the player, not the decoder.
    plat::VirtualAudioEngine engine{rt, [](const std::filesystem::path&) { return std::optional<double>(1000); }};
    plat::Folders folders{kAppDir, std::filesystem::temp_directory_path() / "quorbit-bench-no-storage"};
    auto list = quorbit::loadAudioList(folders, rt.trace());
    quorbit::audioXML player(quorbit::audioVariant::menu,
                             quorbit::audioServices{rt, engine, folders, rt.loop(), [] { return true; }, {}}, "", list);
    for (auto _ : state) {
        // Near the end of the list: the lookup reads every element before it.
        benchmark::DoNotOptimize(player.playSound("qrb_numbers_yuck_10", "voiceover2", {}, true));
        engine.clearPlays();
    }
}
BENCHMARK(BM_PlayEventFromThePackagedList);

void BM_DecodeAPackagedTune(benchmark::State& state) {
    const auto file = kAppDir / "assets/glint/audio/game2/audio/mus_app_background.mp3";
    for (auto _ : state) benchmark::DoNotOptimize(plat::decodeMp3(file));
}
BENCHMARK(BM_DecodeAPackagedTune)->Unit(benchmark::kMillisecond);

// Opening a tune that was decoded before and has not changed: the sound is reused.
void BM_OpenADecodedTuneAgain(benchmark::State& state) {
    plat::VirtualClock clock;
    plat::Runtime rt{clock, plat::DeviceProfile::defaultProfile()};
    plat::VirtualAudioEngine engine{rt};
    const auto file = kAppDir / "assets/glint/audio/game2/audio/mus_app_background.mp3";
    if (!engine.open(file)) state.SkipWithError("the tune does not decode");
    for (auto _ : state) benchmark::DoNotOptimize(engine.open(file));
}
BENCHMARK(BM_OpenADecodedTuneAgain);

} // namespace
