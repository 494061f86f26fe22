/*
 * Handles what happens to one tile view: a tap goes to TileMatchManager, and removal notifies
 * subscribers before the effect plays.
 */
#include "board/tile_controller.h"

#include "board/game_board.h"
#include "board/tile_match_manager.h"
#include "engine/render/sprite_renderer.h"
#include "presentation/tile_remove_effect.h"


namespace pf {

void TileController::OnTap() { TileMatchManager::SelectTile(this); }

void TileController::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (pictureRenderer) pictureRenderer->SetSprite(std::move(sprite));
}

void TileController::OnRemoved() {
    RemovedEvent.Raise();
    RemovedEvent.Clear();
    if (auto* effect = TileRemoveEffect::Instance()) effect->ActivateEffectDelayDespawn(transform().Position(), 1.5f);
}

void TileController::OnDestroy() {
    // The handle may come back null, so a view can be destroyed without its board.
    if (GameBoard* b = board.Get()) b->Forget(this);
}

}  // namespace pf
