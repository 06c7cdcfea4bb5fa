// The audio event list (the packaged one, or one a content update installs): parsed, then given
// to the menu player and to the game player, which play its first events on every kind, fade
// and cross-fade the music, run on the virtual clock and clear. Every file it names resolves to
// the packaged sounds or the fallback (each heard as half a second).
#include <pugixml.hpp>

#include "FuzzSupport.h"
#include "app/audio/audioXML.h"
#include "platform/audio/VirtualAudioEngine.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage2d/Juggler.h"
#include "platform/storage/Folders.h"
#include "support/ScratchFolder.h"
#include "support/ScreenProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    testsupport::ScratchFolder storage;
    plat::VirtualClock clock;
    plat::Runtime rt(clock, testsupport::screenProfile(480, 320));
    rt.trace().setEchoToStderr(false);
    plat::VirtualAudioEngine engine(rt, [](const std::filesystem::path&) { return std::optional<double>(500); });
    const plat::Folders folders(QUORBIT_TEST_APP_DIR, storage.path());
    plat::stage2d::Juggler stageTime;

    const quorbit::audioList list = quorbit::parseAudioList(std::string(fuzzsupport::text(data, size)), rt.trace());
    std::vector<std::string> events;
    if (list)
        for (pugi::xml_node e : list->document_element().children("event")) {
            if (events.size() == 6) break;
            events.emplace_back(e.attribute("eventname").value());
        }
    events.emplace_back("QRB_NotInTheList");

    for (const auto variant : {quorbit::audioVariant::menu, quorbit::audioVariant::game}) {
        plat::Scheduler& fades = variant == quorbit::audioVariant::menu ? static_cast<plat::Scheduler&>(rt.loop())
                                                                        : static_cast<plat::Scheduler&>(stageTime);
        quorbit::audioServices services{rt, engine, folders, fades, [] { return true; }, {}};
        quorbit::audioXML player(variant, std::move(services), "audio", list);
        int ended = 0;
        for (std::size_t i = 0; i < events.size(); ++i) {
            const std::string& e = events[i];
            player.playSound(
                e, quorbit::audioXML::SFX, [&](const quorbit::soundNotice&) { ++ended; }, i % 2 == 1,
                static_cast<int>(i), false, 1);
            player.playSound(e, quorbit::audioXML::voiceOver, [&](const quorbit::soundNotice&) { ++ended; });
            player.playSound(e, quorbit::audioXML::BACKGROUNDMUSIC);
            (void)player.getAudio(e);
            (void)player.getAudioToPlay(e, true);
            for (int t = 0; t < 10; ++t) {
                rt.advance(50);
                stageTime.advanceTime(plat::Duration(0.05));
            }
        }
        player.fadeinMusic(events.front());
        player.fadeoutMusic();
        for (int t = 0; t < 40; ++t) {
            rt.advance(100);
            stageTime.advanceTime(plat::Duration(0.1));
        }
        player.clearaudio("*");
        player.destroy();
    }
    return 0;
}
