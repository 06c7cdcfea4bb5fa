// quorbit-page: lays a web page out exactly as the game's web view does and writes it as a PNG,
// so that whoever writes the information pages (or any page the game links to) can see them.
//   quorbit-page render ADDRESS|FILE OUT.png [--size WxH] [--ratio R] [--full] [--appdir DIR]
//       ADDRESS: an http or https address, fetched with verified certificates; any other address
//       is refused as the view refuses it. FILE: an HTML file shown as the view shows a text.
//       --size: the viewport in pixels (default 960x640); --ratio: pixels per CSS pixel (default
//       1); --full: the whole page's height instead of the viewport's.
// Exit codes: 0 written, 1 the page could not be shown (the reason on stderr), 2 bad arguments.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/net/CurlHttpClient.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Folders.h"
#include "platform/web/HtmlWebView.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: quorbit-page render ADDRESS|FILE OUT.png [--size WxH] [--ratio R] [--full] [--appdir DIR]\n");
    return 2;
}

struct Request {
    std::string source, out;
    int width = 960, height = 640;
    double ratio = 1.0;
    bool full = false;
    std::filesystem::path appDir = QUORBIT_DEFAULT_APP_DIR;
};

bool looksLikeAddress(const std::string& s) {
    const auto colon = s.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    for (std::size_t i = 0; i < colon; ++i)
        if (!std::isalnum(static_cast<unsigned char>(s[i])) && s[i] != '+' && s[i] != '-' && s[i] != '.') return false;
    return !std::filesystem::exists(s);
}

int render(const Request& req) {
    plat::RealClock clock;
    plat::Runtime rt(clock, plat::DeviceProfile{});
    rt.trace().setEchoToStderr(false);
    plat::FontLibrary fonts((req.appDir / "assets" / "fonts").string(), &rt.trace());
    plat::CurlHttpClient http(rt.loop(), &rt.trace());
    auto probe = plat::Renderer::createHeadless(1, 1);

    plat::WebViewEnv env{rt};
    env.http = &http;
    env.fonts = &fonts;
    env.renderer = probe.get();
    env.pixelRatio = req.ratio;
    plat::HtmlWebViewFactory factory(env);
    auto made = factory.create();
    auto* view = static_cast<plat::HtmlWebView*>(made.get());
    view->setViewPort(plat::Rect{0, 0, double(req.width), double(req.height)});

    bool done = false;
    std::string failure;
    view->complete.add(&done, [&] { done = true; });
    view->error.add(&done, [&](const std::string& why) {
        failure = why;
        done = true;
    });
    if (looksLikeAddress(req.source)) {
        view->loadUrl(req.source);
    } else {
        const auto text = plat::readFile(req.source);
        if (!text) {
            std::fprintf(stderr, "quorbit-page: cannot read %s\n", req.source.c_str());
            return 1;
        }
        view->loadString(*text);
    }
    const auto start = clock.nowUs();
    while (!done && clock.nowUs() - start < 60'000'000) {
        rt.turn(false);
        if (!done) http.waitForActivity(20);
    }
    if (!failure.empty()) {
        std::fprintf(stderr, "quorbit-page: %s\n", failure.c_str());
        return 1;
    }
    if (!done) {
        std::fprintf(stderr, "quorbit-page: the page did not finish loading within 60 s\n");
        return 1;
    }
    int height = req.height;
    if (req.full) height = std::clamp(int(std::ceil(view->pageHeight())), 1, 16384);
    auto renderer = plat::Renderer::createHeadless(req.width, height);
    view->setViewPort(plat::Rect{0, 0, double(req.width), double(height)});
    view->settle();
    renderer->beginFrame({1, 1, 1, 1});
    view->draw(*renderer);
    const plat::Pixmap image = renderer->readPixels();
    if (!image.valid() || !image.savePng(req.out)) {
        std::fprintf(stderr, "quorbit-page: cannot write %s\n", req.out.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || std::string(argv[1]) != "render") return usage();
    Request req;
    req.source = argv[2];
    req.out = argv[3];
    for (int i = 4; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--full") {
            req.full = true;
            continue;
        }
        if (i + 1 >= argc) return usage();
        const std::string v = argv[++i];
        if (a == "--size") {
            if (std::sscanf(v.c_str(), "%dx%d", &req.width, &req.height) != 2 || req.width < 1 || req.height < 1 ||
                req.width > 8192 || req.height > 8192)
                return usage();
        } else if (a == "--ratio") {
            char* end = nullptr;
            req.ratio = std::strtod(v.c_str(), &end);
            if (*end || !(req.ratio >= 0.25 && req.ratio <= 8)) return usage();
        } else if (a == "--appdir") {
            req.appDir = v;
        } else {
            return usage();
        }
    }
    SDL_Init(0);
    const int rc = render(req);
    SDL_Quit();
    return rc;
}
