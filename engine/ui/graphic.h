#pragma once
#include "engine/math.h"
#include "engine/object.h"

namespace pf {

class Graphics;
struct UIElement;

// Something drawn in a canvas over its object's rect transform. `raycastTarget` makes it take taps
// (it is what a tap hits; the tap then goes to the IPointerHandler components of its object or of its
// nearest parent that has some). A disabled graphic is neither drawn nor hit.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // A multiplier on `color` owned by feedback effects (a button's press tint), so they never
    // overwrite the colour that game code or tweens set.
    Color tint = Color::White();

    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    float Alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    // `color` times `tint`, with the alpha of the UI groups above.
    Color DrawColor(float groupAlpha) const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * groupAlpha};
    }

    // Draws the element (called by Graphics with the frame's layout).
    virtual void Draw(Graphics& g, const UIElement& element) = 0;
    // True when the point (in the element's local space) hits it; the rectangle by default.
    virtual bool HitLocal(Vec2 local, Rect rect) const { return rect.Contains(local); }
};

}  // namespace pf
