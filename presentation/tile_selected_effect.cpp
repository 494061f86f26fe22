/*
 * Listens for selection changes and recolours the tile's first child, playing the click sound on
 * selection only.
 */
#include "presentation/tile_selected_effect.h"

#include "engine/render/sprite_renderer.h"
#include "presentation/audio_manager.h"
#include "tiles/tile_controller.h"
#include "tiles/tile_match_manager.h"

namespace pf {

void TileSelectedEffect::Awake() {
    subscription = TileMatchManager::SubscribeTileSelected(
        [this](TileController* tile, bool selected) { OnTileSelected(tile, selected); });
}

void TileSelectedEffect::OnDestroy() {
    subscription.Reset();
}

void TileSelectedEffect::OnTileSelected(TileController* tile, bool selected) {
    if (!Live(tile)) return;
    const auto& children = tile->gameObject()->Children();
    // The first child is taken as the back. Without a renderer there, selecting still plays the
    // sound.
    SpriteRenderer* back = children.empty() ? nullptr : children.front()->GetComponent<SpriteRenderer>();
    if (selected) {
        if (back) back->color = Color{0, 1, 0, 1};
        AudioManager::PlaySFX(SFXId::TileClicked);
    } else if (back) {
        // White is set outright; the colour before the selection is not remembered.
        back->color = Color::White();
    }
}

}  // namespace pf
