/*
 * Restarts a burst from its authored start values whenever the component is enabled, then sets
 * delayed tweens that move, scale, turn and fade the pieces.
 */
#include "presentation/tile_burst_particles.h"

#include "data/access_options.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween.h"

namespace pf {

void TileBurstParticles::OnEnable() {
    for (auto& p : pieces) {
        if (!p.renderer) continue;
        GameObject* g = p.renderer->gameObject();
        // Tweens left from an earlier showing would fight the values reset below, so they are
        // ended first.
        Tween::KillAll(g);
        g->transform.localPosition = {0, 0, 0};
        g->transform.localScale = {p.startScale, p.startScale};
        g->transform.localRotation = 0;
        // Only alpha is reset; the piece keeps its tint.
        Color c = p.renderer->color;
        p.renderer->color = c.WithAlpha(1.f);
        // Reduced motion: the pieces fade where the tile was, without flying, growing or spinning.
        if (!AccessOptions::ReducedMotion()) {
            Tween::MoveLocal(g, Vec3{p.direction.x, p.direction.y, 0}, p.duration)
                .SetDelay(p.delay)
                .SetEase(Ease::OutCubic);
            Tween::Scale(g, p.endScale, p.duration).SetDelay(p.delay).SetEase(Ease::OutQuad);
            if (p.spin != 0) Tween::RotateLocal(g, p.spin, p.duration).SetDelay(p.delay);
        }
        // The closures outlive this loop, so they capture the renderer pointer rather than the
        // loop's reference `p`.
        SpriteRenderer* r = p.renderer;
        Tween::To<float>(
            g, [r] { return r->color.a; }, [r](float a) { r->color.a = a; }, 0.f, p.duration)
            .SetDelay(p.delay)
            .SetEase(Ease::InQuad);
    }
}

}  // namespace pf
