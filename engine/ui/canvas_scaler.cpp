#include "engine/ui/canvas_scaler.h"

#include <cmath>

namespace pf {

float CanvasScaler::Scale(Vec2 screen, Vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    float lw = std::log(screen.x / reference.x), lh = std::log(screen.y / reference.y);
    return std::exp(Lerp(lw, lh, Clamp01(match)));
}

float CanvasScaler::ScaleFor(Vec2 screenPixels) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    return Scale(screenPixels, referenceResolution, matchWidthOrHeight);
}

}  // namespace pf
