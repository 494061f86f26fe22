#pragma once
#include "engine/math.h"
#include "engine/object.h"

namespace pf {

// Scales a canvas to the screen. With ScaleWithScreenSize the scale is the weighted geometric mean of
// the width and height ratios to the reference resolution:
//   scale = exp(lerp(ln(screenW / refW), ln(screenH / refH), matchWidthOrHeight))
// so 0 keeps the reference width across the screen, 1 the reference height.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;  // ConstantPixelSize

    float ScaleFor(Vec2 screenPixels) const;
    static float Scale(Vec2 screen, Vec2 reference, float match);
};

}  // namespace pf
