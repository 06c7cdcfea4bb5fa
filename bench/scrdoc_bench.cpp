// Screen document benchmarks: reading and instantiating a document of 200 symbols, stepping a
// timeline that holds 500 clip instances, with the heap allocations per step counted (clips that
// do not change must not allocate), and laying out a text field of one long line.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCount.h"
#include "platform/render/FontLibrary.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/DisplayEnv.h"
#include "platform/timeline/Stage.h"
#include "platform/timeline/TextLayout.h"
#include "platform/timeline/scrdoc/DocumentReader.h"

namespace {

using namespace plat;
using namespace plat::timeline;

// 100 shapes and 100 clips; each clip has 12 frames, a label, a stop-free loop and two layers,
// one of them tweened.
std::string documentOf200Symbols() {
    std::string o = "<scrdoc version=\"1\"><library>\n";
    for (int i = 0; i < 100; ++i)
        o += "<shape class=\"s" + std::to_string(i) +
             "\"><rect w=\"20\" h=\"10\" r=\"3\" fill=\"#336699\"/>"
             "<ellipse x=\"2\" y=\"2\" w=\"6\" h=\"6\" fill=\"#ffffff\" alpha=\"0.5\"/></shape>\n";
    for (int i = 0; i < 100; ++i) {
        // Each clip draws on the shape of its own index, so no two clips share one: c7 places s7
        // twice, as the tweened "a" and the still "b".
        const std::string s = "s" + std::to_string(i);
        o += "<clip class=\"c" + std::to_string(i) +
             "\" frames=\"12\"><label frame=\"1\" name=\"idle\"/>"
             "<label frame=\"6\" name=\"mid_custom:ping(" +
             std::to_string(i) +
             ")\"/>"
             "<layer><key frame=\"1\" tween=\"true\"><place id=\"a\" symbol=\"" +
             s +
             "\"/></key>"
             "<key frame=\"12\"><place id=\"a\" symbol=\"" +
             s +
             "\" x=\"30\" rot=\"90\"/></key></layer>"
             "<layer><key frame=\"1\"><place id=\"b\" name=\"part\" symbol=\"" +
             s + "\" y=\"12\"/></key></layer></clip>\n";
    }
    o += "</library><root frames=\"1\"><layer><key frame=\"1\">";
    // The root places each clip once, 4 units apart (p0 at x 0, p99 at x 396), so building the
    // root has to instantiate all 100 clips and not just register them.
    for (int i = 0; i < 100; ++i)
        o += "<place id=\"p" + std::to_string(i) + "\" name=\"m" + std::to_string(i) + "\" symbol=\"c" +
             std::to_string(i) + "\" x=\"" + std::to_string(i * 4) + "\"/>";
    o += "</key></layer></root></scrdoc>\n";
    return o;
}

// 500 instances of one clip on the root; `playing` decides whether they run their tweened loop
// or rest (a stop action on frame 1).
std::string documentOf500Instances(bool playing) {
    std::string o = "<scrdoc version=\"1\"><library>\n"
                    "<shape class=\"dot\"><rect w=\"8\" h=\"8\" fill=\"#cc3300\"/></shape>\n"
                    "<clip class=\"blink\" frames=\"24\">";
    // This action is the only difference between the two documents, so a gap between the resting
    // and playing results comes from running the loop, not from the size of the tree.
    if (!playing) o += "<action frame=\"1\" do=\"stop\"/>";
    o += "<label frame=\"1\" name=\"a\"/><label frame=\"12\" name=\"b\"/>"
         "<layer><key frame=\"1\" tween=\"true\"><place id=\"d\" symbol=\"dot\"/></key>"
         "<key frame=\"24\"><place id=\"d\" symbol=\"dot\" x=\"10\" alpha=\"0.5\"/></key></layer></clip>\n"
         "</library><root frames=\"1\"><layer><key frame=\"1\">";
    // Lays the instances out in rows of 40, 12 units apart: i = 499 gives column 19 and row 12, so
    // x 228 and y 144.
    for (int i = 0; i < 500; ++i)
        o += "<place id=\"i" + std::to_string(i) + "\" symbol=\"blink\" x=\"" + std::to_string(i % 40 * 12) +
             "\" y=\"" + std::to_string(i / 40 * 12) + "\"/>";
    o += "</key></layer></root></scrdoc>\n";
    return o;
}

// Members are built in the order declared, and each later one takes an earlier one by argument:
// the runtime needs the clock, env the runtime's trace, the stage both runtime and env. Reordering
// them would hand out objects not yet constructed.
struct World {
    VirtualClock clock;
    Runtime rt{clock, DeviceProfile{}};
    DisplayEnv env{rt.trace()};
    Stage stage{rt, env};
    World() { rt.trace().setEchoToStderr(false); }
};

void BM_LoadDocument200Symbols(benchmark::State& state) {
    const std::string xml = documentOf200Symbols();
    World w;
    for (auto _ : state) {
        scrdoc::ReadResult r = scrdoc::readDocument(xml, "bench.scrdoc");
        if (!r.ok()) {
            state.SkipWithError(r.error->text().c_str());
            return;
        }
        // The world outlives the loop, so each iteration adds the same class names to the same
        // library again.
        w.env.library().addAll(r.document->library);
        std::shared_ptr<Clip> root = w.env.createRoot(*r.document);
        benchmark::DoNotOptimize(root);
        // The teardown runs inside the timed loop, so the reported time covers reading,
        // instantiating and destroying.
        root->destroy();
    }
    state.counters["bytes"] = static_cast<double>(xml.size());
}
BENCHMARK(BM_LoadDocument200Symbols)->Unit(benchmark::kMillisecond);

void stepTimeline(benchmark::State& state, bool playing) {
    World w;
    scrdoc::ReadResult r = scrdoc::readDocument(documentOf500Instances(playing), "bench.scrdoc");
    if (!r.ok()) {
        state.SkipWithError(r.error->text().c_str());
        return;
    }
    // The root's places refer to their symbols by class name, so the library is filled before the
    // root is created.
    w.env.library().addAll(r.document->library);
    std::shared_ptr<Clip> root = w.env.createRoot(*r.document);
    w.stage.addChild(root);
    // 30 ticks exceed the 24 frames of "blink", so at a frame per tick the playing clips have also
    // wrapped round once before counting starts.
    for (int i = 0; i < 30; ++i) w.stage.tick(); // past every first tick
    // Taken after loading and warm-up, so their allocations stay out of the average.
    const std::size_t before = bench::allocations();
    std::size_t steps = 0;
    for (auto _ : state) {
        w.stage.tick();
        ++steps;
    }
    // An average over all steps: a single allocation in 1000 steps shows as 0.001, not as zero.
    state.counters["allocs/step"] = static_cast<double>(bench::allocations() - before) / static_cast<double>(steps);
    state.counters["instances"] = root->numChildren();
}

void BM_Step500RestingInstances(benchmark::State& state) { stepTimeline(state, false); }
void BM_Step500PlayingInstances(benchmark::State& state) { stepTimeline(state, true); }
BENCHMARK(BM_Step500RestingInstances)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step500PlayingInstances)->Unit(benchmark::kMicrosecond);

} // namespace

// A text field's HTML of one long line (a downloaded document's text of 20000 words between
// unknown tags, not wrapped): laid out with the packaged fonts. The cost must grow with the
// text's length, not its square (a 100 KB field took 6 s when each word re-measured its span).
void BM_LayOutLongHtmlLine(benchmark::State& state) {
    const int words = int(state.range(0));
    std::string html = "<b>";
    for (int i = 0; i < words; ++i) html += "word<layer/> ";
    FontLibrary fonts(std::string(QUORBIT_BENCH_APP_DIR) + "/assets/fonts", nullptr);
    TextFormat format;
    format.size = 14;
    const std::vector<TextRun> runs = htmlTextRuns(html, format);
    for (auto _ : state) benchmark::DoNotOptimize(layoutText(runs, &fonts, 96, false, false));
    state.counters["html_kb"] = double(html.size()) / 1024;
}
BENCHMARK(BM_LayOutLongHtmlLine)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
