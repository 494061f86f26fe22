/*
 * Draws interface icons as signed distance shapes on a square canvas and returns the pixels.
 * ArtGenerator::Icon builds the canvas and an IconPen, then picks a drawing function by the enum's
 * number. Distances are negative inside a shape, so std::min joins shapes, std::max keeps their
 * overlap and subtracting a constant makes a shape grow. Later calls paint over earlier ones, so
 * their order is the stacking order.
 */
#include "presentation/art/art_generator.h"
#include "presentation/art/art_style.h"

// The UI icons: one drawing function per icon, found through a table in the order of IconArt. Most
// are a white symbol with a dark outline (Symbol); the gift and the palette add colour of their own.
namespace pf {

using namespace art_style;

namespace {

// What every icon is drawn with: the size, the centre, the outline width and the shapes that several
// icons share. Coordinates go as fractions of the size through P.
struct IconPen {
    float s;
    Vec2 m;
    float line;

    Vec2 P(float x, float y) const { return {x * s, y * s}; }
    float Slash(Vec2 p) const { return sdf::Segment(p, P(0.2f, 0.2f), P(0.8f, 0.8f), s * 0.05f); }
    // Box and cone overlap between x 0.28 and 0.34, and the smooth union melts the seam, so the
    // outline runs round one body.
    float Speaker(Vec2 p) const {
        float box = sdf::RoundBox(p, P(0.26f, 0.5f), P(0.08f, 0.1f), s * 0.02f);
        float cone = sdf::Polygon(p, {P(0.28f, 0.42f), P(0.5f, 0.24f), P(0.5f, 0.76f), P(0.28f, 0.58f)});
        return sdf::SmoothUnion(box, cone, s * 0.02f);
    }
    // Each stem stands 0.09 right of its head's centre, within the head's half width of 0.11, so
    // the two join. The right head, stem and beam end sit higher to give the slant; move them
    // together.
    float Note(Vec2 p) const {
        float d = sdf::Ellipse(p, P(0.34f, 0.7f), P(0.11f, 0.085f));
        d = std::min(d, sdf::Ellipse(p, P(0.7f, 0.62f), P(0.11f, 0.085f)));
        d = std::min(d, sdf::Segment(p, P(0.43f, 0.7f), P(0.43f, 0.24f), s * 0.035f));
        d = std::min(d, sdf::Segment(p, P(0.79f, 0.62f), P(0.79f, 0.18f), s * 0.035f));
        return std::min(d,
                        sdf::Polygon(p, {P(0.4f, 0.2f), P(0.82f, 0.12f), P(0.82f, 0.26f), P(0.4f, 0.34f)}));
    }
};

void DrawPause(PixelCanvas& c, const IconPen& k) {
    Symbol(
        c,
        [&](Vec2 p) {
            return std::min(sdf::RoundBox(p, k.P(0.36f, 0.5f), k.P(0.085f, 0.27f), k.s * 0.05f),
                            sdf::RoundBox(p, k.P(0.64f, 0.5f), k.P(0.085f, 0.27f), k.s * 0.05f));
        },
        k.line);
}

void DrawPlay(PixelCanvas& c, const IconPen& k) {
    Symbol(
        c,
        [&](Vec2 p) {
            // Subtracting 0.04 of the size moves the edge outwards and rounds the corners: the tip
            // at x 0.76 reaches 0.80.
            return sdf::Polygon(p, {k.P(0.34f, 0.24f), k.P(0.76f, 0.5f), k.P(0.34f, 0.76f)}) - k.s * 0.04f;
        },
        k.line);
}

void DrawClose(PixelCanvas& c, const IconPen& k) {
    Symbol(
        c,
        [&](Vec2 p) {
            // Both strokes go into one distance, so the outline follows the whole cross instead of
            // cutting through its middle.
            return std::min(sdf::Segment(p, k.P(0.28f, 0.28f), k.P(0.72f, 0.72f), k.s * 0.07f),
                            sdf::Segment(p, k.P(0.72f, 0.28f), k.P(0.28f, 0.72f), k.s * 0.07f));
        },
        k.line);
}

void DrawCheck(PixelCanvas& c, const IconPen& k) {
    Symbol(
        c,
        [&](Vec2 p) {
            return std::min(sdf::Segment(p, k.P(0.24f, 0.52f), k.P(0.42f, 0.7f), k.s * 0.07f),
                            sdf::Segment(p, k.P(0.42f, 0.7f), k.P(0.76f, 0.3f), k.s * 0.07f));
        },
        k.line);
}

void DrawSettings(PixelCanvas& c, const IconPen& k) {
    Symbol(
        c,
        [&](Vec2 p) {
            float gear = sdf::Star(p, k.m, k.s * 0.36f, 0.78f, 8, k.s * 0.04f);
            gear = sdf::SmoothUnion(gear, sdf::Circle(p, k.m, k.s * 0.27f), k.s * 0.02f);
            return sdf::Subtract(gear, sdf::Circle(p, k.m, k.s * 0.11f));
        },
        k.line);
}

// The speaker with its sound waves, or crossed out.
void DrawSoundOn(PixelCanvas& c, const IconPen& k) {
    Symbol(
        c,
        [&](Vec2 p) {
            float d = k.Speaker(p);
            for (float r : {0.16f, 0.28f}) {
                float arc = sdf::Ring(sdf::Circle(p, k.P(0.5f, 0.5f), k.s * r), k.s * 0.035f);
                // The second term is negative only where |dy| < 1.1 dx, about 48 degrees either
                // side of straight right. It trims each ring to an arc facing away from the
                // speaker; left of the centre dx is negative, so nothing remains there.
                d = std::min(d, std::max(arc, std::fabs(p.y - k.m.y) - (p.x - k.m.x) * 1.1f));
            }
            return d;
        },
        k.line);
}

void DrawSoundOff(PixelCanvas& c, const IconPen& k) {
    Symbol(
        c, [&](Vec2 p) { return k.Speaker(p); }, k.line);
    // A separate call after the speaker gives the slash its own colour and an outline on top of
    // the speaker.
    Symbol(
        c, [&](Vec2 p) { return k.Slash(p); }, k.line, Hex(0xFF4F5E));
}

void DrawMusicOn(PixelCanvas& c, const IconPen& k) {
    Symbol(
        c, [&](Vec2 p) { return k.Note(p); }, k.line);
}

void DrawMusicOff(PixelCanvas& c, const IconPen& k) {
    Symbol(
        c, [&](Vec2 p) { return k.Note(p); }, k.line);
    Symbol(
        c, [&](Vec2 p) { return k.Slash(p); }, k.line, Hex(0xFF4F5E));
}

void DrawHome(PixelCanvas& c, const IconPen& k) {
    Symbol(
        c,
        [&](Vec2 p) {
            float roof =
                sdf::Polygon(p, {k.P(0.5f, 0.16f), k.P(0.86f, 0.48f), k.P(0.14f, 0.48f)}) - k.s * 0.02f;
            float house = sdf::RoundBox(p, k.P(0.5f, 0.62f), k.P(0.25f, 0.2f), k.s * 0.04f);
            float door = sdf::RoundBox(p, k.P(0.5f, 0.72f), k.P(0.07f, 0.12f), k.s * 0.03f);
            // The door spans y 0.60 to 0.84 while the walls end at 0.82, so the cut runs out
            // through the bottom and leaves no sill.
            return sdf::Subtract(std::min(roof, house), door);
        },
        k.line);
}

void DrawRestart(PixelCanvas& c, const IconPen& k) {
    Symbol(
        c,
        [&](Vec2 p) {
            float ring = sdf::Ring(sdf::Circle(p, k.m, k.s * 0.25f), k.s * 0.055f);
            // Open at the upper right quarter, where the arrow head sits.
            float quarter = std::max(k.m.x - p.x, p.y - k.m.y);
            float d = sdf::Subtract(ring, quarter);
            // The ring's open end is at (0.75, 0.5), and the head sits straight above it, pointing
            // up. It is joined after the cut, which would otherwise remove it too.
            return std::min(d, ArrowHead(p, k.P(0.75f, 0.36f), {0.f, -1.f}, k.s * 0.14f));
        },
        k.line);
}

void DrawPlus(PixelCanvas& c, const IconPen& k) {
    Symbol(
        c,
        [&](Vec2 p) {
            return std::min(sdf::Segment(p, k.P(0.5f, 0.24f), k.P(0.5f, 0.76f), k.s * 0.075f),
                            sdf::Segment(p, k.P(0.24f, 0.5f), k.P(0.76f, 0.5f), k.s * 0.075f));
        },
        k.line);
}

void DrawLock(PixelCanvas& c, const IconPen& k) {
    Symbol(
        c,
        [&](Vec2 p) {
            // The ring is cut off below y 0.5. The body starts at 0.45, so the cut ends are buried
            // in it and no gap shows.
            float shackle = std::max(sdf::Ring(sdf::Circle(p, k.P(0.5f, 0.42f), k.s * 0.16f), k.s * 0.045f),
                                     p.y - k.s * 0.5f);
            float body = sdf::RoundBox(p, k.P(0.5f, 0.64f), k.P(0.25f, 0.19f), k.s * 0.05f);
            return sdf::Subtract(std::min(shackle, body), sdf::Circle(p, k.P(0.5f, 0.62f), k.s * 0.05f));
        },
        k.line);
}

void DrawTheme(PixelCanvas& c, const IconPen& k) {
    Symbol(
        c,
        [&](Vec2 p) {
            float pal = sdf::Ellipse(p, k.m, k.P(0.36f, 0.3f));
            pal = sdf::Subtract(pal, sdf::Circle(p, k.P(0.62f, 0.64f), k.s * 0.07f));
            return pal;
        },
        k.line);
    for (int i = 0; i < 4; ++i) {
        static const std::array<uint32_t, 4> dots = {0xFF4F5E, 0x2E9BFF, 0x3FC94A, 0xFFC21A};
        // The dots zigzag: x 0.34, 0.45, 0.56, 0.67 with y 0.44, 0.36, 0.44, 0.36.
        Vec2 at = k.P(0.34f + 0.11f * float(i), i % 2 ? 0.36f : 0.44f);
        c.Fill(
            c.All(), [&](Vec2 p) { return sdf::Circle(p, at, k.s * 0.05f); }, Hex(dots[std::size_t(i)]));
    }
}

// Painted back to front: box, lid, ribbon, bow. Glossy gets each shape's top and bottom, for the
// box 0.64 - 0.22 = 0.42 and 0.64 + 0.22 = 0.86, so change these along with the shape.
void DrawGift(PixelCanvas& c, const IconPen& k) {
    Glossy(
        c, [&](Vec2 p) { return sdf::RoundBox(p, k.P(0.5f, 0.64f), k.P(0.3f, 0.22f), k.s * 0.04f); },
        Hex(0xFF4F5E), k.s * 0.03f, k.s * 0.42f, k.s * 0.86f, k.s * 0.03f, 0.2f);
    Glossy(
        c, [&](Vec2 p) { return sdf::RoundBox(p, k.P(0.5f, 0.4f), k.P(0.35f, 0.09f), k.s * 0.04f); },
        Hex(0xFF6B78), k.s * 0.02f, k.s * 0.31f, k.s * 0.49f, 0.f, 0.3f);
    c.Fill(
        c.All(), [&](Vec2 p) { return sdf::RoundBox(p, k.P(0.5f, 0.6f), k.P(0.06f, 0.27f), k.s * 0.01f); },
        Hex(0xFFD54A));
    c.Fill(
        c.All(),
        [&](Vec2 p) {
            return std::min(sdf::Ring(sdf::Ellipse(p, k.P(0.39f, 0.24f), k.P(0.1f, 0.07f)), k.s * 0.03f),
                            sdf::Ring(sdf::Ellipse(p, k.P(0.61f, 0.24f), k.P(0.1f, 0.07f)), k.s * 0.03f));
        },
        Hex(0xFFD54A));
}

void DrawVideo(PixelCanvas& c, const IconPen& k) {
    Symbol(
        c,
        [&](Vec2 p) {
            float body = sdf::RoundBox(p, k.P(0.42f, 0.5f), k.P(0.24f, 0.18f), k.s * 0.05f);
            // The lens's point meets the body's right edge at 0.42 + 0.24 = 0.66; growing it by
            // 0.02 makes the two overlap under one outline.
            float lens =
                sdf::Polygon(p, {k.P(0.66f, 0.5f), k.P(0.86f, 0.32f), k.P(0.86f, 0.68f)}) - k.s * 0.02f;
            return std::min(body, lens);
        },
        k.line);
    c.Fill(
        c.All(),
        [&](Vec2 p) {
            return sdf::Polygon(p, {k.P(0.36f, 0.4f), k.P(0.5f, 0.5f), k.P(0.36f, 0.6f)});
        },
        Hex(0xFF4F5E));
}

using IconDraw = void (*)(PixelCanvas&, const IconPen&);
// In the order of IconArt.
constexpr std::array<IconDraw, 16> kIcons = {
    DrawPause,    DrawPlay, DrawClose,   DrawCheck, DrawSettings, DrawSoundOn, DrawSoundOff, DrawMusicOn,
    DrawMusicOff, DrawHome, DrawRestart, DrawPlus,  DrawLock,     DrawTheme,   DrawGift,     DrawVideo};

}  // namespace

// The icon's number indexes kIcons, so a new icon needs its table entry at the same position as in
// IconArt. A number past the table draws nothing, and the canvas still comes back at the requested
// size.
ArgbImage ArtGenerator::Icon(IconArt icon, int size) {
    PixelCanvas c(size, size);
    const float s = float(size);
    const IconPen pen{s, {s * 0.5f, s * 0.5f}, s * 0.03f};
    const auto index = static_cast<std::size_t>(icon);
    if (index < kIcons.size()) kIcons[index](c, pen);
    return c.ToImage();
}

}  // namespace pf
