/*
 * Hands out shared sprites by string key. A sprite getter builds a key and passes Cached a drawing
 * function, which runs only when the key is absent; MakeSprite then turns the ArtGenerator pixels
 * into a texture and a sprite. The key alone identifies a picture, so anything that changes its
 * pixels must be part of it. Pack and theme numbers are therefore wrapped before the key is built.
 * The map has no lock, so calls must not overlap between threads.
 */
#include "presentation/art/game_art.h"

#include <functional>
#include <unordered_map>

namespace pf {

namespace {

// Pixel sizes set sharpness, not world size, because the getter divides by the wanted width: 128 /
// 0.86 is about 148.8 pixels per unit, and 128 pixels at that density span 0.86 units.
constexpr int kTileBackPixels = 128;
constexpr int kTilePicturePixels = 96;
// Backgrounds are soft, so a modest size scaled up by the renderer looks the same and draws fast.
constexpr int kBackgroundWidth = 360;
constexpr int kBackgroundHeight = 640;
constexpr int kWideBackgroundWidth = 960;
constexpr int kWideBackgroundHeight = 540;

// The map is created on the first call, so it is ready even if a sprite is requested during static
// initialisation.
std::unordered_map<std::string, std::shared_ptr<Sprite>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<Sprite>> cache;
    return cache;
}

// An empty image gives null instead of a texture. A positive `slice` becomes the same border on
// all four sides, in pixels of the image; zero makes a plain sprite.
std::shared_ptr<Sprite> MakeSprite(const ArgbImage& img, float pixelsPerUnit, int slice,
                                   const std::string& name) {
    if (img.Empty()) return nullptr;
    auto texture = Texture::FromPixels(img.width, img.height, img.pixels.data());
    std::shared_ptr<Sprite> sprite;
    if (slice > 0) {
        Sprite::Border b{float(slice), float(slice), float(slice), float(slice)};
        sprite = Sprite::CreateSliced(texture, b, pixelsPerUnit);
    } else {
        sprite = Sprite::Create(texture, pixelsPerUnit);
    }
    if (sprite) sprite->name = name;
    return sprite;
}

// Looks the key up, or draws the picture once and keeps it.
std::shared_ptr<Sprite> Cached(const std::string& key, const std::function<ArgbImage()>& draw,
                               float pixelsPerUnit, int slice = 0) {
    auto& cache = Cache();
    // A hit ignores `draw`, `pixelsPerUnit` and `slice`, so one key must not be used with
    // different values. A stored null is a hit too: a picture that came out empty is not drawn
    // again until ClearCache.
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto sprite = MakeSprite(draw(), pixelsPerUnit, slice, key);
    cache.emplace(key, sprite);
    return sprite;
}

// In C++ the remainder keeps the sign of `i`, hence the second step: for i = -1 and n = 5, -1 % 5
// is -1, adding 5 gives 4, and 4 % 5 is 4. An n of zero returns 0 and avoids dividing by zero.
int Wrap(int i, int n) {
    return n > 0 ? ((i % n) + n) % n : 0;
}

}  // namespace

std::shared_ptr<Sprite> GameArt::TileBack(TileBackState state) {
    return Cached(
        "tile_back_" + std::to_string(int(state)),
        [=] { return ArtGenerator::TileBack(state, kTileBackPixels); }, kTileBackPixels / 0.86f);
}

// The pack wraps but the id does not. Wrapping comes first because the size check, the key and the
// drawing all need the real pack: with 5 packs, pack 6 shares its entries with pack 1. A bad id
// returns before Cached, so it leaves no null entry behind.
std::shared_ptr<Sprite> GameArt::TilePicture(int pack, int id) {
    pack = Wrap(pack, TilePackCount());
    if (id < 0 || id >= TilePackSize(pack)) return nullptr;
    return Cached(
        "tile_" + std::to_string(pack) + "_" + std::to_string(id),
        [=] { return ArtGenerator::TilePicture(pack, id, kTilePicturePixels); }, kTilePicturePixels / 0.6f);
}

// The key holds no pack, since the mark depends on the id alone. Only negative ids are refused
// here.
std::shared_ptr<Sprite> GameArt::TileMark(int id) {
    if (id < 0) return nullptr;
    constexpr int kMarkPixels = 48;
    return Cached(
        "tile_mark_" + std::to_string(id), [=] { return ArtGenerator::TileMark(id, kMarkPixels); },
        kMarkPixels / 0.4f);
}

int GameArt::TilePackCount() {
    return ArtGenerator::TilePackCount();
}

int GameArt::TilePackSize(int pack) {
    return ArtGenerator::TilePackSize(pack);
}

int GameArt::ThemeCount() {
    return int(ArtGenerator::Themes().size());
}

// Takes any index while themes exist; -1 gives the last one.
const ThemeStyle& GameArt::Theme(int index) {
    return ArtGenerator::Themes()[std::size_t(Wrap(index, ThemeCount()))];
}

// Compare the result with -1 before passing it on: Theme and the background getters wrap it, so an
// unknown id would quietly become the last theme. If two themes share an id, the first is found.
int GameArt::ThemeIndex(const std::string& id) {
    const auto& themes = ArtGenerator::Themes();
    for (std::size_t i = 0; i < themes.size(); ++i)
        if (themes[i].id == id) return int(i);
    return -1;
}

// The key uses the theme's id, so ids must be unique or two themes would share one picture. At 64
// pixels per unit, 360 x 640 pixels cover 5.625 x 10 units.
std::shared_ptr<Sprite> GameArt::Background(int theme) {
    theme = Wrap(theme, ThemeCount());
    return Cached(
        "background_" + Theme(theme).id,
        [=] { return ArtGenerator::Background(theme, kBackgroundWidth, kBackgroundHeight); }, 64.f);
}

// The separate key prefix lets both shapes of a theme stay cached together. 960 x 540 pixels at 64
// per unit cover 15 x 8.4375 units.
std::shared_ptr<Sprite> GameArt::WideBackground(int theme) {
    theme = Wrap(theme, ThemeCount());
    // Wider and with more pixels than the portrait one: a landscape window is wider than the portrait
    // picture is tall, and the same density would be magnified about twice as much.
    return Cached(
        "background_wide_" + Theme(theme).id,
        [=] { return ArtGenerator::Background(theme, kWideBackgroundWidth, kWideBackgroundHeight); }, 64.f);
}

std::shared_ptr<Sprite> GameArt::ThemeIcon(int theme) {
    theme = Wrap(theme, ThemeCount());
    // The theme chooser's cells are 0.82 as wide as tall.
    return Cached(
        "theme_icon_" + Theme(theme).id, [=] { return ArtGenerator::ThemeIcon(theme, 246, 300); }, 100.f);
}

std::shared_ptr<Sprite> GameArt::Star(bool filled) {
    return Cached(
        filled ? "star" : "star_empty", [=] { return ArtGenerator::Star(filled, 128); }, 128 / 0.4f);
}

std::shared_ptr<Sprite> GameArt::Coin() {
    return Cached(
        "coin", [] { return ArtGenerator::Coin(128); }, 128 / 0.5f);
}

std::shared_ptr<Sprite> GameArt::GoldPig() {
    return Cached(
        "gold_pig", [] { return ArtGenerator::GoldPig(256); }, 100.f);
}

// The border is requested on every call, but used only when the sprite is first made. It must
// match the corners drawn for the same style, or they would stretch with the panel.
std::shared_ptr<Sprite> GameArt::Panel(PanelStyle style) {
    return Cached(
        "panel_" + std::to_string(int(style)), [=] { return ArtGenerator::Panel(style); }, 100.f,
        ArtGenerator::SliceBorder(style));
}

std::shared_ptr<Sprite> GameArt::Button(ButtonColor color) {
    return Cached(
        "button_" + std::to_string(int(color)), [=] { return ArtGenerator::Button(color); }, 100.f,
        ArtGenerator::ButtonSliceBorder());
}

std::shared_ptr<Sprite> GameArt::BarTrack() {
    return Cached(
        "bar_track", [] { return ArtGenerator::BarTrack(); }, 100.f, ArtGenerator::BarTrackSliceBorder());
}

// Passes no slice, so MakeSprite takes the plain branch, unlike for the track.
std::shared_ptr<Sprite> GameArt::BarFill(BarStyle style) {
    return Cached(
        "bar_fill_" + std::to_string(int(style)), [=] { return ArtGenerator::BarFill(style); }, 100.f);
}

std::shared_ptr<Sprite> GameArt::Bomb() {
    return Cached(
        "bomb", [] { return ArtGenerator::Bomb(128); }, 128 / 0.5f);
}

std::shared_ptr<Sprite> GameArt::Hammer() {
    return Cached(
        "hammer", [] { return ArtGenerator::Hammer(128); }, 128 / 0.5f);
}

std::shared_ptr<Sprite> GameArt::Booster(BoosterArt kind) {
    return Cached(
        "booster_" + std::to_string(int(kind)), [=] { return ArtGenerator::Booster(kind, 128); }, 100.f);
}

std::shared_ptr<Sprite> GameArt::PointerHand() {
    return Cached(
        "pointer_hand", [] { return ArtGenerator::PointerHand(128); }, 128 / 0.8f);
}

std::shared_ptr<Sprite> GameArt::Icon(IconArt icon) {
    return Cached(
        "icon_" + std::to_string(int(icon)), [=] { return ArtGenerator::Icon(icon, 96); }, 100.f);
}

std::shared_ptr<Sprite> GameArt::Glow() {
    return Cached(
        "glow", [] { return ArtGenerator::Glow(64); }, 64 / 0.5f);
}

std::shared_ptr<Sprite> GameArt::Sparkle() {
    return Cached(
        "sparkle", [] { return ArtGenerator::Sparkle(64); }, 64 / 0.5f);
}

std::shared_ptr<Sprite> GameArt::LineSegment() {
    return Cached(
        "line_segment", [] { return ArtGenerator::LineSegment(16); }, 16.f);
}

// 32 / 0.2 is 160 pixels per unit, so the dot is 0.2 units across.
std::shared_ptr<Sprite> GameArt::Dot() {
    return Cached(
        "dot", [] { return ArtGenerator::Dot(32); }, 32 / 0.2f);
}

std::shared_ptr<Sprite> GameArt::GlowBar(bool vertical) {
    return Cached(
        vertical ? "glow_bar_v" : "glow_bar_h", [=] { return ArtGenerator::GlowBar(vertical, 32); }, 32.f);
}

std::shared_ptr<Sprite> GameArt::White() {
    return Cached(
        "white", [] { return ArtGenerator::White(8); }, 100.f);
}

// Releases only the cache's own references. A sprite still held elsewhere lives on, and the next
// request draws a second, separate one.
void GameArt::ClearCache() {
    Cache().clear();
}
std::size_t GameArt::CachedCount() {
    return Cache().size();
}

}  // namespace pf
