#pragma once
#include "engine/math.h"
#include "engine/object.h"

namespace pf {

// Scales a canvas to the screen. It is asked again at every layout, so a resized window is laid out
// anew without any help from the scene.
//
// With ScaleWithScreenSize the screen match mode picks the scale:
//   MatchWidthOrHeight  the weighted geometric mean of the width and height ratios to the reference:
//                         scale = exp(lerp(ln(screenW / refW), ln(screenH / refH), matchWidthOrHeight))
//                       so 0 keeps the reference width across the screen, 1 the reference height;
//   Expand              the smaller ratio: the whole reference rectangle is always on screen, and the
//                       canvas grows in the other direction (narrow screens keep the reference width,
//                       wide ones the reference height);
//   Shrink              the larger ratio: the canvas never exceeds the reference in either direction.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;  // ConstantPixelSize

    float ScaleFor(Vec2 screenPixels) const;
    // The width/height match that gives this scaler's scale on that screen (0 or 1 for Expand and
    // Shrink), for code that reasons in the match-value form.
    float MatchFor(Vec2 screenPixels) const;
    static float Scale(Vec2 screen, Vec2 reference, float match);
};

}  // namespace pf
