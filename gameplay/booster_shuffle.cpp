#include "gameplay/booster_shuffle.h"

#include "gameplay/tile_shuffle_effect.h"
#include "tiles/game_board.h"
#include "tiles/game_play_locker.h"

namespace pf {

bool BoosterShuffle::Use() {
    if (GamePlayLocker::IsLocked()) return false;
    GameBoard* board = GameBoard::Current();
    if (!board) return false;
    // Consumed even when the board had too few tiles to move.
    if (auto data = board->Shuffle(); data && tileShuffleEffect)
        StartRoutine(tileShuffleEffect->PlayEffect(data->tiles, data->positions, nullptr));
    return true;
}

}  // namespace pf
