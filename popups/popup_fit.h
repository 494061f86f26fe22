#pragma once
#include "engine/math.h"
#include "engine/object.h"

namespace pf {

// Keeps a popup whole on any screen shape. The popup's root is made to cover the band of the screen
// between the strips kept free at its top and bottom (the banner, the home screen's tab bar), and every
// fixed-size part on the root (the dialog panel) is scaled down, never up, until it and everything
// hanging off it (title ribbon, close button) fits inside the band with a margin. Full-screen parts
// (stretched over the root) are left as they are.
//
// The open and close animations move the panel's anchored position; the fit only touches the root's
// rectangle and the panels' scale, so both can run at once. It is redone whenever the canvas changes
// size (a resized window).
class PopupFit : public Component {
  public:
    float top = 0;      // canvas units kept free at the top of the screen
    float bottom = 0;   // and at the bottom
    float margin = 30;  // between the band's edges and the panel

    // Fits now (the popup system calls it when the popup is made, so its first frame is already fitted).
    void Fit();
    void LateUpdate() override;

    // Half the width and height of the smallest box centred on `node`'s pivot that holds its
    // rectangle and those of its active descendants (local units, unscaled).
    static Vec2 HalfExtents(const GameObject* node);

  private:
    Vec2 fittedCanvas{};
};

}  // namespace pf
