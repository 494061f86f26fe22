#pragma once
#include <cstdint>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/ui_layout.h"

namespace pf {

// A screen-space overlay canvas. Put it on a UI object (GameObject::CreateUI): its rect transform is
// made to cover the whole screen in canvas units, and the UI objects below it are drawn above the
// world in hierarchy order (parents before children, siblings in order). Canvases are drawn by
// `sortingOrder` (creation order for equal orders). A canvas inside another one is part of it unless
// `overrideSorting` makes it a layer of its own with its own `sortingOrder`.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    bool overrideSorting = false;
    // Taps are tested against this canvas's graphics (as a graphic raycaster on the canvas would).
    bool raycast = true;

    // Screen pixels per canvas unit (from the CanvasScaler on the root canvas; 1 without one).
    float ScaleFactor() const;
    // The canvas rectangle's size in canvas units.
    Vec2 Size() const;
    // Canvas units (origin at the canvas centre, y up) to screen pixels.
    Affine2 CanvasToScreen() const;
    // True when this canvas draws as its own layer (a root canvas or one with overrideSorting).
    bool IsLayer() const;
    // The canvas whose scaler and rectangle this one uses (itself when it is the outermost).
    const Canvas* RootCanvas() const;
    uint64_t CreationIndex() const { return creationIndex; }

    void Awake() override;
    void OnDestroy() override;

private:
    uint64_t creationIndex = 0;
    bool registered = false;
};

}  // namespace pf
