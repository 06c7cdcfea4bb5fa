// The alerts file from the content server: read at start (as the storage copy), its texts applied
// in every language, and each kind of alert raised, drawn in the frame (the
// veil, the board, its texts and buttons) and answered with Escape (its last button).
#include "FuzzSupport.h"
#include "app/online/alertManager.h"
#include "app/online/onlineFixture.h"
#include "app/common/globalSettings.h"
#include "platform/native/AlertOverlay.h"
#include "platform/render/DisplayLayer.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/Renderer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    onlinetest::OnlineServicesWorld w;
    plat::FontLibrary fonts(std::string(QUORBIT_TEST_APP_DIR) + "/assets/fonts", &w.rt.trace());
    plat::LayerStack layers;
    plat::AlertOverlay overlay(w.rt, layers, &fonts);
    auto renderer = plat::Renderer::createHeadless(1280, 800);
    w.writeStorage("assets/alerts.xml", std::string(fuzzsupport::text(data, size)));
    for (const char* language : {"us", "fr"}) {
        quorbit::globalSettings::Language = language;
        quorbit::alertManager alerts(w.services);
        w.rt.advance(3000);
        FUZZ_CHECK(!alerts.b_loading);
        for (int d = 0; d < 10; ++d) (void)alerts.numberWord(d);
        (void)alerts.getLangURL(language);
        (void)alerts.getAlertMessage("internetunreachable");
        for (const char* id : {"internetunreachable", "accesserror", "incompleteerror", "notenoughspace",
                               "internettimedout", "unknown"}) {
            alerts.showProblemConnecting(std::string(id), [] {});
            const auto shown = std::move(w.alerts); // answering may raise the next one
            w.alerts.clear();
            for (const auto& a : shown) {
                std::vector<std::string> buttons{a.first};
                if (a.second) buttons.push_back(*a.second);
                int pressed = -1;
                overlay.show(a.title, a.message, buttons, [&](int b) { pressed = b; });
                renderer->beginFrame({0, 0, 0, 1});
                layers.draw(*renderer);
                FUZZ_CHECK(overlay.pressCancel());
                FUZZ_CHECK(pressed == static_cast<int>(buttons.size()) - 1);
                if (a.onFirst) a.onFirst();
            }
        }
        alerts.destroy(true);
    }
    return 0;
}
