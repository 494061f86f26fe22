/*
 * Drives all tiles from one shared tween that carries a 0 to 1 progress, while the coroutine holds
 * the play lock until the pause and the move are over.
 */
#include "gameplay/tile_shuffle_effect.h"

#include "engine/handle.h"
#include "engine/tween.h"
#include "tiles/play_lock_scope.h"
#include "tiles/tile_controller.h"

namespace pf {

Routine TileShuffleEffect::PlayEffect(std::vector<TileController*> tiles, std::vector<Vec3> targetPositions,
                                      std::function<void()> /*CompleteAction*/) {
    PlayLockScope lock;
    struct Move {
        Handle<TileController> tile;
        Vec3 from, to;
    };
    std::vector<Move> moves;
    // The shorter list decides how many pairs are used. Start positions are read now, before the
    // delay.
    for (std::size_t i = 0; i < tiles.size() && i < targetPositions.size(); ++i)
        if (tiles[i]) moves.push_back({Handle<TileController>(tiles[i]), tiles[i]->transform().Position(), targetPositions[i]});

    t = 0;
    Handle<TileShuffleEffect> self(this);
    // Handles are checked at each update, so a tile or effect that is gone is skipped.
    Tween::Float(gameObject(), 0.f, 1.f, moveDuration, [self, moves](float v) {
        if (TileShuffleEffect* e = self.Get()) e->t = v;
        for (const Move& m : moves)
            if (TileController* tile = m.tile.Get()) tile->transform().SetPosition(Lerp(m.from, m.to, v));
    }).SetDelay(delayTime);
    co_await Seconds(moveDuration + delayTime);
}

}  // namespace pf
