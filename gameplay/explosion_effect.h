#pragma once
#include "engine/object.h"
#include "engine/tween.h"

namespace pf {

class SpriteRenderer;

// The blast values a blast material reads: "_Radius", "_Size" and "_Force".
struct ExplosionMaterial {
    float radius = 0;
    float size = 0;
    float force = 0;
};

// The blast shown where a hammer strikes. The component only copies its three values to its material
// every frame (an authored animation may change them); the display draws the material: the shock ring's
// extent follows the radius, its strength the size, and the force shakes it.
class ExplosionEffect : public Component {
public:
    SpriteRenderer* explosionRenderer = nullptr;
    int sortingOrder = 90;
    float radius = 0.5f;
    float size = 0.5f;
    float magnitude = 0.05f;
    ExplosionMaterial material;

    void Awake() override;
    void LateUpdate() override;

private:
    float phase = 0;
};

// The authored animation of a blast: every time the blast is shown its values run from `from` to `to`.
class ExplosionAnimation : public Component {
public:
    ExplosionEffect* effect = nullptr;
    float duration = 0.6f;
    float radiusFrom = 0.15f, radiusTo = 0.9f;
    float sizeFrom = 0.5f, sizeTo = 0.f;
    float magnitudeFrom = 0.05f, magnitudeTo = 0.f;

    void OnEnable() override;
};

}  // namespace pf
