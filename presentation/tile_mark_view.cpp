/*
 * Keeps a tile's corner mark in step with its id and the option, touching the renderer only when
 * the result changes.
 */
#include "presentation/tile_mark_view.h"

#include "data/access_options.h"
#include "engine/render/sprite_renderer.h"
#include "presentation/art/game_art.h"
#include "tiles/tile_controller.h"

namespace pf {

void TileMarkView::LateUpdate() {
    if (!markRenderer) return;
    auto* tile = GetComponent<TileController>();
    // A missing tile and a switched-off option both give -1, so either one hides the mark once.
    const int id = tile && AccessOptions::TileMarks() ? tile->id : -1;
    if (id == shownId) return;
    shownId = id;
    GameObject* mark = markRenderer->gameObject();
    if (id < 0) {
        mark->SetActive(false);
        return;
    }
    markRenderer->SetSprite(GameArt::TileMark(id));
    mark->SetActive(true);
}

}  // namespace pf
