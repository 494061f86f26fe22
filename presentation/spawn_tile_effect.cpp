/*
 * Hides each tile that is not being destroyed, parks it at half its final position, then lets
 * delayed tweens show it and carry it home. One coroutine holds the play lock for as long as the
 * tweens are meant to run.
 */
#include "presentation/spawn_tile_effect.h"

#include "board/game_board.h"
#include "board/tile_controller.h"
#include "engine/tween.h"
#include "gameplay/game_play_locker.h"
#include "gameplay/play_lock_scope.h"

namespace pf {

void SpawnTileEffect::Play() {
    StartRoutine(PlayRoutine());
}

Routine SpawnTileEffect::PlayRoutine() {
    // Lives in the coroutine's frame, so it lasts through the wait at the end.
    PlayLockScope lock;
    if (GameBoard* board = GameBoard::Current()) {
        const auto& tiles = board->GetTiles();
        for (int x = 0; x < int(tiles.size()); ++x)
            for (int y = 0; y < int(tiles[std::size_t(x)].size()); ++y) {
                TileController* tile = tiles[std::size_t(x)][std::size_t(y)];
                if (!tile || tile->IsDestroying()) continue;
                GameObject* g = tile->gameObject();
                g->SetActive(false);
                const Vec3 p = g->transform.Position();
                // Tiles further right and further up end nearer the camera.
                const float d = -(0.01f * float(x) + 0.02f * float(y));
                g->transform.SetPosition({p.x * 0.5f, p.y * 0.5f, d * 0.5f});
                Handle<GameObject> handle = g;
                Tween::Move(g, Vec3{p.x, p.y, d}, duration).SetDelay(kStartDelay).OnStart([handle] {
                    if (handle) handle->SetActive(true);
                });
            }
    }
    // Start delay plus travel: 0.3 + 0.5 = 0.8 s by default, waited even with no board.
    co_await Seconds(duration + kStartDelay);
}

}  // namespace pf
