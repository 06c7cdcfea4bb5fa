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
#include "platform/storage/Folders.h"
#include "support/ScratchFolder.h"

namespace audiotest {

namespace fs = std::filesystem;

inline std::optional<double> lengthFromText(const fs::path& p) {
    auto text = plat::readFile(p);
    if (!text || text->rfind("len ", 0) != 0) return std::nullopt;
    return std::stod(text->substr(4));
}

// The GPU stage's frame scheduler as the game player sees it: seconds of stage time that move
// only while the stage runs.
class stageFadeClock final : public quorbit::fadeClock {
public:
    Handle after(double delay, std::function<void()> fn) override { return add(delay, 0, std::move(fn)); }
    Handle every(double interval, std::function<void()> fn) override { return add(interval, interval, std::move(fn)); }
    void cancel(Handle h) override { calls_.erase(h); }
    bool running = true;
    int stepsRun = 0;
    // Moves stage time on in steps of `step` seconds (nothing moves while stopped).
    void advance(double seconds, double step = 0.005) {
        if (!running) return;
        const double end = now_ + seconds;
        while (now_ + 1e-12 < end) {
            now_ = std::min(end, now_ + step);
            for (;;) {
                auto due = calls_.end();
                for (auto it = calls_.begin(); it != calls_.end(); ++it)
                    if (it->second.at <= now_ + 1e-9 && (due == calls_.end() || it->second.at < due->second.at)) due = it;
                if (due == calls_.end()) break;
                auto fn = due->second.fn;
                if (due->second.interval > 0)
                    due->second.at += due->second.interval;
                else
                    calls_.erase(due);
                ++stepsRun;
                fn();
            }
        }
    }
    std::size_t pending() const { return calls_.size(); }

private:
    struct Call {
        double at;
        double interval;
        std::function<void()> fn;
    };
    Handle add(double delay, double interval, std::function<void()> fn) {
        calls_[next_] = Call{now_ + delay, interval, std::move(fn)};
        return next_++;
    }
    std::map<Handle, Call> calls_;
    Handle next_ = 1;
    double now_ = 0;
};

struct AudioWorld : ::testing::Test {
    testsupport::ScratchFolder scratch; // unique per process and test, removed afterwards
    fs::path root;
    plat::VirtualClock clock;
    plat::Runtime rt{clock, plat::DeviceProfile::defaultProfile()};
    plat::VirtualAudioEngine engine{rt, &lengthFromText};
    std::unique_ptr<plat::Folders> folders;
    quorbit::runtimeFadeClock menuFades{rt.loop()};
    stageFadeClock stageFades;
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
        quorbit::fadeClock& fades = v == quorbit::audioVariant::menu ? static_cast<quorbit::fadeClock&>(menuFades)
                                                                      : static_cast<quorbit::fadeClock&>(stageFades);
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
