// Web view benchmarks on the largest packaged information page, at the tablet's page size:
// laying it out and drawing it whole (budget: under 20 ms), and one frame of the shown page
// while it scrolls (budget: under 2 ms).
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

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
