// The information pages' own reading of the information-pages text (the tabs and their
// captions, the fallbacks, the terms controls' texts, the privacy link, the page HTML handed to
// the web view): the main menu's first screen built with the text in force, once with the terms
// not yet accepted (the agreement's two pages, decline, accept) and once accepted (the info
// button, every tab, the privacy link, close). The web views are scripted: the HTML itself is
// the web_page target's.
#include "FuzzSupport.h"
#include "app/menus/ipadInfo.h"
#include "app/menus/panel_fixture.h"
#include "app/menus/stageWebViewForTabs.h"
#include "app/online/playtipsloader.h"

namespace {

struct World : menutest::PanelWorld {
    void TestBody() override {}
    // Taps a child of the information clip when it is there, and lets the page settle.
    void tapPage(const char* name) {
        quorbit::ipadInfo* pages = menu->theFirstMenuScreen()->themsgGestureDiag();
        if (!pages || !pages->themc()) return;
        if (auto o = pages->themc()->childByName(name)) tapAt(centreOf(*o));
        frames(8);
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
                w.frames(8);
                for (const char* name : {"theCloseButton", "mcDecline"}) w.tapPage(name);
                if (!w.shownAlerts.empty() && w.shownAlerts.back().onFirst) w.shownAlerts.back().onFirst();
                w.tapPage("mcAccept");
            } else {
                w.tapAt(w.centreOf(*w.menu->theFirstMenuScreen()->theinfo()->theMc));
                w.frames(8);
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
