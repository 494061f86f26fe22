#pragma once
#include <memory>

#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace pf {

// A texture (often a render texture) stretched over its rect transform; `uvRect` picks the part of
// the texture shown (v down). Without a texture it draws a rectangle of its colour.
class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};

    void SetTexture(std::shared_ptr<Texture> t) { texture = std::move(t); }
    void Draw(Graphics& g, const UIElement& element) override;
};

}  // namespace pf
