#pragma once
#include <memory>

#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace pf {

// A sprite in the UI, stretched over its rect transform (a white rectangle without a sprite).
//   Simple: the whole sprite; with `preserveAspect` it keeps the sprite's aspect, centred.
//   Sliced: the sprite's 9-slice border keeps its size (in canvas units = sprite pixels scaled by
//           `pixelsPerUnitMultiplier`), the middle stretches.
//   Filled: only `fillAmount` (0..1) of it is drawn:
//     Horizontal  from the left (fillOrigin 0) or the right (1);
//     Vertical    from the bottom (0) or the top (1);
//     Radial360   a pie slice around the centre starting at fillOrigin 0 bottom, 1 right, 2 top,
//                 3 left, clockwise unless `fillClockwise` is false.
//     The drawn fill moves in whole screen pixels along its edge, so a slowly draining bar changes
//     the picture only when a pixel changes.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    enum Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;
    bool fillClockwise = true;
    int fillOrigin = 0;
    bool preserveAspect = false;
    float pixelsPerUnitMultiplier = 1;

    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float v) { fillAmount = Clamp01(v); }
    // Sizes the rect transform to the sprite's pixel size.
    void SetNativeSize();

    void Draw(Graphics& g, const UIElement& element) override;

private:
    // Screen pixels along the fill's edge: the bar's length, or the rim of a radial fill.
    float FillSteps(const Affine2& toScreen, const Rect& r) const;
};

}  // namespace pf
