/*
 * Starts the swap effect over the current board's tiles; Use returns false, starting nothing, when
 * play is locked or board or effect is missing.
 */
#include "gameplay/booster_change_picture.h"

#include "gameplay/tile_swap_texture_effect.h"
#include "tiles/game_board.h"
#include "tiles/game_play_locker.h"

namespace pf {

bool BoosterChangePicture::Use() {
    if (GamePlayLocker::IsLocked()) return false;
    GameBoard* board = GameBoard::Current();
    if (!board || !tileSwapEffect) return false;
    tileSwapEffect->PlayEffect(board->GetTiles(), board->GetWidth(), board->GetHeight(), nullptr);
    return true;
}

}  // namespace pf
