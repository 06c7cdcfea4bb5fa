#pragma once
// The channel kinds of the audio players: one sound per kind at a time. "*" stands for every
// kind in clearaudio. The lip-sync controllers call "voiceover" voice channel 1 and "voiceover2"
// voice channel 2.
namespace quorbit {

struct channelKind {
    static constexpr const char* BACKGROUNDMUSIC = "bgmusic";
    static constexpr const char* SFX = "sfx";
    static constexpr const char* voiceOver = "voiceover";
    static constexpr const char* voiceOver2 = "voiceover2";
    static constexpr const char* ALL = "*";
};

} // namespace quorbit
