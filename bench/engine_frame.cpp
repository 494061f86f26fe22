// One headless engine frame of a busy scene: 500 sprites, 200 running tweens and 100 routines.
//
//   EngineFrame/null        the null renderer (what --headless runs without --screenshot): the frame's
//                           game work, nothing drawn
//   EngineFrame/software    the software renderer drawing every sprite into a 540 x 960 image
//
// Reported per frame; run with --benchmark_repetitions=N --benchmark_report_aggregates_only=true for the
// median over repetitions.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/routine.h"
#include "engine/tween.h"

namespace pf {
namespace {

constexpr int kSprites = 500;
constexpr int kTweens = 200;
constexpr int kRoutines = 100;

// Routines of the kinds the game runs: per-frame work and timed waits.
class Busy : public Component {
  public:
    int ticks = 0;
    void Start() override { StartRoutine(Loop(GetComponent<SpriteRenderer>())); }

  private:
    Routine Loop(SpriteRenderer* sprite) {
        for (;;) {
            co_await NextFrame();
            ++ticks;
            if (sprite) sprite->color.a = 0.5f + 0.5f * static_cast<float>(ticks % 60) / 60.f;
            if (ticks % 30 == 0) co_await Seconds(0.1f);
        }
    }
};

void BuildScene(int) {
    GameObject::Create("Camera")->AddComponent<Camera>();
    auto art = Sprite::Create(Texture::Solid(64, 64, Color::Rgb(240, 220, 180)));
    for (int i = 0; i < kSprites; ++i) {
        GameObject* g = GameObject::Create("Sprite" + std::to_string(i));
        g->transform.localPosition = {Random::Range(-2.5f, 2.5f), Random::Range(-4.5f, 4.5f), 0};
        auto* r = g->AddComponent<SpriteRenderer>();
        r->sprite = art;
        r->sortingOrder = i % 4;
        if (i < kTweens) {
            // Endless, so every measured frame has the same number of running tweens.
            Tween::Move(g, g->transform.localPosition + Vec3{0.5f, 0.5f, 0}, 1.0f + (i % 7) * 0.1f)
                .SetLoops(-1, LoopType::Yoyo);
        }
        if (i < kRoutines) g->AddComponent<Busy>();
    }
}

void EngineFrame(benchmark::State& state, RenderMode mode) {
    Log::SetStderr(false);
    Random::Seed(7);
    EngineConfig config;
    config.render = mode;
    auto engine = std::make_unique<Engine>(config);
    engine->Scenes().Register("Bench", 0, [](Scene&) { BuildScene(0); });
    engine->Scenes().LoadSceneNow("Bench");
    engine->StepFrames(3);  // past Start and the first waits
    for (auto _ : state) engine->Step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations());
    // What the frames really ran, so a scene that silently stopped its tweens or routines shows up.
    int tweens = 0, routines = 0;
    for (auto& root : engine->Scenes().ActiveScene()->Roots()) {
        tweens += Tween::CountOf(root.get());
        if (auto* b = root->GetComponent<Busy>(); b && b->ticks > 0) ++routines;
    }
    state.counters["tweens"] = tweens;
    state.counters["routines"] = routines;
    engine.reset();
    Log::SetStderr(true);
}

BENCHMARK_CAPTURE(EngineFrame, null, RenderMode::Null)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EngineFrame, software, RenderMode::Software)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pf
