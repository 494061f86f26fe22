/*
 * Decides what a tap means from the one remembered tile, asking the board for a path when two
 * pictures agree. Taps and the test entry share CompleteMatch, so both send the same sequence of
 * events.
 */
#include "tiles/tile_match_manager.h"

#include "tiles/game_board.h"
#include "tiles/game_play_locker.h"

namespace pf {

void TileMatchManager::ClearSelection() {
    TileController* selected = selectedTile.Get();
    // Emptied before the event, so a handler that asks for the selection already finds none.
    selectedTile.Reset();
    if (selected) tileSelectedEvent.Raise(selected, false);
}

void TileMatchManager::CompleteMatch(GameBoard& board, TileController* first, TileController* second,
                                     const Match& path) {
    tileSelectedEvent.Raise(first, false);
    tileMatchSucceededEvent.Raise(path);
    // Read the cells only now: match handlers run while both tiles are still in place.
    const int xa = first->x, ya = first->y, xb = second->x, yb = second->y;
    // Works from the copied cells, so the second removal does not depend on what handlers of the
    // first did to the tiles.
    board.Remove(xa, ya);
    board.Remove(xb, yb);
    selectedTile.Reset();
}

void TileMatchManager::SendMatchAlongPathForTest(TileController* first, TileController* second, const Match& path) {
    GameBoard* board = GameBoard::Current();
    if (!first || !second || first == second || !board || GamePlayLocker::IsLocked()) return;
    // Rejects a tile that no longer stands in the cell it names, since removal goes by cell.
    if (board->GetTile(first->x, first->y) != first || board->GetTile(second->x, second->y) != second) return;
    if (selectedTile.Get() != first) {
        ClearSelection();
        selectedTile = Handle<TileController>(first);
    }
    CompleteMatch(*board, first, second, path);
}

void TileMatchManager::SelectTile(TileController* tile) {
    if (!tile || GamePlayLocker::IsLocked()) return;
    TileController* selected = selectedTile.Get();
    if (!selected) {
        selectedTile = Handle<TileController>(tile);
        tileSelectedEvent.Raise(tile, true);
        return;
    }
    GameBoard* board = GameBoard::Current();
    if (selected->id == tile->id && selected != tile && board) {
        if (std::optional<Match> match = board->FindMatch(selected->x, selected->y, tile->x, tile->y)) {
            CompleteMatch(*board, selected, tile, *match);
            return;
        }
        tileSelectedEvent.Raise(selected, false);
        tileMatchFailedEvent.Raise(selected, tile);
        selectedTile.Reset();
        return;
    }
    // Reached by tapping the same tile again or a different picture. The new tile is not selected:
    // after ids 3 and 5, the next tap starts afresh.
    tileSelectedEvent.Raise(selected, false);
    selectedTile.Reset();
}

}  // namespace pf
