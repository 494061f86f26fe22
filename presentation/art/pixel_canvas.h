#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"

namespace pf {

// A picture as 32-bit pixels 0xAARRGGBB (straight alpha), row-major, top row first: the layout
// Texture::FromPixels takes, so generated art needs no renderer to exist.
struct ArgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    ArgbImage() = default;
    ArgbImage(int w, int h) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h), 0u) {}
    bool Empty() const { return width <= 0 || height <= 0; }
    uint32_t At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    static uint8_t Alpha(uint32_t p) { return uint8_t(p >> 24); }
    // Fraction of pixels whose alpha is above `threshold` (0..255).
    float Coverage(int threshold = 16) const;
    // Copies `src` into this image with its top-left at (x, y), blending over what is there.
    void BlendOver(const ArgbImage& src, int x, int y);
    // Area-averaged resize (premultiplied, so transparent edges do not darken).
    ArgbImage Resized(int w, int h) const;
    // Writes a PNG (for contact sheets and debugging). False on failure.
    bool SavePng(const std::string& path) const;
};

// Signed distances in pixels (negative inside). Shapes are drawn by sampling them at pixel centres,
// which gives one-pixel anti-aliased edges at any size and soft edges (shadows, glows) for free.
namespace sdf {

inline float Circle(Vec2 p, Vec2 c, float r) {
    return (p - c).Length() - r;
}

// Rounded box centred on c with half extents h and corner radius r.
inline float RoundBox(Vec2 p, Vec2 c, Vec2 h, float r) {
    r = std::min({r, h.x, h.y});
    float qx = std::fabs(p.x - c.x) - h.x + r;
    float qy = std::fabs(p.y - c.y) - h.y + r;
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

// Capsule around the segment a-b.
inline float Segment(Vec2 p, Vec2 a, Vec2 b, float r) {
    Vec2 pa = p - a, ba = b - a;
    float len2 = ba.x * ba.x + ba.y * ba.y;
    float h = len2 > 0 ? std::clamp((pa.x * ba.x + pa.y * ba.y) / len2, 0.f, 1.f) : 0.f;
    return (pa - ba * h).Length() - r;
}

// Ellipse (a close approximation, exact on the axes; good enough for anti-aliased edges).
inline float Ellipse(Vec2 p, Vec2 c, Vec2 radii) {
    Vec2 d = p - c;
    float k0 = std::sqrt((d.x * d.x) / (radii.x * radii.x) + (d.y * d.y) / (radii.y * radii.y));
    float k1 = std::sqrt((d.x * d.x) / (radii.x * radii.x * radii.x * radii.x) +
                         (d.y * d.y) / (radii.y * radii.y * radii.y * radii.y));
    if (k1 < 1e-6f) return -std::min(radii.x, radii.y);
    return k0 * (k0 - 1.f) / k1;
}

// Polygon given by its corners in order (any winding).
float Polygon(Vec2 p, const std::vector<Vec2>& v);

// A star with `points` tips, outer radius r, inner radius r * inner, first tip straight up
// (screen y down), tips rounded by `round` pixels.
float Star(Vec2 p, Vec2 c, float r, float inner, int points = 5, float round = 0.f);

inline float Union(float a, float b) {
    return std::min(a, b);
}
inline float Subtract(float a, float b) {
    return std::max(a, -b);
}
inline float Intersect(float a, float b) {
    return std::max(a, b);
}
inline float Ring(float d, float halfWidth) {
    return std::fabs(d) - halfWidth;
}
// Smooth union (rounded join) with blend radius k.
inline float SmoothUnion(float a, float b, float k) {
    float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.f, 1.f);
    return Lerp(b, a, h) - k * h * (1.f - h);
}

}  // namespace sdf

// Colour helpers for generated art.
inline Color Hex(uint32_t rgb, float a = 1.f) {
    return {float((rgb >> 16) & 255) / 255.f, float((rgb >> 8) & 255) / 255.f, float(rgb & 255) / 255.f, a};
}
inline Color Shade(Color c, float k) {  // k < 1 darker, k > 1 lighter (towards white)
    if (k <= 1.f) return {c.r * k, c.g * k, c.b * k, c.a};
    float t = std::min(k - 1.f, 1.f);
    return {Lerp(c.r, 1.f, t), Lerp(c.g, 1.f, t), Lerp(c.b, 1.f, t), c.a};
}

// A float RGBA drawing surface (premultiplied) that shapes are composited onto, then packed into an
// ArgbImage. Pixel coordinates: x right, y down, pixel (i, j) sampled at its centre (i + 0.5, j + 0.5).
class PixelCanvas {
  public:
    PixelCanvas(int w, int h) : width(w), height(h), rgba(std::size_t(w) * std::size_t(h) * 4, 0.f) {}

    int Width() const { return width; }
    int Height() const { return height; }

    // Composites a shape over the canvas. `dist(p)` is the signed distance at p; `paint(p)` the colour
    // there (straight alpha). `soft` widens the edge ramp (1 = crisp anti-aliasing, larger = blur).
    // Only the pixels of `bounds` (x, y = top-left, in pixels) are visited.
    template <typename Dist, typename Paint>
    void Fill(Rect bounds, Dist&& dist, Paint&& paint, float soft = 1.f) {
        int x0 = std::max(0, int(std::floor(bounds.x))), y0 = std::max(0, int(std::floor(bounds.y)));
        int x1 = std::min(width, int(std::ceil(bounds.x + bounds.w)));
        int y1 = std::min(height, int(std::ceil(bounds.y + bounds.h)));
        const float inv = 1.f / std::max(soft, 1e-3f);
        for (int j = y0; j < y1; ++j) {
            float* row = &rgba[(std::size_t(j) * std::size_t(width)) * 4];
            for (int i = x0; i < x1; ++i) {
                Vec2 p{float(i) + 0.5f, float(j) + 0.5f};
                float d = dist(p);
                float cov = std::clamp(0.5f - d * inv, 0.f, 1.f);
                if (soft > 1.f) cov = cov * cov * (3.f - 2.f * cov);
                if (cov <= 0.f) continue;
                Color c = paint(p);
                float a = c.a * cov;
                float* px = row + std::size_t(i) * 4;
                px[0] = c.r * a + px[0] * (1.f - a);
                px[1] = c.g * a + px[1] * (1.f - a);
                px[2] = c.b * a + px[2] * (1.f - a);
                px[3] = a + px[3] * (1.f - a);
            }
        }
    }
    template <typename Dist>
    void Fill(Rect bounds, Dist&& dist, Color color, float soft = 1.f) {
        Fill(
            bounds, std::forward<Dist>(dist), [color](Vec2) { return color; }, soft);
    }
    Rect All() const { return {0, 0, float(width), float(height)}; }

    // Multiplies the alpha of every pixel by the coverage of a shape (cuts the picture to it).
    template <typename Dist>
    void Mask(Dist&& dist) {
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i) {
                float cov = std::clamp(0.5f - dist(Vec2{float(i) + 0.5f, float(j) + 0.5f}), 0.f, 1.f);
                float* px = &rgba[(std::size_t(j) * std::size_t(width) + std::size_t(i)) * 4];
                for (int k = 0; k < 4; ++k) px[k] *= cov;
            }
    }

    // Draws an image (straight alpha) with its top-left at (x, y), scaled by `alpha`.
    void Blit(const ArgbImage& img, int x, int y, float alpha = 1.f);

    ArgbImage ToImage() const;

  private:
    int width, height;
    std::vector<float> rgba;
};

// Vertical gradient from `top` at y0 to `bottom` at y1 (pixels), clamped outside.
struct VerticalGradient {
    Color top, bottom;
    float y0, y1;
    Color operator()(Vec2 p) const {
        return Lerp(top, bottom, Clamp01((p.y - y0) / std::max(y1 - y0, 1e-3f)));
    }
};

}  // namespace pf
