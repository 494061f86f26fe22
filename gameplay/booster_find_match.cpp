/*
 * Asks the current board for one connectable pair and passes it to the line effect; Use returns
 * true on every path, so a missing board or effect still counts as a use.
 */
#include "gameplay/booster_find_match.h"

#include "engine/log.h"
#include "tiles/game_board.h"
#include "tiles/tile_match_manager.h"

#include "presentation/tile_match_effect.h"

namespace pf {

bool BoosterFindMatch::Use() {
    GameBoard* board = GameBoard::Current();
    if (!board) return true;
    if (auto match = board->CheckAnyMatch()) {
        if (tileMatchEffect) tileMatchEffect->CreateHintMatchLine(*match, false);
    }
    return true;
}

void BoosterFindMatch::Awake() {
    tileSelected = TileMatchManager::SubscribeTileSelected(
        [](TileController*, bool) { Log::Debug("MANAGER ADS COFFEE BREAK"); });
}

void BoosterFindMatch::OnDestroy() { tileSelected.Reset(); }

}  // namespace pf
