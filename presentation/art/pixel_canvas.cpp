/*
 * Does the pixel work behind the generated art: blending, resizing and saving finished images,
 * measuring distances to polygons and stars, and converting the drawing canvas into an image.
 * Images hold 8-bit colour not multiplied by alpha, while the canvas holds floats already
 * multiplied by it. Code that crosses between the two multiplies on the way in and divides on the
 * way out, and results are packed to 32 bits by one shared helper.
 */
#include "presentation/art/pixel_canvas.h"

#include <SDL.h>
#include <SDL_image.h>

namespace pf {

namespace {
uint32_t Pack(float r, float g, float b, float a) {
    // Clamps first, so a value slightly out of range cannot spill into the next channel, then
    // rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
    auto to8 = [](float v) { return uint32_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return (to8(a) << 24) | (to8(r) << 16) | (to8(g) << 8) | to8(b);
}
}  // namespace

float ArgbImage::Coverage(int threshold) const {
    // Returns early because the division below would otherwise be by zero.
    if (pixels.empty()) return 0.f;
    std::size_t n = 0;
    for (uint32_t p : pixels) n += int(p >> 24) > threshold ? 1 : 0;
    return float(n) / float(pixels.size());
}

void ArgbImage::BlendOver(const ArgbImage& src, int x, int y) {
    for (int j = 0; j < src.height; ++j) {
        int ty = y + j;
        if (ty < 0 || ty >= height) continue;
        for (int i = 0; i < src.width; ++i) {
            int tx = x + i;
            if (tx < 0 || tx >= width) continue;
            uint32_t s = src.At(i, j);
            float sa = float(s >> 24) / 255.f;
            if (sa <= 0.f) continue;
            uint32_t& d = pixels[std::size_t(ty) * std::size_t(width) + std::size_t(tx)];
            float da = float(d >> 24) / 255.f;
            // Result alpha of source over destination. With both at 0.5 it is 0.5 + 0.5 * 0.5 =
            // 0.75, and the source colour then weighs 0.5 / 0.75, or two thirds. Dividing by it
            // keeps the stored colour free of alpha.
            float oa = sa + da * (1.f - sa);
            auto ch = [&](int shift) {
                float sc = float((s >> shift) & 255) / 255.f, dc = float((d >> shift) & 255) / 255.f;
                return oa > 0 ? (sc * sa + dc * da * (1.f - sa)) / oa : 0.f;
            };
            d = Pack(ch(16), ch(8), ch(0), oa);
        }
    }
}

ArgbImage ArgbImage::Resized(int w, int h) const {
    ArgbImage out(w, h);
    if (Empty() || w <= 0 || h <= 0) return out;
    // Source pixels per output pixel. Going from 3 wide to 2 gives 1.5, so output 0 covers 0 to
    // 1.5: all of source pixel 0 and half of pixel 1.
    const float sx = float(width) / float(w), sy = float(height) / float(h);
    for (int j = 0; j < h; ++j) {
        float fy0 = float(j) * sy, fy1 = fy0 + sy;
        for (int i = 0; i < w; ++i) {
            float fx0 = float(i) * sx, fx1 = fx0 + sx;
            float acc[4] = {0, 0, 0, 0}, wsum = 0;
            for (int y = int(fy0); y < int(std::ceil(fy1)) && y < height; ++y) {
                // Height of the overlap between this source row and the output pixel's span; with
                // the matching width it gives the area used as weight.
                float wy = std::min(fy1, float(y + 1)) - std::max(fy0, float(y));
                if (wy <= 0) continue;
                for (int x = int(fx0); x < int(std::ceil(fx1)) && x < width; ++x) {
                    float wx = std::min(fx1, float(x + 1)) - std::max(fx0, float(x));
                    if (wx <= 0) continue;
                    float wgt = wx * wy;
                    uint32_t p = At(x, y);
                    float a = float(p >> 24) / 255.f;
                    acc[0] += float((p >> 16) & 255) / 255.f * a * wgt;
                    acc[1] += float((p >> 8) & 255) / 255.f * a * wgt;
                    acc[2] += float(p & 255) / 255.f * a * wgt;
                    acc[3] += a * wgt;
                    wsum += wgt;
                }
            }
            // A fully transparent area stays 0 and avoids dividing by a zero alpha sum.
            if (wsum <= 0 || acc[3] <= 0) continue;
            // Alpha is averaged over the covered area, but colour is divided by the alpha sum, so
            // transparent pixels lower the opacity without tinting the result.
            float a = acc[3] / wsum;
            out.pixels[std::size_t(j) * std::size_t(w) + std::size_t(i)] =
                Pack(acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], a);
        }
    }
    return out;
}

bool ArgbImage::SavePng(const std::string& path) const {
    if (Empty()) return false;
    // The surface borrows the vector's memory instead of copying it, which is why the cast is
    // needed and why freeing the surface leaves the pixels intact.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels.data()), width, height,
                                                        32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

namespace sdf {

// Keeps the smallest squared distance to an edge and takes one square root at the end. The sign
// starts positive (outside) and flips at each edge crossing that counts, so an odd number of flips
// means inside. Fewer than three corners give a huge distance, which draws nothing.
float Polygon(Vec2 p, const std::vector<Vec2>& v) {
    const std::size_t n = v.size();
    if (n < 3) return 1e9f;
    Vec2 d0 = p - v[0];
    float d = d0.x * d0.x + d0.y * d0.y;
    float s = 1.f;
    // j trails i by one and starts at the last corner, so the closing edge is included.
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        Vec2 e = v[j] - v[i], w = p - v[i];
        float len2 = e.x * e.x + e.y * e.y;
        // A repeated corner makes an edge of length zero; t = 0 then measures to the corner
        // itself.
        float t = len2 > 0 ? std::clamp((w.x * e.x + w.y * e.y) / len2, 0.f, 1.f) : 0.f;
        Vec2 b = w - e * t;
        d = std::min(d, b.x * b.x + b.y * b.y);
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float Star(Vec2 p, Vec2 c, float r, float inner, int points, float round) {
    // Fold the plane into one wedge of the star and measure against the edge from tip to valley.
    Vec2 q = p - c;
    // Half the angle between two tips: 36 degrees for five points.
    const float an = kPi / float(points);
    float ang = std::atan2(q.x, -q.y);  // 0 straight up (y down screen)
    float len = q.Length();
    // Adding a full turn keeps fmod's input positive. With five points, 60 degrees stays 60 and is
    // mirrored to 72 - 60 = 12 on the next line; -60 becomes 300, then 12 as well.
    float a = std::fmod(ang + 2.f * kPi, 2.f * an);
    if (a > an) a = 2.f * an - a;
    Vec2 pp{len * std::sin(a), len * std::cos(a)};  // in wedge space: tip at (0, r)
    // The star is measured smaller by `round`, and the same amount is subtracted from the distance
    // at the end, so the tips are rounded yet still reach r.
    float rr = r - round;
    Vec2 tip{0.f, rr};
    Vec2 valley{rr * inner * std::sin(an), rr * inner * std::cos(an)};
    Vec2 e = valley - tip, w = pp - tip;
    float t = std::clamp((w.x * e.x + w.y * e.y) / (e.x * e.x + e.y * e.y), 0.f, 1.f);
    float dist = (w - e * t).Length();
    float side = e.x * w.y - e.y * w.x;  // negative on the centre's side of the edge
    return (side > 0 ? dist : -dist) - round;
}

}  // namespace sdf

void PixelCanvas::Blit(const ArgbImage& img, int x, int y, float alpha) {
    for (int j = 0; j < img.height; ++j) {
        int ty = y + j;
        if (ty < 0 || ty >= height) continue;
        for (int i = 0; i < img.width; ++i) {
            int tx = x + i;
            if (tx < 0 || tx >= width) continue;
            uint32_t s = img.At(i, j);
            // The canvas is premultiplied, so the image colour is multiplied by this combined
            // alpha and, unlike in BlendOver, no division follows.
            float a = float(s >> 24) / 255.f * alpha;
            if (a <= 0.f) continue;
            float* px = &rgba[(std::size_t(ty) * std::size_t(width) + std::size_t(tx)) * 4];
            px[0] = float((s >> 16) & 255) / 255.f * a + px[0] * (1.f - a);
            px[1] = float((s >> 8) & 255) / 255.f * a + px[1] * (1.f - a);
            px[2] = float(s & 255) / 255.f * a + px[2] * (1.f - a);
            px[3] = a + px[3] * (1.f - a);
        }
    }
}

ArgbImage PixelCanvas::ToImage() const {
    ArgbImage out(width, height);
    for (std::size_t k = 0; k < out.pixels.size(); ++k) {
        const float* px = &rgba[k * 4];
        float a = px[3];
        // Undoes the premultiplication: red 0.25 at alpha 0.5 is stored as 0.5. Nearly transparent
        // pixels become 0 instead of being divided by a tiny number.
        out.pixels[k] = a > 1e-5f ? Pack(px[0] / a, px[1] / a, px[2] / a, a) : 0u;
    }
    return out;
}

}  // namespace pf
