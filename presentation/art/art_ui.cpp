/*
 * Draws dialog panels, buttons and bars as small pictures, painting fills back to front from
 * distance fields that are negative inside. Panels, buttons and the bar track are 9-slice sources:
 * the canvas is two slice borders plus a short middle, so whoever stretches them must use the
 * border that the matching function returns. The bar fill is drawn at a size the caller gives
 * instead.
 */
#include "presentation/art/art_generator.h"

#include "presentation/art/art_style.h"

namespace pf {

using namespace art_style;

// Dialog panels, buttons and bars: the 9-sliced pieces of the UI.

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
int ArtGenerator::ButtonSliceBorder() {
    return 52;
}
int ArtGenerator::BarTrackSliceBorder() {
    return 24;
}

ArgbImage ArtGenerator::Panel(PanelStyle style) {
    // Popup, for example, gives 64 * 2 + 16 = 144. The border also has to cover the rounded
    // corners, so a larger radius may need a larger border.
    const int size = SliceBorder(style) * 2 + 16;
    PixelCanvas c(size, size);
    const float s = float(size);
    switch (style) {
        case PanelStyle::Popup: {
            const float margin = 14.f, r = 40.f;
            // The centre is raised by 4 to leave room below: at s = 144 the face spans y 10 to
            // 126, the darker edge ends at 134 and the shadow takes the rest.
            auto d = [&](Vec2 p) {
                return sdf::RoundBox(p, {s * 0.5f, s * 0.5f - 4}, {s * 0.5f - margin, s * 0.5f - margin}, r);
            };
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
            // Shrunk by 4 and moved up by 4, the lighter face meets the base at the top and leaves
            // 8 pixels of it showing at the bottom.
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
            c.Fill(c.All(), d, VerticalGradient{Hex(0x1B2550, 0.62f), Hex(0x0E1534, 0.72f), 4, s - 4});
            c.Fill(
                c.All(), [&](Vec2 p) { return sdf::Ring(d(p) + 1.5f, 1.5f); }, Color{1, 1, 1, 0.22f});
            break;
        }
        case PanelStyle::Header: {
            auto d = [&](Vec2 p) {
                return sdf::RoundBox(p, {s * 0.5f, s * 0.5f - 3}, {s * 0.5f - 8, s * 0.5f - 12}, 34.f);
            };
            // At s = 112 the face spans y 9 to 97, the same range passed here, so the gradient and
            // gloss fit it exactly. The depth of 7 takes the edge to 104.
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
    static const std::array<uint32_t, 6> bases = {0x3FC94A, 0x2E9BFF, 0xFF9F1A, 0xFF4F5E, 0x9B6BE8, 0xA3AEBD};
    static const std::array<uint32_t, 6> edges = {0x23913A, 0x1A66C4, 0xD46A00, 0xC42338, 0x6A3FB8, 0x768294};
    const int b = ButtonSliceBorder();
    const int w = b * 2 + 16, h = b * 2 + 8;
    PixelCanvas c(w, h);
    const float fw = float(w), fh = float(h);
    const float depth = 9.f, margin = 8.f;
    // Face and lower edge together are centred on the canvas: at h = 112 the face spans y 8 to 95,
    // and the depth of 9 ends the edge at 104, again 8 from the border.
    const Vec2 centre{fw * 0.5f, fh * 0.5f - depth * 0.5f};
    const Vec2 half{fw * 0.5f - margin, fh * 0.5f - margin - depth * 0.5f};
    auto d = [&](Vec2 p) { return sdf::RoundBox(p, centre, half, 36.f); };
    // The enum value indexes both tables, so a new colour needs an entry in each, in enum order.
    std::size_t k = std::size_t(color);
    Glossy(c, d, Hex(bases[k]), depth, centre.y - half.y, centre.y + half.y, 6.f, 0.32f, Hex(edges[k]));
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
        // The radius equals the half height, 24 on the 52 pixel canvas, which makes the ends full
        // half circles.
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
    Color base = style == BarStyle::Time   ? Hex(0x5BE36B)
                 : style == BarStyle::Star ? Hex(0xFFC21A)
                                           : Hex(0x3FB6FF);
    // Width and height must exceed 8, or the half extents and the radius are no longer positive.
    auto d = [&](Vec2 p) {
        return sdf::RoundBox(p, {w * 0.5f, h * 0.5f}, {w * 0.5f - 4, h * 0.5f - 4}, h * 0.5f - 4);
    };
    c.Fill(c.All(), d, VerticalGradient{Shade(base, 1.35f), Shade(base, 0.82f), 4, h - 4});
    // The max intersects two shapes: the bar shrunk by 5 and the area above 42% of the height. At
    // h = 40 the gloss stops at y = 16.8.
    c.Fill(
        c.All(), [&](Vec2 p) { return std::max(d(p) + 5.f, p.y - h * 0.42f); }, Color{1, 1, 1, 0.45f});
    // Soft diagonal stripes give the bar some motion.
    c.Fill(
        c.All(),
        [&](Vec2 p) {
            float period = h * 1.1f;
            // Adding 100 whole periods keeps the argument positive without moving the stripes.
            float v = std::fmod(p.x + p.y + period * 100.f, period) / period;
            // Taking the max with the bar's own field clips the stripes to its rounded ends. A
            // stripe fills 36% of the period, about 16 of 44 pixels at h = 40.
            return std::max(d(p), (std::fabs(v - 0.5f) - 0.18f) * period);
        },
        Color{1, 1, 1, 0.14f}, 2.f);
    return c.ToImage();
}

}  // namespace pf
