/*
 * Draws one textured quad over the element's rectangle, skipped when its colour is fully
 * transparent.
 */
#include "engine/ui/raw_image.h"

#include "engine/graphics.h"
#include "engine/ui/ui_layout.h"

namespace pf {

void RawImage::Draw(Graphics& g, const UIElement& e) {
    Color c = DrawColor(e.alpha);
    if (c.a <= 0) return;
    g.DrawQuad(texture.get(), e.toScreen, e.rect, uvRect, c);
}

}  // namespace pf
