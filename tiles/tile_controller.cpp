/*
 * Forwards a tile view's taps to the match manager and announces its removal.
 */
#include "tiles/tile_controller.h"

#include "engine/render/sprite_renderer.h"
#include "tiles/game_board.h"
#include "tiles/tile_match_manager.h"

namespace pf {

void TileController::OnTap() { TileMatchManager::SelectTile(this); }

void TileController::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (pictureRenderer) pictureRenderer->SetSprite(std::move(sprite));
}

void TileController::OnRemoved() {
    removedEvent.Raise();
    removedEvent.Clear();
    tileRemovedEvent.Raise(transform().Position());
}

void TileController::OnDestroy() {
    // The board can be gone before its views; the handle then gives null and nothing is forgotten.
    if (GameBoard* b = board.Get()) b->Forget(this);
}

}  // namespace pf
