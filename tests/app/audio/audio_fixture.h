#pragma once
// A small world for the audio players: a virtual clock, an application folder and a storage
// folder in a temporary directory, and sound files whose text says their length ("len 3000";
// anything else does not decode).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/audio/audioXML.h"
#include "platform/audio/VirtualAudioEngine.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage2d/Juggler.h"
#include "platform/storage/Folders.h"
#include "support/ScratchFolder.h"

namespace audiotest {

namespace fs = std::filesystem;

inline std::optional<double> lengthFromText(const fs::path& p) {
    auto text = plat::readFile(p);
    if (!text || text->rfind("len ", 0) != 0) return std::nullopt;
    return std::stod(text->substr(4));
}

// Stage time for the game player: the GPU stage's frame scheduler, stepped in frames of 10 ms
// while the stage runs (fine enough that a 0.02 s step comes every 0.02 s).
struct StageTime {
    plat::stage2d::Juggler juggler;
    bool running = true;
    void advance(double seconds) {
        if (!running) return;
        for (double left = seconds; left > 1e-9; left -= 0.01)
            juggler.advanceTime(plat::Duration(std::min(left, 0.01)));
    }
    std::size_t pending() const { return juggler.size(); }
};

struct AudioWorld : ::testing::Test {
    testsupport::ScratchFolder scratch; // unique per process and test, removed afterwards
    fs::path root;
    plat::VirtualClock clock;
    plat::Runtime rt{clock, plat::DeviceProfile::defaultProfile()};
    plat::VirtualAudioEngine engine{rt, &lengthFromText};
    std::unique_ptr<plat::Folders> folders;
    StageTime stage;
    bool musicOn = true;

    void SetUp() override {
        root = scratch.path();
        fs::create_directories(root / "app");
        fs::create_directories(root / "storage");
        folders = std::make_unique<plat::Folders>(root / "app", root / "storage");
        rt.trace().setEchoToStderr(false);
        packaged("silence", 500);
        packaged("beep", 250);
    }

    void write(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    void packaged(const std::string& name, double ms) {
        write(root / "app/assets/glint/audio/game2/audio" / (name + ".mp3"), "len " + std::to_string(ms));
    }
    void downloaded(const std::string& name, double ms) {
        write(root / "storage/assets/audio" / (name + ".mp3"), "len " + std::to_string(ms));
    }

    quorbit::audioList list(const std::string& events) {
        return quorbit::parseAudioList(
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<xml>" + events + "</xml>", rt.trace());
    }

    std::unique_ptr<quorbit::audioXML> player(quorbit::audioVariant v, quorbit::audioList xml) {
        plat::Scheduler& fades = v == quorbit::audioVariant::menu ? static_cast<plat::Scheduler&>(rt.loop())
                                                                  : static_cast<plat::Scheduler&>(stage.juggler);
        quorbit::audioServices s{rt, engine, *folders, fades, [this] { return musicOn; }, {}};
        return std::make_unique<quorbit::audioXML>(v, std::move(s), v == quorbit::audioVariant::menu ? "" : "audio",
                                                   std::move(xml));
    }

    // The file the last play used, relative to its root folder's "assets".
    std::string lastFile() const {
        if (engine.plays().empty()) return "";
        return engine.plays().back().file.filename().string();
    }
};

} // namespace audiotest
