// Web view benchmarks on the largest packaged information page, at the tablet's page size:
// laying it out and drawing it whole (budget: under 20 ms), and one frame of the shown page
// while it scrolls (budget: under 2 ms); and over hostile and generated pages up to the size
// limit (budget: each shown or refused within 1 s and 256 MB, no loop step over 250 ms).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <pugixml.hpp>

#include "platform/net/FakeHttpClient.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Folders.h"
#include "platform/web/HtmlWebView.h"
#include "platform/web/PageLoad.h"

namespace {

using namespace plat;

std::string largestPage() {
    const auto text = readFile(std::string(QUORBIT_BENCH_APP_DIR) + "/assets/webupdates/info_google.xml");
    pugi::xml_document doc;
    if (!text || !doc.load_string(text->c_str())) return "<p>missing</p>";
    std::string best;
    for (auto tab : doc.document_element().children("tab")) {
        const std::string html = tab.child("content").text().get();
        if (html.size() > best.size()) best = html;
    }
    return best;
}

// The page area of the information pages on the tablet profile (1280 x 800, design scale 2.5).
constexpr int kW = 1000, kH = 560;

struct PageWorld {
    VirtualClock clock;
    Runtime rt{clock, DeviceProfile::defaultProfile()};
    FontLibrary fonts{std::string(QUORBIT_BENCH_APP_DIR) + "/assets/fonts", &rt.trace()};
    std::unique_ptr<Renderer> renderer = Renderer::createHeadless(1280, 800);
    std::unique_ptr<HtmlWebViewFactory> factory;
    std::unique_ptr<WebView> made;
    HtmlWebView* view = nullptr;

    PageWorld() {
        rt.trace().setEchoToStderr(false);
        WebViewEnv env{rt};
        env.fonts = &fonts;
        env.renderer = renderer.get();
        env.pixelRatio = 2.5;
        factory = std::make_unique<HtmlWebViewFactory>(env);
        made = factory->create();
        view = static_cast<HtmlWebView*>(made.get());
        view->setViewPort(Rect{140, 120, kW, kH});
        view->loadString(largestPage());
        rt.advance(1);
        view->settle();
    }
};

void BM_WebView_LayOutAndDrawLargestInfoPage(benchmark::State& state) {
    PageWorld w;
    int flip = 0;
    for (auto _ : state) {
        // A width change lays the page out anew; the draw paints every visible tile anew.
        w.view->setViewPort(Rect{140, 120, double(kW + (flip ^= 1)), kH});
        w.view->settle();
        w.view->draw(*w.renderer);
    }
    state.counters["page_height_px"] = w.view->pageHeight();
}
BENCHMARK(BM_WebView_LayOutAndDrawLargestInfoPage)->Unit(benchmark::kMillisecond);

void BM_WebView_ScrollingFrame(benchmark::State& state) {
    PageWorld w;
    w.view->draw(*w.renderer);
    const double range = std::max(1.0, w.view->pageHeight() - kH);
    double y = 0, dir = 6;
    for (auto _ : state) {
        y += dir;
        if (y > range || y < 0) dir = -dir;
        w.view->scrollTo(0, y);
        w.view->draw(*w.renderer);
    }
}
BENCHMARK(BM_WebView_ScrollingFrame)->Unit(benchmark::kMicrosecond);

// The checks every page text meets before it is laid out (length, text, nesting depth), once a load.
void BM_WebView_CheckLargestInfoPage(benchmark::State& state) {
    const std::string page = largestPage();
    for (auto _ : state) benchmark::DoNotOptimize(web::pageTextProblem(page, web::PageLimits{}));
    state.counters["page_bytes"] = double(page.size());
}
BENCHMARK(BM_WebView_CheckLargestInfoPage)->Unit(benchmark::kMicrosecond);

} // namespace

// Hostile and generated pages, each handed to a view as the information pages hand theirs: the
// time from the hand-over until the page is shown or refused, the longest single loop step on
// the way, whether it was shown, and the heap held once it has settled (the layout stays in
// memory while the page shows). Run one page per process for its peak: the process's peak
// resident size is reported as well.
std::string hostile(const char* name) {
    return readFile(std::string(QUORBIT_BENCH_SOURCE_DIR) + "/../tests/fuzz/regressions/web_page/" + name)
        .value_or("<p>missing</p>");
}

std::string repeated(const std::string& piece, std::size_t bytes, const std::string& head = "",
                     const std::string& tail = "") {
    std::string out = head;
    while (out.size() + piece.size() + tail.size() <= bytes) out += piece;
    return out + tail;
}

std::string numbered(const char* format, int count) {
    std::string out;
    char buffer[256];
    for (int i = 0; i < count; ++i) {
        std::snprintf(buffer, sizeof buffer, format, i % 97, i);
        out += buffer;
    }
    return out;
}

struct HostilePage {
    const char* name;
    std::function<std::string()> make;
};

const std::vector<HostilePage>& hostilePages() {
    constexpr std::size_t kLimit = 4u << 20;
    static const std::vector<HostilePage> pages = {
        {"table-span-small", [] { return hostile("table-span-small.html"); }},
        {"table-span-bomb", [] { return hostile("table-span-bomb.html"); }},
        {"many-positioned-boxes", [] { return hostile("many-positioned-boxes.html"); }},
        {"page-padding-out-of-int-range", [] { return hostile("page-padding-out-of-int-range.html"); }},
        {"unclosed-div-25000", [] { return repeated("<div>", 25000 * 5); }},
        {"unclosed-div-200000", [] { return repeated("<div>", 200000 * 5); }},
        {"unclosed-div-4MiB", [] { return repeated("<div>", kLimit); }},
        {"styled-runs-3MB", [] { return repeated("<b>r</b><i>s</i> ", 3000000); }},
        {"styled-runs-at-budget", [] { return repeated("<b>r</b> ", 11000 * 9); }},
        {"plain-text-4MiB", [] { return repeated("lorem ipsum dolor sit amet ", kLimit); }},
        {"words-at-budget", [] { return repeated("word ", 49000 * 5, "<p>", "</p>"); }},
        {"entities-4MiB", [] { return repeated("&amp;&lt;&#233;&#x263A;&nbsp;", kLimit, "<p>", "</p>"); }},
        {"entities-at-budget", [] { return repeated("&amp;&#233; ", 49000 * 12, "<p>", "</p>"); }},
        {"floats-at-budget", [] { return repeated("<span style='float:left'>f</span>", 1490 * 34); }},
        {"positioned-at-budget",
         [] { return numbered("<div style='position:absolute;left:%dpx;top:%dpx'>p</div>", 1490); }},
        {"table-cells-at-budget",
         [] { return "<table>" + repeated("<tr>" + repeated("<td>c", 100 * 5) + "</tr>", 120 * 509) + "</table>"; }},
        {"table-grid-at-budget",
         [] {
             return "<table><tr><td colspan=1000 rowspan=399>x</td></tr>" + repeated("<tr><td>y</td></tr>", 398 * 18) +
                    "</table>";
         }},
        {"style-rules-at-budget",
         [] {
             return "<style>" + numbered(".c%d.d%d{color:red}\n", 2990) + "</style>" +
                    repeated("<p class='c1 d2'>x</p>", 995 * 22);
         }},
        {"style-rules-4MiB",
         [] {
             return "<style>" + numbered(".c%d.d%d{color:red}\n", 150000) + "</style>" + repeated("<p>x</p>", 1000 * 8);
         }},
        {"nested-at-limit", [] { return repeated("<div>", 254 * 5, "", "deep"); }},
        {"paragraphs-4MiB", [] { return repeated("<p>A short paragraph of a few words.</p>\n", kLimit); }},
    };
    return pages;
}

void BM_WebView_HostilePage(benchmark::State& state) {
    const HostilePage& p = hostilePages()[std::size_t(state.range(0))];
    state.SetLabel(p.name);
    const std::string html = p.make();
    double worstStepMs = 0, heapMb = 0;
    bool shown = false;
    for (auto _ : state) {
        VirtualClock clock;
        Runtime rt{clock, DeviceProfile::defaultProfile()};
        rt.trace().setEchoToStderr(false);
        static FontLibrary fonts{std::string(QUORBIT_BENCH_APP_DIR) + "/assets/fonts", nullptr};
        static std::unique_ptr<Renderer> renderer = Renderer::createHeadless(1280, 800);
        WebViewEnv env{rt};
        env.fonts = &fonts;
        env.renderer = renderer.get();
        env.pixelRatio = 2.5;
        HtmlWebViewFactory factory(env);
        std::unique_ptr<WebView> view = factory.create();
        view->setViewPort(Rect{140, 120, kW, kH});
        view->setOnStage(true);
        bool done = false;
        view->complete.add(&done, [&] { done = shown = true; });
        view->error.add(&done, [&](const std::string&) {
            done = true;
            shown = false;
        });
        view->loadString(html);
        for (int step = 0; step < 100 && !done; ++step) {
            const auto t0 = std::chrono::steady_clock::now();
            rt.advance(16);
            static_cast<HtmlWebView*>(view.get())->draw(*renderer);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            worstStepMs = std::max(worstStepMs, ms);
        }
        heapMb = double(mallinfo2().uordblks) / (1 << 20);
    }
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    state.counters["page_kb"] = double(html.size()) / 1024;
    state.counters["shown"] = shown ? 1 : 0;
    state.counters["worst_step_ms"] = worstStepMs;
    state.counters["heap_settled_mb"] = heapMb;
    state.counters["peak_rss_mb"] = double(u.ru_maxrss) / 1024;
}
BENCHMARK(BM_WebView_HostilePage)->DenseRange(0, 21)->Unit(benchmark::kMillisecond)->Iterations(1);

// A page at the layout budget whose 16 stylesheets and 64 pictures arrive one a frame: each
// arrival may lay it out anew, within the load's budget (range 0) and, for comparison, without
// one (range 1). The figures: the loop time from the hand-over until everything has arrived and
// the page is laid out (the sum of its steps), and the longest step.
void BM_WebView_PageOfManyArrivals(benchmark::State& state) {
    const bool bounded = state.range(0) == 0;
    state.SetLabel(bounded ? "load budget" : "no load budget");
    constexpr int kSheets = 16, kPictures = 64;
    std::string html;
    for (int i = 0; i < kSheets; ++i) html += "<link rel='stylesheet' href='http://s/s" + std::to_string(i) + ".css'>";
    for (int i = 0; i < kPictures; ++i) html += "<img src='http://s/p" + std::to_string(i) + ".png'>";
    html = repeated("word ", 48000 * 5, html);
    Pixmap picture(40, 30);
    picture.fill({0.9, 0.7, 0.2, 1});
    const std::string png = [&] {
        const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/bench-pic.png";
        picture.savePng(path);
        return readFile(path).value_or("");
    }();
    double totalMs = 0, worstStepMs = 0;
    bool shown = false;
    for (auto _ : state) {
        VirtualClock clock;
        Runtime rt{clock, DeviceProfile::defaultProfile()};
        rt.trace().setEchoToStderr(false);
        FakeHttpClient http{rt.loop()};
        http.route("http://s/page.html", FakeReply::body(html));
        for (int i = 0; i < kSheets; ++i)
            http.route(
                "http://s/s" + std::to_string(i) + ".css",
                FakeReply::body("p { margin: " + std::to_string(i) + "px }", std::chrono::milliseconds(16 * (i + 1))));
        for (int i = 0; i < kPictures; ++i)
            http.route("http://s/p" + std::to_string(i) + ".png",
                       FakeReply::body(png, std::chrono::milliseconds(16 * (kSheets + i + 1))));
        static FontLibrary fonts{std::string(QUORBIT_BENCH_APP_DIR) + "/assets/fonts", nullptr};
        static std::unique_ptr<Renderer> renderer = Renderer::createHeadless(1280, 800);
        WebViewEnv env{rt};
        env.http = &http;
        env.fonts = &fonts;
        env.renderer = renderer.get();
        env.pixelRatio = 2.5;
        if (!bounded) env.limits.loadLayoutWork = SIZE_MAX;
        HtmlWebViewFactory factory(env);
        std::unique_ptr<WebView> view = factory.create();
        view->setViewPort(Rect{140, 120, kW, kH});
        bool done = false;
        view->complete.add(&done, [&] { done = shown = true; });
        view->error.add(&done, [&](const std::string&) { done = true; });
        view->loadUrl("http://s/page.html");
        totalMs = worstStepMs = 0;
        for (int step = 0; step < 200 && !done; ++step) {
            const auto t0 = std::chrono::steady_clock::now();
            rt.advance(16);
            static_cast<HtmlWebView*>(view.get())->draw(*renderer);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            totalMs += ms;
            worstStepMs = std::max(worstStepMs, ms);
        }
    }
    state.counters["shown"] = shown ? 1 : 0;
    state.counters["loop_time_ms"] = totalMs;
    state.counters["worst_step_ms"] = worstStepMs;
}
BENCHMARK(BM_WebView_PageOfManyArrivals)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1);
