#pragma once
#include "board/match.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "tiles/tile_controller.h"

namespace pf {

// Turns taps on tiles into selections, matches and failed attempts. It holds at most one selected tile;
// all state and events are global to the run.
//
// Order of a successful pair: TileSelectedEvent(first, false), TileMatchSucceededEvent(path), then the
// first and the second tile are removed (their removal events, and the board-clear event for the last pair), then
// the selection is cleared. So every match handler sees both tiles still on the board.
class TileMatchManager {
public:
    TileMatchManager() = delete;

    static inline Event<TileController*, bool> TileSelectedEvent;
    static inline Event<const Match&> TileMatchSucceededEvent;
    static inline Event<TileController*, TileController*> TileMatchFailedEvent;

    static void SelectTile(TileController* tile);
    // The selected tile, or null (a destroyed view counts as none).
    static TileController* SelectedTile() { return selectedTile.Get(); }
    // Drops the selection (a new level starts with none); the tile hears that it is no longer selected.
    static void ClearSelection();

    [[nodiscard]] static Subscription SubscribeTileSelected(Event<TileController*, bool>::Listener f) {
        return TileSelectedEvent.Subscribe(std::move(f));
    }
    [[nodiscard]] static Subscription SubscribeTileMatchSucceeded(Event<const Match&>::Listener f) {
        return TileMatchSucceededEvent.Subscribe(std::move(f));
    }
    [[nodiscard]] static Subscription SubscribeTileMatchFailed(Event<TileController*, TileController*>::Listener f) {
        return TileMatchFailedEvent.Subscribe(std::move(f));
    }

private:
    static inline Handle<TileController> selectedTile;
};

}  // namespace pf
