// The cross-sell ads file (packaged, kept by a content update, or the server's copy): read as the
// local copy and as the server's copy at both picture densities, the start-up deadline passed,
// each usable ad's pictures asked for by a panel, and the fallback's wait ended.
#include <vector>

#include "FuzzSupport.h"
#include "app/online/crossCell/updatingCrossSells.h"
#include "app/online/onlineFixture.h"
#include "app/common/globalSettings.h"

using namespace std::chrono_literals;

namespace {
struct Panel : quorbit::crossSellPanel {
    int problems = 0, loaded = 0;
    void problemLoading() override { ++problems; }
    void adAssetsLoaded() override { ++loaded; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorbit::updatingCrossSells;
    const std::string ads(fuzzsupport::text(data, size));
    for (const char* density : {"android1", "android2"}) {
        onlinetest::OnlineServicesWorld w;
        quorbit::globalSettings::restoreDefaults();
        quorbit::globalSettings::Language = "fr";
        updatingCrossSells::adXmlText.clear();
        updatingCrossSells::b_loaded = false;
        w.writeApp(updatingCrossSells::localCopy(), ads);
        w.http.route(updatingCrossSells::serverCopy(), plat::FakeReply::body(ads, 20ms));
        {
            updatingCrossSells u(w.services, density);
            for (int i = 0; i < 20 && !updatingCrossSells::b_loaded; ++i) w.rt.advance(10);
            FUZZ_CHECK(updatingCrossSells::b_loaded); // the start-up never waits for ads for good
            w.rt.advance(200);
            u.runOutOftimetoLoadedXml("didn't have enough time to download");
            Panel panel;
            int asked = 0;
            for (const auto& ad : u.getAdsLoaded()) {
                if (++asked > 20) break;
                u.loadImagesForAd(ad->id, &panel);
                w.rt.advance(50);
                u.unloadAdImages(ad->id);
            }
            u.forgetPanel(&panel);
            w.rt.advance(plat::Milliseconds(updatingCrossSells::kFallbackDeadline + 100ms).count());
            FUZZ_CHECK(!u.problemDownloadingXML); // the menu entry never waits for good
            u.destroy();
        }
        w.rt.advance(100);
        updatingCrossSells::adXmlText.clear();
        updatingCrossSells::b_loaded = false;
    }
    quorbit::globalSettings::restoreDefaults();
    return 0;
}
