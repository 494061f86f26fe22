#include "presentation/art/app_icon.h"

#include <algorithm>

#include "presentation/art/art_generator.h"

namespace pf {

ArgbImage AppIcon::Draw(int size) {
    size = std::max(size, 8);
    // Small icons are drawn large and scaled down: the pieces keep their shapes and the edges stay
    // soft instead of vanishing.
    const int s = std::max(size, 128);
    const float u = float(s) / 128.f;
    PixelCanvas canvas(s, s);

    const float margin = 4 * u;
    const Vec2 centre{s * 0.5f, s * 0.5f};
    const Vec2 half{s * 0.5f - margin, s * 0.5f - margin};
    const float corner = 26 * u;
    // Shadow, then the sky square with a light rim.
    canvas.Fill(canvas.All(), [&](Vec2 p) { return sdf::RoundBox(p, centre + Vec2{0, 2 * u}, half, corner); },
                Hex(0x0B3A66, 0.45f), 4 * u);
    canvas.Fill(
        canvas.All(), [&](Vec2 p) { return sdf::RoundBox(p, centre, half, corner); },
        VerticalGradient{Hex(0x7FD3FF), Hex(0x2F7FE0), margin, s - margin});
    canvas.Fill(canvas.All(), [&](Vec2 p) { return sdf::Ring(sdf::RoundBox(p, centre, half, corner), 1.5f * u); },
                Hex(0xFFFFFF, 0.55f));

    // The path: up from the left tile, across, down into the right one (three straight segments).
    const Vec2 left{38 * u, 86 * u}, right{90 * u, 86 * u};
    const float top = 30 * u, width = 6 * u;
    const Vec2 points[4] = {left, {left.x, top}, {right.x, top}, right};
    auto path = [&](Vec2 p) {
        float d = 1e9f;
        for (int i = 0; i < 3; ++i) d = std::min(d, sdf::Segment(p, points[i], points[i + 1], width));
        return d;
    };
    canvas.Fill(canvas.All(), [&](Vec2 p) { return path(p) - 3 * u; }, Hex(0xFFF4B0, 0.6f), 3 * u);
    canvas.Fill(canvas.All(), path, Hex(0xFFC21A));

    // Two tiles with the same picture on the path's ends.
    const int tile = int(44 * u);
    const ArgbImage back = ArtGenerator::TileBack(TileBackState::Selected, tile);
    const ArgbImage picture = ArtGenerator::TilePicture(0, 0, int(tile * 0.72f));
    for (Vec2 at : {left, right}) {
        const int x = int(at.x) - tile / 2, y = int(at.y) - tile / 2;
        canvas.Blit(back, x, y);
        if (!picture.Empty()) canvas.Blit(picture, x + (tile - picture.width) / 2, y + (tile - picture.height) / 2);
    }
    ArgbImage image = canvas.ToImage();
    return size == s ? image : image.Resized(size, size);
}

}  // namespace pf
