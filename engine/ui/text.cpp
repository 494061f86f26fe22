#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics.h"
#include "engine/render/text_cache.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_layout.h"

namespace pf {

void Text::SetFormat(const std::string& msgid, std::vector<std::string> args) {
    formatId = msgid;
    formatArgs = std::move(args);
    formattedGeneration = -1;
    text = I18n::FillTemplate(msgid, formatArgs);
}

const std::string& Text::Shown() const {
    if (!translate) return text;
    if (formatId.empty()) return Tr(text);
    if (formattedGeneration != I18n::Generation()) {
        formatted = I18n::FillTemplate(Tr(formatId), formatArgs);
        formattedGeneration = I18n::Generation();
    }
    return formatted;
}

namespace {
Text::Smallest& SmallestRecord() {
    static Text::Smallest smallest;
    return smallest;
}
}  // namespace

const Text::Smallest& Text::SmallestDrawn() {
    return SmallestRecord();
}
void Text::ResetSmallestDrawn() {
    SmallestRecord() = Smallest{};
}

Vec2 Text::PreferredSize() const {
    // Measured at 4x and scaled back, so small sizes do not round away their width.
    const std::string& shown = Shown();
    const float k = 4;
    int px = std::max(1, int(std::lround(fontSize * k)));
    Vec2 size{};
    std::size_t start = 0;
    while (start <= shown.size()) {
        std::size_t end = shown.find('\n', start);
        if (end == std::string::npos) end = shown.size();
        Vec2 line = TextCache::Measure(shown.substr(start, end - start), px, bold);
        if (line.y == 0) line.y = TextCache::Measure("M", px, bold).y;
        size.x = std::max(size.x, line.x);
        size.y += line.y;
        start = end + 1;
    }
    return shown.empty() ? Vec2{} : size / k;
}

namespace {

// The widest run of letters that the wrapping may not break, measured at `px`.
float WidestWord(const std::string& text, int px, bool bold) {
    float widest = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of(" \n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start)
            widest = std::max(widest, TextCache::Measure(text.substr(start, end - start), px, bold).x);
        start = end + 1;
    }
    return widest;
}

}  // namespace

float Text::FittedSize(float boxWidth, float boxHeight, float scale) const {
    const std::string& shown = Shown();
    if (fit.shown == shown && fit.fontSize == fontSize && fit.boxWidth == boxWidth &&
        fit.boxHeight == boxHeight && fit.scale == scale && fit.bold == bold && fit.wrap == wrap &&
        fit.bestFit == bestFit)
        return fit.size;
    float size = fontSize;
    const float floor = std::min(fontSize, minFontSize);
    if (wrap && boxWidth > 0 && scale > 0 && !shown.empty()) {
        const float room = boxWidth * scale;
        for (int step = 0; step < 12 && size > floor; ++step) {
            const int px = std::max(1, int(std::lround(size * scale)));
            const float word = WidestWord(shown, px, bold);
            // The lines the wrap makes: a line per '\n', plus the breaks of lines wider than the box.
            float height = 0;
            std::size_t start = 0;
            const float lineHeight = TextCache::Measure("M", px, bold).y;
            while (start <= shown.size()) {
                std::size_t end = shown.find('\n', start);
                if (end == std::string::npos) end = shown.size();
                const float w = TextCache::Measure(shown.substr(start, end - start), px, bold).x;
                height += lineHeight * std::max(1.f, std::ceil(w / std::max(1.f, room) - 0.02f));
                start = end + 1;
            }
            const int sourceLines = 1 + int(std::count(shown.begin(), shown.end(), '\n'));
            // A box an authored single line overflows keeps its look; only lines the wrap adds count.
            const float lines = lineHeight > 0 ? std::round(height / lineHeight) : 1;
            const bool tooTall = lines > sourceLines && height > boxHeight * scale * 1.05f;
            if (word <= room && !tooTall) break;
            float next = size * 0.92f;
            if (word > room) next = std::min(next, size * room / word);
            size = std::max(floor, next);
        }
    }
    fit = Fit{shown, fontSize, boxWidth, boxHeight, scale, bold, wrap, bestFit, size};
    return size;
}

void Text::Draw(Graphics& g, const UIElement& e) {
    const std::string& shown = Shown();
    if (!g.Draws() || shown.empty()) return;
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
    // The readable floor, in this label's canvas units at its scale on screen. A translation longer than
    // its box shrinks to fit its words, but never below the floor.
    const float floorSize = kMinReadablePoints * g.DisplayScale() / scale;
    float size = std::max(FittedSize(r.w, r.h, scale), floorSize);
    // A label raised to the floor still breaks its lines at its rectangle's width, so it grows
    // upwards and downwards about its anchor rather than into its neighbours beside it.
    const float grow = std::max(1.f, size / std::max(fontSize, 1e-3f));
    const float boxW = r.w, boxH = r.h * grow;
    int wrapPx = wrap ? std::max(1, int(boxW * scale)) : 0;
    TextCache::Key key{shown, std::max(1, int(std::lround(size * scale))), bold, 0, wrapPx, col};
    auto tex = g.Texts().Get(key, g.FrameIndex());
    if (bestFit && tex) {
        const float least = std::max(minFontSize, floorSize);
        while (tex && size > least &&
               (tex->Width() > boxW * scale + 0.5f || tex->Height() > boxH * scale + 0.5f)) {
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
    if (Smallest& smallest = SmallestRecord();
        atRest && (smallest.pixels == 0 || lastPixelSize < smallest.pixels))
        smallest = {lastPixelSize, gameObject()->name, shown};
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
        // The stroke makes every line wider by its width on both sides: the outline breaks its lines
        // where the text does, or a title that just fits one line gets a two-line ghost behind it.
        if (ok.wrap > 0) ok.wrap += 2 * ok.outline;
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
