#include "app/audio/audioXML.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "app/audio/soundFiles.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Folders.h"

namespace quorbit {

namespace {

// Repeated steps leave rounding residue: 1.0 less 0.1 ten times gives about 1e-16 in doubles, not
// 0. Comparisons within this margin stop a fade from taking one step too many.
constexpr double kEpsilon = 1e-9;

// Listener tags on the frame signal: one per kind, for the next-frame report of an unplayable event.
std::uintptr_t frameTag(int kind) { return static_cast<std::uintptr_t>(kind + 1); }

} // namespace

const audioVariantRules& audioVariantRules::of(audioVariant v) {
    // The menu player's fade delays are tenths and hundredths of a runtime millisecond (steps on
    // the next loop turns), the game player's hundredths of a stage second.
    using ms = plat::Milliseconds;
    // Both rule sets are function statics, so the reference each player keeps in rules_ stays
    // valid for the player's whole life.
    static const audioVariantRules menu{
        0.1,
        ms(0.1),
        0.02,
        ms(0.02),
        ms(0.05),
        {"Mus_Maze_Background", "MUS_Numbers_Background", "MUS_Walking", "MUS_App_Background", "MUS_Celebr_Music"},
        false};
    static const audioVariantRules game{0.01,
                                        plat::Duration(0.02),
                                        0.02,
                                        plat::Duration(0.02),
                                        plat::Duration(0.05),
                                        {"Mus_Maze_Background", "MUS_Numbers_Background", "MUS_Walking"},
                                        true};
    return v == audioVariant::menu ? menu : game;
}

// Returns a document even when parsing fails, so a null list means that no file was read, not that
// its text was bad.
audioList parseAudioList(const std::string& text, plat::Trace& trace, const std::string& what) {
    auto doc = std::make_shared<pugi::xml_document>();
    const pugi::xml_parse_result r = doc->load_buffer(text.data(), text.size());
    if (!r) {
        // pugixml keeps the nodes it read before the fault: the entries read so far stay.
        trace.write("The " + what + " is malformed at byte " + std::to_string(r.offset) + " (" + r.description() +
                    "); the events read before it are used");
    }
    return doc;
}

audioList loadAudioList(const plat::Folders& folders, plat::Trace& trace) {
    // The first file that can be read wins. A missing or unreadable storage copy falls through to
    // the packaged one, but a malformed storage copy does not: it is used as far as it was parsed.
    for (auto [inStorage, rel] :
         {std::pair{true, "assets/audio.xml"}, std::pair{false, "assets/glint/audio/game2/audio.xml"}}) {
        auto path = inStorage ? folders.inStorage(rel) : folders.inApp(rel);
        if (!path) continue;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(*path, ec)) continue;
        auto text = plat::readFile(*path);
        if (!text) {
            trace.write("The audio list could not be read: " + path->string());
            continue;
        }
        return parseAudioList(*text, trace, path->string());
    }
    trace.write("No audio list found");
    return nullptr;
}

audioXML::audioXML(audioVariant variant, audioServices services, std::string theAudioName, audioList thexml)
    : variant_(variant), rules_(audioVariantRules::of(variant)), services_(std::move(services)),
      soundFiles_(services_.folders, &services_.runtime.clock()), list_(std::move(thexml)) {
    fadeinValue = rules_.crossStep;
    // Only the game player fetches a list for itself. A menu player given none keeps a null list,
    // and then every event counts as unknown.
    if (!list_ && variant_ == audioVariant::game && services_.assetXml) list_ = services_.assetXml(theAudioName);
}

audioXML::~audioXML() { destroy(); }

// The numbers index kinds_ and must follow its order; playSound also relies on them directly (0 is
// music, 3 the second voice).
int audioXML::kindIndex(const std::string& stype) {
    if (stype == channelKind::BACKGROUNDMUSIC) return 0;
    if (stype == channelKind::SFX) return 1;
    if (stype == channelKind::voiceOver) return 2;
    if (stype == channelKind::voiceOver2) return 3;
    return -1;
}

plat::ChannelId audioXML::channelOf(const std::string& stype) const {
    const int k = kindIndex(stype);
    return k < 0 ? plat::kNoChannel : kinds_[k].channel;
}

const std::vector<audioEntry>* audioXML::entriesOf(const std::string& event) const {
    if (!list_) return nullptr;
    // Built at the first lookup and kept until clearXml drops it together with the list. The two
    // must be reset together, or lookups would go on answering from the old list.
    if (!events_) events_.emplace(*list_);
    // A damaged list: the lookup gives what was read before the damaged element.
    if (events_->damaged()) services_.runtime.trace().write("Event " + event + " does not exist in xml file");
    return events_->find(event);
}

std::vector<audioEntry> audioXML::getAudio(const std::string& event) const {
    const std::vector<audioEntry>* entries = entriesOf(event);
    return entries ? *entries : std::vector<audioEntry>{};
}

// A given list is used as it is; otherwise the event is looked up. With three recordings a draw of
// 0.7 gives floor(2.1) = 2, the last one. An index outside the list chooses nothing rather than
// being clamped.
std::optional<audioEntry> audioXML::getAudioToPlay(const std::string& eventName, bool b_random, int iIndex,
                                                   const std::vector<audioEntry>* list) {
    if (!list) list = entriesOf(eventName);
    if (!list || list->empty()) return std::nullopt;
    long long index = iIndex;
    if (b_random) {
        const double r = services_.runtime.random().next();
        index = static_cast<long long>(std::floor(r * static_cast<double>(list->size())));
    }
    if (index < 0 || index >= static_cast<long long>(list->size())) return std::nullopt;
    return (*list)[static_cast<std::size_t>(index)];
}

plat::SoundPtr audioXML::getSound(const std::string& name, const std::string& stype) {
    // Looked for in folders resolved once, at most once a second of the runtime's clock (see
    // soundFileFinder); a file that exists but does not decode counts as missing.
    if (auto path = soundFiles_.find(services_.runtime.trace(), name)) {
        // A file that does not open falls through to the trace and the fallback below, just like
        // one that was not found.
        if (auto sound = services_.engine.open(*path)) return sound;
    }
    services_.runtime.trace().write("Could not find audio asset " + name + ".mp3");
    const char* fallback = stype == channelKind::BACKGROUNDMUSIC ? "silence.mp3" : "beep.mp3";
    auto path = packagedSoundFile(services_.folders, fallback);
    return path ? services_.engine.open(*path) : nullptr;
}

plat::SoundPtr audioXML::getAudioSound(const std::string& event) {
    auto entries = getAudio(event);
    if (entries.empty()) return nullptr;
    // No kind is passed, so a missing file gives "beep.mp3" here, even for a music event.
    return getSound(entries.front().name);
}

double audioXML::getTotalTime(const std::string& stype) const {
    const int k = kindIndex(stype);
    if (k < 0 || !kinds_[k].sound) return -1;
    return kinds_[k].sound->lengthMs();
}

double audioXML::getPosition(const std::string& stype) const {
    const int k = kindIndex(stype);
    if (k < 0 || kinds_[k].channel == plat::kNoChannel) return -1;
    return services_.engine.positionMs(kinds_[k].channel);
}

// Goes by the event name alone, whatever kind it is to play on, and compares it exactly, unlike
// the case-blind lookup. While no switch is set nothing is refused.
bool audioXML::refused(const std::string& sEvent) const {
    if (!services_.musicOn || services_.musicOn()) return false;
    const auto& names = rules_.refusedMusic;
    return std::find(names.begin(), names.end(), sEvent) != names.end();
}

// Gives the engine volume and stores the whole percent separately. "50" gives 0.5 and "99.9" is
// cut to 99 and gives 0.99. "100", "150" and "-5" lie outside 0 to 99 and play at 1.0, while "abc"
// counts as 0 and is silent.
double audioXML::playVolume(const std::string& text, int* percent) {
    // The text read as a number with its fraction cut; text that is no number gives 0.
    std::size_t b = text.find_first_not_of(" \t\r\n");
    std::size_t e = text.find_last_not_of(" \t\r\n");
    double n = 0;
    if (b != std::string::npos) {
        const std::string t = text.substr(b, e - b + 1);
        char* end = nullptr;
        n = std::strtod(t.c_str(), &end);
        if (end != t.c_str() + t.size() || !std::isfinite(n)) n = 0;
    }
    // The percent is clamped before the cast because converting a double beyond int's range is
    // undefined.
    const double v = std::trunc(n);
    *percent = static_cast<int>(std::clamp(v, double(INT_MIN), double(INT_MAX)));
    return (v >= 0 && v < 100) ? v / 100.0 : 1.0;
}

// Drops the callback without running it and withdraws a waiting next-frame report. The sound
// itself stays, so getTotalTime can still answer after a stop.
void audioXML::clearKind(int k) {
    kindState& s = kinds_[k];
    if (s.zeroPending) {
        s.zeroPending = false;
        services_.runtime.frames().enterFrame.remove(this, frameTag(k));
    }
    if (s.channel != plat::kNoChannel) {
        services_.engine.stop(s.channel);
        s.channel = plat::kNoChannel;
    }
    s.callback = nullptr;
}

void audioXML::kindEnded(int k, plat::ChannelId channel) {
    kindState& s = kinds_[k];
    // An end notice from a channel that was stopped or replaced no longer matches and must not
    // clear the newer sound.
    if (s.channel != channel) return;
    // Cleared first, so the callback may start the next sound of this kind at once.
    s.channel = plat::kNoChannel;
    // Moved to a local first, because the callback may call playSound and fill this slot again;
    // nothing here touches the slot after the call.
    audioCallback cb = std::move(s.callback);
    s.callback = nullptr;
    if (cb) cb(soundNotice{s.kind});
}

// The callback waits in the kind's own slot, so clearKind can cancel it like that of a playing
// sound.
void audioXML::reportNextFrame(int k, audioCallback cb) {
    kindState& s = kinds_[k];
    s.callback = std::move(cb);
    s.zeroPending = true;
    services_.runtime.frames().enterFrame.add(
        this,
        [this, k] {
            kindState& st = kinds_[k];
            services_.runtime.frames().enterFrame.remove(this, frameTag(k));
            // Cleared in the meantime: the slot may be empty or belong to a newer sound, so it is
            // left alone.
            if (!st.zeroPending) return;
            st.zeroPending = false;
            audioCallback done = std::move(st.callback);
            st.callback = nullptr;
            if (done) done(soundNotice{st.kind});
        },
        frameTag(k));
}

// Always returns nothing, so playSound can return it directly. Music (0), unknown kinds (-1) and
// calls without a callback schedule no report.
std::optional<audioEntry> audioXML::unplayable(int k, audioCallback cb) {
    // Effects and voices that cannot play report as if they had played for zero length.
    if (!destroyed_ && k > 0 && cb) reportNextFrame(k, std::move(cb));
    return std::nullopt;
}

std::optional<audioEntry> audioXML::playSound(const std::string& sEvent, const std::string& stype,
                                              audioCallback functCallBack, bool b_randomise, int iIndexAudio,
                                              bool b_forLipsync, int iloopCnt) {
    const int k = kindIndex(stype);
    // A new sound first stops what its kind plays, as clearaudio does (for "*" every kind; on the
    // game player a new music also ends a pending fade step); the stopped sound's callback never
    // runs.
    if (k >= 0 || stype == channelKind::ALL) clearaudio(stype);
    // An unknown event, and a music the music switch refuses, play nothing.
    const std::vector<audioEntry>* entries = entriesOf(sEvent);
    // The kind was already cleared in step 1, so a refused event still stops what was playing.
    // Checking this before the missing event keeps a refused name from also being traced as not
    // found.
    if (refused(sEvent)) return unplayable(k, std::move(functCallBack));
    if (!entries) {
        services_.runtime.trace().write("Could not find Event sound " + sEvent);
        return unplayable(k, std::move(functCallBack));
    }
    // Choose the entry; the lip sync only asks which entry it would be, without playing it.
    auto entry = getAudioToPlay(sEvent, b_randomise, iIndexAudio, entries);
    if (!entry) return unplayable(k, std::move(functCallBack));
    // Even this query has stopped the kind's current sound in step 1, and its callback is dropped.
    if (b_forLipsync) return entry;
    // The entry's volume, under the player's volume levels.
    int percent = 0;
    double volume = playVolume(entry->volume, &percent);
    // Music loops and has no callback; effects and voices play once (or their loop count) and
    // report their end.
    if (k < 0) return entry; // any other kind text plays nothing
    kindState& s = kinds_[k];
    if (k == 0) {
        MusicVolumeLevel = percent;
        s.sound = getSound(entry->name, channelKind::BACKGROUNDMUSIC);
        // The engine is given the repeats after the first play: a count of 3 becomes 2, and 0
        // becomes kLoopForever.
        const int loops = iloopCnt == 0 ? INT_MAX : iloopCnt - 1;
        // Music has no callback; a music that ends (a loop count was given) leaves its kind idle.
        if (s.sound) playOnKind(k, loops == INT_MAX ? plat::kLoopForever : loops, volume);
        return entry;
    }
    if (k == 1) lastSfxVolume = percent;
    if (k == 2) {
        lastVoiceVolume = percent;
        // Voice 1 still runs to its end, so its callback comes as usual, and lastVoiceVolume keeps
        // the listed percent. The volume is decided only here, at the start: a voice 1 already
        // running is not silenced by playSound when voice 2 begins.
        if (kinds_[3].channel != plat::kNoChannel) volume = 0; // voice 2 speaks: voice 1 runs silent
    }
    s.sound = getSound(entry->name, stype);
    if (!s.sound) {
        // The result is ignored on purpose: a recording was chosen, so the caller gets it although
        // nothing plays and the callback comes on the next frame.
        unplayable(k, std::move(functCallBack));
        return entry;
    }
    s.callback = std::move(functCallBack);
    playOnKind(k, std::max(0, iloopCnt), volume);
    return entry;
}

void audioXML::playOnKind(int k, int loops, double volume) {
    kindState& s = kinds_[k];
    // The end handler must know its channel, but play returns the id only after taking the
    // handler. The shared token is filled in afterwards and read when the sound ends.
    auto token = std::make_shared<plat::ChannelId>(plat::kNoChannel);
    s.channel = services_.engine.play(s.sound, loops, volume, [this, k, token] { kindEnded(k, *token); });
    *token = s.channel;
}

void audioXML::clearaudio(const std::string& stype) {
    const bool all = stype == channelKind::ALL;
    if (all || stype == channelKind::BACKGROUNDMUSIC) {
        // Where the rules leave the fades alone, a pending fade-out step survives the clearing and
        // acts on whichever music holds the channel when it fires.
        if (rules_.clearCancelsFade) cancelFades();
        clearKind(0);
    }
    if (all || stype == channelKind::SFX) clearKind(1);
    if (all || stype == channelKind::voiceOver) clearKind(2);
    if (all || stype == channelKind::voiceOver2) clearKind(3);
    if (all) {
        stopCross();
        if (rules_.clearCancelsFade) cancelFades();
    }
}

void audioXML::cancelFades() {
    fadeOut_.cancel();
    crossStepping_.cancel();
}

void audioXML::stopCross() {
    if (cross_.channel != plat::kNoChannel) services_.engine.stop(cross_.channel);
    cross_.channel = plat::kNoChannel;
}

void audioXML::fadeoutMusic() {
    if (destroyed_ || kinds_[0].channel == plat::kNoChannel) return;
    // One chain at a time: a new fade-out takes over from a running one.
    fadeOut_.cancel();
    fadeOutStep();
}

// Takes one step and schedules the next. It reads the volume back from the engine each time, so
// the fade starts from wherever the music stands: from 1.0, steps of 0.1 need ten rounds and steps
// of 0.01 a hundred. The last round writes an exact 0.
void audioXML::fadeOutStep() {
    fadeOut_.cancel();
    const plat::ChannelId music = kinds_[0].channel;
    if (music == plat::kNoChannel) return; // nothing left to fade
    const double v = services_.engine.volume(music);
    if (v > kEpsilon) {
        services_.engine.setVolume(music, v - rules_.fadeOutStep);
        fadeOut_.start(services_.fades, rules_.fadeOutDelay, [this] { fadeOutStep(); });
    } else {
        services_.engine.setVolume(music, 0);
    }
}

void audioXML::fadeinMusic(const std::string& sEvent) {
    if (destroyed_) return;
    orginalMusicLevel = MusicVolumeLevel;
    auto entries = getAudio(sEvent);
    if (entries.empty()) return;
    // A new show track takes over from an earlier one and its stepping.
    crossStepping_.cancel();
    // Stopping also forgets the old channel, so a late end notice from it cannot start a fade back
    // in crossTrackEnded.
    stopCross();
    cross_.sound = getSound(entries.front().name, channelKind::BACKGROUNDMUSIC);
    cross_.volume = 0;
    if (cross_.sound) {
        auto token = std::make_shared<plat::ChannelId>(plat::kNoChannel);
        // The track starts silent and plays once; crossStep raises it, and its end is what brings
        // the music back.
        cross_.channel = services_.engine.play(cross_.sound, 0, 0, [this, token] { crossTrackEnded(*token); });
        *token = cross_.channel;
    }
    // An earlier cross-fade may have left the step negative, which would make this one run
    // backwards.
    fadeinValue = std::abs(rules_.crossStep);
    crossStepping_.startRepeating(services_.fades, rules_.crossInInterval, [this] { crossStep(); });
}

// The sign of fadeinValue is the direction: positive moves from music to track, negative back.
// With the music level at 40 and a step of 0.02, the track rises from 0 to 0.4 in twenty steps
// while the music falls, and the last step sets both end values exactly.
void audioXML::crossStep() {
    const double s = fadeinValue;
    const plat::ChannelId music = kinds_[0].channel;
    const bool hasMusic = music != plat::kNoChannel;
    double newMusic = hasMusic ? services_.engine.volume(music) - s : 0;
    double newTrack = cross_.volume + s;
    auto stopStepping = [this] { crossStepping_.cancel(); };
    if (s > 0) {
        // The track rises to the music's listed level, not its own. Clamping keeps a listed "150"
        // at 1.0, the volume at which playVolume starts such music.
        const double target = std::clamp(MusicVolumeLevel / 100.0, 0.0, 1.0);
        if (newTrack >= target - kEpsilon) {
            newMusic = 0;
            newTrack = target;
            stopStepping();
        }
    } else {
        // The way back aims at the level saved when the cross-fade began, not at the current
        // MusicVolumeLevel, which a playSound of new music may have changed since.
        const double level = std::clamp(orginalMusicLevel / 100.0, 0.0, 1.0);
        if (!hasMusic) {
            // Without music there is nothing to bring back: the fade back ends here.
            newTrack = 0;
            stopStepping();
        } else if (newMusic >= level - kEpsilon) {
            newTrack = 0;
            newMusic = level;
            stopStepping();
        }
    }
    if (hasMusic) services_.engine.setVolume(music, newMusic);
    cross_.volume = newTrack;
    if (cross_.channel != plat::kNoChannel) services_.engine.setVolume(cross_.channel, newTrack);
}

void audioXML::crossTrackEnded(plat::ChannelId channel) {
    if (cross_.channel != channel) return;
    cross_.channel = plat::kNoChannel;
    // A step that is already negative means the way back has begun, and flipping it again would
    // turn it round.
    if (fadeinValue <= 0) return;
    // A track shorter than the fade-in ends while the music is still partly up; the music then
    // rises from that volume, not from 0.
    fadeinValue = -fadeinValue;
    crossStepping_.startRepeating(services_.fades, rules_.crossBackInterval, [this] { crossStep(); });
}

void audioXML::destroy() {
    if (destroyed_) return;
    // Cancelled here for both variants, since clearaudio leaves the menu player's fades running.
    cancelFades();
    clearaudio(channelKind::ALL);
    services_.runtime.frames().enterFrame.removeOwner(this);
    clearXml();
    // Later calls stay harmless: playSound finds no list, unplayable schedules no report, both
    // fade calls return at once, and the destructor's second destroy does nothing.
    destroyed_ = true;
}

} // namespace quorbit
