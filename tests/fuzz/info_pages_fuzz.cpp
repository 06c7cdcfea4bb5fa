// The information-pages file: as the packaged copy read at start and as the server's copy
// downloaded after, in the language whose format the server copy must have and in another;
// then the terms-version rule.
#include "FuzzSupport.h"
#include "app/online/onlineFixture.h"
#include "app/common/onlineSettings.h"
#include "app/online/playtipsloader.h"
#include "app/common/globalSettings.h"

using namespace std::chrono_literals;

namespace {
void forgetPages() {
    quorbit::playtipsloader::playTipsText.clear();
    quorbit::playtipsloader::b_loaded = false;
    quorbit::playtipsloader::b_resetStartupVariable = false;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string pages(fuzzsupport::text(data, size));
    for (const char* language : {"us", "fr"}) {
        onlinetest::OnlineServicesWorld w;
        forgetPages();
        quorbit::globalSettings::Language = language;
        w.writeApp(quorbit::playtipsloader::kLocalCopy, pages);
        w.http.route(quorbit::infoPagesURL(), plat::FakeReply::body(pages, 20ms));
        {
            quorbit::playtipsloader loader(w.services);
            w.rt.advance(100);
            bool continued = false;
            loader.loadContent([&] { continued = true; });
            FUZZ_CHECK(continued);
            (void)loader.getAssets("3");
            loader.destroy();
        }
        w.rt.advance(1000);
        forgetPages();
    }
    return 0;
}
