/*
 * Lists the sound effect ids and turns effect and music ids into text. The id list and the switch
 * over SFXId are separate, so a new effect id has to be added to both.
 */
#include "presentation/sfx_data_table.h"

namespace pf {

// The vector is built on the first call and every caller gets the same one by reference. Keep the
// entries in rising numeric order, from 12 to 292, when adding an id.
const std::vector<SFXId>& AllSFXIds() {
    static const std::vector<SFXId> ids = {
        SFXId::Button,          SFXId::SpawnTile,      SFXId::TileClicked,    SFXId::TileMatchSucceeded,
        SFXId::TileMatchFailed, SFXId::TimeCountdown1, SFXId::TimeCountdown2, SFXId::TimeCountdown3,
        SFXId::TimeCountdown4,  SFXId::TimeCountdown5, SFXId::GameWin,        SFXId::GameLose,
        SFXId::PopupOpen,       SFXId::PopupClose,     SFXId::HammerBeat,     SFXId::DailyBonusReceive,
    };
    return ids;
}

std::string ToString(SFXId id) {
    // Having no default case lets a compiler that checks enum switches warn about an id left out
    // here.
    switch (id) {
        case SFXId::Button:
            return "Button";
        case SFXId::SpawnTile:
            return "SpawnTile";
        case SFXId::TileClicked:
            return "TileClicked";
        case SFXId::TileMatchSucceeded:
            return "TileMatchSucceeded";
        case SFXId::TileMatchFailed:
            return "TileMatchFailed";
        case SFXId::TimeCountdown1:
            return "TimeCountdown1";
        case SFXId::TimeCountdown2:
            return "TimeCountdown2";
        case SFXId::TimeCountdown3:
            return "TimeCountdown3";
        case SFXId::TimeCountdown4:
            return "TimeCountdown4";
        case SFXId::TimeCountdown5:
            return "TimeCountdown5";
        case SFXId::GameWin:
            return "GameWin";
        case SFXId::GameLose:
            return "GameLose";
        case SFXId::PopupOpen:
            return "PopupOpen";
        case SFXId::PopupClose:
            return "PopupClose";
        case SFXId::HammerBeat:
            return "HammerBeat";
        case SFXId::DailyBonusReceive:
            return "DailyBonusReceive";
    }
    // Reached by a value that no case names, for example one cast from a number: SFXId(13) gives
    // "13".
    return std::to_string(int(id));
}

std::string ToString(BGMId id) {
    switch (id) {
        case BGMId::BGM1:
            return "BGM1";
        case BGMId::BGM2:
            return "BGM2";
    }
    // Same fallback as for effects: BGMId(2) gives "2".
    return std::to_string(int(id));
}

}  // namespace pf
