// A web page for the in-app web view (pages come from outside: the information-pages file's
// HTML and any site a parent opens): shown from a text and from an address whose stylesheet and
// picture are the same bytes, laid out and drawn in two viewport sizes, scrolled by drag and
// wheel, tapped (links go to addresses the transport refuses or cannot find), walked back and
// forward, drawn into a snapshot and disposed.
#include "FuzzSupport.h"
#include "platform/net/FakeHttpClient.h"
#include "platform/render/DisplayLayer.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "platform/web/HtmlWebView.h"
#include "support/ScreenProfile.h"

using namespace std::chrono_literals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string page(fuzzsupport::text(data, size));
    plat::VirtualClock clock;
    plat::Runtime rt(clock, testsupport::screenProfile(480, 320));
    rt.trace().setEchoToStderr(false);
    plat::FakeHttpClient http(rt.loop());
    for (const char* path : {"index.html", "style.css", "pic.png", "pic.jpg"})
        http.route(std::string("https://page.example/") + path, plat::FakeReply::body(page, 5ms));
    plat::FontLibrary fonts(std::string(QUORBIT_TEST_APP_DIR) + "/assets/fonts", &rt.trace());
    auto renderer = plat::Renderer::createHeadless(480, 320);
    plat::LayerStack layers;
    plat::WebViewEnv env{rt};
    env.layers = &layers;
    env.http = &http;
    env.fonts = &fonts;
    env.renderer = renderer.get();
    env.pixelRatio = 1.5;
    plat::HtmlWebViewFactory factory(env);
    std::unique_ptr<plat::WebView> view = factory.create();
    int completes = 0, errors = 0;
    view->complete.add(&completes, [&] { ++completes; });
    view->error.add(&errors, [&](const std::string&) { ++errors; });
    view->setViewPort(plat::Rect{0, 0, 480, 280});
    auto drawFrame = [&] {
        renderer->beginFrame({0, 0, 0, 1});
        layers.draw(*renderer);
    };
    auto play = [&] {
        for (int i = 0; i < 20; ++i) rt.advance(10);
        drawFrame();
        rt.pointers().dispatch(plat::PointerEvent{0, plat::PointerPhase::Down, 240, 200});
        rt.pointers().dispatch(plat::PointerEvent{0, plat::PointerPhase::Move, 240, 60});
        rt.pointers().dispatch(plat::PointerEvent{0, plat::PointerPhase::Up, 240, 60});
        rt.pointers().wheel(plat::WheelEvent{240, 140, 0, 40});
        drawFrame();
        for (double y : {20.0, 100.0, 200.0}) {
            rt.pointers().dispatch(plat::PointerEvent{0, plat::PointerPhase::Down, 60, y});
            rt.pointers().dispatch(plat::PointerEvent{0, plat::PointerPhase::Up, 60, y});
        }
        for (int i = 0; i < 20; ++i) rt.advance(10);
        drawFrame();
    };
    view->loadString(page);
    play();
    FUZZ_CHECK(completes + errors >= 1); // a text always ends in one report or the other
    view->loadUrl("https://page.example/index.html");
    play();
    view->setViewPort(plat::Rect{10, 10, 200, 120});
    drawFrame();
    const plat::Pixmap shot = view->drawViewPortToImage();
    FUZZ_CHECK(shot.width() == 200 && shot.height() == 120);
    view->historyBack();
    play();
    view->historyForward();
    play();
    view->dispose();
    rt.advance(100);
    return 0;
}
