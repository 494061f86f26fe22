#pragma once
#include <memory>
#include <vector>

#include "core/singleton_component.h"
#include "presentation/tile_sprite_pack.h"

namespace pf {

// Picks the tile pictures in use from the player's tile pack index, so the art changes from level to
// level. One per play scene; found (or made, with the game's packs) on first use.
class TileSpritePackManager : public SingletonComponent<TileSpritePackManager> {
  public:
    TileSpritePackManager();

    std::vector<std::shared_ptr<TileSpritePack>> tileSpritePacks;
    // Shown on every level, instead of the turns, while the player has chosen colour-safe tiles.
    std::shared_ptr<TileSpritePack> colourSafePack;

    // The colour-safe pack when that option is on; otherwise the pack at `tilePackIndex` modulo the
    // number of packs (a negative saved index wraps too). The index keeps counting either way, so
    // turning the option off goes on with the turns where they would be. Null only when there are no
    // packs. The manager owns the packs.
    TileSpritePack* GetTileSpritePack() const;
    // The pack for a given index, by the same rule.
    TileSpritePack* GetTileSpritePack(int tilePackIndex) const;
};

}  // namespace pf
