/*
 * Each named getter passes its own key to Flag or Volume, so the defaults and the range check sit
 * in one place over ManagerSave.
 */
#include "data/access_options.h"

#include <algorithm>

#include "data/manager_save.h"

namespace pf {

bool AccessOptions::Flag(const std::string& key) {
    return ManagerSave::GetBool(key, false);
}

void AccessOptions::SetFlag(const std::string& key, bool on) {
    ManagerSave::SetBool(key, on, true);
}

int AccessOptions::Volume(const std::string& key) {
    const int v = ManagerSave::GetInt(key, kMaxVolume);
    // A stored 0 stays 0, but -1 or 150 gives 100, not the nearest end.
    return v >= 0 && v <= kMaxVolume ? v : kMaxVolume;
}

void AccessOptions::SetVolume(const std::string& key, int volume) {
    // Clamping goes to the nearest end, so -5 is stored as 0.
    ManagerSave::SetInt(key, std::clamp(volume, 0, kMaxVolume), true);
}

bool AccessOptions::ColourSafeTiles() { return Flag(kColourSafeTiles); }
bool AccessOptions::TileMarks() { return Flag(kTileMarks); }
bool AccessOptions::LargerTiles() { return Flag(kLargerTiles); }
bool AccessOptions::ReducedMotion() { return Flag(kReducedMotion); }
int AccessOptions::MusicVolume() { return Volume(kMusicVolume); }
int AccessOptions::EffectsVolume() { return Volume(kEffectsVolume); }

}  // namespace pf
