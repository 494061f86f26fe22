/*
 * Registers colliders with Graphics and tells whether a world point lies in a box. A hit test
 * carries the point back into the object's local space, so a rotated or scaled box needs only a
 * plain rectangle test there.
 */
#include "engine/render/box_collider_2d.h"

#include "engine/graphics.h"
#include "engine/render/sprite_renderer.h"

namespace pf {

void Collider2D::Awake() {
    creationIndex = Graphics::NextCreationIndex();
    if (Graphics* g = Graphics::Instance()) {
        g->Register(this);
        registered = true;
    }
}

void Collider2D::OnDestroy() {
    if (!registered) return;
    if (Graphics* g = Graphics::Instance()) g->Unregister(this);
    registered = false;
}

int Collider2D::HitOrder() const {
    if (hasSortingOrder) return sortingOrder;
    if (auto* r = GetComponent<SpriteRenderer>()) return r->sortingOrder;
    return 0;
}

Rect BoxCollider2D::LocalRect() const {
    // With fitSprite but no SpriteRenderer on the object, this falls through to the box's own
    // size.
    if (fitSprite)
        if (auto* r = GetComponent<SpriteRenderer>()) {
            Rect b = r->LocalBounds();
            return {b.x + offset.x, b.y + offset.y, b.w, b.h};
        }
    // The offset is the centre: size (2, 1) at offset (0, 0) starts at (-1, -0.5).
    return {offset.x - size.x * 0.5f, offset.y - size.y * 0.5f, size.x, size.y};
}

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
    Affine2 m = transform().WorldMatrix();
    float det = m.a * m.d - m.b * m.c;
    if (det == 0) return false;  // scaled to nothing: cannot be hit
    return LocalRect().Contains(m.Inverse().Apply(world));
}

Vec2 BoxCollider2D::WorldCenter() const { return transform().WorldMatrix().Apply(LocalRect().Center()); }

}  // namespace pf
