#include "gameplay/booster_find_match.h"

#include "board/game_board.h"
#include "board/tile_match_manager.h"
#include "engine/log.h"

#if __has_include("presentation/tile_match_effect.h")
#include "presentation/tile_match_effect.h"
#define PF_HAS_TILE_MATCH_EFFECT 1
#endif

namespace pf {

bool BoosterFindMatch::Use() {
    GameBoard* board = GameBoard::Current();
    if (!board) return true;
    if (auto match = board->CheckAnyMatch()) {
#ifdef PF_HAS_TILE_MATCH_EFFECT
        if (tileMatchEffect) tileMatchEffect->CreateHintMatchLine(*match, false);
#endif
    }
    return true;
}

void BoosterFindMatch::Awake() {
    tileSelected = TileMatchManager::SubscribeTileSelected(
        [](TileController*, bool) { Log::Debug("MANAGER ADS COFFEE BREAK"); });
}

void BoosterFindMatch::OnDestroy() { tileSelected.Reset(); }

}  // namespace pf
