/*
 * Walks the current board's grid, hides the live tiles, gives them a starting place and depth, and
 * leaves their return to delayed tweens. With reduced motion a tile goes straight to its cell and
 * FadeInPlace raises its alpha instead. Both ways take the same delay and duration, so one timed
 * wait at the end of PlayRoutine covers them while the play lock is held.
 */
#include "presentation/spawn_tile_effect.h"

#include "data/access_options.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween.h"
#include "tiles/game_board.h"
#include "tiles/game_play_locker.h"
#include "tiles/play_lock_scope.h"
#include "tiles/tile_controller.h"

namespace pf {

namespace {

// Reduced motion: the tile shows on its cell after the same delay and fades in, taking as long as
// the flight would have.
void FadeInPlace(GameObject* tile, float duration) {
    Handle<GameObject> handle = tile;
    std::vector<std::pair<Handle<SpriteRenderer>, float>> parts;
    // The authored alphas are remembered, so a part at 0.5 passes 0.25 halfway and ends at 0.5
    // again.
    for (auto& child : tile->Children())
        if (auto* r = child->GetComponent<SpriteRenderer>()) parts.emplace_back(Handle<SpriteRenderer>(r), r->color.a);
    Tween::Float(tile, 0.f, 1.f, duration, [parts](float t) {
        for (const auto& [r, alpha] : parts)
            if (SpriteRenderer* sr = r.Get()) sr->color.a = alpha * t;
    })
        .SetDelay(SpawnTileEffect::kStartDelay)
        .OnStart([handle, parts] {
            // Parts turn clear before the tile is activated, or it could show at full strength
            // before the first fade step.
            for (const auto& [r, alpha] : parts)
                if (SpriteRenderer* sr = r.Get()) sr->color.a = 0.f;
            if (handle) handle->SetActive(true);
        })
        .OnComplete([parts] {
            for (const auto& [r, alpha] : parts)
                if (SpriteRenderer* sr = r.Get()) sr->color.a = alpha;
        });
}

}  // namespace

void SpawnTileEffect::Play() {
    StartRoutine(PlayRoutine());
}

Routine SpawnTileEffect::PlayRoutine() {
    // A local of the coroutine, so it spans the wait below and goes when the routine ends.
    PlayLockScope lock;
    if (GameBoard* board = GameBoard::Current()) {
        const auto& tiles = board->GetTiles();
        for (int x = 0; x < int(tiles.size()); ++x)
            for (int y = 0; y < int(tiles[std::size_t(x)].size()); ++y) {
                TileController* tile = tiles[std::size_t(x)][std::size_t(y)];
                if (!Live(tile)) continue;
                GameObject* g = tile->gameObject();
                g->SetActive(false);
                const Vec3 p = g->transform.Position();
                // Tiles further right and further up end nearer the camera.
                const float d = -(0.01f * float(x) + 0.02f * float(y));
                if (AccessOptions::ReducedMotion()) {
                    g->transform.SetPosition({p.x, p.y, d});
                    FadeInPlace(g, duration);
                    continue;
                }
                // A tile at (2, -4) starts at (1, -2); in column 3, row 2, d is -0.07 and the
                // flight starts at depth -0.035.
                g->transform.SetPosition({p.x * 0.5f, p.y * 0.5f, d * 0.5f});
                Handle<GameObject> handle = g;
                Tween::Move(g, Vec3{p.x, p.y, d}, duration).SetDelay(kStartDelay).OnStart([handle] {
                    if (handle) handle->SetActive(true);
                });
            }
    }
    // With the default duration this is 0.5 + 0.3 = 0.8 seconds.
    co_await Seconds(duration + kStartDelay);
}

}  // namespace pf
