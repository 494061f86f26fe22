#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "presentation/art/pixel_canvas.h"

// The house style shared by the art generator's families (art_pieces, art_ui, art_icons,
// art_themes): the shadow and ink colours, the glossy solid piece, the outlined symbol and small
// geometry helpers. Internal to presentation/art.
namespace pf::art_style {

constexpr Color kShadow{0.05f, 0.08f, 0.2f, 0.28f};
constexpr Color kInk = {0.16f, 0.19f, 0.27f, 1.f};  // dark outline colour shared by symbols

inline Vec2 Rotate(Vec2 p, Vec2 c, float degrees) {
    float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    Vec2 d = p - c;
    return {c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs};
}

// Deterministic hash noise so every generated picture is the same on every run.
inline float Hash(uint32_t n) {
    n = (n << 13u) ^ n;
    n = n * (n * n * 15731u + 789221u) + 1376312589u;
    return float(n & 0x7fffffffu) / float(0x7fffffff);
}

inline Color GradientAt(const std::vector<uint32_t>& stops, float t) {
    if (stops.empty()) return Color::White();
    if (stops.size() == 1) return Hex(stops[0]);
    t = Clamp01(t) * float(stops.size() - 1);
    std::size_t i = std::min(std::size_t(t), stops.size() - 2);
    return Lerp(Hex(stops[i]), Hex(stops[i + 1]), t - float(i));
}

// The house style for a solid piece: a soft drop shadow, a darker lower edge that gives it depth, a
// face with a vertical gradient, and a gloss on its upper part.
template <typename Dist>
void Glossy(PixelCanvas& c, Dist d, Color base, float depth, float top, float bottom, float shadowBlur = 6.f,
            float gloss = 0.35f, Color edge = Color::Clear()) {
    Rect all = c.All();
    if (shadowBlur > 0)
        c.Fill(
            all,
            [&](Vec2 p) {
                return d(p - Vec2{0, depth + shadowBlur * 0.5f}) + shadowBlur * 0.3f;
            },
            kShadow, shadowBlur);
    Color edgeColor = edge.a > 0 ? edge : Shade(base, 0.68f);
    if (depth > 0)
        c.Fill(
            all,
            [&](Vec2 p) {
                return d(p - Vec2{0, depth});
            },
            edgeColor);
    c.Fill(all, d, VerticalGradient{Shade(base, 1.28f), base, top, bottom});
    if (gloss > 0) {
        float mid = Lerp(top, bottom, 0.48f);
        c.Fill(
            all,
            [&](Vec2 p) {
                float inner = d(p) + std::max(2.f, (bottom - top) * 0.05f);
                return std::max(inner, p.y - mid);
            },
            [&](Vec2 p) {
                return Color{1, 1, 1, gloss * (1.f - Clamp01((p.y - top) / std::max(mid - top, 1.f)) * 0.6f)};
            });
    }
}

// A white symbol with a dark soft outline, readable on any coloured button or badge.
template <typename Dist>
void Symbol(PixelCanvas& c, Dist d, float outline, Color face = Color::White()) {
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

inline float ArrowHead(Vec2 p, Vec2 tip, Vec2 dir, float size) {
    Vec2 n{-dir.y, dir.x};
    Vec2 back = tip - dir * size;
    return sdf::Polygon(p,
                        {tip + dir * (size * 0.15f), back + n * (size * 0.75f), back - n * (size * 0.75f)});
}

}  // namespace pf::art_style
