/*
 * Stretches the popup's root over the free band of the canvas, then scales its fixed-size children
 * to fit. Fit measures each child with HalfExtents, which walks the active descendants through
 * Grow. LateUpdate compares the canvas size with the one last fitted and repeats the work when it
 * changes.
 */
#include "popups/popup_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"

namespace pf {
namespace {

bool FixedSize(const RectTransform& r) {
    return r.anchorMin.x == r.anchorMax.x && r.anchorMin.y == r.anchorMax.y;
}

// Grows `box` (relative to the node's pivot) by the rectangles of the node's active descendants;
// `size` is the node's own rectangle size, `origin` its pivot's place in the outer space.
void Grow(const GameObject* node, Vec2 size, Vec2 pivot, Vec2 origin, Rect& box) {
    for (const auto& child : node->Children()) {
        // Skipping a child skips its whole subtree too.
        if (!child->ActiveSelf() || !child->Rect()) continue;
        const RectTransform& r = *child->Rect();
        const Rect local = r.LocalRect(size, pivot);  // in node's space, origin at node's pivot
        const Rect outer{origin.x + local.x, origin.y + local.y, local.w, local.h};
        const float x0 = std::min(box.x, outer.x), y0 = std::min(box.y, outer.y);
        const float x1 = std::max(box.x + box.w, outer.x + outer.w), y1 = std::max(box.y + box.h, outer.y + outer.h);
        box = {x0, y0, x1 - x0, y1 - y0};
        const Vec2 childPivot{outer.x + local.w * r.pivot.x, outer.y + local.h * r.pivot.y};
        Grow(child.get(), {local.w, local.h}, r.pivot, childPivot, box);
    }
}

Vec2 CanvasSizeOf(const GameObject* g) {
    for (const GameObject* p = g; p; p = p->Parent())
        if (auto* canvas = p->GetComponent<Canvas>()) return canvas->RootCanvas()->Size();
    return {};
}

}  // namespace

// Measured from the pivot because scaling happens around it, so the farther side decides. A
// centred panel 400 wide spans -200 to 200; a button reaching 240 makes the half width 240.
Vec2 PopupFit::HalfExtents(const GameObject* node) {
    if (!node || !node->Rect()) return {};
    const RectTransform& r = *node->Rect();
    const Vec2 size = r.sizeDelta;  // a fixed-size node: its size is its size delta
    Rect box{-size.x * r.pivot.x, -size.y * r.pivot.y, size.x, size.y};
    Grow(node, size, r.pivot, {}, box);
    return {std::max(-box.x, box.x + box.w), std::max(-box.y, box.y + box.h)};
}

void PopupFit::Fit() {
    GameObject* root = gameObject();
    RectTransform& rect = root->EnsureRect();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 0.5f};
    rect.sizeDelta = {0, -(top + bottom)};
    // With 100 free at the top and 50 at the bottom, the root is 150 shorter and its centre moves
    // down by 25.
    rect.anchoredPosition = {0, (bottom - top) * 0.5f};

    const Vec2 canvas = CanvasSizeOf(root);
    // Stored before the early return, so a canvas without a size is not refitted every frame, yet
    // gaining one triggers a fit.
    fittedCanvas = canvas;
    if (canvas.x <= 0 || canvas.y <= 0) return;
    // A 1080 x 1920 canvas with 100 free at the bottom and margin 30 leaves 510 x 880; a half
    // width of 600 then gives scale 0.85.
    const Vec2 room{canvas.x * 0.5f - margin, (canvas.y - top - bottom) * 0.5f - margin};
    for (const auto& child : root->Children()) {
        if (!child->Rect() || !FixedSize(*child->Rect())) continue;
        const Vec2 half = HalfExtents(child.get());
        float scale = 1;
        if (half.x > 0) scale = std::min(scale, room.x / half.x);
        if (half.y > 0) scale = std::min(scale, room.y / half.y);
        // Keeps the scale positive when the strips and margin leave no room.
        scale = std::max(scale, 0.1f);
        // Set outright from unscaled extents, so repeated fits do not compound.
        child->transform.localScale = {scale, scale};
    }
}

// Changes to top, bottom or margin are not noticed here; they need a call to Fit.
void PopupFit::LateUpdate() {
    const Vec2 canvas = CanvasSizeOf(gameObject());
    if (std::fabs(canvas.x - fittedCanvas.x) > 0.5f || std::fabs(canvas.y - fittedCanvas.y) > 0.5f) Fit();
}

}  // namespace pf
