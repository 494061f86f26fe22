/*
 * Turns a sprite and a fill setting into one draw call on Graphics. Draw works out the colour,
 * then the rectangle and the texture coordinates, narrows the rectangle if the aspect must be
 * kept, and leaves through the filled, the sliced or the plain branch. FillSteps serves the filled
 * branch: it gives the fill's length on screen, to which the amount is snapped.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/graphics.h"
#include "engine/ui/ui_layout.h"

namespace pf {

void Image::SetNativeSize() {
    if (!sprite) return;
    gameObject()->EnsureRect().sizeDelta = sprite->PixelSize();
}

float Image::FillSteps(const Affine2& toScreen, const Rect& r) const {
    switch (fillMethod) {
        case FillMethod::Horizontal:
            return ScreenLength(toScreen, {r.w, 0});
        case FillMethod::Vertical:
            return ScreenLength(toScreen, {0, r.h});
        case FillMethod::Radial360:
            // The rim of the largest circle in the rectangle.
            return 3.14159265f * std::max(ScreenLength(toScreen, {r.w, 0}), ScreenLength(toScreen, {0, r.h}));
    }
    // Reached only when fillMethod holds none of the three values.
    return 0;
}

void Image::Draw(Graphics& g, const UIElement& e) {
    Color c = DrawColor(e.alpha);
    if (c.a <= 0) return;
    Rect r = e.rect;
    Texture* tex = sprite ? sprite->texture.get() : nullptr;
    Rect uv = sprite ? sprite->UV() : Rect{0, 0, 1, 1};
    if (preserveAspect && sprite && sprite->rect.w > 0 && sprite->rect.h > 0 && type != Type::Sliced) {
        float aspect = sprite->rect.w / sprite->rect.h;
        // Sprite 50x50 in a 200x100 rectangle: 2 is above 1, so the width becomes 100 and x moves
        // in by 50. The 1e-6 keeps a rectangle of no height from dividing by zero.
        if (r.w / std::max(r.h, 1e-6f) > aspect) {
            float w = r.h * aspect;
            r.x += (r.w - w) * 0.5f;
            r.w = w;
        } else {
            float h = r.w / aspect;
            r.y += (r.h - h) * 0.5f;
            r.h = h;
        }
    }
    if (type == Type::Filled) {
        float amount = SnapFill(Clamp01(fillAmount), FillSteps(e.toScreen, r));
        if (amount <= 0) return;
        if (fillMethod == FillMethod::Radial360) {
            // Origins: 0 bottom, 1 right, 2 top, 3 left; angles clockwise from the top.
            static constexpr float kStart[4] = {180, 90, 0, 270};
            float start = kStart[std::clamp(fillOrigin, 0, 3)];
            if (amount >= 1) g.DrawQuad(tex, e.toScreen, r, uv, c);
            else g.DrawRadial(tex, e.toScreen, r, uv, c, amount, fillClockwise, start);
            return;
        }
        // Rectangle and texture range shrink by the same share, so the picture is uncovered, not
        // squeezed. Width 200, amount 0.25, origin 1: 50 units wide, starting 150 in.
        Rect l = r, u = uv;
        if (fillMethod == FillMethod::Horizontal) {
            l.w *= amount;
            u.w *= amount;
            if (fillOrigin == 1) l.x = r.x + r.w - l.w, u.x = uv.x + uv.w - u.w;
        } else {
            // y runs up, v runs down: the bottom of the picture is the end of its v range.
            l.h *= amount;
            u.h *= amount;
            if (fillOrigin == 1) l.y = r.y + r.h - l.h;
            else u.y = uv.y + uv.h - u.h;
        }
        g.DrawQuad(tex, e.toScreen, l, u, c);
        return;
    }
    if (type == Type::Sliced && sprite && sprite->border.Any()) {
        const auto& b = sprite->border;
        // The multiplier changes only the size on the canvas: at 2, a border of 20 is drawn 10
        // wide, while uvBorder still spans 20 texture pixels.
        float k = pixelsPerUnitMultiplier > 0 ? 1 / pixelsPerUnitMultiplier : 1;
        float border[4] = {b.left * k, b.bottom * k, b.right * k, b.top * k};
        float tw = tex ? float(tex->Width()) : 1, th = tex ? float(tex->Height()) : 1;
        float uvBorder[4] = {b.left / tw, b.bottom / th, b.right / tw, b.top / th};
        g.DrawSliced(tex, e.toScreen, r, uv, border, uvBorder, c);
        return;
    }
    g.DrawQuad(tex, e.toScreen, r, uv, c);
}

}  // namespace pf
