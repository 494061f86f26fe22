#pragma once
#include <string>
#include <vector>

#include "presentation/art/pixel_canvas.h"

namespace pf {

enum class TileBackState { Normal, Selected, Hint };
enum class ButtonColor { Green, Blue, Orange, Red, Purple, Grey };
enum class PanelStyle {
    Popup,   // light dialog body with a soft shadow
    Inset,   // a recessed box inside a dialog (lists, text areas)
    Dark,    // translucent dark bar for the heads-up display
    Header,  // a coloured ribbon for dialog titles
    Frame,   // a bright selection frame, empty inside
};
enum class BarStyle { Time, Star, Progress };
enum class BoosterArt { FindMatch, Shuffle, SwapTex };
enum class IconArt {
    Pause,
    Play,
    Close,
    Check,
    Settings,
    SoundOn,
    SoundOff,
    MusicOn,
    MusicOff,
    Home,
    Restart,
    Plus,
    Lock,
    Theme,
    Gift,
    Video,
};

// The soft patterns a background theme lays over its gradient (art_themes.cpp draws each).
enum class ThemePattern { Clouds, Hills, Sunset, PolkaDots, Bubbles, Stars, Stripes, Diamonds };

// One background theme: its id (saved in the player's data), a display name and the drawing recipe.
struct ThemeStyle {
    std::string id;
    std::string name;
    std::vector<uint32_t> gradient;  // top to bottom, RGB
    ThemePattern pattern = ThemePattern::Clouds;
    uint32_t accent = 0xFFFFFF;      // pattern colour
};

// One tile picture pack: a name and its pictures as emoji, indexed by tile picture id.
struct TilePictureSet {
    std::string name;
    std::vector<std::string> emoji;
};

// The game's procedural art as pixels: one bright, rounded, glossy style for every piece. Pure
// functions of their arguments (deterministic), no renderer needed; GameArt caches them as sprites.
// Drawn by family: art_pieces.cpp (tiles, coins, play pieces, effects), art_ui.cpp (panels,
// buttons, bars), art_icons.cpp (icons), art_themes.cpp (backgrounds); art_style.h holds the shared
// house style.
// Sizes are in pixels; pieces meant for 9-slicing report their slice border through SliceBorder.
class ArtGenerator {
  public:
    static const std::vector<ThemeStyle>& Themes();
    static const std::vector<TilePictureSet>& TilePictureSets();

    static ArgbImage TileBack(TileBackState state, int size = 128);
    // Packs 0 .. TilePictureSets().size() - 1 are the emoji sets; the one after them is the
    // colour-safe pack (ColourSafePicture). Any other pack index wraps over all of them.
    static ArgbImage TilePicture(int pack, int id, int size = 96);
    static int TilePackCount() { return int(TilePictureSets().size()) + 1; }
    static int ColourSafePackIndex() { return int(TilePictureSets().size()); }
    static int TilePackSize(int pack);
    static std::string TilePackName(int pack);

    // The colour-safe pack: pictures told apart by silhouette and lightness pattern, not by hue alone
    // (art_safe_tiles.cpp).
    static ArgbImage ColourSafePicture(int id, int size = 96);
    static int ColourSafePictureCount();
    static const char* ColourSafePictureName(int id);
    // The corner mark of tile picture `id`, for any pack: its number (id + 1) on a round badge.
    static ArgbImage TileMark(int id, int size = 48);
    static ArgbImage Background(int theme, int width, int height);
    static ArgbImage ThemeIcon(int theme, int width, int height);

    static ArgbImage Star(bool filled, int size = 128);
    static ArgbImage Coin(int size = 128);
    static ArgbImage GoldPig(int size = 256);

    // 9-sliced pieces (see SliceBorder for the stretchable middle).
    static ArgbImage Panel(PanelStyle style);
    static ArgbImage Button(ButtonColor color);
    static ArgbImage BarTrack();
    // A bar's fill, drawn at full length (images cut it with a horizontal fill amount).
    static ArgbImage BarFill(BarStyle style, int width = 512, int height = 48);

    static ArgbImage Bomb(int size = 128);
    static ArgbImage Hammer(int size = 128);
    static ArgbImage Booster(BoosterArt kind, int size = 128);
    static ArgbImage PointerHand(int size = 128);
    static ArgbImage Icon(IconArt icon, int size = 96);

    // Effect pieces: a soft round glow, a four-point sparkle, the solid core of path lines, a soft dot.
    static ArgbImage Glow(int size = 64);
    static ArgbImage Sparkle(int size = 64);
    static ArgbImage LineSegment(int size = 16);
    static ArgbImage Dot(int size = 32);
    // A soft bar, even along its length and fading across it (vertical: fading left and right).
    static ArgbImage GlowBar(bool vertical, int size = 32);
    // A plain white square (UI fills, dim overlays: tint it).
    static ArgbImage White(int size = 8);

    // Slice border in pixels (same on all four sides) of a 9-sliced piece.
    static int SliceBorder(PanelStyle style);
    static int ButtonSliceBorder();
    static int BarTrackSliceBorder();
};

}  // namespace pf
