#pragma once
#include <string>

namespace pf {

// The player's choices that make the game easier to see, read and hear: colour-safe tile pictures,
// a mark in every tile's corner, larger tiles, reduced motion and the music and effects volumes. They
// live in the key-value save store beside the haptics and sound switches, so they are saved, loaded
// and reset with them. Reading a value that was never set gives its default; a damaged volume (not a
// number, out of range) reads as full volume rather than as silence.
class AccessOptions {
public:
    AccessOptions() = delete;

    static constexpr const char* kColourSafeTiles = "colourSafeTiles";
    static constexpr const char* kTileMarks = "tileMarks";
    static constexpr const char* kLargerTiles = "largerTiles";
    static constexpr const char* kReducedMotion = "reducedMotion";
    static constexpr const char* kMusicVolume = "musicVolume";
    static constexpr const char* kEffectsVolume = "effectsVolume";
    static constexpr int kMaxVolume = 100;

    static bool ColourSafeTiles();
    static bool TileMarks();
    static bool LargerTiles();
    static bool ReducedMotion();
    // 0 .. kMaxVolume.
    static int MusicVolume();
    static int EffectsVolume();
    // The volumes as gains 0 .. 1 for the audio sources.
    static float MusicGain() { return float(MusicVolume()) / float(kMaxVolume); }
    static float EffectsGain() { return float(EffectsVolume()) / float(kMaxVolume); }

    // Setters save the store at once, as the option switches do.
    static void SetFlag(const std::string& key, bool on);
    static bool Flag(const std::string& key);
    // Clamped to 0 .. kMaxVolume.
    static void SetVolume(const std::string& key, int volume);
    static int Volume(const std::string& key);
};

}  // namespace pf
