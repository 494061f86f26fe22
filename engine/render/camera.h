#pragma once
#include <cstdint>
#include <memory>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/render/texture.h"

namespace pf {

// An orthographic camera looking down the world's z axis at its object's position (rotation is not
// used). The view is `orthographicSize` world units from its centre to its top edge; the width follows
// the aspect of what it draws into. It draws into the screen, or into `targetTexture` when one is set
// (the popup blur takes the game view that way).
//
// Screen points are pixels of the drawn frame, origin top-left, y down. The screen conversions always
// use the screen's size, also while the camera draws into a target texture: such a target is shown
// stretched over the whole screen, so a world point keeps its place on screen.
class Camera : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor = Color::Rgb(49, 77, 121);
    bool clearBackground = true;
    float depth = 0;  // cameras draw in increasing depth (creation order for equal depths)
    std::shared_ptr<RenderTexture> targetTexture;

    // The camera made main with SetMain if it is active, else the first active one in creation order.
    // Null if none.
    static Camera* Main();
    void SetMain();

    float Aspect() const;  // of the screen
    // World point to screen pixels and back (z of the result is the camera's z + 0).
    Vec2 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    // Screen pixels per world unit.
    float PixelsPerUnit() const;
    // World units to pixels of a picture of `pixelSize` (the screen or a target texture).
    Affine2 WorldToPixels(Vec2 pixelSize) const;
    // The world rectangle seen (y up, lower-left corner).
    Rect ViewRect() const;

    uint64_t CreationIndex() const { return creationIndex; }
    void Awake() override;
    void OnDestroy() override;

private:
    uint64_t creationIndex = 0;
    bool registered = false;
};

}  // namespace pf
