// The information pages' own reading of the information-pages text (the tabs and their
// captions, the fallbacks, the terms controls' texts, the privacy link, the page HTML handed to
// the web view): the main menu's first screen built with the text in force, once with the terms
// not yet accepted (the agreement's two pages, decline, accept) and once accepted (the info
// button, every tab, the privacy link, close). The tabs' pages are laid out and drawn by the
// program's own web view, each frame, as the player sees them.
#include "FuzzSupport.h"
#include "app/menus/ipadInfo.h"
#include "app/menus/panel_fixture.h"
#include "app/menus/stageWebViewForTabs.h"
#include "app/online/playtipsloader.h"
#include "platform/render/DisplayLayer.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/Renderer.h"
#include "platform/web/HtmlWebView.h"

namespace {

// What draws the pages; it outlives the menus (and so their views).
struct PageDrawing {
    plat::FontLibrary fonts{std::string(QUORBIT_TEST_APP_DIR) + "/assets/fonts", nullptr};
    std::unique_ptr<plat::Renderer> renderer = plat::Renderer::createHeadless(480, 320);
    plat::LayerStack layers;
    std::unique_ptr<plat::HtmlWebViewFactory> pageViews;
};

struct World : PageDrawing, menutest::PanelWorld {
    World() {
        plat::WebViewEnv env{rt};
        env.layers = &layers;
        env.fonts = &fonts;
        env.renderer = renderer.get();
        pageViews = std::make_unique<plat::HtmlWebViewFactory>(env);
        menus->webViews = pageViews.get();
    }
    void TestBody() override {}
    // Frames with the pages drawn over the stage.
    void drawnFrames(int n) {
        for (int i = 0; i < n; ++i) {
            frames(1);
            renderer->beginFrame({0, 0, 0, 1});
            layers.draw(*renderer);
        }
    }
    // Taps a child of the information clip when it is there, and lets the page settle.
    void tapPage(const char* name) {
        quorbit::ipadInfo* pages = menu->theFirstMenuScreen()->themsgGestureDiag();
        if (!pages || !pages->themc()) return;
        if (auto o = pages->themc()->childByName(name)) tapAt(centreOf(*o));
        drawnFrames(8);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorbit;
    const std::string text(fuzzsupport::text(data, size));
    for (int accepted : {0, 1}) {
        {
            World w;
            playtipsloader::playTipsText = text;
            menutest::G::AcceptLicence = accepted;
            w.open();
            FUZZ_CHECK(w.menu && w.menu->thismc && w.menu->theFirstMenuScreen());
            if (!accepted) {
                w.drawnFrames(8);
                for (const char* name : {"theCloseButton", "mcDecline"}) w.tapPage(name);
                if (!w.shownAlerts.empty() && w.shownAlerts.back().onFirst) w.shownAlerts.back().onFirst();
                w.tapPage("mcAccept");
            } else {
                w.tapAt(w.centreOf(*w.menu->theFirstMenuScreen()->theinfo()->theMc));
                w.drawnFrames(8);
                for (const char* name : {"tab2", "tab3", "tab1", "linktoprivacy"}) w.tapPage(name);
                if (w.menu->thebabygate() && w.menu->thebabygate()->b_show) w.answerGate(false);
                w.tapPage("theCloseButton");
            }
            w.advance(1000);
        }
        playtipsloader::playTipsText.clear();
        stageWebViewForTabs::b_loadingContent = false;
    }
    return 0;
}
