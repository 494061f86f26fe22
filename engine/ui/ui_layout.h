#pragma once
#include <cstddef>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace pf {

class Graphics;
class Graphic;
class Canvas;
class Camera;

// One laid-out UI element of the current frame.
struct UIElement {
    GameObject* object = nullptr;
    Canvas* canvas = nullptr;    // the layer it is drawn in
    Graphic* graphic = nullptr;  // the enabled graphic on the object, if any
    Affine2 toScreen{};          // its local space (canvas units, y up) to screen pixels
    Rect rect{};                 // its rectangle in its own local space
    float alpha = 1;             // product of the UI groups above it (and its own)
    bool blocksRaycasts = true;  // every UI group above lets it take taps
    bool interactable = true;    // every UI group above is interactable
};

// Lays out the active canvases. A rect transform is placed inside its parent's rectangle by its
// anchors, pivot, anchored position and size; the pivot's place is written into the object's
// transform local position, so transform positions of UI objects are in canvas units.
//
// The two stay linked both ways: when code moves a UI object's transform (a position tween, a
// re-parent that keeps the world position), the next layout moves the anchored position by the
// same amount. Before its first layout, a non-zero local position wins over the anchored position.
//
// Rebuild runs before drawing and before each hit test, and needs no renderer.
class UILayout {
public:
    explicit UILayout(Graphics& g) : graphics(g) {}
    void Rebuild();

    // Layers in drawing order (lowest sorting order first); each holds [begin, end) of Elements().
    struct Layer {
        Canvas* canvas;
        std::size_t begin, end;
    };
    const std::vector<Layer>& Layers() const { return layers; }
    const std::vector<UIElement>& Elements() const { return elements; }
    // The element drawn topmost at a screen point that takes taps (raycast target, groups letting
    // taps through, canvas raycasting on). Null when no UI element is hit.
    const UIElement* HitTest(Vec2 screen) const;

    // Screen placement of one UI object, computed through its parents without a rebuild.
    // False when the object is not under an active canvas.
    static bool Locate(const GameObject* object, Affine2& toScreen, Rect& rect);
    // The centre of a UI object's rectangle in screen pixels.
    static bool ScreenCenter(const GameObject* object, Vec2& center);
    // The four corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    static bool ScreenCorners(const GameObject* object, Vec2 corners[4]);
    // A screen point in a UI object's local space (canvas units, y up, origin at its pivot): the space
    // its children's transform positions live in. False when it is not under an active canvas.
    static bool ScreenToLocal(const GameObject* object, Vec2 screen, Vec2& local);
    // The four corners in world space as seen by `camera` (the main camera when null), same order.
    static bool WorldCorners(const GameObject* object, Vec3 corners[4], const Camera* camera = nullptr);

private:
    Graphics& graphics;
    std::vector<UIElement> elements;
    std::vector<Layer> layers;
};

}  // namespace pf
