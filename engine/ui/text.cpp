#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics.h"
#include "engine/render/text_cache.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_layout.h"

namespace pf {

namespace {
Text::Smallest& SmallestRecord() {
    static Text::Smallest smallest;
    return smallest;
}
}  // namespace

const Text::Smallest& Text::SmallestDrawn() { return SmallestRecord(); }
void Text::ResetSmallestDrawn() { SmallestRecord() = Smallest{}; }

Vec2 Text::PreferredSize() const {
    // Measured at 4x and scaled back, so small sizes do not round away their width.
    const float k = 4;
    int px = std::max(1, int(std::lround(fontSize * k)));
    Vec2 size{};
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        Vec2 line = TextCache::Measure(text.substr(start, end - start), px, bold);
        if (line.y == 0) line.y = TextCache::Measure("M", px, bold).y;
        size.x = std::max(size.x, line.x);
        size.y += line.y;
        start = end + 1;
    }
    return text.empty() ? Vec2{} : size / k;
}

void Text::Draw(Graphics& g, const UIElement& e) {
    if (!g.Draws() || text.empty()) return;
    Color c = DrawColor(e.alpha);
    if (c.a <= 0) return;
    const Affine2& m = e.toScreen;
    // Pixels per local unit along x. The text is rendered near the size it appears on screen, in
    // quarter steps of the canvas scale: a label inside a scale tween (a popup opening) then needs a
    // few renderings, not one per frame, and is crisp again once at rest.
    float onScreen = std::sqrt(m.a * m.a + m.b * m.b);
    if (onScreen <= 0) return;
    float canvasScale = e.canvas ? e.canvas->ScaleFactor() : onScreen;
    float scale = canvasScale > 0 ? canvasScale * std::max(0.25f, std::round(onScreen / canvasScale * 4) / 4)
                                  : onScreen;
    Rect r = e.rect;
    int col = int(alignment) % 3, row = int(alignment) / 3;
    // The readable floor, in this label's canvas units at its scale on screen.
    const float floorSize = kMinReadablePoints * g.DisplayScale() / scale;
    float size = std::max(fontSize, floorSize);
    // A label raised to the floor still breaks its lines at its rectangle's width, so it grows
    // upwards and downwards about its anchor rather than into its neighbours beside it.
    const float grow = size / std::max(fontSize, 1e-3f);
    const float boxW = r.w, boxH = r.h * grow;
    int wrapPx = wrap ? std::max(1, int(boxW * scale)) : 0;
    TextCache::Key key{text, std::max(1, int(std::lround(size * scale))), bold, 0, wrapPx, col};
    auto tex = g.Texts().Get(key, g.FrameIndex());
    if (bestFit && tex) {
        const float least = std::max(minFontSize, floorSize);
        while (tex && size > least && (tex->Width() > boxW * scale + 0.5f || tex->Height() > boxH * scale + 0.5f)) {
            size = std::max(least, size * 0.9f);
            key.pixelSize = std::max(1, int(std::lround(size * scale)));
            tex = g.Texts().Get(key, g.FrameIndex());
        }
    }
    if (!tex) return;
    lastPixelSize = float(key.pixelSize);
    lastDrawnFrame = g.FrameIndex();
    // Only a label at rest counts: one inside a popup's opening scale is on its way to its size.
    const bool atRest = std::fabs(onScreen - canvasScale) <= canvasScale * 0.01f;
    if (Smallest& smallest = SmallestRecord(); atRest && (smallest.pixels == 0 || lastPixelSize < smallest.pixels))
        smallest = {lastPixelSize, gameObject()->name, text};
    float w = tex->Width() / scale, h = tex->Height() / scale;
    float x = col == 0 ? r.x : col == 1 ? r.x + (r.w - w) * 0.5f : r.x + r.w - w;
    float y = row == 0 ? r.y + r.h - h : row == 1 ? r.y + (r.h - h) * 0.5f : r.y;
    Rect quad{x, y, w, h};
    Rect uv{0, 0, 1, 1};
    if (shadow) {
        Color sc = shadowColor;
        sc.a *= c.a;
        g.DrawQuad(tex.get(), m, {x + shadowOffset.x, y + shadowOffset.y, w, h}, uv, sc);
    }
    if (outline && outlineWidth > 0) {
        TextCache::Key ok = key;
        ok.outline = std::max(1, int(std::lround(outlineWidth * scale)));
        if (auto otex = g.Texts().Get(ok, g.FrameIndex())) {
            float ow = otex->Width() / scale, oh = otex->Height() / scale;
            Color oc = outlineColor;
            oc.a *= c.a;
            g.DrawQuad(otex.get(), m, {x - (ow - w) * 0.5f, y - (oh - h) * 0.5f, ow, oh}, uv, oc);
        }
    }
    g.DrawQuad(tex.get(), m, quad, uv, c);
}

}  // namespace pf
