/*
 * Builds packs whose pictures are drawn on demand: GeneratedPack sets the size and the source, and
 * Get fills a slot on first use.
 */
#include "presentation/tile_sprite_pack.h"

#include "engine/log.h"
#include "presentation/art/game_art.h"

namespace pf {

std::shared_ptr<Sprite> TileSpritePack::Get(int id) {
    if (id < 0 || id >= Count()) {
        Log::Error("Tile picture " + std::to_string(id) + " is not in the pack of " +
                   std::to_string(Count()));
        return nullptr;
    }
    auto& sprite = sprites[std::size_t(id)];
    // `sprite` refers to the slot itself, so the drawn picture is kept for later calls.
    if (!sprite && spriteSource) sprite = spriteSource(id);
    return sprite;
}

std::shared_ptr<TileSpritePack> TileSpritePack::GeneratedPack(int p) {
    auto pack = std::make_shared<TileSpritePack>();
    // Count() is the vector's size, so the empty slots must exist before Get accepts an id.
    pack->sprites.resize(std::size_t(GameArt::TilePackSize(p)));
    pack->spriteSource = [p](int id) { return GameArt::TilePicture(p, id); };
    return pack;
}

std::vector<std::shared_ptr<TileSpritePack>> TileSpritePack::GamePacks() {
    std::vector<std::shared_ptr<TileSpritePack>> packs;
    // The colour-safe pack's number doubles as the limit: if it were 3, packs 0 to 2 would take
    // turns.
    for (int p = 0; p < GameArt::ColourSafePack(); ++p) packs.push_back(GeneratedPack(p));
    return packs;
}

std::shared_ptr<TileSpritePack> TileSpritePack::ColourSafePack() {
    return GeneratedPack(GameArt::ColourSafePack());
}

}  // namespace pf
