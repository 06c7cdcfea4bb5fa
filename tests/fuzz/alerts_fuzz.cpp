// The alerts file from the content server: read at start (as the storage copy), its texts applied
// in every language, and each kind of alert raised and answered.
#include "FuzzSupport.h"
#include "app/online/alertManager.h"
#include "app/online/onlineFixture.h"
#include "app/common/globalSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    onlinetest::OnlineServicesWorld w;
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
            for (const auto& a : shown)
                if (a.onFirst) a.onFirst();
        }
        alerts.destroy(true);
    }
    return 0;
}
