/*
 * Turns a sprite and its fill, flip and slice settings into one draw call on Graphics. Awake
 * registers the renderer and OnDestroy undoes that only if it happened. Draw combines the object's
 * matrix with the camera's, takes the rectangle from LocalBounds, then settles the fill amount and
 * picks a radial, partial, sliced or plain quad.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>

#include "engine/graphics.h"

namespace pf {

void SpriteRenderer::Awake() {
    creationIndex = Graphics::NextCreationIndex();
    if (Graphics* g = Graphics::Instance()) {
        g->Register(this);
        registered = true;
    }
}

void SpriteRenderer::OnDestroy() {
    if (!registered) return;
    if (Graphics* g = Graphics::Instance()) g->Unregister(this);
    registered = false;
}

Rect SpriteRenderer::LocalBounds() const {
    // An explicit size wins even without a sprite, and the pivot is then the centre. A 2 by 4 size
    // with pivot (0.5, 0) gives {-1, 0, 2, 4}.
    Vec2 sz = (useSize || drawMode == SpriteDrawMode::Sliced) ? size : (sprite ? sprite->WorldSize() : Vec2{});
    Vec2 pivot = sprite ? sprite->pivot : Vec2{0.5f, 0.5f};
    return {-pivot.x * sz.x, -pivot.y * sz.y, sz.x, sz.y};
}

Rect SpriteRenderer::WorldBounds() const {
    Rect r = LocalBounds();
    Affine2 m = transform().WorldMatrix();
    // All four corners are transformed, since under rotation any of them can be the outermost.
    Vec2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x, r.y + r.h}),
                 m.Apply({r.x + r.w, r.y + r.h})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Material* SpriteRenderer::GetMaterial() {
    // The copy is made on the first call only, so later calls keep the properties already set.
    if (!ownMaterial) {
        sharedMaterial = sharedMaterial ? sharedMaterial->Clone() : std::make_shared<Material>();
        ownMaterial = true;
    }
    return sharedMaterial.get();
}

void SpriteRenderer::Draw(Graphics& g, const Affine2& worldToPixels) const {
    Affine2 m = worldToPixels * transform().WorldMatrix();
    // This comes before the sprite, alpha and size checks, so a custom drawing needs no sprite.
    if (customDraw) {
        customDraw(g, m);
        return;
    }
    if (!sprite || color.a <= 0) return;
    Rect local = LocalBounds();
    if (local.w == 0 || local.h == 0) return;
    Rect uv = sprite->UV();
    // Flipping reverses the uv range and leaves the rectangle alone, so the pivot and bounds stay
    // put.
    if (flipX) uv = {uv.x + uv.w, uv.y, -uv.w, uv.h};
    if (flipY) uv = {uv.x, uv.y + uv.h, uv.w, -uv.h};
    Texture* tex = sprite->texture.get();
    float amount = Clamp01(fillAmount);
    SpriteFillMethod method = fillMethod;
    bool clockwise = fillClockwise;
    // The material overrides the renderer's own fill fields: "_Arc2" of 90 gives 0.25, and a
    // missing one counts as a full turn.
    if (sharedMaterial && sharedMaterial->shader == "RadialFill") {
        method = SpriteFillMethod::Radial360;
        amount = Clamp01(sharedMaterial->GetFloat("_Arc2", 360) / 360.f);
        clockwise = true;
    }
    // Drawn in whole screen pixels along the fill's edge (a bomb's ring drains a little every frame).
    switch (method) {
        case SpriteFillMethod::None:
            break;
        case SpriteFillMethod::Radial360:
            // The edge travels about pi times the longer side: some 314 pixels for a 100-pixel
            // sprite.
            amount = SnapFill(amount, 3.14159265f * std::max(ScreenLength(m, {local.w, 0}),
                                                             ScreenLength(m, {0, local.h})));
            break;
        case SpriteFillMethod::Horizontal:
            amount = SnapFill(amount, ScreenLength(m, {local.w, 0}));
            break;
        case SpriteFillMethod::Vertical:
            amount = SnapFill(amount, ScreenLength(m, {0, local.h}));
            break;
    }
    switch (method) {
        case SpriteFillMethod::None:
            break;
        case SpriteFillMethod::Radial360:
            if (amount <= 0) return;
            // A full turn leaves the switch and is drawn like an unfilled sprite, slicing
            // included.
            if (amount < 1) {
                g.DrawRadial(tex, m, local, uv, color, amount, clockwise, 0);
                return;
            }
            break;
        case SpriteFillMethod::Horizontal:
        case SpriteFillMethod::Vertical: {
            if (amount <= 0) return;
            bool h = method == SpriteFillMethod::Horizontal;
            Rect l = local, u = uv;
            if (h) {
                l.w *= amount;
                u.w *= amount;
                // Rectangle and uv shrink together so the picture is cropped, not squeezed. At
                // 0.25 from the end, a 0 to 1 uv range becomes 0.75 to 1.
                if (fillFromEnd) l.x = local.x + local.w - l.w, u.x = uv.x + uv.w - u.w;
            } else {
                // v runs down, y up: the bottom of the picture is the end of its uv range
                l.h *= amount;
                u.h *= amount;
                if (fillFromEnd) l.y = local.y + local.h - l.h;
                else u.y = uv.y + uv.h - u.h;
            }
            g.DrawQuad(tex, m, l, u, color);
            return;
        }
    }
    if (drawMode == SpriteDrawMode::Sliced && sprite->border.Any()) {
        float ppu = sprite->pixelsPerUnit;
        const auto& b = sprite->border;
        // The same border is needed twice: in local units for the geometry and as texture
        // fractions for the uv. Ten pixels at 100 per unit are 0.1 units.
        float border[4] = {b.left / ppu, b.bottom / ppu, b.right / ppu, b.top / ppu};
        float tw = tex ? float(tex->Width()) : 1, th = tex ? float(tex->Height()) : 1;
        float uvBorder[4] = {b.left / tw, b.bottom / th, b.right / tw, b.top / th};
        g.DrawSliced(tex, m, local, uv, border, uvBorder, color);
        return;
    }
    g.DrawQuad(tex, m, local, uv, color);
}

}  // namespace pf
