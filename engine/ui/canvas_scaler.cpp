/*
 * Turns a screen size into a canvas scale: ScaleFor gets a match value from MatchFor, and Scale
 * blends the two ratios with it.
 */
#include "engine/ui/canvas_scaler.h"

#include <cmath>

namespace pf {

float CanvasScaler::Scale(Vec2 screen, Vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    // Blending logarithms lets opposite ratios cancel: 0.5 and 2 at match 0.5 give 1, not 1.25.
    float lw = std::log(screen.x / reference.x), lh = std::log(screen.y / reference.y);
    return std::exp(Lerp(lw, lh, Clamp01(match)));
}

float CanvasScaler::MatchFor(Vec2 screen) const {
    if (screenMatchMode == ScreenMatchMode::MatchWidthOrHeight) return matchWidthOrHeight;
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return matchWidthOrHeight;
    const bool widthIsSmaller = screen.x / referenceResolution.x <= screen.y / referenceResolution.y;
    // Expand takes the smaller ratio, Shrink the larger.
    return (screenMatchMode == ScreenMatchMode::Expand) == widthIsSmaller ? 0.f : 1.f;
}

float CanvasScaler::ScaleFor(Vec2 screenPixels) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    return Scale(screenPixels, referenceResolution, MatchFor(screenPixels));
}

}  // namespace pf
