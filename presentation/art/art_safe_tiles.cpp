#include <functional>
#include <string>

#include "presentation/art/art_generator.h"
#include "presentation/art/art_style.h"

namespace pf {

using namespace art_style;

// The colour-safe tile pack. Colour alone fails one player in twelve, so every picture carries two
// other cues: a silhouette of its own and one of six lightness patterns (dark solid, mid with an
// outline, light with a heavy outline, an empty outline, light over dark, mid with a white core).
// Shapes that look alike from afar (triangle and house, star and sparkle, plus and cross, circle and
// ring) never share a pattern. The first six ids, which the early levels deal, use all six patterns.
// Hues still differ, for players who see them.

namespace {

enum class SafeFill { Dark, Mid, Light, Hollow, TwoTone, Core };

struct SafeShape {
    const char* name;
    SafeFill fill;
    uint32_t colour;  // the face colour (two-tone: the light half)
    uint32_t second;  // two-tone: the dark half
};

// Lightness in the names' sense: dark faces sit near L* 25, mid ones near 55, light ones near 85,
// so the classes stay apart in greyscale and under every colour-vision simulation.
constexpr SafeShape kShapes[] = {
    {"circle", SafeFill::Mid, 0xE2483C, 0},
    {"square", SafeFill::Dark, 0x1A2A66, 0},
    {"triangle", SafeFill::Light, 0xFFD93D, 0},
    {"star", SafeFill::Hollow, 0xE8F6FF, 0},
    {"heart", SafeFill::TwoTone, 0xFFB0CC, 0x8A1457},
    {"plus", SafeFill::Core, 0xD64545, 0},
    {"diamond", SafeFill::Light, 0x86E4F4, 0},
    {"crescent", SafeFill::TwoTone, 0xDCCBFF, 0x4B2390},
    {"drop", SafeFill::Dark, 0x0E5661, 0},
    {"crown", SafeFill::Core, 0xEE8420, 0},
    {"cross", SafeFill::Mid, 0x9150D8, 0},
    {"arrow", SafeFill::Hollow, 0xFFF4D6, 0},
    {"bolt", SafeFill::Light, 0xFFE14D, 0},
    {"clover", SafeFill::Core, 0x4E9A2A, 0},
    {"flower", SafeFill::Light, 0xFFB6D5, 0},
    {"dome", SafeFill::TwoTone, 0xFFD2A8, 0x7A2E0E},
    {"ring", SafeFill::Dark, 0xA0283E, 0},
    {"sparkle", SafeFill::Mid, 0x2F7FDF, 0},
    {"house", SafeFill::Core, 0x17988F, 0},
    {"leaf", SafeFill::Hollow, 0xE4FFE0, 0},
    {"pennant", SafeFill::Dark, 0x5A3416, 0},
    {"chevron", SafeFill::Light, 0xFFC48A, 0},
    {"hourglass", SafeFill::TwoTone, 0xFFF08A, 0x1F3F8F},
    {"pill", SafeFill::Mid, 0xB86A1E, 0},
};
constexpr int kShapeCount = int(sizeof(kShapes) / sizeof(kShapes[0]));

using Dist = std::function<float(Vec2)>;

std::vector<Vec2> Scaled(Vec2 c, float r, std::initializer_list<Vec2> unit) {
    std::vector<Vec2> v;
    for (Vec2 u : unit) v.push_back(c + u * r);
    return v;
}

// Silhouette `id` centred on c, reaching about r from it (pixels, y down).
Dist ShapeOf(int id, Vec2 c, float r) {
    const float round = r * 0.07f;
    auto poly = [c, r, round](std::initializer_list<Vec2> unit) -> Dist {
        auto v = Scaled(c, r, unit);
        return [v, round](Vec2 p) { return sdf::Polygon(p, v) - round; };
    };
    switch (id) {
        case 0: return [=](Vec2 p) { return sdf::Circle(p, c, r * 0.92f); };
        case 1: return [=](Vec2 p) { return sdf::RoundBox(p, c, {r * 0.8f, r * 0.8f}, r * 0.18f); };
        case 2: return poly({{0, -0.98f}, {0.98f, 0.72f}, {-0.98f, 0.72f}});
        case 3: return [=](Vec2 p) { return sdf::Star(p, c + Vec2{0, r * 0.06f}, r * 1.04f, 0.46f, 5, r * 0.05f); };
        case 4:
            return [=](Vec2 p) {
                float lobes = std::min(sdf::Circle(p, c + Vec2{-r * 0.44f, -r * 0.3f}, r * 0.5f),
                                       sdf::Circle(p, c + Vec2{r * 0.44f, -r * 0.3f}, r * 0.5f));
                float tip = sdf::Polygon(p, Scaled(c, r, {{-0.9f, -0.12f}, {0.9f, -0.12f}, {0, 0.92f}})) - round;
                return sdf::SmoothUnion(lobes, tip, r * 0.12f);
            };
        case 5:
            return [=](Vec2 p) {
                return std::min(sdf::RoundBox(p, c, {r * 0.92f, r * 0.3f}, r * 0.08f),
                                sdf::RoundBox(p, c, {r * 0.3f, r * 0.92f}, r * 0.08f));
            };
        case 6: return poly({{0, -1.f}, {0.78f, 0}, {0, 1.f}, {-0.78f, 0}});
        case 7:
            return [=](Vec2 p) {
                return sdf::Subtract(sdf::Circle(p, c, r * 0.92f),
                                     sdf::Circle(p, c + Vec2{r * 0.46f, -r * 0.22f}, r * 0.72f));
            };
        case 8:
            return [=](Vec2 p) {
                float bulb = sdf::Circle(p, c + Vec2{0, r * 0.3f}, r * 0.7f);
                float tip = sdf::Polygon(p, Scaled(c, r, {{0, -1.02f}, {0.64f, 0.04f}, {-0.64f, 0.04f}}));
                return sdf::SmoothUnion(bulb, tip, r * 0.1f);
            };
        case 9:
            return poly({{-0.96f, 0.72f}, {0.96f, 0.72f}, {0.96f, -0.6f}, {0.48f, -0.06f}, {0, -0.9f}, {-0.48f, -0.06f},
                         {-0.96f, -0.6f}});
        case 10:
            return [=](Vec2 p) {
                return std::min(sdf::Segment(p, c + Vec2{-r * 0.7f, -r * 0.7f}, c + Vec2{r * 0.7f, r * 0.7f}, r * 0.24f),
                                sdf::Segment(p, c + Vec2{r * 0.7f, -r * 0.7f}, c + Vec2{-r * 0.7f, r * 0.7f}, r * 0.24f));
            };
        case 11:
            return [=](Vec2 p) {
                float head = sdf::Polygon(p, Scaled(c, r, {{0, -1.f}, {0.9f, 0.02f}, {-0.9f, 0.02f}})) - round;
                float shaft = sdf::RoundBox(p, c + Vec2{0, r * 0.5f}, {r * 0.34f, r * 0.5f}, r * 0.08f);
                return std::min(head, shaft);
            };
        case 12:
            return poly({{0.3f, -1.f}, {-0.8f, 0.14f}, {-0.08f, 0.14f}, {-0.36f, 1.f}, {0.82f, -0.2f}, {0.08f, -0.2f}});
        case 13:
            return [=](Vec2 p) {
                float d = 1e9f;
                for (float a : {-90.f, 30.f, 150.f}) {
                    Vec2 at = c + Vec2{std::cos(a * kDeg2Rad), std::sin(a * kDeg2Rad)} * (r * 0.46f);
                    d = std::min(d, sdf::Circle(p, at, r * 0.48f));
                }
                return d;
            };
        case 14:
            return [=](Vec2 p) {
                float d = sdf::Circle(p, c, r * 0.45f);
                for (int k = 0; k < 6; ++k) {
                    float a = float(k) * 60.f * kDeg2Rad;
                    d = sdf::SmoothUnion(d, sdf::Circle(p, c + Vec2{std::cos(a), std::sin(a)} * (r * 0.6f), r * 0.36f),
                                         r * 0.06f);
                }
                return d;
            };
        case 15:
            return [=](Vec2 p) {
                const float base = c.y + r * 0.5f;
                return std::max(sdf::Circle(p, {c.x, base}, r * 1.f), p.y - base) - 0.f;
            };
        case 16: return [=](Vec2 p) { return sdf::Ring(sdf::Circle(p, c, r * 0.68f), r * 0.26f); };
        case 17: return [=](Vec2 p) { return sdf::Star(p, c, r * 1.04f, 0.3f, 4, r * 0.04f); };
        case 18:
            return [=](Vec2 p) {
                float roof = sdf::Polygon(p, Scaled(c, r, {{0, -1.f}, {0.98f, -0.08f}, {-0.98f, -0.08f}})) - round;
                float body = sdf::RoundBox(p, c + Vec2{0, r * 0.44f}, {r * 0.66f, r * 0.52f}, r * 0.08f);
                return std::min(roof, body);
            };
        case 19:
            return [=](Vec2 p) {
                const Vec2 n{0.7071f, 0.7071f};
                return std::max(sdf::Circle(p, c + n * (r * 0.62f), r * 1.18f), sdf::Circle(p, c - n * (r * 0.62f), r * 1.18f));
            };
        case 20: return poly({{-0.7f, -0.95f}, {0.95f, -0.2f}, {-0.7f, 0.55f}, {-0.7f, 0.95f}, {-0.92f, 0.95f}, {-0.92f, -0.95f}});
        case 21: return poly({{0, -0.8f}, {0.96f, 0.16f}, {0.96f, 0.72f}, {0, -0.2f}, {-0.96f, 0.72f}, {-0.96f, 0.16f}});
        case 22: return poly({{-0.8f, -0.96f}, {0.8f, -0.96f}, {0.1f, 0}, {0.8f, 0.96f}, {-0.8f, 0.96f}, {-0.1f, 0}});
        default:
            return [=](Vec2 p) {
                return sdf::Segment(p, c + Vec2{-r * 0.58f, r * 0.58f}, c + Vec2{r * 0.58f, -r * 0.58f}, r * 0.36f);
            };
    }
}

// Segments a..g (top, top right, bottom right, bottom, bottom left, top left, middle) lit per digit.
constexpr uint8_t kDigitSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// A digit of rounded strokes in the box at (x, y) of width w and height h.
float Digit(Vec2 p, int digit, float x, float y, float w, float h, float stroke) {
    const Vec2 tl{x, y}, tr{x + w, y}, ml{x, y + h * 0.5f}, mr{x + w, y + h * 0.5f}, bl{x, y + h}, br{x + w, y + h};
    const Vec2 ends[7][2] = {{tl, tr}, {tr, mr}, {mr, br}, {bl, br}, {ml, bl}, {tl, ml}, {ml, mr}};
    float d = 1e9f;
    for (int k = 0; k < 7; ++k)
        if (kDigitSegments[digit] & (1 << k)) d = std::min(d, sdf::Segment(p, ends[k][0], ends[k][1], stroke));
    return d;
}

// A distance field sampled at pixel centres, read back with bilinear interpolation. Far outside the
// grid it answers with the border's value, which is outside the shape, as every shape here fits well
// inside its canvas.
class SampledField {
  public:
    SampledField(const Dist& d, int size) : n(size), values(std::size_t(size) * std::size_t(size)) {
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) values[Index(x, y)] = d({float(x) + 0.5f, float(y) + 0.5f});
    }
    float operator()(Vec2 p) const {
        const float fx = std::clamp(p.x - 0.5f, 0.f, float(n - 1)), fy = std::clamp(p.y - 0.5f, 0.f, float(n - 1));
        const int x0 = std::min(int(fx), std::max(0, n - 2)), y0 = std::min(int(fy), std::max(0, n - 2));
        const int x1 = std::min(x0 + 1, n - 1), y1 = std::min(y0 + 1, n - 1);
        const float tx = fx - float(x0), ty = fy - float(y0);
        const float top = Lerp(values[Index(x0, y0)], values[Index(x1, y0)], tx);
        const float bottom = Lerp(values[Index(x0, y1)], values[Index(x1, y1)], tx);
        return Lerp(top, bottom, ty);
    }

  private:
    std::size_t Index(int x, int y) const { return std::size_t(y) * std::size_t(n) + std::size_t(x); }
    int n;
    std::vector<float> values;
};

}  // namespace

ArgbImage ArtGenerator::TileMark(int id, int size) {
    if (id < 0 || size <= 0) return {};
    PixelCanvas canvas(size, size);
    const float s = float(size);
    const Vec2 c{s * 0.5f, s * 0.5f};
    const Rect all = canvas.All();
    // A dark badge with a white rim: it reads on the light tile face and over any picture.
    canvas.Fill(
        all, [&](Vec2 p) { return sdf::Circle(p, c, s * 0.48f); }, Color::White());
    canvas.Fill(
        all, [&](Vec2 p) { return sdf::Circle(p, c, s * 0.43f); }, kInk);
    const std::string number = std::to_string(id + 1);
    const int n = int(number.size());
    // As large as the badge allows: the number has to be read at a glance on a small tile.
    const float h = s * (n > 1 ? 0.44f : 0.5f), w = h * (n > 1 ? 0.46f : 0.5f), gap = s * 0.08f, stroke = s * 0.06f;
    const float total = float(n) * w + float(n - 1) * gap;
    for (int k = 0; k < n; ++k) {
        const int digit = number[std::size_t(k)] - '0';
        const float x = c.x - total * 0.5f + float(k) * (w + gap);
        canvas.Fill(
            all, [&](Vec2 p) { return Digit(p, digit, x, c.y - h * 0.5f, w, h, stroke); }, Color::White());
    }
    return canvas.ToImage();
}

int ArtGenerator::ColourSafePictureCount() {
    return kShapeCount;
}

const char* ArtGenerator::ColourSafePictureName(int id) {
    return id >= 0 && id < kShapeCount ? kShapes[id].name : "";
}

ArgbImage ArtGenerator::ColourSafePicture(int id, int size) {
    if (id < 0 || id >= kShapeCount || size <= 0) return {};
    const SafeShape& shape = kShapes[id];
    PixelCanvas canvas(size, size);
    const float s = float(size);
    const Vec2 c{s * 0.5f, s * 0.47f};
    const float r = s * 0.41f;
    // The shape's distance is measured once per pixel and looked up by every layer drawn from it.
    const SampledField field(ShapeOf(id, c, r), size);
    auto d = [&field](Vec2 p) { return field(p); };
    const float top = c.y - r, bottom = c.y + r;
    const float outline = std::max(1.5f, s * 0.045f);
    const Rect all = canvas.All();
    const Color ink = kInk;
    const Color face = Hex(shape.colour);

    auto shadowAndOutline = [&](float width) {
        canvas.Fill(
            all, [&](Vec2 p) { return d(p - Vec2{0, s * 0.03f}) - width; }, kShadow, s * 0.04f);
        canvas.Fill(
            all, [&](Vec2 p) { return d(p) - width; }, ink);
    };
    switch (shape.fill) {
        case SafeFill::Dark:
            Glossy(canvas, d, face, s * 0.025f, top, bottom, s * 0.04f, 0.22f);
            break;
        case SafeFill::Mid:
            shadowAndOutline(outline);
            Glossy(canvas, d, face, 0, top, bottom, 0, 0.3f);
            break;
        case SafeFill::Light:
            shadowAndOutline(outline * 1.5f);
            Glossy(canvas, d, face, 0, top, bottom, 0, 0.3f);
            break;
        case SafeFill::Hollow: {
            // A heavy dark outline around a pale inside: the lightness is all at the rim.
            shadowAndOutline(outline * 0.5f);
            const float wall = s * 0.075f;
            canvas.Fill(
                all, [&](Vec2 p) { return d(p) + wall; }, face);
            break;
        }
        case SafeFill::TwoTone: {
            shadowAndOutline(outline);
            const Color dark = Hex(shape.second);
            const float split = c.y;
            canvas.Fill(all, d, [&](Vec2 p) { return p.y < split ? face : dark; });
            // A thin rim between the halves keeps the split crisp when the picture is small.
            canvas.Fill(
                all, [&](Vec2 p) { return std::max(d(p), std::fabs(p.y - split) - s * 0.012f); }, ink);
            break;
        }
        case SafeFill::Core: {
            shadowAndOutline(outline);
            Glossy(canvas, d, face, 0, top, bottom, 0, 0.25f);
            const float k = 0.42f;
            canvas.Fill(
                all, [&](Vec2 p) { return d(c + (p - c) / k) * k; }, Color::White());
            break;
        }
    }
    return canvas.ToImage();
}

}  // namespace pf
