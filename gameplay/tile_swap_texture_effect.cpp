/*
 * Turns tiles over in a diagonal wave and changes their picture half-way. PlayEffect starts Wave,
 * which holds the play lock, raises the saved pack index and calls Flip for one diagonal after
 * another. Flip chains two tweens over the yaw kept in each tile's TileFlip, and SetYaw turns that
 * angle into a horizontal scale.
 */
#include "gameplay/tile_swap_texture_effect.h"

#include <cmath>
#include <memory>

#include "core/saturating.h"
#include "data/user_data.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "tiles/play_lock_scope.h"
#include "tiles/tile_controller.h"

#include "presentation/tile_sprite_pack_manager.h"

namespace pf {

TileFlip* TileFlip::Of(TileController* tile) {
    if (!tile) return nullptr;
    if (auto* f = tile->GetComponent<TileFlip>()) return f;
    // Added on first use and found again later, so the yaw carries over from one swap to the next.
    return tile->gameObject()->AddComponent<TileFlip>();
}

void TileFlip::SetYaw(float degrees) {
    yaw = degrees;
    Vec2& scale = transform().localScale;
    // The y scale serves as the full width, which takes tiles to be scaled equally both ways: 60
    // degrees gives half of it, 180 gives minus the whole, a mirror image.
    scale.x = std::cos(degrees * kDeg2Rad) * std::fabs(scale.y);
}

void TileSwapTextureEffect::PlayEffect(std::vector<std::vector<TileController*>> tiles, int width, int height,
                                       std::function<void()> CompleteAction) {
    StartRoutine(Wave(std::move(tiles), width, height, std::move(CompleteAction)));
}

void TileSwapTextureEffect::Flip(TileController* tile, float endYaw) {
    TileFlip* flip = TileFlip::Of(tile);
    if (!flip) return;
    flip->lastFlipStart = Time::time();
    GameObject* target = tile->gameObject();
    Handle<TileFlip> h(flip);
    Handle<TileController> t(tile);
    auto get = [h] { return h ? h->yaw : 0.f; };
    auto set = [h](float v) {
        if (TileFlip* f = h.Get()) f->SetYaw(v);
    };
    // Edge-on, then the new picture, then on to the end angle. Absolute angles: the tween takes the
    // shortest way from wherever the tile stands (a second swap turns 180 back through 90).
    auto firstHalf = Tween::To<float>(target, get, set, 90.f, duration * 0.5f).OnComplete([t] {
        if (TileController* tc = t.Get())
            if (auto* packs = TileSpritePackManager::Instance())
                if (TileSpritePack* pack = packs->GetTileSpritePack()) tc->SetSprite(pack->Get(tc->id));
    });
    Sequence::Create(target).Append(firstHalf).Append(Tween::To<float>(target, get, set, endYaw, duration * 0.5f));
}

Routine TileSwapTextureEffect::Wave(std::vector<std::vector<TileController*>> tiles, int width, int height,
                                    std::function<void()> complete) {
    PlayLockScope lock;
    // Raised before the first flip starts; each flip asks for the pack only at its midpoint.
    if (UserData::current) AddSaturating(UserData::current->decorData.tilePackIndex, 1);

    auto at = [&](int x, int y) -> TileController* {
        if (x < 0 || y < 0 || x >= static_cast<int>(tiles.size())) return nullptr;
        const auto& column = tiles[static_cast<std::size_t>(x)];
        return y < static_cast<int>(column.size()) ? column[static_cast<std::size_t>(y)] : nullptr;
    };
    // Diagonals starting on the left column, top first: they end turned to 180.
    for (int p = height - 1; p >= 0; --p) {
        // On a board 3 wide and 4 high, p = 2 flips (0, 2) and (1, 3). This loop takes the cells
        // with y >= x, the next one those with x > y, so no cell is visited twice.
        for (int i = 0; i < width && p + i < height; ++i)
            if (TileController* tile = at(i, p + i)) Flip(tile, 180.f);
        co_await Seconds(delayInterval);
    }
    // Then those starting on the bottom row: they end back at 0.
    for (int p = 1; p < width; ++p) {
        for (int i = 0; i < height && p + i < width; ++i)
            if (TileController* tile = at(p + i, i)) Flip(tile, 0.f);
        co_await Seconds(delayInterval);
    }
    co_await NextFrame();
    if (complete) complete();
}

}  // namespace pf
