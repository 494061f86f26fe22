/*
 * Fetches the packs once, at construction; the lookup without an argument reads the option and
 * saved index afresh, so changes show on the next call.
 */
#include "presentation/tile_sprite_pack_manager.h"

#include "data/access_options.h"
#include "data/user_data.h"

namespace pf {

TileSpritePackManager::TileSpritePackManager()
    : SingletonComponent(false),
      tileSpritePacks(TileSpritePack::GamePacks()),
      colourSafePack(TileSpritePack::ColourSafePack()) {}

TileSpritePack* TileSpritePackManager::GetTileSpritePack() const {
    if (colourSafePack && AccessOptions::ColourSafeTiles()) return colourSafePack.get();
    return GetTileSpritePack(UserData::current ? UserData::current->decorData.tilePackIndex : 0);
}

TileSpritePack* TileSpritePackManager::GetTileSpritePack(int tilePackIndex) const {
    const int n = int(tileSpritePacks.size());
    // Must come before the modulo, which would divide by zero.
    if (n == 0) return nullptr;
    // `%` keeps the sign: with 5 packs, -1 gives -1, then 4, then 4.
    return tileSpritePacks[std::size_t(((tilePackIndex % n) + n) % n)].get();
}

}  // namespace pf
