#pragma once
#include <string>
#include <vector>

#include "engine/audio_clip.h"

namespace pf {

// Sound effect ids. The values are fixed (they are stored in authored tables), hence the gaps.
enum class SFXId {
    Button = 12,
    SpawnTile = 15,
    TileClicked = 20,
    TileMatchSucceeded = 25,
    TileMatchFailed = 30,
    TimeCountdown1 = 32,
    TimeCountdown2 = 33,
    TimeCountdown3 = 34,
    TimeCountdown4 = 35,
    TimeCountdown5 = 36,
    GameWin = 54,
    GameLose = 89,
    PopupOpen = 182,
    PopupClose = 195,
    HammerBeat = 214,
    DailyBonusReceive = 292,
};

enum class BGMId { BGM1 = 0, BGM2 = 1 };

// Every sound effect id, in value order.
const std::vector<SFXId>& AllSFXIds();
// The enumeration name ("TileClicked"); the number as text for a value outside the enumeration.
std::string ToString(SFXId id);
std::string ToString(BGMId id);

// The authored table that maps sound ids to clips.
struct SFXDataTable {
    struct ClipWithSFXId {
        SFXId key;
        AudioClipPtr clip;
    };
    struct ClipWithBGMId {
        BGMId key;
        AudioClipPtr clip;
    };
    std::vector<ClipWithSFXId> SFXData;
    std::vector<ClipWithBGMId> BGMData;
};

}  // namespace pf
