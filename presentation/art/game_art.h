#pragma once
#include <memory>
#include <string>

#include "engine/render/texture.h"
#include "presentation/art/art_generator.h"

namespace pf {

// The game's art as ready sprites, made on first use from the procedural generators and cached for
// the whole run (textures keep their pixels, so this works before and without a renderer).
//
// World sizes (pixels per unit chosen so pieces fit the board's default 0.9 cell spacing):
//   tile back 0.86 units square, tile picture 0.6, flying star 0.4, bomb and hammer 0.5, pointer hand 0.8,
//   path line segment 1.0 (scaled by the match effect), glow and sparkle 0.5.
// UI pieces use 100 pixels per unit, so a sliced border of n pixels is n canvas units of the
// 1080 x 1920 reference canvas.
class GameArt {
  public:
    static std::shared_ptr<Sprite> TileBack(TileBackState state = TileBackState::Normal);
    // Picture `id` of pack `pack` (wrapped to the number of packs); null for an id the pack lacks.
    // The last pack is the colour-safe one; the ones before it are the emoji packs levels rotate.
    static std::shared_ptr<Sprite> TilePicture(int pack, int id);
    static int TilePackCount();
    static int ColourSafePack() { return ArtGenerator::ColourSafePackIndex(); }
    // The corner mark of picture `id` (any pack), 0.4 world units across.
    static std::shared_ptr<Sprite> TileMark(int id);
    static int TilePackSize(int pack);

    static int ThemeCount();
    static const ThemeStyle& Theme(int index);
    // Index of the theme with that id, or -1.
    static int ThemeIndex(const std::string& id);
    // Background picture of a theme, sized for a portrait screen.
    static std::shared_ptr<Sprite> Background(int theme);
    // The same theme drawn for a landscape screen.
    static std::shared_ptr<Sprite> WideBackground(int theme);
    static std::shared_ptr<Sprite> ThemeIcon(int theme);

    static std::shared_ptr<Sprite> Star(bool filled = true);
    static std::shared_ptr<Sprite> Coin();
    static std::shared_ptr<Sprite> GoldPig();

    // 9-sliced (border set on the sprite).
    static std::shared_ptr<Sprite> Panel(PanelStyle style = PanelStyle::Popup);
    static std::shared_ptr<Sprite> Button(ButtonColor color);
    static std::shared_ptr<Sprite> BarTrack();
    static std::shared_ptr<Sprite> BarFill(BarStyle style);

    static std::shared_ptr<Sprite> Bomb();
    static std::shared_ptr<Sprite> Hammer();
    static std::shared_ptr<Sprite> Booster(BoosterArt kind);
    static std::shared_ptr<Sprite> PointerHand();
    static std::shared_ptr<Sprite> Icon(IconArt icon);

    static std::shared_ptr<Sprite> Glow();
    static std::shared_ptr<Sprite> Sparkle();
    static std::shared_ptr<Sprite> LineSegment();
    static std::shared_ptr<Sprite> Dot();
    // 1 world unit square; see ArtGenerator::GlowBar.
    static std::shared_ptr<Sprite> GlowBar(bool vertical);
    static std::shared_ptr<Sprite> White();

    // Drops every cached sprite (tests, or to free memory between scenes).
    static void ClearCache();
    static std::size_t CachedCount();
};

}  // namespace pf
