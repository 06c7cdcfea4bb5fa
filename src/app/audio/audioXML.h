#pragma once
// The audio player: plays every sound of the app by the name of an audio event.
//
// The event list (XML) maps each event name, matched without regard to letter case, to one or
// more recordings (`audioEntry`). playSound picks one, finds its file (the storage folder's
// downloaded copy first, then the packaged one, then "silence.mp3" for music and "beep.mp3" for
// every other kind) and plays it on one of four channel kinds, one sound per kind: starting a
// sound on a kind stops the earlier one without its completion.
//
// Effects and voices ("sfx", "voiceover", "voiceover2") report their end: the kind is cleared
// first, then the callback runs, so it may start the next sound of the same kind at once. A
// stopped sound never reports. An effect or voice that cannot be played at all (no list, no such
// event, refused, no recording at that index, no file that opens) reports on the next frame, as
// if it had played for zero length, so no caller waits forever; clearing the kind first cancels
// that report too.
//
// Two variants differ only as audioVariantRules says (the menu player and the game player).
// After destroy() nothing plays and nothing is reported; the object may then be deleted.
// Everything runs on the loop thread; callbacks may call back into the player (re-entrant).
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "app/audio/audioEntry.h"
#include "app/audio/audioEvents.h"
#include "app/audio/channelKind.h"
#include "app/audio/soundFiles.h"
#include "platform/audio/AudioEngine.h"
#include "platform/runtime/Lifetime.h"
#include "platform/runtime/Scheduler.h"

namespace plat {
class Runtime;
class Folders;
class Trace;
} // namespace plat

namespace quorbit {

// The completion notice handed to a callback: which kind ended.
struct soundNotice {
    std::string kind;
};
using audioCallback = std::function<void(const soundNotice&)>;
using audioList = std::shared_ptr<const pugi::xml_document>;

enum class audioVariant { menu, game };

struct audioVariantRules {
    double fadeOutStep;
    plat::Duration fadeOutDelay;
    double crossStep; // starting `fadeinValue`
    plat::Duration crossInInterval;
    plat::Duration crossBackInterval;
    std::vector<std::string> refusedMusic; // exact names refused while music is switched off
    bool clearCancelsFade; // clearaudio("bgmusic" / "*") cancels a pending fade step
    static const audioVariantRules& of(audioVariant v);
};

// What a player needs from the platform and its owner.
struct audioServices {
    plat::Runtime& runtime;
    plat::AudioEngine& engine;
    const plat::Folders& folders;
    // Where the fade steps are scheduled: the menu player's on the runtime's timers (running
    // whenever the app runs), the game player's on the GPU stage's frame scheduler (standing
    // still while the stage is stopped), which must outlive the player.
    plat::Scheduler& fades;
    // The music switch (`BG_Ground_Music_ON`); music is always on while unset.
    std::function<bool()> musicOn;
    // The game player's list when it is given none: the shared asset store's XML asset of the
    // given name (null when there is none).
    std::function<audioList(const std::string& name)> assetXml;
};

// Reads the event list: the storage copy "assets/audio.xml" when it exists, else the packaged
// "assets/glint/audio/game2/audio.xml". A list that does not parse keeps what was read before
// the fault (with a trace); null when neither file can be read.
audioList loadAudioList(const plat::Folders& folders, plat::Trace& trace);
// Parses list text (same rules).
audioList parseAudioList(const std::string& text, plat::Trace& trace, const std::string& what = "audio list");

class audioXML {
public:
    audioXML(audioVariant variant, audioServices services, std::string theAudioName = "audio",
             audioList thexml = nullptr);
    ~audioXML();
    audioXML(const audioXML&) = delete;
    audioXML& operator=(const audioXML&) = delete;

    // Kept as public statics of the player, as callers name them.
    static constexpr const char* BACKGROUNDMUSIC = channelKind::BACKGROUNDMUSIC;
    static constexpr const char* SFX = channelKind::SFX;
    static constexpr const char* voiceOver = channelKind::voiceOver;
    static constexpr const char* voiceOver2 = channelKind::voiceOver2;

    // Plays the event on the kind; the chosen recording, or none when nothing was chosen.
    // b_randomise picks floor(r x count), else iIndexAudio. b_forLipsync returns the entry
    // unplayed. iloopCnt: music 0 repeats for good, n plays n times; effects and voices start
    // over iloopCnt times. A callback passed with music is ignored.
    std::optional<audioEntry> playSound(const std::string& sEvent, const std::string& stype,
                                        audioCallback functCallBack = {}, bool b_randomise = false, int iIndexAudio = 0,
                                        bool b_forLipsync = false, int iloopCnt = 0);
    // Stops one kind, or with "*" every kind and the cross-fade track; no callback runs.
    void clearaudio(const std::string& stype = "*");
    // Fades the music channel to silence; it keeps playing until cleared.
    void fadeoutMusic();
    // Cross-fades from the music to the event's first recording, and back when it ends.
    void fadeinMusic(const std::string& sEvent);

    std::vector<audioEntry> getAudio(const std::string& event) const;
    std::optional<audioEntry> getAudioToPlay(const std::string& eventName, bool b_random = false, int iIndex = 0,
                                             const std::vector<audioEntry>* list = nullptr);
    // A newly opened sound for a recording's file (storage, packaged, then the fallback); null
    // only when even the fallback cannot be opened.
    plat::SoundPtr getSound(const std::string& name, const std::string& stype = "");
    plat::SoundPtr getAudioSound(const std::string& event);

    // Length in ms of the kind's current sound (kept after it stops); -1 when never played.
    double getTotalTime(const std::string& stype) const;
    // Position in ms of the kind's channel; -1 when the kind has no channel.
    double getPosition(const std::string& stype) const;

    void clearXml() {
        list_.reset();
        events_.reset();
    }
    void destroy();

    // Volume levels in percent: the current music's, the music's level to come back to after a
    // show track, the show track's cross-fade step (negative while it fades back), and the last
    // effect's and voice's (read by the owner and by tests).
    int MusicVolumeLevel = 100;
    int orginalMusicLevel = 100;
    double fadeinValue = 0.02;
    int lastSfxVolume = 100;
    int lastVoiceVolume = 100;

    audioVariant variant() const { return variant_; }
    plat::Runtime& runtime() const { return services_.runtime; }
    // Alive while this player exists: what keeps a plain pointer to it (the lip sync) asks.
    plat::LifeToken lifeToken() const { return life_.token(); }
    plat::AudioEngine& engine() const { return services_.engine; }
    // The channel of a kind (kNoChannel when idle) and of the cross-fade track.
    plat::ChannelId channelOf(const std::string& stype) const;
    plat::ChannelId crossFadeChannel() const { return cross_.channel; }
    bool fadePending() const { return fadeOut_.pending() || crossStepping_.pending(); }

private:
    struct kindState {
        const char* kind;
        plat::SoundPtr sound;
        plat::ChannelId channel = plat::kNoChannel;
        audioCallback callback;
        bool zeroPending = false; // an unplayable event reports on the next frame
    };
    static int kindIndex(const std::string& stype); // -1 for "*" and unknown texts
    // The event's recordings (null when none); an unchanged list is read once.
    const std::vector<audioEntry>* entriesOf(const std::string& event) const;
    void clearKind(int k);
    // Starts the kind's current sound on a new channel; its end runs kindEnded.
    void playOnKind(int k, int loops, double volume);
    void kindEnded(int k, plat::ChannelId channel);
    void reportNextFrame(int k, audioCallback cb);
    std::optional<audioEntry> unplayable(int k, audioCallback cb);
    bool refused(const std::string& sEvent) const;
    static double playVolume(const std::string& volumeText, int* percent);

    void fadeOutStep();
    void crossStep();
    void crossTrackEnded(plat::ChannelId channel);
    void cancelFades();
    void stopCross();

    audioVariant variant_;
    const audioVariantRules& rules_;
    audioServices services_;
    soundFileFinder soundFiles_;
    audioList list_;
    mutable std::optional<audioEvents> events_; // list_ by event name, read at the first lookup
    bool destroyed_ = false;
    std::array<kindState, 4> kinds_{kindState{channelKind::BACKGROUNDMUSIC, {}, plat::kNoChannel, {}, false},
                                    kindState{channelKind::SFX, {}, plat::kNoChannel, {}, false},
                                    kindState{channelKind::voiceOver, {}, plat::kNoChannel, {}, false},
                                    kindState{channelKind::voiceOver2, {}, plat::kNoChannel, {}, false}};
    struct crossState {
        plat::SoundPtr sound;
        plat::ChannelId channel = plat::kNoChannel;
        double volume = 0; // the track's volume as the steps compute it (unclamped)
    } cross_;
    plat::Timer fadeOut_;
    plat::Timer crossStepping_;
    plat::Lifetime life_;
};

} // namespace quorbit
