#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace pf {

class Graphics;

enum class SpriteDrawMode { Simple, Sliced };
enum class SpriteFillMethod { None, Horizontal, Vertical, Radial360 };

// Draws a sprite in the world at its object's transform. World sprites are drawn by `sortingOrder`,
// then in the order the renderers were created, below every screen canvas.
class SpriteRenderer : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    // Sliced: the sprite's 9-slice border keeps its size and the middle stretches to `size`.
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vec2 size{1, 1};  // world units, used by Sliced (and by Simple when `useSize`)
    bool useSize = false;

    // Partial drawing: Radial360 shows `fillAmount` of a turn starting at the top (clockwise unless
    // `fillClockwise` is false); Horizontal shows the left `fillAmount` (from the right with
    // `fillFromEnd`), Vertical the bottom part (the top with `fillFromEnd`).
    SpriteFillMethod fillMethod = SpriteFillMethod::None;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool fillFromEnd = false;
    // Radial countdown ring: the arc left in degrees (360 full, 0 empty).
    void SetArc(float degrees) {
        fillMethod = SpriteFillMethod::Radial360;
        fillAmount = Clamp01(degrees / 360.f);
    }

    // Shader properties (material.h). `GetMaterial` gives this renderer its own copy first, as
    // code that animates a property must not change every renderer sharing the material.
    std::shared_ptr<Material> sharedMaterial;
    Material* GetMaterial();

    // Replaces the sprite drawing (effects drawn from code): called with the object's
    // local-to-pixels transform while the renderer is drawn in its sorting order.
    std::function<void(Graphics&, const Affine2& localToPixels)> customDraw;

    float Alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }

    // The drawn rectangle in the object's local space (world units, y up); empty without a sprite
    // (unless `useSize` or Sliced give it a size).
    Rect LocalBounds() const;
    // Axis-aligned bounds in world space.
    Rect WorldBounds() const;

    uint64_t CreationIndex() const { return creationIndex; }
    void Awake() override;
    void OnDestroy() override;

    // Draws with the given world-to-pixels transform (called by Graphics).
    void Draw(Graphics& g, const Affine2& worldToPixels) const;

private:
    uint64_t creationIndex = 0;
    bool registered = false;
    bool ownMaterial = false;
};

}  // namespace pf
