/*
 * Paints the game's tiles, backgrounds, panels, buttons, bars, boosters, icons and effect pieces
 * from formulas instead of loading picture files. A typical method opens a PixelCanvas, describes
 * each shape as a distance function (negative inside, zero on the outline, positive outside), and
 * layers Fill calls from back to front before ToImage turns the canvas into the result. Solid
 * pieces go through Glossy and white symbols through Symbol, so a change in either helper shows in
 * many pictures at once. Lengths are mostly fractions of the image size, while the stretchable
 * panels and buttons use fixed pixels tied to their slice borders. Scatter comes from Hash, not
 * from a random generator, and the only lasting data are constant tables. TilePicture hands its
 * work to EmojiPictures, and GlowBar and White write pixels directly.
 */
#include "presentation/art/art_generator.h"

#include <array>
#include <cmath>

#include "presentation/art/emoji_pictures.h"

namespace pf {

namespace {

// Used by Glossy for its drop shadow; the alpha of 0.28 keeps whatever lies under the piece
// visible through it.
constexpr Color kShadow{0.05f, 0.08f, 0.2f, 0.28f};
constexpr Color kInk = {0.16f, 0.19f, 0.27f, 1.f};  // dark outline colour shared by symbols

// Turns p about c. With y growing downwards a positive angle turns clockwise on screen. Callers
// rotate the sample point, not the shape, so the shape appears turned the other way: sampling with
// -40 degrees draws a piece leaning 40 degrees clockwise.
Vec2 Rotate(Vec2 p, Vec2 c, float degrees) {
    float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    Vec2 d = p - c;
    return {c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs};
}

// Deterministic hash noise so every generated picture is the same on every run.
float Hash(uint32_t n) {
    // The unsigned arithmetic wraps on overflow by definition, which the mixing relies on; with a
    // signed n the same steps would be undefined behaviour.
    n = (n << 13u) ^ n;
    n = n * (n * n * 15731u + 789221u) + 1376312589u;
    // Dropping the top bit and dividing gives a value from 0 to 1, with 1 itself possible because
    // large integers round up when turned into float. Do not use it as an array index without a
    // clamp.
    return float(n & 0x7fffffffu) / float(0x7fffffff);
}

// Colour at position t along evenly spaced stops. With three stops, t = 0.75 becomes 1.5, so the
// result lies halfway between the second and third stop.
Color GradientAt(const std::vector<uint32_t>& stops, float t) {
    if (stops.empty()) return Color::White();
    if (stops.size() == 1) return Hex(stops[0]);
    t = Clamp01(t) * float(stops.size() - 1);
    // The cap at size - 2 handles t = 1: with three stops t becomes 2, i stays 1 and the fraction
    // is 1, which yields the last stop instead of reading past the end. The early returns above
    // guarantee at least two stops, so the unsigned subtraction cannot wrap.
    std::size_t i = std::min(std::size_t(t), stops.size() - 2);
    return Lerp(Hex(stops[i]), Hex(stops[i + 1]), t - float(i));
}

// The house style for a solid piece: a soft drop shadow, a darker lower edge that gives it depth, a
// face with a vertical gradient, and a gloss on its upper part.
template <typename Dist>
void Glossy(PixelCanvas& c, Dist d, Color base, float depth, float top, float bottom, float shadowBlur = 6.f,
            float gloss = 0.35f, Color edge = Color::Clear()) {
    // The layers must stay in this order, since each one covers part of the layer before it:
    // shadow, edge, face, gloss. Depth, top and bottom are canvas pixels, and top and bottom
    // should match the face's real extent or the gradient and gloss will sit in the wrong place.
    Rect all = c.All();
    // Passing 0 leaves the shadow out altogether, as the empty star and the gift's lid do.
    if (shadowBlur > 0)
        c.Fill(
            all,
            [&](Vec2 p) {
                // Moving the sample point up moves the shape down. The shadow therefore drops
                // below the edge by half its blur, and the added term shrinks it a little so that
                // its soft border does not spread too far at the sides.
                return d(p - Vec2{0, depth + shadowBlur * 0.5f}) + shadowBlur * 0.3f;
            },
            kShadow, shadowBlur);
    // A fully transparent edge colour, the default, means none was chosen, and a darker shade of
    // the base is used instead.
    Color edgeColor = edge.a > 0 ? edge : Shade(base, 0.68f);
    if (depth > 0)
        c.Fill(
            all,
            [&](Vec2 p) {
                // The same shape pushed down by depth; the face painted next hides all but its
                // lower lip. The canvas needs at least depth pixels of room below the face.
                return d(p - Vec2{0, depth});
            },
            edgeColor);
    // The gradient runs from a shade of 1.28 at top to the plain base colour at bottom.
    c.Fill(all, d, VerticalGradient{Shade(base, 1.28f), base, top, bottom});
    if (gloss > 0) {
        // The gloss ends slightly above the middle: for top 0 and bottom 100 it stops at y = 48.
        float mid = Lerp(top, bottom, 0.48f);
        c.Fill(
            all,
            [&](Vec2 p) {
                // Adding to a distance shrinks the shape, so the gloss keeps a gap of 5% of the
                // height, and at least 2 pixels, from the outline. The max with p.y - mid then
                // cuts away what lies below mid.
                float inner = d(p) + std::max(2.f, (bottom - top) * 0.05f);
                return std::max(inner, p.y - mid);
            },
            [&](Vec2 p) {
                // Opacity falls from gloss at the top to 40% of it at mid, so 0.35 fades to 0.14.
                // The inner max avoids a division by zero when a piece has almost no height.
                return Color{1, 1, 1, gloss * (1.f - Clamp01((p.y - top) / std::max(mid - top, 1.f)) * 0.6f)};
            });
    }
}

// A white symbol with a dark soft outline, readable on any coloured button or badge.
template <typename Dist>
void Symbol(PixelCanvas& c, Dist d, float outline, Color face = Color::White()) {
    // Subtracting from a distance grows the shape, so the shadow and the ink rim are wider copies
    // of d and must be painted before the face. Because both follow d, holes cut into a symbol get
    // a rim as well. Leave room for about 1.6 outlines below the symbol.
    Rect all = c.All();
    c.Fill(
        all,
        [&](Vec2 p) {
            return d(p - Vec2{0, outline * 0.6f}) - outline;
        },
        Color{0, 0, 0, 0.28f}, 2.f);
    c.Fill(
        all, [&](Vec2 p) { return d(p) - outline * 0.55f; }, Color{kInk.r, kInk.g, kInk.b, 0.55f});
    c.Fill(all, d, face);
}

// Distance to a triangle pointing along dir, which must have unit length or the head changes size.
// The point reaches 0.15 of size beyond tip and the base lies one size behind it, so size 10 gives
// a head 11.5 long and 15 wide.
float ArrowHead(Vec2 p, Vec2 tip, Vec2 dir, float size) {
    Vec2 n{-dir.y, dir.x};
    Vec2 back = tip - dir * size;
    return sdf::Polygon(p,
                        {tip + dir * (size * 0.15f), back + n * (size * 0.75f), back - n * (size * 0.75f)});
}

}  // namespace

// Callers address a theme by its position here, so reordering rows changes what a given index
// draws. The number after the colours picks the case in Pattern, and 7 lands in its default
// branch. The table is built on the first call and the returned reference stays valid until the
// program ends.
const std::vector<ThemeStyle>& ArtGenerator::Themes() {
    // "theme_11" is the player's default theme, so it leads the pool.
    static const std::vector<ThemeStyle> themes = {
        {"theme_11", "Sky", {0x7FD8FA, 0x4AA8F0, 0x3461D1}, 0, 0xFFFFFF},
        {"theme_12", "Meadow", {0xB8F28A, 0x5FD38D, 0x16A085}, 1, 0xFFFFFF},
        {"theme_13", "Sunset", {0xFFC371, 0xFF7E8A, 0x8E5CC7}, 2, 0xFFF1D6},
        {"theme_14", "Candy", {0xFFE0F0, 0xFFA6D2, 0xF06BAA}, 3, 0xFFFFFF},
        {"theme_15", "Ocean", {0x5EE7DF, 0x2FA4D8, 0x1E3C8C}, 4, 0xE8FFFF},
        {"theme_16", "Starry night", {0x3A2F8F, 0x2A2466, 0x141436}, 5, 0xFFF6C2},
        {"theme_17", "Lemonade", {0xFFF6B7, 0xFFD86B, 0xF6A93B}, 6, 0xFFFFFF},
        {"theme_18", "Lavender", {0xE6DAFF, 0xB8A3F5, 0x7B68D9}, 7, 0xFFFFFF},
    };
    return themes;
}

// The outer position is the pack number and the position inside a pack is the tile id that
// TilePicture receives, so inserting or moving an entry changes the picture of existing ids. Each
// pack holds 24 pictures, which makes the valid ids 0 to 23.
const std::vector<TilePictureSet>& ArtGenerator::TilePictureSets() {
    // Each pack mixes colours and outlines so that no two pictures are easily confused at tile size.
    // Early levels deal only the first few ids (4 to 6 pictures), so every pack starts with pictures of
    // clearly different colours. Only emoji that draw as colour pictures without a variation selector
    // are used.
    static const std::vector<TilePictureSet> sets = {
        {"Fruit", {"🍎", "🍌",    "🍇", "🥝", "🍊",    "🫐", "🍉", "🍐",    "🍓", "🍒",    "🍑",    "🍍",
                   "🍋", "🥥", "🍆", "🍈",    "🥦", "🥑", "🌽", "🥕", "🍅", "🥭", "🌶", "🍄"}},
        {"Animals", {"🐸", "🐷", "🦊", "🐼",    "🐳", "🐤",    "🐶", "🐙", "🐱", "🐭", "🐰",    "🐻",
                     "🐵", "🐔", "🐧",    "🦄", "🐢", "🦋", "🐝", "🐞", "🐨", "🐯", "🦁", "🐮"}},
        {"Treats", {"🍔", "🍩", "🧀", "🍭",    "🍦",    "🍕",    "🍟", "🌭", "🌮", "🍪", "🎂",   "🍰", "🧁",
                    "🍫", "🍬", "🥐", "🥨", "🥞", "🍿", "🍣", "🍙",    "🥚", "🍗", "🥤"}},
        {"Nature", {"🌸", "🍀", "🔥", "💧", "🌻", "🌈", "⭐", "🌙", "🌞", "🌹", "🌷",    "🍁",
                    "🌵", "🌴", "🌲", "⚡", "🌊", "🌍", "⛄", "🌰", "🍂", "🌼", "🪐", "☔"}},
        {"Toys", {"🎈", "💎",    "🧩", "⚽", "🧸", "👑", "🏀", "🎩", "🎨", "📷", "🎁",    "🎸",
                  "🎺", "🥁", "🎲",    "🔑", "🔔",    "💡", "⏰", "🚀", "🚗", "⚓", "🪀", "🎯"}},
        {"Wild", {"🐬",    "🦀", "🦩", "🐊", "🐠",    "🦓", "🐘",    "🦒", "🦜", "🐚", "🐌",    "🦉",
                  "🦚", "🐪",    "🦔", "🐡", "🦢", "🦙", "🦥", "🦕", "🦈", "🐟", "🦞", "🦐"}},
        {"Travel", {"🚕", "🚒",    "🚜", "🚌",    "⛺", "🚑", "🗽", "🎡", "🚁", "⛵", "🚂", "🏰",
                    "🚓", "🛸", "🚤", "🛵", "🚚", "🏠", "🗼", "🌋", "🎠", "🚦", "🚲", "🛴"}},
    };
    return sets;
}

// ---------------------------------------------------------------- tiles

ArgbImage ArtGenerator::TileBack(TileBackState state, int size) {
    // All measures derive from size. At 100 pixels the depth is 6, the centre (50, 47) and the
    // half size (44, 42), so the face spans y from 5 to 89 and its lower edge ends at 95. The
    // centre is raised by half the depth to keep face and edge together in the middle.
    PixelCanvas c(size, size);
    const float s = float(size);
    const float depth = s * 0.06f;
    const Vec2 centre{s * 0.5f, s * 0.5f - depth * 0.5f};
    const Vec2 half{s * 0.44f, s * 0.42f};
    const float radius = s * 0.16f;
    auto d = [&](Vec2 p) { return sdf::RoundBox(p, centre, half, radius); };
    const float top = centre.y - half.y, bottom = centre.y + half.y;

    // The hint halo is a grown, blurred copy of the tile and has to come first, so that the tile
    // covers its inside and just the glow around it remains.
    if (state == TileBackState::Hint)
        c.Fill(
            c.All(), [&](Vec2 p) { return d(p) - s * 0.03f; }, Hex(0x3FE0FF, 0.85f), s * 0.06f);

    // Only the selected state changes the face and edge colours; a hinted tile keeps the normal
    // ones and differs by its halo and ring.
    Color face = state == TileBackState::Selected ? Hex(0xFFE680) : Hex(0xF6EEDD);
    Color edge = state == TileBackState::Selected ? Hex(0xE0A100) : Hex(0xCDB48C);
    // Gloss is 0 so that the picture placed on the tile is not competing with a highlight.
    Glossy(c, d, face, depth, top, bottom, s * 0.04f, 0.0f, edge);
    // A light rim inside the face reads as a bevel.
    c.Fill(
        c.All(), [&](Vec2 p) { return sdf::Ring(d(p) + s * 0.035f, s * 0.012f); }, Color{1, 1, 1, 0.85f});
    // The state ring follows a line nearer to the outline than the pale rim, 0.012 against 0.035
    // of the size, and is painted later, so it wins where the two meet.
    if (state == TileBackState::Selected)
        c.Fill(
            c.All(), [&](Vec2 p) { return sdf::Ring(d(p) + s * 0.012f, s * 0.018f); }, Hex(0xFF9F00));
    if (state == TileBackState::Hint)
        c.Fill(
            c.All(), [&](Vec2 p) { return sdf::Ring(d(p) + s * 0.012f, s * 0.018f); }, Hex(0x18B7E8));
    return c.ToImage();
}

// The pack number wraps round but the id does not: an id below 0 or past the end of the pack gives
// an empty image, which callers have to expect.
ArgbImage ArtGenerator::TilePicture(int pack, int id, int size) {
    const auto& sets = TilePictureSets();
    if (sets.empty() || id < 0) return {};
    // C++ gives a negative remainder for a negative pack, so the size is added and the remainder
    // taken again. With 7 packs, -1 becomes -1, then 6, the last pack, and 7 becomes 0.
    const auto& set = sets[std::size_t(((pack % int(sets.size())) + int(sets.size())) % int(sets.size()))];
    if (std::size_t(id) >= set.emoji.size()) return {};
    return EmojiPictures::Render(set.emoji[std::size_t(id)], size);
}

// ---------------------------------------------------------------- backgrounds

namespace {

// Draws the theme's decoration over the gradient that is already on the canvas. Small shapes pass
// a tight rectangle to Fill so that not the whole canvas is visited for each of them; when a shape
// is enlarged, its rectangle has to grow too or the shape is cut off.
void Pattern(PixelCanvas& c, const ThemeStyle& t, float w, float h, uint32_t seed) {
    const Color accent = Hex(t.accent);
    const Rect all = c.All();
    const float u = std::min(w, h);  // pattern unit: keeps icons and full screens alike
    switch (t.pattern) {
        case 0: {  // bokeh and soft clouds
            // Each circle takes three consecutive hash inputs for x, y and radius, hence the step
            // of 3. Radii run from 0.03 to 0.12 of the unit and opacity from 0.06 to 0.16.
            for (uint32_t i = 0; i < 22; ++i) {
                Vec2 p{Hash(seed + i * 3) * w, Hash(seed + i * 3 + 1) * h};
                float r = u * (0.03f + 0.09f * Hash(seed + i * 3 + 2));
                float a = 0.06f + 0.1f * Hash(seed + i * 7);
                c.Fill(
                    {p.x - r - 8, p.y - r - 8, 2 * r + 16, 2 * r + 16},
                    [&](Vec2 q) { return sdf::Circle(q, p, r); }, accent.WithAlpha(a), r * 0.35f);
            }
            // Builds a cloud's distance function from three puffs and a flat base, melted together
            // by smooth unions. The inner lambda copies its values because it is returned and used
            // after cx, cy and k have gone.
            auto cloud = [&](float cx, float cy, float k) {
                return [=](Vec2 q) {
                    float d = sdf::Circle(q, {cx, cy}, u * 0.1f * k);
                    d = sdf::SmoothUnion(
                        d, sdf::Circle(q, {cx - u * 0.12f * k, cy + u * 0.04f * k}, u * 0.07f * k),
                        u * 0.03f);
                    d = sdf::SmoothUnion(
                        d, sdf::Circle(q, {cx + u * 0.13f * k, cy + u * 0.03f * k}, u * 0.08f * k),
                        u * 0.03f);
                    return sdf::SmoothUnion(d,
                                            sdf::RoundBox(q, {cx, cy + u * 0.07f * k},
                                                          {u * 0.2f * k, u * 0.045f * k}, u * 0.04f * k),
                                            u * 0.03f);
                };
            };
            // Bounds for a cloud of the same centre and scale. At k = 1 the puffs reach 0.21 units
            // sideways, 0.10 up and 0.115 down, which fits the 0.3 by 0.15 half size with space
            // for the soft edge. Pass the same three arguments to both lambdas.
            auto around = [&](float cx, float cy, float k) {
                return Rect{cx - u * 0.3f * k, cy - u * 0.15f * k, u * 0.6f * k, u * 0.3f * k};
            };
            c.Fill(around(w * 0.22f, h * 0.12f, 1.1f), cloud(w * 0.22f, h * 0.12f, 1.1f),
                   accent.WithAlpha(0.5f), 2.f);
            c.Fill(around(w * 0.8f, h * 0.3f, 0.8f), cloud(w * 0.8f, h * 0.3f, 0.8f), accent.WithAlpha(0.35f),
                   2.f);
            c.Fill(around(w * 0.7f, h * 0.9f, 1.4f), cloud(w * 0.7f, h * 0.9f, 1.4f), accent.WithAlpha(0.3f),
                   2.f);
            break;
        }
        case 1: {  // rolling hills and dotted flowers
            for (int layer = 0; layer < 3; ++layer) {
                // The three hills start at 72%, 81% and 90% of the height. They are translucent
                // and overlap, so the lower parts of the picture grow darker by themselves.
                float base = h * (0.72f + 0.09f * float(layer));
                float amp = u * (0.05f + 0.02f * float(layer));
                float phase = float(layer) * 1.7f;
                // The value is the height of the sine line minus q.y, which is negative below the
                // line, so everything under the curve is filled. It measures vertically, not to
                // the nearest point of the curve, which is close enough for gentle slopes.
                c.Fill(
                    all,
                    [&](Vec2 q) { return base + amp * std::sin(q.x / w * 2.f * kPi * 1.2f + phase) - q.y; },
                    Color{0.0f, 0.35f, 0.25f, 0.12f + 0.06f * float(layer)}, 2.f);
            }
            // The factor 0.9 keeps the flower centres out of the lowest tenth of the picture.
            for (uint32_t i = 0; i < 40; ++i) {
                Vec2 p{Hash(seed + i * 5) * w, Hash(seed + i * 5 + 1) * h * 0.9f};
                float r = u * (0.008f + 0.012f * Hash(seed + i * 5 + 2));
                c.Fill(
                    {p.x - r * 4, p.y - r * 4, r * 8, r * 8},
                    [&](Vec2 q) { return sdf::Star(q, p, r * 2.4f, 0.55f, 5, r * 0.6f); },
                    accent.WithAlpha(0.22f), 1.5f);
            }
            break;
        }
        case 2: {  // a low sun and layered waves
            // The sun comes first so that the waves, the highest of which starts at about 66% of
            // the height, cover its lower part.
            c.Fill(
                all,
                [&](Vec2 q) {
                    return sdf::Circle(q, {w * 0.5f, h * 0.58f}, u * 0.28f);
                },
                Hex(0xFFE8A8, 0.45f), u * 0.08f);
            // From back to front the layers carry 2, 3, 4 and 5 waves across the width, and the
            // phase shift by layer keeps their crests from lining up at the left side.
            for (int layer = 0; layer < 4; ++layer) {
                float base = h * (0.66f + 0.08f * float(layer));
                float amp = u * 0.025f;
                c.Fill(
                    all,
                    [&](Vec2 q) {
                        return base +
                               amp * std::sin(q.x / w * 2.f * kPi * (2.f + float(layer)) + float(layer)) -
                               q.y;
                    },
                    Color{0.35f, 0.1f, 0.45f, 0.14f}, 2.f);
            }
            break;
        }
        case 3: {  // polka dots on offset rows
            float step = u * 0.16f;
            // Rows and columns start at -1 and run one step past the far side so that dots cut by
            // the border are still drawn.
            for (int row = -1; row * step < h + step; ++row)
                for (int col = -1; col * step < w + step; ++col) {
                    // Odd rows shift by half a step. For row -1 the remainder is -1, which still
                    // counts as true, so the alternation holds above the top edge too.
                    Vec2 p{float(col) * step + (row % 2 ? step * 0.5f : 0.f), float(row) * step};
                    float r = step * 0.18f;
                    c.Fill(
                        {p.x - r - 2, p.y - r - 2, 2 * r + 4, 2 * r + 4},
                        [&](Vec2 q) { return sdf::Circle(q, p, r); }, accent.WithAlpha(0.28f));
                }
            break;
        }
        case 4: {  // light rays from above and rising bubbles
            // A constant distance far below zero marks each pixel as inside, which leaves the
            // picture entirely to the colour function.
            c.Fill(
                all, [](Vec2) { return -1e6f; },
                [&](Vec2 q) {
                    // Fans of light from a point above the top edge, fading with depth.
                    float a = std::atan2(q.x - w * 0.5f, q.y + h * 0.25f);
                    // The angle is measured from straight down at a point a quarter of the height
                    // above the canvas. Negative sine values become 0, leaving dark gaps, and the
                    // cube on the next line narrows the rays: 0.5 drops to 0.125 while 1 stays 1.
                    float ray = std::max(0.f, std::sin(a * 11.f + 0.6f));
                    ray = ray * ray * ray;
                    return accent.WithAlpha(0.16f * ray * std::max(0.f, 1.f - q.y / (h * 0.75f)));
                });
            // Each bubble is a thin ring plus a highlight. The highlight covers 0.22 to 0.58 of
            // the radius up and to the left of the centre, so the upper left quarter of the
            // bubble's box is enough for it.
            for (uint32_t i = 0; i < 30; ++i) {
                Vec2 p{Hash(seed + i * 3) * w, Hash(seed + i * 3 + 1) * h};
                float r = u * (0.012f + 0.04f * Hash(seed + i * 3 + 2));
                c.Fill(
                    {p.x - r - 4, p.y - r - 4, 2 * r + 8, 2 * r + 8},
                    [&](Vec2 q) { return sdf::Ring(sdf::Circle(q, p, r), std::max(1.f, r * 0.08f)); },
                    accent.WithAlpha(0.35f));
                c.Fill(
                    {p.x - r, p.y - r, r, r},
                    [&](Vec2 q) {
                        return sdf::Circle(q, p - Vec2{r * 0.4f, r * 0.4f}, r * 0.18f);
                    },
                    accent.WithAlpha(0.5f));
            }
            break;
        }
        case 5: {  // twinkling stars and tiny dots
            for (uint32_t i = 0; i < 90; ++i) {
                Vec2 p{Hash(seed + i * 3) * w, Hash(seed + i * 3 + 1) * h};
                float r = u * 0.004f * (1.f + 1.5f * Hash(seed + i * 3 + 2));
                c.Fill(
                    {p.x - r - 2, p.y - r - 2, 2 * r + 4, 2 * r + 4},
                    [&](Vec2 q) { return sdf::Circle(q, p, r); }, accent.WithAlpha(0.6f));
            }
            // The hash inputs begin at seed + 500 because the loop above uses offsets up to 269;
            // overlapping ranges would place big stars exactly on small dots.
            for (uint32_t i = 0; i < 14; ++i) {
                Vec2 p{Hash(seed + 500 + i * 3) * w, Hash(seed + 501 + i * 3) * h};
                float r = u * (0.02f + 0.03f * Hash(seed + 502 + i * 3));
                c.Fill(
                    {p.x - r * 3, p.y - r * 3, r * 6, r * 6},
                    [&](Vec2 q) { return sdf::Circle(q, p, r * 0.5f); }, accent.WithAlpha(0.25f), r);
                c.Fill(
                    {p.x - r - 2, p.y - r - 2, 2 * r + 4, 2 * r + 4},
                    [&](Vec2 q) { return sdf::Star(q, p, r, 0.28f, 4, 0.5f); }, accent.WithAlpha(0.85f));
            }
            // The moon is a sharp disc, followed by a larger, faint and blurred disc that also
            // tints the moon itself slightly.
            c.Fill(
                all,
                [&](Vec2 q) {
                    return sdf::Circle(q, {w * 0.8f, h * 0.1f}, u * 0.08f);
                },
                Hex(0xFFF3C4, 0.9f), 2.f);
            c.Fill(
                all,
                [&](Vec2 q) {
                    return sdf::Circle(q, {w * 0.8f, h * 0.1f}, u * 0.14f);
                },
                Hex(0xFFF3C4, 0.18f), u * 0.08f);
            break;
        }
        case 6: {  // soft diagonal stripes
            float period = u * 0.18f;
            c.Fill(
                all,
                [&](Vec2 q) {
                    // The large multiple of the period keeps the argument of fmod positive, since
                    // fmod returns a negative result for a negative input. v is the position
                    // within one stripe period, from 0 up to 1.
                    float v = std::fmod((q.x + q.y) + 1e4f * period, period) / period;
                    // Negative for v between 0.28 and 0.72, so the stripes take 44% of each
                    // period. Multiplying by the period turns the fraction back into pixels, which
                    // the 2-pixel soft edge needs.
                    return (std::fabs(v - 0.5f) - 0.22f) * period;
                },
                accent.WithAlpha(0.22f), 2.f);
            break;
        }
        default: {  // diamonds on a lattice
            float step = u * 0.2f;
            // Rows are half a step apart and odd ones shift by half a step sideways, which gives
            // the lattice.
            for (int row = -1; row * step * 0.5f < h + step; ++row)
                for (int col = -1; col * step < w + step; ++col) {
                    Vec2 p{float(col) * step + (row % 2 ? step * 0.5f : 0.f), float(row) * step * 0.5f};
                    float r = step * 0.16f;
                    c.Fill(
                        {p.x - r * 2, p.y - r * 2, r * 4, r * 4},
                        [&](Vec2 q) { return (std::fabs(q.x - p.x) + std::fabs(q.y - p.y) - r) * 0.7071f; },
                        accent.WithAlpha(0.2f + 0.15f * Hash(uint32_t(row * 31 + col + 1000))));
                }
            break;
        }
    }
}

}  // namespace

// Paints gradient, glow, pattern and vignette in that order; the vignette comes last so that it
// darkens the pattern along with the gradient. The theme index wraps like the pack in TilePicture,
// so a saved index beyond the table still gives a theme.
ArgbImage ArtGenerator::Background(int theme, int width, int height) {
    const auto& themes = Themes();
    const ThemeStyle& t =
        themes[std::size_t(((theme % int(themes.size())) + int(themes.size())) % int(themes.size()))];
    PixelCanvas c(width, height);
    const float w = float(width), h = float(height);
    c.Fill(
        c.All(), [](Vec2) { return -1e6f; }, [&](Vec2 p) { return GradientAt(t.gradient, p.y / h); });
    // A glow behind the board area lifts the middle, a vignette settles the corners.
    c.Fill(
        c.All(),
        [&](Vec2 p) {
            return sdf::Ellipse(p, {w * 0.5f, h * 0.45f}, {w * 0.55f, h * 0.35f});
        },
        Color{1, 1, 1, 0.12f}, std::min(w, h) * 0.35f);
    // The seed uses the theme number before wrapping. With 8 themes, 0 and 8 share colours and
    // pattern, but their seeds are 7919 and 71271, so scattered shapes land elsewhere.
    Pattern(c, t, w, h, uint32_t(theme + 1) * 7919u);
    c.Fill(
        c.All(),
        [&](Vec2 p) {
            // The minus sign turns the ellipse inside out, so the fill applies outside it. The
            // corners lie just within the ellipse, since 0.44 + 0.48 is about 0.93 and below 1, so
            // the darkening there comes from the very wide soft edge; reducing that blur would
            // weaken the vignette.
            return -sdf::Ellipse(p, {w * 0.5f, h * 0.5f}, {w * 0.75f, h * 0.72f});
        },
        Color{0.02f, 0.02f, 0.1f, 0.22f}, std::min(w, h) * 0.4f);
    return c.ToImage();
}

ArgbImage ArtGenerator::ThemeIcon(int theme, int width, int height) {
    // The theme's own background in a rounded card with a white border, as the theme chooser shows it.
    ArgbImage bg = Background(theme, width, height);
    // The order counts here: the background is copied in, the mask cuts it to the card, and the
    // border is drawn last so that the mask does not trim it. The card stays 2 pixels inside the
    // image.
    PixelCanvas c(width, height);
    const float w = float(width), h = float(height), r = std::min(w, h) * 0.1f;
    auto card = [&](Vec2 p) {
        return sdf::RoundBox(p, {w * 0.5f, h * 0.5f}, {w * 0.5f - 2, h * 0.5f - 2}, r);
    };
    c.Blit(bg, 0, 0);
    c.Mask(card);
    c.Fill(
        c.All(), [&](Vec2 p) { return sdf::Ring(card(p) + 3.f, 3.f); }, Color{1, 1, 1, 0.95f});
    return c.ToImage();
}

// ---------------------------------------------------------------- stars, coins, pig

ArgbImage ArtGenerator::Star(bool filled, int size) {
    // Both variants share one outline, so a filled star can replace an empty one in the same spot
    // without a visible jump.
    PixelCanvas c(size, size);
    const float s = float(size);
    const Vec2 centre{s * 0.5f, s * 0.53f};
    auto d = [&](Vec2 p) { return sdf::Star(p, centre, s * 0.44f, 0.5f, 5, s * 0.05f); };
    if (filled) {
        Glossy(c, d, Hex(0xFFC21A), s * 0.04f, s * 0.1f, s * 0.9f, s * 0.04f, 0.4f, Hex(0xD97B00));
        c.Fill(
            c.All(), [&](Vec2 p) { return sdf::Ring(d(p) + s * 0.045f, s * 0.012f); }, Hex(0xFFF4B0, 0.8f));
    } else {
        // The empty star has no shadow and a weaker gloss, which makes it look flat, and the
        // blurred darker fill after it suggests a hollow.
        Glossy(c, d, Hex(0x8D9AB5), s * 0.03f, s * 0.1f, s * 0.9f, 0.f, 0.15f, Hex(0x5D6983));
        c.Fill(
            c.All(), [&](Vec2 p) { return d(p) + s * 0.08f; }, Hex(0x6F7C98, 0.55f), s * 0.04f);
    }
    return c.ToImage();
}

ArgbImage ArtGenerator::Coin(int size) {
    // At 100 pixels the face has centre (50, 47) and radius 42, so it spans y from 5 to 89, the
    // values given to Glossy, and the edge below ends at 95.
    PixelCanvas c(size, size);
    const float s = float(size);
    const Vec2 centre{s * 0.5f, s * 0.47f};
    auto d = [&](Vec2 p) { return sdf::Circle(p, centre, s * 0.42f); };
    Glossy(c, d, Hex(0xFFB81C), s * 0.06f, s * 0.05f, s * 0.89f, s * 0.04f, 0.f, Hex(0xC97800));
    // Raised inner disc with an embossed star.
    c.Fill(
        c.All(), [&](Vec2 p) { return sdf::Ring(sdf::Circle(p, centre, s * 0.31f), s * 0.022f); },
        Hex(0xE39400));
    // The star is painted twice: a darker copy slightly lower, then the light one. The strip of
    // the dark copy left visible below makes the star look raised.
    c.Fill(
        c.All(),
        [&](Vec2 p) {
            return sdf::Star(p, centre + Vec2{0, s * 0.012f}, s * 0.2f, 0.5f, 5, s * 0.02f);
        },
        Hex(0xD48700));
    c.Fill(
        c.All(), [&](Vec2 p) { return sdf::Star(p, centre, s * 0.2f, 0.5f, 5, s * 0.02f); }, Hex(0xFFE47A));
    // A crescent of light at the upper left: a disc of radius 0.38 minus a larger one shifted down
    // and to the right. The shift is about 0.128 long, so the cut leaves roughly 0.38 - (0.42 -
    // 0.128) = 0.088 of the size at the widest point.
    c.Fill(
        c.All(),
        [&](Vec2 p) {
            return sdf::Intersect(sdf::Circle(p, centre, s * 0.38f),
                                  -sdf::Circle(p, centre + Vec2{s * 0.08f, s * 0.1f}, s * 0.42f));
        },
        Color{1, 1, 1, 0.45f});
    return c.ToImage();
}

ArgbImage ArtGenerator::GoldPig(int size) {
    PixelCanvas c(size, size);
    const float s = float(size);
    // Converts fractions of the image into pixels, for positions as well as for sizes, so the
    // whole figure scales together.
    auto P = [&](float x, float y) { return Vec2{x * s, y * s}; };
    // Torso, snout, ears and legs are merged into one distance function, so Glossy gives them a
    // single continuous edge and shadow. Drawing them one by one would show seams where they join.
    auto body = [&](Vec2 p) {
        float d = sdf::Ellipse(p, P(0.48f, 0.56f), P(0.36f, 0.28f));
        d = sdf::SmoothUnion(d, sdf::Ellipse(p, P(0.84f, 0.55f), P(0.08f, 0.1f)), s * 0.04f);  // snout
        // Short, round ears leaning forward (towards the snout): a pig, not a cat.
        for (Vec2 ear : {P(0.65f, 0.27f), P(0.50f, 0.27f)})
            d = sdf::SmoothUnion(d, sdf::Ellipse(Rotate(p, ear, -35.f), ear, P(0.05f, 0.085f)), s * 0.025f);
        for (float lx : {0.26f, 0.40f, 0.58f, 0.70f})
            d = sdf::SmoothUnion(d, sdf::RoundBox(p, P(lx, 0.82f), P(0.045f, 0.07f), s * 0.03f), s * 0.03f);
        return d;
    };
    Glossy(c, body, Hex(0xFFB82E), s * 0.03f, s * 0.14f, s * 0.9f, s * 0.04f, 0.35f, Hex(0xC27200));
    Rect all = c.All();
    // Curly tail, snout, nostrils, eye, ear shading and the coin slot.
    c.Fill(
        all,
        [&](Vec2 p) {
            // The tail is a small ring with a bite taken out at its lower right, on the side
            // facing the body, so that it reads as a curl and not as a closed loop.
            float ring = sdf::Ring(sdf::Circle(p, P(0.1f, 0.5f), s * 0.045f), s * 0.014f);
            return sdf::Intersect(ring, -sdf::Circle(p, P(0.14f, 0.54f), s * 0.03f));
        },
        Hex(0xE08E00));
    c.Fill(
        all, [&](Vec2 p) { return sdf::Ellipse(p, P(0.85f, 0.55f), P(0.065f, 0.08f)); }, Hex(0xFFD36B));
    for (float ny : {0.52f, 0.58f})
        c.Fill(
            all, [&](Vec2 p) { return sdf::Ellipse(p, P(0.86f, ny), P(0.016f, 0.022f)); }, Hex(0xB86A00));
    c.Fill(
        all, [&](Vec2 p) { return sdf::Circle(p, P(0.68f, 0.44f), s * 0.032f); }, kInk);
    c.Fill(
        all, [&](Vec2 p) { return sdf::Circle(p, P(0.678f, 0.43f), s * 0.011f); }, Color::White());
    // The ear shading turns by the same -35 degrees as the ears in the body shape; change both
    // together.
    for (Vec2 ear : {P(0.655f, 0.265f), P(0.505f, 0.265f)})
        c.Fill(
            all, [&](Vec2 p) { return sdf::Ellipse(Rotate(p, ear, -35.f), ear, P(0.026f, 0.05f)); },
            Hex(0xE58F00, 0.75f));
    c.Fill(
        all, [&](Vec2 p) { return sdf::RoundBox(p, P(0.45f, 0.33f), P(0.1f, 0.016f), s * 0.016f); },
        Hex(0x7A4300));
    c.Fill(
        all, [&](Vec2 p) { return sdf::Ellipse(p, P(0.75f, 0.62f), P(0.04f, 0.025f)); }, Hex(0xFF8A65, 0.45f),
        s * 0.02f);
    return c.ToImage();
}

// ---------------------------------------------------------------- panels, buttons, bars

int ArtGenerator::SliceBorder(PanelStyle style) {
    switch (style) {
        case PanelStyle::Popup:
            return 64;
        case PanelStyle::Header:
            return 48;
        case PanelStyle::Frame:
            return 40;
        default:
            return 40;
    }
}
// Button sizes its image from this value, so drawing and slicing stay in step as long as both read
// it here.
int ArtGenerator::ButtonSliceBorder() {
    return 52;
}
// Plays the same part for BarTrack, which adds 8 pixels of stretchable middle in width and 4 in
// height.
int ArtGenerator::BarTrackSliceBorder() {
    return 24;
}

ArgbImage ArtGenerator::Panel(PanelStyle style) {
    // Two borders plus a 16-pixel middle that can stretch: 144 for the popup, 112 for the header
    // and 96 for the others. The shapes below use fixed pixels, so a new border value calls for a
    // look at their margins and radii.
    const int size = SliceBorder(style) * 2 + 16;
    PixelCanvas c(size, size);
    const float s = float(size);
    switch (style) {
        case PanelStyle::Popup: {
            const float margin = 14.f, r = 40.f;
            auto d = [&](Vec2 p) {
                return sdf::RoundBox(p, {s * 0.5f, s * 0.5f - 4}, {s * 0.5f - margin, s * 0.5f - margin}, r);
            };
            // The shape is 4 pixels above the middle, which makes room for the 8-pixel edge: face
            // from 10 to s - 18, edge down to s - 10.
            Glossy(c, d, Hex(0xEEF3FC), 8.f, margin, s - margin, 10.f, 0.f, Hex(0xB3C2DE));
            c.Fill(
                c.All(), [&](Vec2 p) { return sdf::Ring(d(p) + 2.5f, 2.5f); }, Color{1, 1, 1, 0.9f});
            break;
        }
        case PanelStyle::Inset: {
            auto d = [&](Vec2 p) {
                return sdf::RoundBox(p, {s * 0.5f, s * 0.5f}, {s * 0.5f - 4, s * 0.5f - 4}, 28.f);
            };
            c.Fill(c.All(), d, Hex(0xD7E1F2));
            c.Fill(
                c.All(),
                [&](Vec2 p) {
                    return std::max(d(p - Vec2{0, 5}), -d(p));
                },
                Color{0.25f, 0.33f, 0.5f, 0.25f}, 4.f);
            // The paler floor is the outline shrunk by 4 pixels and moved up by 4. It touches the
            // top, leaves 4 pixels of the base colour at the sides and 8 at the bottom.
            c.Fill(
                c.All(),
                [&](Vec2 p) {
                    return d(p + Vec2{0, 4}) + 4.f;
                },
                Hex(0xE6ECF8));
            break;
        }
        case PanelStyle::Dark: {
            auto d = [&](Vec2 p) {
                return sdf::RoundBox(p, {s * 0.5f, s * 0.5f}, {s * 0.5f - 4, s * 0.5f - 4}, 30.f);
            };
            // Both gradient colours are translucent, so the scene behind a dark panel stays
            // visible, a little less so towards the bottom.
            c.Fill(c.All(), d, VerticalGradient{Hex(0x1B2550, 0.62f), Hex(0x0E1534, 0.72f), 4, s - 4});
            c.Fill(
                c.All(), [&](Vec2 p) { return sdf::Ring(d(p) + 1.5f, 1.5f); }, Color{1, 1, 1, 0.22f});
            break;
        }
        case PanelStyle::Header: {
            auto d = [&](Vec2 p) {
                return sdf::RoundBox(p, {s * 0.5f, s * 0.5f - 3}, {s * 0.5f - 8, s * 0.5f - 12}, 34.f);
            };
            Glossy(c, d, Hex(0xFF8A3D), 7.f, 9.f, s - 15.f, 6.f, 0.35f, Hex(0xD4561A));
            break;
        }
        case PanelStyle::Frame: {
            auto d = [&](Vec2 p) {
                return sdf::RoundBox(p, {s * 0.5f, s * 0.5f}, {s * 0.5f - 6, s * 0.5f - 6}, 26.f);
            };
            c.Fill(
                c.All(), [&](Vec2 p) { return sdf::Ring(d(p) + 5.f, 5.f) - 2.f; }, Hex(0xFFB300, 0.6f), 5.f);
            c.Fill(
                c.All(), [&](Vec2 p) { return sdf::Ring(d(p) + 5.f, 4.f); }, Hex(0xFFD54A));
            c.Fill(
                c.All(), [&](Vec2 p) { return sdf::Ring(d(p) + 5.f, 1.2f); }, Hex(0xFFF6C8));
            break;
        }
    }
    return c.ToImage();
}

ArgbImage ArtGenerator::Button(ButtonColor color) {
    // Both tables are indexed by the numeric value of ButtonColor, so their order must follow that
    // enum, and a further colour needs an entry in each.
    static const std::array<uint32_t, 6> bases = {0x3FC94A, 0x2E9BFF, 0xFF9F1A, 0xFF4F5E, 0x9B6BE8, 0xA3AEBD};
    static const std::array<uint32_t, 6> edges = {0x23913A, 0x1A66C4, 0xD46A00, 0xC42338, 0x6A3FB8, 0x768294};
    const int b = ButtonSliceBorder();
    const int w = b * 2 + 16, h = b * 2 + 8;
    PixelCanvas c(w, h);
    const float fw = float(w), fh = float(h);
    const float depth = 9.f, margin = 8.f;
    const Vec2 centre{fw * 0.5f, fh * 0.5f - depth * 0.5f};
    // The height gives up the depth as well as both margins. With border 52 the image is 120 by
    // 112: the face spans y from 8 to 95 and the 9-pixel edge ends at 104, which leaves 8 pixels
    // free at the top and at the bottom.
    const Vec2 half{fw * 0.5f - margin, fh * 0.5f - margin - depth * 0.5f};
    auto d = [&](Vec2 p) { return sdf::RoundBox(p, centre, half, 36.f); };
    std::size_t k = std::size_t(color);
    Glossy(c, d, Hex(bases[k]), depth, centre.y - half.y, centre.y + half.y, 6.f, 0.32f, Hex(edges[k]));
    // A dark line just inside the face, taken from the edge colour, separates the button from
    // backgrounds of a similar hue.
    c.Fill(
        c.All(), [&](Vec2 p) { return sdf::Ring(d(p) + 1.5f, 1.5f); }, Shade(Hex(edges[k]), 0.9f));
    return c.ToImage();
}

ArgbImage ArtGenerator::BarTrack() {
    const int b = BarTrackSliceBorder();
    const int w = b * 2 + 8, h = b * 2 + 4;
    PixelCanvas c(w, h);
    const float fw = float(w), fh = float(h);
    auto d = [&](Vec2 p) {
        // The corner radius equals half the inner height, so the ends are full half circles.
        return sdf::RoundBox(p, {fw * 0.5f, fh * 0.5f}, {fw * 0.5f - 2, fh * 0.5f - 2}, fh * 0.5f - 2);
    };
    c.Fill(c.All(), d, Hex(0x0F1838, 0.55f));
    c.Fill(
        c.All(),
        [&](Vec2 p) {
            return std::max(d(p - Vec2{0, 4}), -d(p));
        },
        Color{0, 0, 0, 0.35f}, 3.f);
    c.Fill(
        c.All(), [&](Vec2 p) { return sdf::Ring(d(p) + 1.f, 1.f); }, Color{1, 1, 1, 0.35f});
    return c.ToImage();
}

ArgbImage ArtGenerator::BarFill(BarStyle style, int width, int height) {
    PixelCanvas c(width, height);
    const float w = float(width), h = float(height);
    // Styles other than Time and Star fall through to blue, so a new style would be blue until it
    // gets its own case here.
    Color base = style == BarStyle::Time   ? Hex(0x5BE36B)
                 : style == BarStyle::Star ? Hex(0xFFC21A)
                                           : Hex(0x3FB6FF);
    // Leaves 4 pixels free on each side and rounds the ends completely. The radius comes from the
    // height, so the bar is meant to be wider than it is high.
    auto d = [&](Vec2 p) {
        return sdf::RoundBox(p, {w * 0.5f, h * 0.5f}, {w * 0.5f - 4, h * 0.5f - 4}, h * 0.5f - 4);
    };
    c.Fill(c.All(), d, VerticalGradient{Shade(base, 1.35f), Shade(base, 0.82f), 4, h - 4});
    c.Fill(
        c.All(), [&](Vec2 p) { return std::max(d(p) + 5.f, p.y - h * 0.42f); }, Color{1, 1, 1, 0.45f});
    // Soft diagonal stripes give the bar some motion.
    c.Fill(
        c.All(),
        [&](Vec2 p) {
            float period = h * 1.1f;
            float v = std::fmod(p.x + p.y + period * 100.f, period) / period;
            // The max with d(p) keeps the stripes inside the bar. They take 36% of each period: at
            // height 40 the period is 44 pixels, of which about 16 along the bar are lit. The
            // offset of 100 periods above keeps fmod away from negative input.
            return std::max(d(p), (std::fabs(v - 0.5f) - 0.18f) * period);
        },
        Color{1, 1, 1, 0.14f}, 2.f);
    return c.ToImage();
}

// ---------------------------------------------------------------- bomb, hammer, boosters, hand

ArgbImage ArtGenerator::Bomb(int size) {
    PixelCanvas c(size, size);
    const float s = float(size);
    const Vec2 centre{s * 0.45f, s * 0.58f};
    // The remaining parts are placed in multiples of this radius, so cap, fuse and highlight
    // follow when the body is resized. The spark already reaches about 0.94 of the width, which
    // leaves little room to grow or to move right.
    const float r = s * 0.33f;
    const Rect all = c.All();
    auto body = [&](Vec2 p) { return sdf::Circle(p, centre, r); };
    Glossy(c, body, Hex(0x394055), s * 0.03f, centre.y - r, centre.y + r, s * 0.04f, 0.f, Hex(0x1E2232));
    c.Fill(
        all,
        [&](Vec2 p) {
            return sdf::Ellipse(p, centre + Vec2{-r * 0.4f, -r * 0.42f}, {r * 0.22f, r * 0.14f});
        },
        Color{1, 1, 1, 0.55f}, 2.f);
    // The fuse's metal cap sits on the body's shoulder.
    auto cap = [&](Vec2 p) {
        // Sampling at -45 degrees tilts the cap 45 degrees clockwise, so it points away from the
        // body's centre. Its own centre lies about 0.88 of the radius out, and painting it after
        // the body makes it sit on the rim.
        return sdf::RoundBox(Rotate(p, centre + Vec2{r * 0.62f, -r * 0.62f}, -45.f),
                             centre + Vec2{r * 0.62f, -r * 0.62f}, {s * 0.09f, s * 0.07f}, s * 0.02f);
    };
    // No edge colour is given, so Glossy darkens the base for it.
    Glossy(c, cap, Hex(0x6B7688), s * 0.01f, centre.y - r, centre.y - r * 0.4f, s * 0.02f, 0.3f);
    // Curved fuse and its spark.
    Vec2 f0 = centre + Vec2{r * 0.78f, -r * 0.8f};
    // Two straight pieces joined at f1 suggest the bend. At size 100 the fuse runs from about (71,
    // 32) through (78, 27) to (83, 20), where the spark is centred.
    Vec2 f1 = f0 + Vec2{s * 0.07f, -s * 0.05f}, f2 = f1 + Vec2{s * 0.05f, -s * 0.07f};
    c.Fill(
        all,
        [&](Vec2 p) {
            return std::min(sdf::Segment(p, f0, f1, s * 0.022f), sdf::Segment(p, f1, f2, s * 0.022f));
        },
        Hex(0xC8A06A));
    // The spark is layered from a blurred glow to an orange star and a smaller yellow one; another
    // order would hide the smaller layers.
    c.Fill(
        all, [&](Vec2 p) { return sdf::Circle(p, f2, s * 0.1f); }, Hex(0xFFB300, 0.5f), s * 0.06f);
    c.Fill(
        all, [&](Vec2 p) { return sdf::Star(p, f2, s * 0.11f, 0.4f, 8, s * 0.01f); }, Hex(0xFF7A00));
    c.Fill(
        all, [&](Vec2 p) { return sdf::Star(p, f2, s * 0.065f, 0.45f, 8, s * 0.005f); }, Hex(0xFFF176));
    return c.ToImage();
}

ArgbImage ArtGenerator::Hammer(int size) {
    PixelCanvas c(size, size);
    const float s = float(size);
    const Vec2 pivot{s * 0.5f, s * 0.5f};
    const float angle = 40.f;
    // The parts are described as an upright hammer and the sample point is turned back by the
    // angle, so the tool leans 40 degrees to the right. Glossy moves the sample point before this
    // rotation, so shadow and lower edge still fall straight down.
    auto R = [&](Vec2 p) { return Rotate(p, pivot, -angle); };
    auto handle = [&](Vec2 p) {
        return sdf::RoundBox(R(p), {s * 0.5f, s * 0.62f}, {s * 0.055f, s * 0.3f}, s * 0.05f);
    };
    Glossy(c, handle, Hex(0xD08A4A), s * 0.02f, s * 0.3f, s * 0.95f, s * 0.04f, 0.f, Hex(0x8E5424));
    c.Fill(
        c.All(),
        [&](Vec2 p) {
            return sdf::RoundBox(R(p), {s * 0.5f, s * 0.82f}, {s * 0.065f, s * 0.09f}, s * 0.04f);
        },
        Hex(0xE65A3C));
    // Head after handle: the upright handle begins at 0.32 and the head ends at 0.39, and that
    // overlap hides the joint.
    auto head = [&](Vec2 p) {
        return sdf::RoundBox(R(p), {s * 0.5f, s * 0.27f}, {s * 0.3f, s * 0.12f}, s * 0.05f);
    };
    Glossy(c, head, Hex(0xA9B6C8), s * 0.03f, s * 0.1f, s * 0.45f, s * 0.03f, 0.45f, Hex(0x5F6C80));
    c.Fill(
        c.All(),
        [&](Vec2 p) {
            return sdf::RoundBox(R(p), {s * 0.5f, s * 0.27f}, {s * 0.045f, s * 0.125f}, s * 0.01f);
        },
        Hex(0x7C899C, 0.8f));
    return c.ToImage();
}

ArgbImage ArtGenerator::Booster(BoosterArt kind, int size) {
    PixelCanvas c(size, size);
    const float s = float(size);
    const Vec2 centre{s * 0.5f, s * 0.48f};
    const Rect all = c.All();
    // Face and edge colours of the badge, indexed by the numeric value of BoosterArt. Each table
    // has three entries, so a fourth kind needs one in both before it can be drawn.
    static const std::array<uint32_t, 3> badge = {0xFFB020, 0x9B6BE8, 0x22C7B8};
    static const std::array<uint32_t, 3> badgeEdge = {0xD07A00, 0x6A3FB8, 0x12897F};
    std::size_t k = std::size_t(kind);
    auto disc = [&](Vec2 p) { return sdf::Circle(p, centre, s * 0.42f); };
    Glossy(c, disc, Hex(badge[k]), s * 0.05f, centre.y - s * 0.42f, centre.y + s * 0.42f, s * 0.04f, 0.3f,
           Hex(badgeEdge[k]));
    const float line = s * 0.035f;
    switch (kind) {
        case BoosterArt::FindMatch: {  // a light bulb with rays
            Vec2 bulb = centre + Vec2{0, -s * 0.06f};
            auto glass = [&](Vec2 p) {
                return sdf::SmoothUnion(
                    sdf::Circle(p, bulb, s * 0.16f),
                    sdf::RoundBox(p, bulb + Vec2{0, s * 0.15f}, {s * 0.07f, s * 0.06f}, s * 0.02f),
                    s * 0.05f);
            };
            Symbol(c, glass, line, Hex(0xFFF6B0));
            auto base = [&](Vec2 p) {
                return std::min(
                    sdf::RoundBox(p, bulb + Vec2{0, s * 0.245f}, {s * 0.075f, s * 0.022f}, s * 0.02f),
                    sdf::RoundBox(p, bulb + Vec2{0, s * 0.3f}, {s * 0.05f, s * 0.02f}, s * 0.02f));
            };
            Symbol(c, base, line, Hex(0xE8EDF5));
            auto rays = [&](Vec2 p) {
                // Starts from a huge distance so that the first ray replaces it at once.
                float d = 1e9f;
                for (float a : {-60.f, -30.f, 0.f, 30.f, 60.f}) {
                    // Angle 0 points straight up because y grows downwards; 30 degrees gives (0.5,
                    // -0.87). The rays start at 0.22 of the size, clear of the glass with its
                    // radius of 0.16.
                    Vec2 dir{std::sin(a * kDeg2Rad), -std::cos(a * kDeg2Rad)};
                    d = std::min(
                        d, sdf::Segment(p, bulb + dir * (s * 0.22f), bulb + dir * (s * 0.29f), s * 0.016f));
                }
                return d;
            };
            Symbol(c, rays, line * 0.6f);
            break;
        }
        case BoosterArt::Shuffle: {  // two crossing arrows
            auto arrows = [&](Vec2 p) {
                Vec2 a0 = centre + Vec2{-s * 0.22f, s * 0.12f}, a1 = centre + Vec2{s * 0.14f, -s * 0.12f};
                Vec2 b0 = centre + Vec2{-s * 0.22f, -s * 0.12f}, b1 = centre + Vec2{s * 0.14f, s * 0.12f};
                float d = std::min(sdf::Segment(p, a0, a1, s * 0.035f), sdf::Segment(p, b0, b1, s * 0.035f));
                // ArrowHead needs unit directions, hence the division by the length. Each head is
                // 0.1 of the size long and its tip lies 0.1 beyond the shaft's end, so its base
                // meets the shaft exactly.
                Vec2 da = (a1 - a0) / (a1 - a0).Length(), db = (b1 - b0) / (b1 - b0).Length();
                d = std::min(d, ArrowHead(p, a1 + da * (s * 0.1f), da, s * 0.1f));
                return std::min(d, ArrowHead(p, b1 + db * (s * 0.1f), db, s * 0.1f));
            };
            Symbol(c, arrows, line);
            break;
        }
        case BoosterArt::SwapTex: {  // two cards and a turning arrow
            auto cards = [&](Vec2 p) {
                float back =
                    sdf::RoundBox(Rotate(p, centre + Vec2{s * 0.07f, -s * 0.04f}, 12.f),
                                  centre + Vec2{s * 0.07f, -s * 0.04f}, {s * 0.11f, s * 0.14f}, s * 0.03f);
                return back;
            };
            // The two cards are separate symbols, back one first, so that the front card's outline
            // and shadow fall on the one behind. They tilt in opposite directions.
            Symbol(c, cards, line, Hex(0xCFF7F2));
            auto front = [&](Vec2 p) {
                return sdf::RoundBox(Rotate(p, centre + Vec2{-s * 0.07f, s * 0.04f}, -10.f),
                                     centre + Vec2{-s * 0.07f, s * 0.04f}, {s * 0.11f, s * 0.14f}, s * 0.03f);
            };
            Symbol(c, front, line);
            // The star repeats the colour this badge uses for its face, so that it looks cut
            // through the card; change the two together.
            c.Fill(
                all,
                [&](Vec2 p) {
                    return sdf::Star(p, centre + Vec2{-s * 0.07f, s * 0.04f}, s * 0.07f, 0.45f, 5, 1.f);
                },
                Hex(0x22C7B8));
            auto turn = [&](Vec2 p) {
                Vec2 o = centre + Vec2{s * 0.05f, s * 0.02f};
                float ring = sdf::Ring(sdf::Circle(p, o, s * 0.3f), s * 0.022f);
                float keep =
                    std::max(p.x - o.x - s * 0.02f, -(p.y - o.y) - s * 0.05f);  // lower right quarter only
                // keep is positive to the right of o or well above it, so this line removes the
                // lower left part of the ring. The next line removes what lies above o. What
                // remains is the lower right quarter, whose right end carries the upward arrow
                // head.
                float d = std::max(ring, -keep);
                d = std::max(d, -(p.y - o.y));
                return std::min(d, ArrowHead(p, o + Vec2{s * 0.3f, -s * 0.08f}, {0, -1}, s * 0.09f));
            };
            Symbol(c, turn, line * 0.6f);
            break;
        }
    }
    return c.ToImage();
}

ArgbImage ArtGenerator::PointerHand(int size) {
    PixelCanvas c(size, size);
    const float s = float(size);
    auto P = [&](float x, float y) { return Vec2{x * s, y * s}; };
    // Finger, palm, thumb and folded fingers blend into one shape so that the outline runs round
    // the whole hand and not round each finger. The tip of the index finger is at about (0.42,
    // 0.065) of the image, the point to line up when the hand should indicate something.
    auto hand = [&](Vec2 p) {
        float d = sdf::Segment(p, P(0.42f, 0.14f), P(0.42f, 0.55f), s * 0.075f);  // index finger
        d = sdf::SmoothUnion(d, sdf::RoundBox(p, P(0.52f, 0.7f), P(0.2f, 0.18f), s * 0.1f), s * 0.04f);
        d = sdf::SmoothUnion(d, sdf::Segment(p, P(0.36f, 0.68f), P(0.22f, 0.56f), s * 0.065f),
                             s * 0.03f);  // thumb
        for (float fx : {0.54f, 0.64f})
            d = sdf::SmoothUnion(d, sdf::Segment(p, P(fx, 0.5f), P(fx, 0.6f), s * 0.065f), s * 0.02f);
        d = sdf::SmoothUnion(d, sdf::Segment(p, P(0.73f, 0.55f), P(0.73f, 0.64f), s * 0.06f), s * 0.02f);
        return d;
    };
    const Rect all = c.All();
    c.Fill(
        all, [&](Vec2 p) { return hand(p - P(0.02f, 0.03f)) - s * 0.03f; }, Color{0, 0, 0, 0.25f}, s * 0.04f);
    // The outline is a grown copy in dark ink that the hand painted next covers, except for a rim
    // of about 0.028 of the size.
    c.Fill(
        all, [&](Vec2 p) { return hand(p) - s * 0.028f; }, kInk);
    c.Fill(all, hand, VerticalGradient{Hex(0xFFFFFF), Hex(0xFFE4CF), s * 0.1f, s * 0.9f});
    // Knuckle creases.
    for (float fx : {0.54f, 0.64f, 0.73f})
        c.Fill(
            all, [&](Vec2 p) { return sdf::Segment(p, P(fx, 0.6f), P(fx, 0.66f), s * 0.008f); },
            Hex(0xC9A58C, 0.9f));
    c.Fill(
        all, [&](Vec2 p) { return sdf::Segment(p, P(0.40f, 0.16f), P(0.40f, 0.24f), s * 0.018f); },
        Color{1, 1, 1, 0.8f});
    return c.ToImage();
}

// The lambdas before the switch hold shapes shared by the on and off variants; they cost next to
// nothing for other icons, since their distances are computed only when a Fill calls them. Most
// cases build one distance function for Symbol. Theme and Video add coloured details after it, and
// Gift uses Glossy to keep its own colours.
ArgbImage ArtGenerator::Icon(IconArt icon, int size) {
    PixelCanvas c(size, size);
    const float s = float(size);
    const Vec2 m{s * 0.5f, s * 0.5f};
    const float line = s * 0.03f;
    auto P = [&](float x, float y) { return Vec2{x * s, y * s}; };
    auto slash = [&](Vec2 p) { return sdf::Segment(p, P(0.2f, 0.2f), P(0.8f, 0.8f), s * 0.05f); };
    auto speaker = [&](Vec2 p) {
        float box = sdf::RoundBox(p, P(0.26f, 0.5f), P(0.08f, 0.1f), s * 0.02f);
        float cone = sdf::Polygon(p, {P(0.28f, 0.42f), P(0.5f, 0.24f), P(0.5f, 0.76f), P(0.28f, 0.58f)});
        return sdf::SmoothUnion(box, cone, s * 0.02f);
    };
    auto note = [&](Vec2 p) {
        float d = sdf::Ellipse(p, P(0.34f, 0.7f), P(0.11f, 0.085f));
        d = std::min(d, sdf::Ellipse(p, P(0.7f, 0.62f), P(0.11f, 0.085f)));
        d = std::min(d, sdf::Segment(p, P(0.43f, 0.7f), P(0.43f, 0.24f), s * 0.035f));
        d = std::min(d, sdf::Segment(p, P(0.79f, 0.62f), P(0.79f, 0.18f), s * 0.035f));
        return std::min(d,
                        sdf::Polygon(p, {P(0.4f, 0.2f), P(0.82f, 0.12f), P(0.82f, 0.26f), P(0.4f, 0.34f)}));
    };
    switch (icon) {
        case IconArt::Pause:
            Symbol(
                c,
                [&](Vec2 p) {
                    return std::min(sdf::RoundBox(p, P(0.36f, 0.5f), P(0.085f, 0.27f), s * 0.05f),
                                    sdf::RoundBox(p, P(0.64f, 0.5f), P(0.085f, 0.27f), s * 0.05f));
                },
                line);
            break;
        case IconArt::Play:
            Symbol(
                c,
                [&](Vec2 p) {
                    // Subtracting from the polygon's distance grows the triangle by 0.04 of the
                    // size and rounds its corners.
                    return sdf::Polygon(p, {P(0.34f, 0.24f), P(0.76f, 0.5f), P(0.34f, 0.76f)}) - s * 0.04f;
                },
                line);
            break;
        case IconArt::Close:
            Symbol(
                c,
                [&](Vec2 p) {
                    return std::min(sdf::Segment(p, P(0.28f, 0.28f), P(0.72f, 0.72f), s * 0.07f),
                                    sdf::Segment(p, P(0.72f, 0.28f), P(0.28f, 0.72f), s * 0.07f));
                },
                line);
            break;
        case IconArt::Check:
            Symbol(
                c,
                [&](Vec2 p) {
                    return std::min(sdf::Segment(p, P(0.24f, 0.52f), P(0.42f, 0.7f), s * 0.07f),
                                    sdf::Segment(p, P(0.42f, 0.7f), P(0.76f, 0.3f), s * 0.07f));
                },
                line);
            break;
        case IconArt::Settings:
            Symbol(
                c,
                [&](Vec2 p) {
                    // Eight shallow star points act as teeth: their valleys lie at 0.36 * 0.78 =
                    // 0.28 of the size. The disc fills out the body, and the hub is subtracted
                    // last so that nothing closes the hole again.
                    float gear = sdf::Star(p, m, s * 0.36f, 0.78f, 8, s * 0.04f);
                    gear = sdf::SmoothUnion(gear, sdf::Circle(p, m, s * 0.27f), s * 0.02f);
                    return sdf::Subtract(gear, sdf::Circle(p, m, s * 0.11f));
                },
                line);
            break;
        case IconArt::SoundOn:
        case IconArt::SoundOff:
            Symbol(
                c,
                [&](Vec2 p) {
                    float d = speaker(p);
                    if (icon == IconArt::SoundOn)
                        for (float r : {0.16f, 0.28f}) {
                            float arc = sdf::Ring(sdf::Circle(p, P(0.5f, 0.5f), s * r), s * 0.035f);
                            // Keeps the part of each ring where the vertical offset is less than
                            // 1.1 times the offset to the right, a wedge of about 48 degrees up
                            // and down. Points left of the middle never pass, so the speaker
                            // itself stays free of arcs.
                            d = std::min(d, std::max(arc, std::fabs(p.y - m.y) - (p.x - m.x) * 1.1f));
                        }
                    return d;
                },
                line);
            // The slash is a second symbol painted on top, which gives it an outline of its own
            // that separates the red bar from the white speaker.
            if (icon == IconArt::SoundOff) Symbol(c, slash, line, Hex(0xFF4F5E));
            break;
        case IconArt::MusicOn:
        case IconArt::MusicOff:
            Symbol(c, note, line);
            if (icon == IconArt::MusicOff) Symbol(c, slash, line, Hex(0xFF4F5E));
            break;
        case IconArt::Home:
            Symbol(
                c,
                [&](Vec2 p) {
                    float roof =
                        sdf::Polygon(p, {P(0.5f, 0.16f), P(0.86f, 0.48f), P(0.14f, 0.48f)}) - s * 0.02f;
                    float house = sdf::RoundBox(p, P(0.5f, 0.62f), P(0.25f, 0.2f), s * 0.04f);
                    float door = sdf::RoundBox(p, P(0.5f, 0.72f), P(0.07f, 0.12f), s * 0.03f);
                    // The door is cut from roof and house together and stays open, so the button's
                    // colour shows through it.
                    return sdf::Subtract(std::min(roof, house), door);
                },
                line);
            break;
        case IconArt::Restart:
            Symbol(
                c,
                [&](Vec2 p) {
                    float ring = sdf::Ring(sdf::Circle(p, m, s * 0.25f), s * 0.055f);
                    // Open at the upper right quarter, where the arrow head sits.
                    float quarter = std::max(m.x - p.x, p.y - m.y);
                    // quarter is negative only to the right of and above the centre, and
                    // subtracting that region opens the ring there. The arrow head has its tip at
                    // y 0.36 and is 0.14 long, so its base lies at 0.50, where the ring's right
                    // end stops.
                    float d = sdf::Subtract(ring, quarter);
                    return std::min(d, ArrowHead(p, P(0.75f, 0.36f), {0.f, -1.f}, s * 0.14f));
                },
                line);
            break;
        case IconArt::Plus:
            Symbol(
                c,
                [&](Vec2 p) {
                    return std::min(sdf::Segment(p, P(0.5f, 0.24f), P(0.5f, 0.76f), s * 0.075f),
                                    sdf::Segment(p, P(0.24f, 0.5f), P(0.76f, 0.5f), s * 0.075f));
                },
                line);
            break;
        case IconArt::Lock:
            Symbol(
                c,
                [&](Vec2 p) {
                    // The ring is cut off below y = 0.5. The lock's body starts at 0.45, so the
                    // cut ends of the shackle are hidden inside it.
                    float shackle = std::max(sdf::Ring(sdf::Circle(p, P(0.5f, 0.42f), s * 0.16f), s * 0.045f),
                                             p.y - s * 0.5f);
                    float body = sdf::RoundBox(p, P(0.5f, 0.64f), P(0.25f, 0.19f), s * 0.05f);
                    return sdf::Subtract(std::min(shackle, body), sdf::Circle(p, P(0.5f, 0.62f), s * 0.05f));
                },
                line);
            break;
        case IconArt::Theme:
            Symbol(
                c,
                [&](Vec2 p) {
                    float pal = sdf::Ellipse(p, m, P(0.36f, 0.3f));
                    pal = sdf::Subtract(pal, sdf::Circle(p, P(0.62f, 0.64f), s * 0.07f));
                    return pal;
                },
                line);
            for (int i = 0; i < 4; ++i) {
                static const std::array<uint32_t, 4> dots = {0xFF4F5E, 0x2E9BFF, 0x3FC94A, 0xFFC21A};
                // The dots stand at x 0.34, 0.45, 0.56 and 0.67 and alternate between y 0.44 and
                // 0.36, which keeps them clear of the hole at (0.62, 0.64).
                Vec2 at = P(0.34f + 0.11f * float(i), i % 2 ? 0.36f : 0.44f);
                c.Fill(
                    c.All(), [&](Vec2 p) { return sdf::Circle(p, at, s * 0.05f); },
                    Hex(dots[std::size_t(i)]));
            }
            break;
        case IconArt::Gift:
            Glossy(
                c, [&](Vec2 p) { return sdf::RoundBox(p, P(0.5f, 0.64f), P(0.3f, 0.22f), s * 0.04f); },
                Hex(0xFF4F5E), s * 0.03f, s * 0.42f, s * 0.86f, s * 0.03f, 0.2f);
            // The lid overlaps the box, so it is painted second, and its shadow is turned off to
            // keep the box's front clean. The ribbon and the two loops of the bow follow, so that
            // they run over both parts.
            Glossy(
                c, [&](Vec2 p) { return sdf::RoundBox(p, P(0.5f, 0.4f), P(0.35f, 0.09f), s * 0.04f); },
                Hex(0xFF6B78), s * 0.02f, s * 0.31f, s * 0.49f, 0.f, 0.3f);
            c.Fill(
                c.All(), [&](Vec2 p) { return sdf::RoundBox(p, P(0.5f, 0.6f), P(0.06f, 0.27f), s * 0.01f); },
                Hex(0xFFD54A));
            c.Fill(
                c.All(),
                [&](Vec2 p) {
                    return std::min(sdf::Ring(sdf::Ellipse(p, P(0.39f, 0.24f), P(0.1f, 0.07f)), s * 0.03f),
                                    sdf::Ring(sdf::Ellipse(p, P(0.61f, 0.24f), P(0.1f, 0.07f)), s * 0.03f));
                },
                Hex(0xFFD54A));
            break;
        case IconArt::Video:
            Symbol(
                c,
                [&](Vec2 p) {
                    float body = sdf::RoundBox(p, P(0.42f, 0.5f), P(0.24f, 0.18f), s * 0.05f);
                    float lens =
                        sdf::Polygon(p, {P(0.66f, 0.5f), P(0.86f, 0.32f), P(0.86f, 0.68f)}) - s * 0.02f;
                    return std::min(body, lens);
                },
                line);
            // The red play triangle lies on the camera's white body, so it has to be painted after
            // the symbol.
            c.Fill(
                c.All(),
                [&](Vec2 p) {
                    return sdf::Polygon(p, {P(0.36f, 0.4f), P(0.5f, 0.5f), P(0.36f, 0.6f)});
                },
                Hex(0xFF4F5E));
            break;
    }
    return c.ToImage();
}

// ---------------------------------------------------------------- effect pieces

ArgbImage ArtGenerator::Glow(int size) {
    PixelCanvas c(size, size);
    const float s = float(size);
    // The disc itself is small, 0.12 of the size; the soft edge of 0.7 of the size makes nearly
    // all of the visible glow. The colour is plain white, which lets a caller tint it by
    // multiplication.
    c.Fill(
        c.All(),
        [&](Vec2 p) {
            return sdf::Circle(p, {s * 0.5f, s * 0.5f}, s * 0.12f);
        },
        Color::White(), s * 0.7f);
    return c.ToImage();
}

ArgbImage ArtGenerator::Sparkle(int size) {
    PixelCanvas c(size, size);
    const float s = float(size);
    const Vec2 m{s * 0.5f, s * 0.5f};
    // The faint halo goes first so that the thin four-pointed star stays crisp on top of it.
    c.Fill(
        c.All(), [&](Vec2 p) { return sdf::Circle(p, m, s * 0.08f); }, Color{1, 1, 1, 0.6f}, s * 0.35f);
    c.Fill(
        c.All(), [&](Vec2 p) { return sdf::Star(p, m, s * 0.46f, 0.18f, 4, 0.5f); }, Color::White());
    return c.ToImage();
}

ArgbImage ArtGenerator::LineSegment(int size) {
    // The core of a path line: solid, because pieces meet end to end and the match effect stretches
    // it to any length; its glow and caps are separate pieces.
    return White(size);
}

ArgbImage ArtGenerator::Dot(int size) {
    PixelCanvas c(size, size);
    const float s = float(size);
    // Softer than a plain disc but far more solid than Glow: the radius is 0.3 of the size with a
    // soft edge of 0.2.
    c.Fill(
        c.All(),
        [&](Vec2 p) {
            return sdf::Circle(p, {s * 0.5f, s * 0.5f}, s * 0.3f);
        },
        Color::White(), s * 0.2f);
    return c.ToImage();
}

// A white strip whose opacity peaks in the middle and fades to both sides, with vertical choosing
// the direction it runs in. Nothing changes along its length, so it can be stretched or joined end
// to end without a seam.
ArgbImage ArtGenerator::GlowBar(bool vertical, int size) {
    ArgbImage out(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Position across the bar from -1 to 1, taken at the pixel's centre so that both
            // halves are mirror images. With size 4 the values are -0.75, -0.25, 0.25 and 0.75.
            float across = ((float(vertical ? x : y) + 0.5f) / float(size)) * 2.f - 1.f;
            float a = 1.f - std::fabs(across);
            // Smoothstep easing removes the crease a straight ramp would show in the middle. For
            // size 4 the outer pixels go from 0.25 to 0.156, an alpha of 40, and the inner ones
            // from 0.75 to 0.844, an alpha of 215.
            a = a * a * (3.f - 2.f * a);
            // Pixels are stored row by row with alpha in the top byte. The colour stays white even
            // where alpha is 0, so smooth scaling does not bring in dark fringes.
            out.pixels[std::size_t(y) * std::size_t(size) + std::size_t(x)] =
                (uint32_t(a * 255.f + 0.5f) << 24) | 0xFFFFFFu;
        }
    return out;
}

// Fully opaque white in each pixel; LineSegment relies on this to have no soft ends.
ArgbImage ArtGenerator::White(int size) {
    ArgbImage out(size, size);
    std::fill(out.pixels.begin(), out.pixels.end(), 0xFFFFFFFFu);
    return out;
}

}  // namespace pf
