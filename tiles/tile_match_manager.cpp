#include "tiles/tile_match_manager.h"

#include "tiles/game_board.h"
#include "tiles/game_play_locker.h"

namespace pf {

void TileMatchManager::ClearSelection() {
    TileController* selected = selectedTile.Get();
    selectedTile.Reset();
    if (selected) TileSelectedEvent.Raise(selected, false);
}

void TileMatchManager::SelectTile(TileController* tile) {
    if (!tile || GamePlayLocker::IsLocked()) return;
    TileController* selected = selectedTile.Get();
    if (!selected) {
        selectedTile = Handle<TileController>(tile);
        TileSelectedEvent.Raise(tile, true);
        return;
    }
    GameBoard* board = GameBoard::Current();
    if (selected->id == tile->id && selected != tile && board) {
        if (std::optional<Match> match = board->FindMatch(selected->x, selected->y, tile->x, tile->y)) {
            TileSelectedEvent.Raise(selected, false);
            TileMatchSucceededEvent.Raise(*match);
            // Read the cells only now: match handlers run while both tiles are still in place.
            const int xa = selected->x, ya = selected->y, xb = tile->x, yb = tile->y;
            board->Remove(xa, ya);
            board->Remove(xb, yb);
            selectedTile.Reset();
            return;
        }
        TileSelectedEvent.Raise(selected, false);
        TileMatchFailedEvent.Raise(selected, tile);
        selectedTile.Reset();
        return;
    }
    TileSelectedEvent.Raise(selected, false);
    selectedTile.Reset();
}

}  // namespace pf
