#pragma once
#include <cstdint>

#include "engine/math.h"
#include "engine/object.h"

namespace pf {

// A tap area in the world. Taps that no UI element takes go to the topmost collider under the
// pointer: the highest sorting order (a SpriteRenderer's on the same object when `sortingOrder` is not
// set explicitly), then the one created last. The tap reaches the IPointerHandler components of the
// collider's object, or of its nearest parent that has some.
class Collider2D : public Component {
public:
    // True if the world point is inside.
    virtual bool OverlapPoint(Vec2 world) const = 0;
    // The centre in world space (where an injected tap lands).
    virtual Vec2 WorldCenter() const = 0;
    // The order it is hit in: `sortingOrder` if set, else the SpriteRenderer's on this object, else 0.
    int HitOrder() const;
    bool hasSortingOrder = false;
    int sortingOrder = 0;

    uint64_t CreationIndex() const { return creationIndex; }
    void Awake() override;
    void OnDestroy() override;

private:
    uint64_t creationIndex = 0;
    bool registered = false;
};

// A rectangle of `size` world units (before the object's scale) centred at `offset` in local space.
// With `fitSprite` the size follows the SpriteRenderer's bounds on the same object.
class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};
    Vec2 offset{};
    bool fitSprite = false;

    Rect LocalRect() const;
    bool OverlapPoint(Vec2 world) const override;
    Vec2 WorldCenter() const override;
};

}  // namespace pf
