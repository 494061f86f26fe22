/*
 * Draws tiles, stars, coins, play pieces and effect sprites by painting signed-distance shapes
 * onto a square canvas in layers, back to front, so a later layer covers an earlier one. Distances
 * are negative inside a shape: subtracting from one grows the outline, adding shrinks it, and
 * negating it turns the shape into a cutter. Positions and radii are fractions of the requested
 * size, with y growing downward, so a piece keeps its proportions at other sizes. Tile pictures
 * come from a constant emoji table instead, reached through a wrapped pack index, while the plain
 * white square and the glow bar write their pixels directly.
 */
#include "presentation/art/art_generator.h"

#include "presentation/art/art_style.h"
#include "presentation/art/emoji_pictures.h"

namespace pf {

using namespace art_style;

// Tiles, stars, coins, the gold pig, the play pieces (bomb, hammer, boosters, hand) and the effect
// pieces.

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
    // A set's position here is its pack index and an emoji's position is its tile picture id, so
    // reordering either changes what existing indices show. The table is built once, on the first
    // call, and the reference stays valid for the rest of the program.
    return sets;
}

// ---------------------------------------------------------------- tiles

ArgbImage ArtGenerator::TileBack(TileBackState state, int size) {
    PixelCanvas c(size, size);
    const float s = float(size);
    // The face is moved up by half of this depth to leave room for the lower edge. At size 128 the
    // depth is 7.68, so the face runs from y 6.4 to 113.92 and the space below it is 7.68 pixels
    // larger than the space above.
    const float depth = s * 0.06f;
    const Vec2 centre{s * 0.5f, s * 0.5f - depth * 0.5f};
    const Vec2 half{s * 0.44f, s * 0.42f};
    const float radius = s * 0.16f;
    // One outline serves the halo, the face and the rings, each offsetting this distance, so
    // changing the box here keeps all the layers aligned.
    auto d = [&](Vec2 p) { return sdf::RoundBox(p, centre, half, radius); };
    const float top = centre.y - half.y, bottom = centre.y + half.y;

    // The halo is the outline grown by 3% (about 3.8 pixels at 128) with a soft edge. It has to
    // come before the face, which then hides everything but the part that sticks out.
    if (state == TileBackState::Hint)
        c.Fill(
            c.All(), [&](Vec2 p) { return d(p) - s * 0.03f; }, Hex(0x3FE0FF, 0.85f), s * 0.06f);

    // Only the selected state recolours the face; a hint keeps the normal colours and differs by
    // its halo and ring alone.
    Color face = state == TileBackState::Selected ? Hex(0xFFE680) : Hex(0xF6EEDD);
    Color edge = state == TileBackState::Selected ? Hex(0xE0A100) : Hex(0xCDB48C);
    Glossy(c, d, face, depth, top, bottom, s * 0.04f, 0.0f, edge);
    // A light rim inside the face reads as a bevel.
    c.Fill(
        c.All(), [&](Vec2 p) { return sdf::Ring(d(p) + s * 0.035f, s * 0.012f); }, Color{1, 1, 1, 0.85f});
    // The state rings go on last, centred 1.2% inside the edge (about 1.5 pixels at 128), so
    // neither the face nor the bevel can paint over them.
    if (state == TileBackState::Selected)
        c.Fill(
            c.All(), [&](Vec2 p) { return sdf::Ring(d(p) + s * 0.012f, s * 0.018f); }, Hex(0xFF9F00));
    if (state == TileBackState::Hint)
        c.Fill(
            c.All(), [&](Vec2 p) { return sdf::Ring(d(p) + s * 0.012f, s * 0.018f); }, Hex(0x18B7E8));
    return c.ToImage();
}

namespace {
// Maps any pack index, negative ones included, into 0 to n - 1. With the seven emoji sets n is 8:
// pack 8 becomes 0, and pack -1 gives -1 % 8 = -1, then 7, the colour-safe pack. The count is at
// least 1, so the remainder never divides by zero.
int WrapPack(int pack) {
    const int n = ArtGenerator::TilePackCount();
    return ((pack % n) + n) % n;
}
}  // namespace

// The colour-safe index equals the number of emoji sets, one past the end of the table, so it must
// be handled before the table is indexed. The same order holds in the two methods below.
int ArtGenerator::TilePackSize(int pack) {
    pack = WrapPack(pack);
    if (pack == ColourSafePackIndex()) return ColourSafePictureCount();
    return int(TilePictureSets()[std::size_t(pack)].emoji.size());
}

std::string ArtGenerator::TilePackName(int pack) {
    pack = WrapPack(pack);
    if (pack == ColourSafePackIndex()) return "Clear shapes";
    return TilePictureSets()[std::size_t(pack)].name;
}

// Packs wrap but ids do not: a negative id, or one past the end of an emoji set, gives an empty
// image. Callers have to allow for that, as AppIcon::Draw does by testing Empty() before it blits.
// For the colour-safe pack the upper limit is left to ColourSafePicture.
ArgbImage ArtGenerator::TilePicture(int pack, int id, int size) {
    pack = WrapPack(pack);
    if (id < 0) return {};
    if (pack == ColourSafePackIndex()) return ColourSafePicture(id, size);
    const auto& set = TilePictureSets()[std::size_t(pack)];
    if (std::size_t(id) >= set.emoji.size()) return {};
    return EmojiPictures::Render(set.emoji[std::size_t(id)], size);
}

// ---------------------------------------------------------------- stars, coins, pig

ArgbImage ArtGenerator::Star(bool filled, int size) {
    PixelCanvas c(size, size);
    const float s = float(size);
    const Vec2 centre{s * 0.5f, s * 0.53f};
    // Both states use this outline, so an earned star covers an empty one exactly when one
    // replaces the other.
    auto d = [&](Vec2 p) { return sdf::Star(p, centre, s * 0.44f, 0.5f, 5, s * 0.05f); };
    if (filled) {
        Glossy(c, d, Hex(0xFFC21A), s * 0.04f, s * 0.1f, s * 0.9f, s * 0.04f, 0.4f, Hex(0xD97B00));
        c.Fill(
            c.All(), [&](Vec2 p) { return sdf::Ring(d(p) + s * 0.045f, s * 0.012f); }, Hex(0xFFF4B0, 0.8f));
    } else {
        Glossy(c, d, Hex(0x8D9AB5), s * 0.03f, s * 0.1f, s * 0.9f, 0.f, 0.15f, Hex(0x5D6983));
        // The outline shrunk by 8% (about 10 pixels at 128) gets a darker, soft-edged fill, which
        // makes the empty star look hollow.
        c.Fill(
            c.All(), [&](Vec2 p) { return d(p) + s * 0.08f; }, Hex(0x6F7C98, 0.55f), s * 0.04f);
    }
    return c.ToImage();
}

ArgbImage ArtGenerator::Coin(int size) {
    PixelCanvas c(size, size);
    const float s = float(size);
    // With a radius of 0.42 the face spans 0.05 to 0.89 of the height, the same range that is
    // passed to Glossy below. Moving the centre or changing the radius means changing those two
    // numbers too.
    const Vec2 centre{s * 0.5f, s * 0.47f};
    auto d = [&](Vec2 p) { return sdf::Circle(p, centre, s * 0.42f); };
    Glossy(c, d, Hex(0xFFB81C), s * 0.06f, s * 0.05f, s * 0.89f, s * 0.04f, 0.f, Hex(0xC97800));
    // Raised inner disc with an embossed star.
    c.Fill(
        c.All(), [&](Vec2 p) { return sdf::Ring(sdf::Circle(p, centre, s * 0.31f), s * 0.022f); },
        Hex(0xE39400));
    // The same star, 1.2% lower and darker, is painted first; the bright star then leaves just a
    // thin lower edge of it visible, which gives the embossed look.
    c.Fill(
        c.All(),
        [&](Vec2 p) {
            return sdf::Star(p, centre + Vec2{0, s * 0.012f}, s * 0.2f, 0.5f, 5, s * 0.02f);
        },
        Hex(0xD48700));
    c.Fill(
        c.All(), [&](Vec2 p) { return sdf::Star(p, centre, s * 0.2f, 0.5f, 5, s * 0.02f); }, Hex(0xFFE47A));
    // A crescent of light at the upper left: a 0.38 disc minus a 0.42 disc shifted right and down
    // by about 0.128. At its thickest it measures 0.38 - (0.42 - 0.128) = 0.088 of the size, about
    // 11 pixels at 128; on the opposite side the cutter covers the whole disc.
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
    auto P = [&](float x, float y) { return Vec2{x * s, y * s}; };
    // Snout, ears and legs are merged into a single distance, so shading and outline run around
    // the whole animal instead of around each part. The last argument of each SmoothUnion sets how
    // softly that joint blends.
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
            // The tail is a ring opened by a small circle cut out at its lower right, the side
            // facing the body.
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
    // The inner ears repeat the body's ear centres, shifted by 0.005 each way, and use the same
    // turn about their own centre. If the ears in the body shape move or tilt, these must follow.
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

// ---------------------------------------------------------------- bomb, hammer, boosters, hand

ArgbImage ArtGenerator::Bomb(int size) {
    PixelCanvas c(size, size);
    const float s = float(size);
    // The body sits left of and below the middle to leave the upper right corner for the fuse. The
    // spark's centre lands near (0.83, 0.20), so its 0.11 radius still fits on the canvas.
    const Vec2 centre{s * 0.45f, s * 0.58f};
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
        return sdf::RoundBox(Rotate(p, centre + Vec2{r * 0.62f, -r * 0.62f}, -45.f),
                             centre + Vec2{r * 0.62f, -r * 0.62f}, {s * 0.09f, s * 0.07f}, s * 0.02f);
    };
    Glossy(c, cap, Hex(0x6B7688), s * 0.01f, centre.y - r, centre.y - r * 0.4f, s * 0.02f, 0.3f);
    // Curved fuse and its spark.
    Vec2 f0 = centre + Vec2{r * 0.78f, -r * 0.8f};
    Vec2 f1 = f0 + Vec2{s * 0.07f, -s * 0.05f}, f2 = f1 + Vec2{s * 0.05f, -s * 0.07f};
    c.Fill(
        all,
        [&](Vec2 p) {
            return std::min(sdf::Segment(p, f0, f1, s * 0.022f), sdf::Segment(p, f1, f2, s * 0.022f));
        },
        Hex(0xC8A06A));
    // The spark is built from the outside in: a soft glow, an orange star, then a smaller yellow
    // one, each hiding the middle of the last.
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
    // Parts are laid out as if the hammer stood upright; turning the sample point by -40 degrees
    // about the canvas centre tilts the drawn shape by 40. Every part must go through this same
    // turn or it comes away from the others.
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
    // The head reaches down to 0.39 while the handle starts at 0.32, so drawing the head second
    // hides the handle's upper end.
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
    // Both colour tables are indexed by the enum's value, so their order must match BoosterArt,
    // and a new kind needs an entry in each; otherwise the lookup runs past the end.
    static const std::array<uint32_t, 3> badge = {0xFFB020, 0x9B6BE8, 0x22C7B8};
    static const std::array<uint32_t, 3> badgeEdge = {0xD07A00, 0x6A3FB8, 0x12897F};
    std::size_t k = std::size_t(kind);
    auto disc = [&](Vec2 p) { return sdf::Circle(p, centre, s * 0.42f); };
    Glossy(c, disc, Hex(badge[k]), s * 0.05f, centre.y - s * 0.42f, centre.y + s * 0.42f, s * 0.04f, 0.3f,
           Hex(badgeEdge[k]));
    const float line = s * 0.035f;
    switch (kind) {
        case BoosterArt::FindMatch: {  // a light bulb with rays
            // The bulb is raised by 0.06 so that the glass and the base below it sit together
            // around the middle of the badge.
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
            // Angle 0 points straight up, because the direction is (sin a, -cos a) and y grows
            // downward; 60 degrees gives about (0.87, -0.5). The rays start at 0.22, clear of the
            // 0.16 glass. The large starting distance lets the first ray always win the minimum.
            auto rays = [&](Vec2 p) {
                float d = 1e9f;
                for (float a : {-60.f, -30.f, 0.f, 30.f, 60.f}) {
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
                // Unit directions let each head extend the line of its own shaft. A shaft ends at
                // x 0.14 and its direction is about (0.83, -0.55), so 0.1 further on the head is
                // placed near x 0.22, mirroring the left ends at -0.22.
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
            Symbol(c, cards, line, Hex(0xCFF7F2));
            // The front card is a separate symbol drawn after the back one, so its outline cuts
            // across the card behind. Joining both into one distance would merge them into a
            // single blob.
            auto front = [&](Vec2 p) {
                return sdf::RoundBox(Rotate(p, centre + Vec2{-s * 0.07f, s * 0.04f}, -10.f),
                                     centre + Vec2{-s * 0.07f, s * 0.04f}, {s * 0.11f, s * 0.14f}, s * 0.03f);
            };
            Symbol(c, front, line);
            // The star has the same colour as this kind's badge, so it looks punched through the
            // card; the two colours should change together.
            c.Fill(
                all,
                [&](Vec2 p) {
                    return sdf::Star(p, centre + Vec2{-s * 0.07f, s * 0.04f}, s * 0.07f, 0.45f, 5, 1.f);
                },
                Hex(0x22C7B8));
            auto turn = [&](Vec2 p) {
                Vec2 o = centre + Vec2{s * 0.05f, s * 0.02f};
                float ring = sdf::Ring(sdf::Circle(p, o, s * 0.3f), s * 0.022f);
                // Taking the maximum with -keep removes ring points where keep is negative. At
                // (-0.21, 0.21) from the ring's centre keep is -0.23, so the point is cut; at
                // (0.21, 0.21) it is 0.19, so the point stays. The next maximum drops everything
                // above the centre, and the arrow head then sits on the arc's right end, pointing
                // up.
                float keep =
                    std::max(p.x - o.x - s * 0.02f, -(p.y - o.y) - s * 0.05f);  // lower right quarter only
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
    auto hand = [&](Vec2 p) {
        float d = sdf::Segment(p, P(0.42f, 0.14f), P(0.42f, 0.55f), s * 0.075f);  // index finger
        d = sdf::SmoothUnion(d, sdf::RoundBox(p, P(0.52f, 0.7f), P(0.2f, 0.18f), s * 0.1f), s * 0.04f);
        d = sdf::SmoothUnion(d, sdf::Segment(p, P(0.36f, 0.68f), P(0.22f, 0.56f), s * 0.065f),
                             s * 0.03f);  // thumb
        // The curled fingers stand at x 0.54, 0.64 and 0.73, the last one a little lower and
        // thinner. The knuckle creases further down repeat these three values, so they have to
        // move together.
        for (float fx : {0.54f, 0.64f})
            d = sdf::SmoothUnion(d, sdf::Segment(p, P(fx, 0.5f), P(fx, 0.6f), s * 0.065f), s * 0.02f);
        d = sdf::SmoothUnion(d, sdf::Segment(p, P(0.73f, 0.55f), P(0.73f, 0.64f), s * 0.06f), s * 0.02f);
        return d;
    };
    const Rect all = c.All();
    // Subtracting an offset from the sample point moves the shape right and down, which places the
    // shadow. It is grown slightly and given a soft edge, and must be painted before the hand.
    c.Fill(
        all, [&](Vec2 p) { return hand(p - P(0.02f, 0.03f)) - s * 0.03f; }, Color{0, 0, 0, 0.25f}, s * 0.04f);
    // The outline is the whole hand grown by 2.8% in ink; the fill on top leaves only that margin
    // visible, so no lines appear where the fingers join.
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

// ---------------------------------------------------------------- effect pieces

ArgbImage ArtGenerator::Glow(int size) {
    PixelCanvas c(size, size);
    const float s = float(size);
    // A small core with a falloff of 0.7 of the size makes nearly all of this a gradient. The
    // colour is plain white, leaving the hue to whatever tints the sprite.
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
    // The faint halo goes under the star so that the thin points stay crisp on top of it.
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
    // The core is larger and the falloff much shorter than in Glow, so this reads as a disc with a
    // soft rim, not as a haze.
    c.Fill(
        c.All(),
        [&](Vec2 p) {
            return sdf::Circle(p, {s * 0.5f, s * 0.5f}, s * 0.3f);
        },
        Color::White(), s * 0.2f);
    return c.ToImage();
}

ArgbImage ArtGenerator::GlowBar(bool vertical, int size) {
    ArgbImage out(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Only the coordinate across the bar counts, which keeps it even along its length.
            // Sampling at pixel centres makes both sides symmetric: at size 32 the first pixel
            // gives -0.96875 and the last 0.96875.
            float across = ((float(vertical ? x : y) + 0.5f) / float(size)) * 2.f - 1.f;
            float a = 1.f - std::fabs(across);
            // Smoothstep flattens the fade at the rim and the middle, so neither shows a hard
            // line. At size 32 the outermost pixels get alpha 1 and the two middle ones 254.
            a = a * a * (3.f - 2.f * a);
            // Alpha is rounded to the nearest step and placed in the top byte. The colour stays
            // full white even where alpha is near zero, so faint edges do not darken when the
            // sprite is scaled or tinted.
            out.pixels[std::size_t(y) * std::size_t(size) + std::size_t(x)] =
                (uint32_t(a * 255.f + 0.5f) << 24) | 0xFFFFFFu;
        }
    return out;
}

ArgbImage ArtGenerator::White(int size) {
    ArgbImage out(size, size);
    // Every pixel is opaque white, so a tint shows unchanged and stretching cannot bring in a soft
    // edge; LineSegment depends on this.
    std::fill(out.pixels.begin(), out.pixels.end(), 0xFFFFFFFFu);
    return out;
}

}  // namespace pf
