#include "gameplay/explosion_effect.h"

#include <cmath>

#include "data/access_options.h"
#include "engine/math.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time.h"

namespace pf {

void ExplosionEffect::Awake() {
    if (!explosionRenderer) explosionRenderer = GetComponent<SpriteRenderer>();
    if (explosionRenderer) explosionRenderer->sortingOrder = sortingOrder;
}

void ExplosionEffect::LateUpdate() {
    material.radius = radius;
    material.size = size;
    material.force = magnitude;
    if (!explosionRenderer) return;
    // The ring art is one unit across: its scale is the blast's diameter, wobbling with the force.
    phase += Time::deltaTime() * 40.f;
    // Reduced motion: the blast grows and fades without its shaking wobble.
    const float wobble = AccessOptions::ReducedMotion() ? 1.f : 1.f + material.force * std::sin(phase);
    const float diameter = 2.f * material.radius * wobble;
    explosionRenderer->transform().localScale = {diameter, diameter};
    explosionRenderer->SetAlpha(Clamp01(material.size * 2.f));
}

void ExplosionAnimation::OnEnable() {
    ExplosionEffect* e = effect ? effect : GetComponent<ExplosionEffect>();
    if (!e) return;
    e->radius = radiusFrom;
    e->size = sizeFrom;
    e->magnitude = magnitudeFrom;
    Handle<ExplosionEffect> h(e);
    Tween::Float(gameObject(), 0.f, 1.f, duration, [h, this](float t) {
        if (ExplosionEffect* fx = h.Get()) {
            fx->radius = Lerp(radiusFrom, radiusTo, t);
            fx->size = Lerp(sizeFrom, sizeTo, t);
            fx->magnitude = Lerp(magnitudeFrom, magnitudeTo, t);
        }
    }).SetEase(Ease::OutCubic);
}

}  // namespace pf
