/*
 * Paints the sliding puzzle's images on the CPU, one pixel at a time, into PixelImage buffers of
 * packed 32-bit colour. Colours are unpacked to floats, mixed or layered, and packed again at the
 * end. RenderEmoji yields a bitmap that can serve as the motif, DrawPuzzlePicture lays an enlarged
 * motif over a computed background, and CutIntoPieces turns a picture into a grid of rounded
 * tiles. DrawRoundedPanel stands apart but uses the same distance and blending helpers. No state
 * is kept between calls.
 */
#include "content/minigame_scene_art.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/render/text_cache.h"
#include "engine/render/texture.h"

namespace pf {
namespace {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;  // straight alpha, 0..1
};

// Alpha sits in the top byte, then red, green and blue, so 0xFF000000 becomes opaque black. Pack
// must keep the same order.
Rgba Unpack(uint32_t p) {
    return {((p >> 16) & 0xFF) / 255.f, ((p >> 8) & 0xFF) / 255.f, (p & 0xFF) / 255.f,
            ((p >> 24) & 0xFF) / 255.f};
}

uint32_t Pack(Rgba c) {
    // The clamp stops an out-of-range channel from spilling into its neighbour's bits. Rounding
    // sends 0.5 to 128.
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// `top` over `bottom`, both straight alpha.
Rgba Over(Rgba top, Rgba bottom) {
    float a = top.a + bottom.a * (1 - top.a);
    // Two fully transparent inputs would otherwise divide by zero in channel.
    if (a <= 0) return {};
    auto channel = [&](float t, float b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
    return {channel(top.r, bottom.r), channel(top.g, bottom.g), channel(top.b, bottom.b), a};
}

// Eased step from 0 at edge0 to 1 at edge1, flat outside. The edges must differ because their
// difference is the divisor. Callers write 1 - Smooth(...) for a fade-out.
float Smooth(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

// Bilinear sample of an image at a fractional pixel position, in premultiplied space so the emoji's
// transparent edge does not bleed dark.
Rgba Sample(const PixelImage& img, float x, float y) {
    // Pixel centres lie at half positions, so x = 0.5 reads pixel 0 alone. For x = 2.25 the
    // shifted value is 1.75, giving a quarter of pixel 1 and three quarters of pixel 2.
    x -= 0.5f;
    y -= 0.5f;
    // floor, not a plain cast: -0.25 must give pixel -1 with fraction 0.75, or the weights would
    // leave 0..1.
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    float r = 0, g = 0, b = 0, a = 0;
    for (int dy = 0; dy <= 1; ++dy)
        for (int dx = 0; dx <= 1; ++dx) {
            int sx = x0 + dx, sy = y0 + dy;
            // Neighbours outside the image count as transparent, so borders fade out and
            // DrawPuzzlePicture can sample positions far beyond the motif.
            if (sx < 0 || sy < 0 || sx >= img.width || sy >= img.height) continue;
            float w = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
            Rgba p = Unpack(img.At(sx, sy));
            r += p.r * p.a * w;
            g += p.g * p.a * w;
            b += p.b * p.a * w;
            a += p.a * w;
        }
    if (a <= 0) return {};
    return {r / a, g / a, b / a, a};
}

// Signed distance from a point to a rounded rectangle (negative inside).
float RoundedRectDistance(float px, float py, float x0, float y0, float x1, float y1, float radius) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // Half extents of the inner box left after taking the radius off each side. For a 10 x 10 box
    // with radius 2, the centre gives q = -3 on both axes and a result of -3 - 2 = -5, the
    // distance to the nearest edge.
    float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    float qx = std::abs(px - cx) - hx, qy = std::abs(py - cy) - hy;
    // Nonzero only beyond the inner box. Past a corner both parts count, which is what makes the
    // corner round.
    float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
    return outside + std::min(std::max(qx, qy), 0.f) - radius;
}

// The motif enlarged to w x h, then softened over about one source pixel: the emoji font has only a
// small bitmap size, and a plain enlargement shows its pixel steps along every edge.
PixelImage Enlarge(const PixelImage& img, int w, int h) {
    PixelImage out;
    if (img.Empty() || w <= 0 || h <= 0) return out;
    const float sx = static_cast<float>(img.width) / w, sy = static_cast<float>(img.height) / h;
    std::vector<float> buf(static_cast<std::size_t>(w) * h * 4), tmp(buf.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba p = Sample(img, (x + 0.5f) * sx, (y + 0.5f) * sy);
            float* d = &buf[(static_cast<std::size_t>(y) * w + x) * 4];
            // The buffer holds premultiplied colour so that the blur weights each pixel by its
            // alpha and transparent ones add no colour.
            d[0] = p.r * p.a;
            d[1] = p.g * p.a;
            d[2] = p.b * p.a;
            d[3] = p.a;
        }
    // At a 4x enlargement the ratio is 0.25, so 0.6 / 0.25 = 2.4 rounds to radius 2, a window of
    // five output pixels. The minimum of 1 means some blur is applied at every scale.
    const int radius = std::max(1, static_cast<int>(std::lround(0.6f / std::max(sx, sy))));
    auto blur = [&](const std::vector<float>& from, std::vector<float>& to, int dx, int dy) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float acc[4] = {0, 0, 0, 0};
                for (int k = -radius; k <= radius; ++k) {
                    // Border pixels are repeated, so each sum has 2 * radius + 1 terms and the
                    // fixed divisor holds.
                    int xx = std::clamp(x + k * dx, 0, w - 1), yy = std::clamp(y + k * dy, 0, h - 1);
                    const float* q = &from[(static_cast<std::size_t>(yy) * w + xx) * 4];
                    for (int i = 0; i < 4; ++i) acc[i] += q[i];
                }
                float* d = &to[(static_cast<std::size_t>(y) * w + x) * 4];
                for (int i = 0; i < 4; ++i) d[i] = acc[i] / (2 * radius + 1);
            }
    };
    // A horizontal and then a vertical pass make up the box blur at far less cost than a square
    // window. Each pass needs a separate target because it still reads neighbours of pixels
    // already written.
    blur(buf, tmp, 1, 0);
    blur(tmp, buf, 0, 1);
    out.width = w;
    out.height = h;
    out.argb.resize(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < out.argb.size(); ++i) {
        const float* q = &buf[i * 4];
        Rgba c = q[3] > 0 ? Rgba{q[0] / q[3], q[1] / q[3], q[2] / q[3], q[3]} : Rgba{};
        out.argb[i] = Pack(c);
    }
    return out;
}

const Rgba kWhite{1, 1, 1, 1};

}  // namespace

PixelImage DrawPuzzlePicture(int size, const PixelImage& motif, const PuzzlePalette& palette) {
    // The palette's own alpha bits are overridden, so the background starts opaque.
    const Rgba warm = Unpack(0xFF000000u | palette.topLeft), middle = Unpack(0xFF000000u | palette.middle),
               cool = Unpack(0xFF000000u | palette.bottomRight);
    PixelImage out;
    if (size <= 0) return out;
    out.width = out.height = size;
    out.argb.resize(static_cast<std::size_t>(size) * size);
    const float s = static_cast<float>(size);
    const float c = s / 2;

    // Scattered sparkles: a fixed pattern, so the picture is the same on every run.
    struct Dot {
        float x, y, r;
    };
    std::vector<Dot> dots;
    uint32_t seed = 20261222u;
    // Unsigned wrap-around is part of the generator. Dropping the low 8 bits leaves 24, so the
    // result lies in 0..1 with 1 excluded.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / 16777216.f;
    };
    // The cap on tries ends the loop even if 22 dots cannot be placed under the spacing rules.
    for (int tries = 0; tries < 400 && dots.size() < 22; ++tries) {
        // Braced initialisers run left to right, so x, y and radius take their numbers in a fixed
        // order. Adding or moving a next() call changes the whole pattern.
        Dot d{next() * s, next() * s, (0.012f + next() * 0.018f) * s};
        // Keep them off the motif so each corner piece has its own mark.
        if (std::hypot(d.x - c, d.y - c) < 0.36f * s) continue;
        bool crowded = false;
        for (const Dot& o : dots) crowded = crowded || std::hypot(d.x - o.x, d.y - o.y) < 0.11f * s;
        if (!crowded) dots.push_back(d);
    }

    const float motifSize = 0.64f * s;
    // Scales the longer side to 0.64 of the picture: at size 500, a 100 x 80 motif gets 3.2 and
    // becomes 320 x 256. An empty motif gets 0, which avoids the division and makes Enlarge return
    // an empty image.
    const float motifScale = motif.Empty() ? 0 : motifSize / std::max(motif.width, motif.height);
    const PixelImage big = Enlarge(motif, static_cast<int>(motif.width * motifScale),
                                   static_cast<int>(motif.height * motifScale));
    const float motifX = c - big.width / 2.f, motifY = c - big.height / 2.f;
    const float shadowOffset = 0.022f * s;

    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // Runs from about 0 at the top left to about 1 at the bottom right. At 0.25 the colour
            // is half warm, half middle.
            float t = (px + py) / (2 * s);
            Rgba col = t < 0.5f ? Mix(warm, middle, t * 2) : Mix(middle, cool, (t - 0.5f) * 2);

            // Sunburst rays from the centre, soft-edged, stronger away from the middle.
            float dx = px - c, dy = py - c;
            float dist = std::hypot(dx, dy);
            float angle = std::atan2(dy, dx);
            // Nine rays around the circle. The factor must be a whole number, or a seam would show
            // where atan2 jumps from pi to -pi.
            float ray = Smooth(-0.15f, 0.15f, std::sin(angle * 9));
            col = Mix(col, kWhite, 0.16f * ray * Smooth(0.1f * s, 0.5f * s, dist));

            // A halo behind the motif and a thin ring around it.
            col = Mix(col, kWhite, 0.35f * (1 - Smooth(0.05f * s, 0.38f * s, dist)));
            // At size 500 the ring's centre line is 205 pixels out, at full strength within 2
            // pixels of it and gone at 6.
            float ring = 1 - Smooth(0.004f * s, 0.012f * s, std::abs(dist - 0.41f * s));
            col = Mix(col, kWhite, 0.55f * ring);

            for (const Dot& d : dots) {
                float dd = std::hypot(px - d.x, py - d.y);
                // The glow has already reached zero at d.r + 1.2, so the distance test only skips
                // work.
                if (dd < d.r + 1.5f) col = Mix(col, kWhite, 0.85f * (1 - Smooth(d.r - 1.2f, d.r + 1.2f, dd)));
            }

            // Gentle vignette so the outer pieces read as edges.
            col = Mix(col, Rgba{0.25f, 0.15f, 0.45f, 1}, 0.22f * Smooth(0.45f * s, 0.75f * s, dist));

            if (!big.Empty()) {
                // Subtracting the offset shifts the sampled silhouette right and down. Only its
                // alpha is used, and it goes on before the motif so that it stays underneath.
                Rgba shadow = Sample(big, px - shadowOffset - motifX, py - shadowOffset - motifY);
                col = Over(Rgba{0.2f, 0.1f, 0.3f, shadow.a * 0.3f}, col);
                col = Over(Sample(big, px - motifX, py - motifY), col);
            }
            col.a = 1;
            out.argb[static_cast<std::size_t>(y) * size + x] = Pack(col);
        }
    return out;
}

PixelImage CutIntoPieces(const PixelImage& picture, int n) {
    PixelImage out = picture;
    if (picture.Empty() || n <= 0) return out;
    // The cell size comes from the width and is used for rows too, so a square picture is
    // expected. A 512 pixel picture with n = 4 has 128 pixel cells and a gap of 4.48, half of it
    // taken from each side of a piece.
    const float cell = static_cast<float>(picture.width) / n;
    const float gap = std::max(2.f, cell * 0.035f);
    const float radius = cell * 0.12f;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // The min keeps a rounded-up quotient at the far edge from naming a cell n that does
            // not exist.
            int cx = std::min(n - 1, static_cast<int>(px / cell)),
                cy = std::min(n - 1, static_cast<int>(py / cell));
            float d = RoundedRectDistance(px, py, cx * cell + gap / 2, cy * cell + gap / 2,
                                          (cx + 1) * cell - gap / 2, (cy + 1) * cell - gap / 2, radius);
            Rgba col = Unpack(out.At(x, y));
            // -d is the depth inside the piece. With 128 pixel cells the light rim fades between
            // depths 1 and 5.76.
            float rim = 1 - Smooth(1.f, 0.045f * cell, -d);
            col = Mix(col, kWhite, 0.45f * rim);
            // Turns distance into edge coverage: full at -0.5, half on the outline, none at 0.5.
            // Multiplying keeps transparency the picture already had.
            col.a *= std::clamp(0.5f - d, 0.f, 1.f);
            out.argb[static_cast<std::size_t>(y) * out.width + x] = Pack(col);
        }
    return out;
}

PixelImage DrawRoundedPanel(int width, int height, int radius, uint32_t fill, int shadow) {
    PixelImage out;
    if (width <= 0 || height <= 0) return out;
    out.width = width;
    out.height = height;
    out.argb.resize(static_cast<std::size_t>(width) * height);
    const Rgba face = Unpack(fill);
    const float pad = static_cast<float>(shadow);
    // The shadow's room is taken out of the given size. With shadow 8 the face spans y from 4 to
    // height - 12, and its shadow, moved down by 4, keeps 8 pixels on every side, just enough to
    // fade to nothing.
    const float x0 = pad, y0 = pad * 0.5f, x1 = width - pad, y1 = height - pad * 1.5f;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float d = RoundedRectDistance(px, py, x0, y0, x1, y1, static_cast<float>(radius));
            float coverage = std::clamp(0.5f - d, 0.f, 1.f);
            Rgba col{0, 0, 0, 0};
            if (shadow > 0) {
                float ds =
                    RoundedRectDistance(px, py - pad * 0.5f, x0, y0, x1, y1, static_cast<float>(radius));
                col = Rgba{0.15f, 0.1f, 0.3f, 0.28f * (1 - Smooth(-pad * 0.5f, pad, ds))};
            }
            // A faint light edge at the top of the face gives it some depth.
            Rgba top = Mix(face, kWhite, 0.18f * (1 - Smooth(y0, y0 + radius, py)));
            col = Over(Rgba{top.r, top.g, top.b, face.a * coverage}, col);
            out.argb[static_cast<std::size_t>(y) * width + x] = Pack(col);
        }
    return out;
}

PixelImage RenderEmoji(const std::string& utf8) {
    PixelImage out;
    std::shared_ptr<Texture> emoji = EmojiArt::Render(utf8);
    // A failed render gives an empty image, which DrawPuzzlePicture accepts and draws without a
    // motif.
    if (!emoji) {
        Log::Warning("Minigame picture: no emoji picture, drawing without the motif");
        return out;
    }
    out.width = emoji->Width();
    out.height = emoji->Height();
    out.argb.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.argb[static_cast<std::size_t>(y) * out.width + x] = emoji->GetPixel(x, y);
    return out;
}

}  // namespace pf
