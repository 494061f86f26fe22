/*
 * Paints whole background pictures in layers: a vertical gradient, a pale glow, a pattern picked
 * from a function table by enum value, then a vignette over it all. Shapes are distance fields,
 * negative inside, and later layers go over earlier ones, so the order of calls is part of the
 * look. Patterns keep no state and scatter their shapes by seed or by grid position, so the same
 * theme index and size repeat the same picture. The icon runs the full painter at icon size and
 * cuts the result to a card.
 */
#include "presentation/art/art_generator.h"
#include "presentation/art/art_style.h"

// The background themes: a gradient, a soft glow, one pattern from the table below, a vignette.
namespace pf {

using namespace art_style;

namespace {

// Each pattern is drawn over the whole picture; `u` is the pattern unit (the shorter side), so the
// theme icons and the full screens look alike.
// Bokeh and soft clouds.
void Clouds(PixelCanvas& c, Color accent, float w, float h, float u, uint32_t seed) {
    // Three consecutive hash inputs give x, y and radius, so they look unrelated. Hash stays
    // within 0 to 1, which puts the radius between 0.03u and 0.12u: 30 to 120 pixels when u is
    // 1000.
    for (uint32_t i = 0; i < 22; ++i) {
        Vec2 p{Hash(seed + i * 3) * w, Hash(seed + i * 3 + 1) * h};
        float r = u * (0.03f + 0.09f * Hash(seed + i * 3 + 2));
        float a = 0.06f + 0.1f * Hash(seed + i * 7);
        c.Fill(
            {p.x - r - 8, p.y - r - 8, 2 * r + 16, 2 * r + 16}, [&](Vec2 q) { return sdf::Circle(q, p, r); },
            accent.WithAlpha(a), r * 0.35f);
    }
    auto cloud = [&](float cx, float cy, float k) {
        // The returned field must copy cx, cy and k: they are parameters of the outer lambda and
        // are gone when Fill evaluates it.
        return [=](Vec2 q) {
            float d = sdf::Circle(q, {cx, cy}, u * 0.1f * k);
            d = sdf::SmoothUnion(d, sdf::Circle(q, {cx - u * 0.12f * k, cy + u * 0.04f * k}, u * 0.07f * k),
                                 u * 0.03f);
            d = sdf::SmoothUnion(d, sdf::Circle(q, {cx + u * 0.13f * k, cy + u * 0.03f * k}, u * 0.08f * k),
                                 u * 0.03f);
            return sdf::SmoothUnion(
                d, sdf::RoundBox(q, {cx, cy + u * 0.07f * k}, {u * 0.2f * k, u * 0.045f * k}, u * 0.04f * k),
                u * 0.03f);
        };
    };
    // Bounds the fill, so it must hold the whole cloud and get the same arguments. The cloud
    // reaches 0.21u * k sideways and 0.115u * k down, inside the 0.3 and 0.15 allowed here; bigger
    // puffs need a bigger box.
    auto around = [&](float cx, float cy, float k) {
        return Rect{cx - u * 0.3f * k, cy - u * 0.15f * k, u * 0.6f * k, u * 0.3f * k};
    };
    c.Fill(around(w * 0.22f, h * 0.12f, 1.1f), cloud(w * 0.22f, h * 0.12f, 1.1f), accent.WithAlpha(0.5f),
           2.f);
    c.Fill(around(w * 0.8f, h * 0.3f, 0.8f), cloud(w * 0.8f, h * 0.3f, 0.8f), accent.WithAlpha(0.35f), 2.f);
    c.Fill(around(w * 0.7f, h * 0.9f, 1.4f), cloud(w * 0.7f, h * 0.9f, 1.4f), accent.WithAlpha(0.3f), 2.f);
}

// Rolling hills and dotted flowers.
void Hills(PixelCanvas& c, Color accent, float w, float h, float u, uint32_t seed) {
    const Rect all = c.All();
    for (int layer = 0; layer < 3; ++layer) {
        float base = h * (0.72f + 0.09f * float(layer));
        float amp = u * (0.05f + 0.02f * float(layer));
        float phase = float(layer) * 1.7f;
        // The field is negative below the curve, so all the ground under the hill line is filled.
        // With h = 1000, layer 0 at x = 0 and y = 800 gives 720 - 800 = -80, which is inside.
        c.Fill(
            all, [&](Vec2 q) { return base + amp * std::sin(q.x / w * 2.f * kPi * 1.2f + phase) - q.y; },
            Color{0.0f, 0.35f, 0.25f, 0.12f + 0.06f * float(layer)}, 2.f);
    }
    for (uint32_t i = 0; i < 40; ++i) {
        Vec2 p{Hash(seed + i * 5) * w, Hash(seed + i * 5 + 1) * h * 0.9f};
        float r = u * (0.008f + 0.012f * Hash(seed + i * 5 + 2));
        c.Fill(
            {p.x - r * 4, p.y - r * 4, r * 8, r * 8},
            [&](Vec2 q) { return sdf::Star(q, p, r * 2.4f, 0.55f, 5, r * 0.6f); }, accent.WithAlpha(0.22f),
            1.5f);
    }
}

// A low sun and layered waves.
void Sunset(PixelCanvas& c, Color /*accent*/, float w, float h, float u, uint32_t /*seed*/) {
    const Rect all = c.All();
    c.Fill(
        all,
        [&](Vec2 q) {
            return sdf::Circle(q, {w * 0.5f, h * 0.58f}, u * 0.28f);
        },
        Hex(0xFFE8A8, 0.45f), u * 0.08f);
    // The waves follow the sun so that they tint its lower part: its centre is at 0.58h, the first
    // wave line around 0.66h.
    for (int layer = 0; layer < 4; ++layer) {
        float base = h * (0.66f + 0.08f * float(layer));
        float amp = u * 0.025f;
        c.Fill(
            all,
            [&](Vec2 q) {
                return base + amp * std::sin(q.x / w * 2.f * kPi * (2.f + float(layer)) + float(layer)) - q.y;
            },
            Color{0.35f, 0.1f, 0.45f, 0.14f}, 2.f);
    }
}

// Polka dots on offset rows.
void PolkaDots(PixelCanvas& c, Color accent, float w, float h, float u, uint32_t /*seed*/) {
    float step = u * 0.16f;
    for (int row = -1; row * step < h + step; ++row)
        for (int col = -1; col * step < w + step; ++col) {
            // In C++ -1 % 2 is -1, which still counts as true, so row -1 shifts like the other odd
            // rows. With u = 1000 the step is 160: even rows start at x = -160, odd ones at -80.
            Vec2 p{float(col) * step + (row % 2 ? step * 0.5f : 0.f), float(row) * step};
            float r = step * 0.18f;
            c.Fill(
                {p.x - r - 2, p.y - r - 2, 2 * r + 4, 2 * r + 4},
                [&](Vec2 q) { return sdf::Circle(q, p, r); }, accent.WithAlpha(0.28f));
        }
}

// Light rays from above and rising bubbles.
void Bubbles(PixelCanvas& c, Color accent, float w, float h, float u, uint32_t seed) {
    const Rect all = c.All();
    c.Fill(
        all, [](Vec2) { return -1e6f; },
        [&](Vec2 q) {
            // Fans of light from a point above the top edge, fading with depth.
            float a = std::atan2(q.x - w * 0.5f, q.y + h * 0.25f);
            float ray = std::max(0.f, std::sin(a * 11.f + 0.6f));
            // Cubing thins the rays: full strength stays 1 while 0.5 drops to 0.125.
            ray = ray * ray * ray;
            return accent.WithAlpha(0.16f * ray * std::max(0.f, 1.f - q.y / (h * 0.75f)));
        });
    for (uint32_t i = 0; i < 30; ++i) {
        Vec2 p{Hash(seed + i * 3) * w, Hash(seed + i * 3 + 1) * h};
        float r = u * (0.012f + 0.04f * Hash(seed + i * 3 + 2));
        c.Fill(
            {p.x - r - 4, p.y - r - 4, 2 * r + 8, 2 * r + 8},
            [&](Vec2 q) { return sdf::Ring(sdf::Circle(q, p, r), std::max(1.f, r * 0.08f)); },
            accent.WithAlpha(0.35f));
        // The highlight spans 0.22r to 0.58r up and left of the centre, so the upper left quarter
        // of the bubble's box holds it.
        c.Fill(
            {p.x - r, p.y - r, r, r},
            [&](Vec2 q) {
                return sdf::Circle(q, p - Vec2{r * 0.4f, r * 0.4f}, r * 0.18f);
            },
            accent.WithAlpha(0.5f));
    }
}

// Twinkling stars and tiny dots.
void Stars(PixelCanvas& c, Color accent, float w, float h, float u, uint32_t seed) {
    const Rect all = c.All();
    for (uint32_t i = 0; i < 90; ++i) {
        Vec2 p{Hash(seed + i * 3) * w, Hash(seed + i * 3 + 1) * h};
        float r = u * 0.004f * (1.f + 1.5f * Hash(seed + i * 3 + 2));
        c.Fill(
            {p.x - r - 2, p.y - r - 2, 2 * r + 4, 2 * r + 4}, [&](Vec2 q) { return sdf::Circle(q, p, r); },
            accent.WithAlpha(0.6f));
    }
    // Offsets from 500 up keep these stars clear of the small dots, which use 0 to 269; shared
    // inputs would put stars on top of dots.
    for (uint32_t i = 0; i < 14; ++i) {
        Vec2 p{Hash(seed + 500 + i * 3) * w, Hash(seed + 501 + i * 3) * h};
        float r = u * (0.02f + 0.03f * Hash(seed + 502 + i * 3));
        c.Fill(
            {p.x - r * 3, p.y - r * 3, r * 6, r * 6}, [&](Vec2 q) { return sdf::Circle(q, p, r * 0.5f); },
            accent.WithAlpha(0.25f), r);
        c.Fill(
            {p.x - r - 2, p.y - r - 2, 2 * r + 4, 2 * r + 4},
            [&](Vec2 q) { return sdf::Star(q, p, r, 0.28f, 4, 0.5f); }, accent.WithAlpha(0.85f));
    }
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
}

// Soft diagonal stripes.
void Stripes(PixelCanvas& c, Color accent, float /*w*/, float /*h*/, float u, uint32_t /*seed*/) {
    const Rect all = c.All();
    float period = u * 0.18f;
    c.Fill(
        all,
        [&](Vec2 q) {
            // The added 10000 periods leave the phase unchanged and keep the argument positive,
            // since fmod keeps the sign of its input.
            float v = std::fmod((q.x + q.y) + 1e4f * period, period) / period;
            // Inside means v from 0.28 to 0.72, or 44% of the period. With a period of 180, x + y
            // = 90 gives -39.6, inside, and x + y = 0 gives 50.4, outside.
            return (std::fabs(v - 0.5f) - 0.22f) * period;
        },
        accent.WithAlpha(0.22f), 2.f);
}

// Diamonds on a lattice.
void Diamonds(PixelCanvas& c, Color accent, float w, float h, float u, uint32_t /*seed*/) {
    float step = u * 0.2f;
    for (int row = -1; row * step * 0.5f < h + step; ++row)
        for (int col = -1; col * step < w + step; ++col) {
            Vec2 p{float(col) * step + (row % 2 ? step * 0.5f : 0.f), float(row) * step * 0.5f};
            float r = step * 0.16f;
            // The sum |dx| + |dy| grows 1.414 times as fast as the true distance to a slanted
            // edge, and 0.7071 corrects that. The hash input is at least 968, at row and col -1,
            // so the unsigned cast can't wrap.
            c.Fill(
                {p.x - r * 2, p.y - r * 2, r * 4, r * 4},
                [&](Vec2 q) { return (std::fabs(q.x - p.x) + std::fabs(q.y - p.y) - r) * 0.7071f; },
                accent.WithAlpha(0.2f + 0.15f * Hash(uint32_t(row * 31 + col + 1000))));
        }
}

using PatternDraw = void (*)(PixelCanvas&, Color, float, float, float, uint32_t);
// In the order of ThemePattern.
constexpr std::array<PatternDraw, 8> kPatterns = {Clouds,  Hills, Sunset,  PolkaDots,
                                                  Bubbles, Stars, Stripes, Diamonds};

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid.
// Background takes a position in this list, not an id: reordering entries changes which picture an
// index gives.
const std::vector<ThemeStyle>& ArtGenerator::Themes() {
    // "theme_11" is the player's default theme, so it leads the pool.
    static const std::vector<ThemeStyle> themes = {
        {"theme_11", "Sky", {0x7FD8FA, 0x4AA8F0, 0x3461D1}, ThemePattern::Clouds, 0xFFFFFF},
        {"theme_12", "Meadow", {0xB8F28A, 0x5FD38D, 0x16A085}, ThemePattern::Hills, 0xFFFFFF},
        {"theme_13", "Sunset", {0xFFC371, 0xFF7E8A, 0x8E5CC7}, ThemePattern::Sunset, 0xFFF1D6},
        {"theme_14", "Candy", {0xFFE0F0, 0xFFA6D2, 0xF06BAA}, ThemePattern::PolkaDots, 0xFFFFFF},
        {"theme_15", "Ocean", {0x5EE7DF, 0x2FA4D8, 0x1E3C8C}, ThemePattern::Bubbles, 0xE8FFFF},
        {"theme_16", "Starry night", {0x3A2F8F, 0x2A2466, 0x141436}, ThemePattern::Stars, 0xFFF6C2},
        {"theme_17", "Lemonade", {0xFFF6B7, 0xFFD86B, 0xF6A93B}, ThemePattern::Stripes, 0xFFFFFF},
        {"theme_18", "Lavender", {0xE6DAFF, 0xB8A3F5, 0x7B68D9}, ThemePattern::Diamonds, 0xFFFFFF},
    };
    return themes;
}
ArgbImage ArtGenerator::Background(int theme, int width, int height) {
    const auto& themes = Themes();
    // Wraps the index both ways: with 8 themes, 9 gives 1 and -1 gives (-1 + 8) % 8 = 7. The int
    // casts matter, as the unsigned size() would turn a negative index into a huge one.
    const ThemeStyle& t =
        themes[std::size_t(((theme % int(themes.size())) + int(themes.size())) % int(themes.size()))];
    PixelCanvas c(width, height);
    const float w = float(width), h = float(height);
    // The constant -1e6 puts every pixel deep inside, so the colour function alone decides. Three
    // stops make two spans: a quarter of the way down is halfway between the first two colours.
    c.Fill(
        c.All(), [](Vec2) { return -1e6f; }, [&](Vec2 p) { return GradientAt(t.gradient, p.y / h); });
    // A glow behind the board area lifts the middle, a vignette settles the corners.
    c.Fill(
        c.All(),
        [&](Vec2 p) {
            return sdf::Ellipse(p, {w * 0.5f, h * 0.45f}, {w * 0.55f, h * 0.35f});
        },
        Color{1, 1, 1, 0.12f}, std::min(w, h) * 0.35f);
    const auto pattern = static_cast<std::size_t>(t.pattern);
    // A value past the table leaves the picture without a pattern. The seed uses the unwrapped
    // index, so theme 8 has the colours of theme 0 but another scatter. Seeds of neighbouring
    // themes lie 7919 apart, beyond the largest offset of 541, so they share no hash inputs.
    if (pattern < kPatterns.size())
        kPatterns[pattern](c, Hex(t.accent), w, h, std::min(w, h), uint32_t(theme + 1) * 7919u);
    c.Fill(
        c.All(),
        [&](Vec2 p) {
            // The minus sign makes the outside of the ellipse the filled part. Even the corners
            // lie just inside it (0.67 squared plus 0.69 squared is about 0.93), so only the wide
            // soft edge darkens them.
            return -sdf::Ellipse(p, {w * 0.5f, h * 0.5f}, {w * 0.75f, h * 0.72f});
        },
        Color{0.02f, 0.02f, 0.1f, 0.22f}, std::min(w, h) * 0.4f);
    return c.ToImage();
}

ArgbImage ArtGenerator::ThemeIcon(int theme, int width, int height) {
    // The theme's own background in a rounded card with a white border, as the theme chooser
    // shows it.
    ArgbImage bg = Background(theme, width, height);
    PixelCanvas c(width, height);
    const float w = float(width), h = float(height), r = std::min(w, h) * 0.1f;
    auto card = [&](Vec2 p) {
        return sdf::RoundBox(p, {w * 0.5f, h * 0.5f}, {w * 0.5f - 2, h * 0.5f - 2}, r);
    };
    c.Blit(bg, 0, 0);
    // The mask must follow the blit, as it trims what is already on the canvas. The border comes
    // last so that the mask can't cut into it.
    c.Mask(card);
    c.Fill(
        c.All(), [&](Vec2 p) { return sdf::Ring(card(p) + 3.f, 3.f); }, Color{1, 1, 1, 0.95f});
    return c.ToImage();
}

}  // namespace pf
