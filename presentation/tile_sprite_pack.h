#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/texture.h"

namespace pf {

// One set of tile pictures: picture k shows tile id k.
struct TileSpritePack {
    std::vector<std::shared_ptr<Sprite>> sprites;
    // Draws picture k the first time it is asked for (generated packs); empty for authored pictures.
    std::function<std::shared_ptr<Sprite>(int)> spriteSource;

    // `sprites[id]`; null for an id outside the pack (logged), instead of reading past its end.
    std::shared_ptr<Sprite> Get(int id);
    int Count() const { return int(sprites.size()); }

    // The game's generated packs that levels take turns with, in order (fruit, animals, treats, nature,
    // toys, wild, travel).
    static std::vector<std::shared_ptr<TileSpritePack>> GamePacks();
    // The pack of shapes told apart by silhouette and lightness, used instead of the turns while the
    // colour-safe option is on.
    static std::shared_ptr<TileSpritePack> ColourSafePack();
    // Generated pack `pack` as GameArt numbers them (the emoji packs, then the colour-safe one).
    static std::shared_ptr<TileSpritePack> GeneratedPack(int pack);
};

}  // namespace pf
