#pragma once
// A loaded-screen world on the virtual clock: application and storage folders in a scratch
// folder, the runtime, the display environment and a stage, the services the screens take, and
// a small builder for documents with labels on the root and on one child clip "kid".
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/common/scrdocLoader/scrdocServices.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Folders.h"
#include "platform/timeline/DisplayEnv.h"
#include "platform/timeline/Stage.h"
#include "support/ScratchFolder.h"

namespace screentest {

using Labels = std::vector<std::pair<int, std::string>>;

inline std::string escape(const std::string& s) {
    std::string o;
    for (char c : s) {
        if (c == '"') o += "&quot;";
        else if (c == '&') o += "&amp;";
        else if (c == '<') o += "&lt;";
        else o += c;
    }
    return o;
}

inline std::string labelsXml(const Labels& labels) {
    std::string o;
    for (const auto& [f, l] : labels) o += "<label frame=\"" + std::to_string(f) + "\" name=\"" + escape(l) + "\"/>\n";
    return o;
}

// A root of `rootFrames` frames and a child clip "kid" of `kidFrames` frames on every root frame
// (kidFrames 0: no child). Both carry a 40x40 square so they can be hit.
inline std::string document(int rootFrames, const Labels& rootLabels, int kidFrames = 0, const Labels& kidLabels = {}) {
    std::string o =
        "<scrdoc version=\"1\">\n<library>\n<shape class=\"sq\"><rect w=\"40\" h=\"40\" fill=\"#ff0000\"/></shape>\n";
    if (kidFrames > 0)
        o += "<clip class=\"kidClip\" frames=\"" + std::to_string(kidFrames) + "\">\n" + labelsXml(kidLabels) +
             "<layer><key frame=\"1\"><place id=\"s\" symbol=\"sq\"/></key></layer>\n</clip>\n";
    o += "</library>\n<root frames=\"" + std::to_string(rootFrames) + "\">\n" + labelsXml(rootLabels);
    if (kidFrames > 0)
        o += "<layer><key frame=\"1\"><place id=\"k\" name=\"kid\" symbol=\"kidClip\" x=\"100\" "
             "y=\"100\"/></key></layer>\n";
    o += "</root>\n</scrdoc>\n";
    return o;
}

struct ScreenWorld {
    testsupport::ScratchFolder dir;
    plat::VirtualClock clock;
    plat::Runtime rt{clock, [] {
                         plat::DeviceProfile d;
                         d.screenWidth = 480;
                         d.screenHeight = 320;
                         return d;
                     }()};
    plat::timeline::DisplayEnv env{rt.trace()};
    plat::timeline::Stage stage{rt, env};
    plat::Folders folders{dir / "app", dir / "storage"};
    bool force = false;
    double version = 1;
    quorbit::scrdocServices services{rt, env, folders, [this] { return force; }, [this] { return version; }, {}};

    ScreenWorld() {
        rt.trace().setEchoToStderr(false);
        std::filesystem::create_directories(dir / "app/assets");
        std::filesystem::create_directories(dir / "storage/assets");
    }
    void writeApp(const std::string& rel, const std::string& text) { std::ofstream(dir / ("app/" + rel)) << text; }
    void writeStorage(const std::string& rel, const std::string& text) {
        std::ofstream(dir / ("storage/" + rel)) << text;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frames().runFrame(false);
    }
};

} // namespace screentest

namespace screentest {

inline bool pointer(plat::timeline::Stage& stage, plat::PointerPhase ph, double x, double y, int id = 0) {
    plat::PointerEvent e;
    e.id = id;
    e.phase = ph;
    e.x = x;
    e.y = y;
    e.pressed = ph == plat::PointerPhase::Move;
    return stage.handlePointer(e);
}

} // namespace screentest
