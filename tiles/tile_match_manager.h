#pragma once
#include "board/match.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "tiles/tile_controller.h"

namespace pf {

class GameBoard;

// Turns taps on tiles into selections, matches and failed attempts. It holds at most one selected tile;
// all state and events are global to the run.
//
// Order of a successful pair: the first tile's deselection, the match with its path, then the first and the
// second tile are removed (their removal events, and the board-clear event for the last pair), then the
// selection is cleared. So every match handler sees both tiles still on the board. Only the manager raises
// its events, so a listener hears exactly the sequences a player's taps make.
class TileMatchManager {
public:
    TileMatchManager() = delete;

    static void SelectTile(TileController* tile);
    // The selected tile, or null (a destroyed view counts as none).
    static TileController* SelectedTile() { return selectedTile.Get(); }
    // Drops the selection (a new level starts with none); the tile hears that it is no longer selected.
    static void ClearSelection();

    // For tests of what a match shows (lines, stars) along a path no small board could make: sends what
    // tapping `second` with `first` selected sends for a successful pair, in the same order, with `path`
    // in place of the one the board would find. Both must be tiles on the current board; another selected
    // tile is deselected first, and nothing is sent while input is locked.
    static void SendMatchAlongPathForTest(TileController* first, TileController* second, const Match& path);

    [[nodiscard]] static Subscription SubscribeTileSelected(Event<TileController*, bool>::Listener f) {
        return tileSelectedEvent.Subscribe(std::move(f));
    }
    [[nodiscard]] static Subscription SubscribeTileMatchSucceeded(Event<const Match&>::Listener f) {
        return tileMatchSucceededEvent.Subscribe(std::move(f));
    }
    [[nodiscard]] static Subscription SubscribeTileMatchFailed(Event<TileController*, TileController*>::Listener f) {
        return tileMatchFailedEvent.Subscribe(std::move(f));
    }

private:
    // The successful pair's whole sequence, `first` being the selection.
    static void CompleteMatch(GameBoard& board, TileController* first, TileController* second, const Match& path);

    static inline Event<TileController*, bool> tileSelectedEvent;
    static inline Event<const Match&> tileMatchSucceededEvent;
    static inline Event<TileController*, TileController*> tileMatchFailedEvent;
    static inline Handle<TileController> selectedTile;
};

}  // namespace pf
