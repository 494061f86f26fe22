/*
 * Returns three prefabs, each pairing a name with a function that dresses an object with sprite
 * renderers and children. The sprites are fetched from GameArt when that function runs, not when
 * the prefab is requested. What covers what is decided by sorting orders set around the header's
 * constants. The tile burst also lists its renderers as pieces of a TileBurstParticles component,
 * so a new child there needs a matching entry.
 */
#include "presentation/effect_templates.h"

#include <cmath>

#include "engine/render/sprite_renderer.h"
#include "presentation/art/game_art.h"
#include "presentation/tile_burst_particles.h"

namespace pf {

namespace {

// Returns the renderer so that the burst can register it as a piece; the default white leaves the
// sprite's own colours untinted.
SpriteRenderer* AddSprite(GameObject& g, std::shared_ptr<Sprite> sprite, int order,
                          Color color = Color::White()) {
    auto* r = g.AddComponent<SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->sortingOrder = order;
    r->color = color;
    return r;
}

}  // namespace

Prefab EffectTemplates::MatchLineSegment() {
    return {"MatchLineSegment", [](GameObject& g) {
                // The core: a 1 x 1 unit white square the match effect stretches between cell centres.
                AddSprite(g, GameArt::LineSegment(), kLineOrder);
                GameObject* glow = GameObject::Create("Glow", &g);
                // One order below the core (19 against 20), so the glow stays behind it although
                // it is a child.
                AddSprite(*glow, GameArt::GlowBar(true), kLineOrder - 1, Color::Rgb(255, 200, 60, 220));
                for (const char* cap : {"CapA", "CapB"}) {
                    // The caps get no position here; both share the core's sorting order.
                    GameObject* c = GameObject::Create(cap, &g);
                    AddSprite(*c, GameArt::Dot(), kLineOrder);
                }
            }};
}

Prefab EffectTemplates::FlyingStar() {
    return {"FlyingStar", [](GameObject& g) {
                GameObject* glow = GameObject::Create("Glow", &g);
                AddSprite(*glow, GameArt::Glow(), kStarOrder - 1, Color::Rgb(255, 220, 90, 200));
                glow->transform.localScale = {1.4f, 1.4f};
                // The star is added after its glow, but order 30 against 29 is what puts it in
                // front.
                AddSprite(g, GameArt::Star(true), kStarOrder);
            }};
}

Prefab EffectTemplates::TileBurst() {
    return {"TileBurst", [](GameObject& g) {
                auto* burst = g.AddComponent<TileBurstParticles>();
                // The tile's back shrinks away where it stood.
                {
                    GameObject* ghost = GameObject::Create("Vanish", &g);
                    auto* r = AddSprite(*ghost, GameArt::TileBack(), kBurstOrder - 1);
                    // Lowest layer of the burst: 24, under the flash and dots at 25 and the
                    // sparkles at 26.
                    burst->pieces.push_back({r, {0, 0}, 1.f, 0.2f, 0, 0, 0.22f});
                }
                // A soft flash over it.
                {
                    GameObject* flash = GameObject::Create("Flash", &g);
                    auto* r = AddSprite(*flash, GameArt::Glow(), kBurstOrder, Color::Rgb(255, 250, 220));
                    burst->pieces.push_back({r, {0, 0}, 1.2f, 2.4f, 0, 0, 0.3f});
                }
                // Sparkles thrown outwards, alternating gold and white.
                const int sparkles = 6;
                for (int i = 0; i < sparkles; ++i) {
                    // Six even steps of 60 degrees, offset by a quarter step: 15, 75, 135 and so
                    // on up to 315.
                    float angle = (float(i) + 0.25f) / float(sparkles) * 2.f * kPi;
                    Vec2 dir{std::cos(angle) * 0.55f, std::sin(angle) * 0.55f};
                    GameObject* s = GameObject::Create("Sparkle", &g);
                    // Odd sparkles are white and even ones gold; the same parity picks 90 or -90
                    // in the piece below, so the two colours get opposite signs.
                    Color c = i % 2 ? Color::White() : Color::Rgb(255, 214, 80);
                    auto* r = AddSprite(*s, GameArt::Sparkle(), kBurstOrder + 1, c);
                    // The i % 3 term gives 0, 0.02, 0.04 and then the same again, so neighbouring
                    // sparkles differ.
                    burst->pieces.push_back(
                        {r, dir, 0.7f, 0.1f, i % 2 ? 90.f : -90.f, 0.02f * float(i % 3), 0.5f});
                }
                // Small dots that drift less far.
                for (int i = 0; i < 6; ++i) {
                    // The 0.7 offset starts the dots at 42 degrees, 27 past the first sparkle, so
                    // no dot shares a sparkle's direction.
                    float angle = (float(i) + 0.7f) / 6.f * 2.f * kPi;
                    Vec2 dir{std::cos(angle) * 0.35f, std::sin(angle) * 0.35f};
                    GameObject* d = GameObject::Create("Dot", &g);
                    auto* r = AddSprite(*d, GameArt::Dot(), kBurstOrder, Color::Rgb(255, 240, 180));
                    burst->pieces.push_back({r, dir, 0.8f, 0.2f, 0, 0.05f, 0.45f});
                }
            }};
}

}  // namespace pf
