#pragma once
// The main menu's first screen with everything its link panel and information pages use: the
// menu world of menus_fixture.h plus a file system, a scripted transport, the alert manager
// (its alerts recorded and answerable), scripted web views and, on request, a real cross-sell
// ads updater over the packaged ad pictures.
#include <algorithm>
#include <fstream>

#include "app/menus/babygate.h"
#include "app/menus/settingsMenuFrame1.h"
#include "app/menus/settingsMenus.h"
#include "app/online/crossCell/updatingCrossSells.h"
#include "app/menus/crossCellMenu.h"
#include "app/menus/stageWebViewObj.h"
#include "menus_fixture.h"
#include "platform/net/FakeHttpClient.h"
#include "platform/storage/FileSystem.h"

namespace menutest {

using namespace quorbit;
using G = quorbit::globalSettings;

// The caller of a page: the information pages or an owner.
struct Owner : webViewOwner {
    std::vector<std::string> log;
    void setVisible(bool shown) override { log.push_back(shown ? "shown" : "hidden"); }
    void linkDone() override { log.push_back("done"); }
};

struct PanelWorld : MenuWorld {
    plat::FileSystem files{*folders, rt.loop(), rt.trace(), writer};
    plat::FakeHttpClient http{rt.loop()};
    std::vector<systemAlert> shownAlerts;
    std::unique_ptr<settingsMenus> menu;
    std::unique_ptr<updatingCrossSells> updater;

    PanelWorld() {
        online.runtime = &rt;
        online.settings = &onlineValues;
        online.http = &http;
        online.files = &files;
        online.showAlert = [this](systemAlert a) { shownAlerts.push_back(std::move(a)); };
        online.hideAlert = [] {};
        online.saveData = [] { main::saveData(); };
        menus->online = &online;
        alerts = std::make_unique<alertManager>(online);
        main::myAlert = alerts.get();
        G::AcceptLicence = 1;
    }
    ~PanelWorld() override {
        if (menu) menu->destroy();
        menu.reset();
        advance(1);
        if (updater) updater->destroy();
        main::theupdatingCrossSells = nullptr;
        updatingCrossSells::adXmlText.clear();
    }

    void open() {
        if (menu) menu->destroy();
        menu = std::make_unique<settingsMenus>(
            *menus, loader, [] {}, nullptr, [] {}, [] {}, [](std::shared_ptr<Clip>) {});
        menu->scrdocLoad(settingsMenus::kDocument);
        advance(1);
        ASSERT_NE(menu->thismc, nullptr);
        advance(600);
    }
    crossCellMenu& panel() { return *menu->theFirstMenuScreen()->thecrossSell(); }
    stageWebViewObj& web() { return *panel().webController(); }
    plat::ScriptedWebView& view() { return *webViews.last(); }
    babygate& gate() { return *menu->thebabygate(); }
    void answerGate(bool right) {
        std::string code = gate().code;
        if (!right) std::swap(code[0], code[2]);
        for (char d : code) tap(gate().thisMC->childByName(std::string("btn") + d).get());
        advance(501);
    }
    // Opens a page without the gate and lets it load.
    void openPage(const std::string& link, webViewOwner* pages = nullptr, webViewOwner* owner = nullptr) {
        panel().showWebLink(link, pages, true, owner);
        frames(2);
    }

    // ---- cross-sells on: the packaged ads file and its pictures, read by a real updater
    void withAds(int count = 3) {
        const char* ids[] = {"init_pondle", "init_drumlet", "init_starling"};
        std::string xml = "<ads version=\"1\" xmlFormatVersion=\"2\">";
        for (int i = 0; i < count; ++i) {
            const std::string id = ids[i];
            xml += "<ad id=\"" + id + "\"><link>https://apps.example/" + id + "</link><imageSize size=\"2\">";
            xml += "<thumbImage>assets/webupdates/" + id + "_thumb2.png</thumbImage>";
            xml += "<largeImage>assets/webupdates/" + id + "_large2.png</largeImage></imageSize></ad>";
            for (const char* kind : {"_thumb2.png", "_large2.png"}) {
                const std::string rel = "assets/webupdates/" + id + kind;
                fs::create_directories((folders->appDir() / rel).parent_path());
                fs::copy_file(fs::path(QUORBIT_TEST_APP_DIR) / rel, folders->appDir() / rel,
                              fs::copy_options::overwrite_existing);
            }
        }
        xml += "</ads>";
        std::ofstream(folders->appDir() / updatingCrossSells::localCopy(), std::ios::binary) << xml;
        G::b_disableCrossSells = false;
        updater = std::make_unique<updatingCrossSells>(online, "android2");
        main::theupdatingCrossSells = updater.get();
        for (int i = 0; i < 20 && !updater->fullyLoaded(); ++i) {
            files.waitUntilIdle();
            advance(10);
        }
        ASSERT_TRUE(updater->fullyLoaded());
    }
    // Builds screen 1 again and lets its ad appear.
    std::string shownAd() {
        open();
        for (int i = 0; i < 10; ++i) {
            files.waitUntilIdle();
            frames(1);
        }
        return panel().idAd() ? panel().idAd()->id : "";
    }
};

} // namespace menutest
