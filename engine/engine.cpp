#include "engine/engine.h"

#include <algorithm>
#include <cassert>

#include "engine/audio.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "engine/web/web_request.h"

namespace pf {
namespace {
Engine* currentEngine = nullptr;
}

Engine::Engine(EngineConfig cfg) : config(std::move(cfg)) {
    assert(!currentEngine && "only one engine at a time");
    currentEngine = this;
    Time::state = {};
    scenes = std::make_unique<SceneManager>();
    routines = std::make_unique<RoutineScheduler>();
    tweens = std::make_unique<TweenManager>();
    input = std::make_unique<Input>(*this);
    graphics = std::make_unique<Graphics>(config);
    audio = std::make_unique<Audio>(config.audio);
}

Engine::~Engine() {
    DestroyAllNow();
    tweens.reset();
    routines.reset();
    input.reset();
    graphics.reset();
    audio.reset();
    scenes.reset();
    currentEngine = nullptr;
}

Engine& Engine::Current() {
    assert(currentEngine && "no engine exists");
    return *currentEngine;
}

bool Engine::Exists() { return currentEngine != nullptr; }

void Engine::DestroyAllNow() {
    if (!scenes) return;
    scenes->UnloadActive();
    auto& keep = scenes->PersistentScene();
    while (!keep.roots.empty()) DestroyImmediate(keep.roots.back().get());
    if (tweens) tweens->KillAll();
    CompactComponents();
}

void Engine::RegisterComponent(Component* c) {
    c->registered = true;
    components.push_back(c);
}

void Engine::QueueStart(Component* c) { pendingStart.emplace_back(c); }

void Engine::QueueDestroy(GameObject* g) {
    if (g->destroying) return;
    // Mark the whole subtree so lookups made later in the frame already skip it.
    struct Mark {
        static void Run(GameObject* o) {
            o->destroying = true;
            for (auto& ch : o->children) Run(ch.get());
        }
    };
    Mark::Run(g);
    destroyObjects.emplace_back(g);
}

void Engine::QueueDestroy(Component* c) {
    if (c->destroying) return;
    c->destroying = true;
    destroyComponents.emplace_back(c);
}

void Engine::OnDeactivated(Component* c) { routines->StopAll(c); }

void Engine::DestroyComponentImmediate(Component* c) {
    GameObject* owner = c->owner;
    if (c->enabledCalled) {
        c->enabledCalled = false;
        c->OnDisable();
    }
    routines->StopAll(c);
    if (c->awoken) c->OnDestroy();
    auto it = std::find(components.begin(), components.end(), c);
    if (it != components.end()) *it = nullptr;
    componentsDirty = true;
    auto& list = owner->components;
    auto own = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (own != list.end()) {
        auto keepAlive = std::move(*own);  // free after erase so the list is consistent during ~Component
        list.erase(own);
    }
}

void Engine::DestroyImmediate(GameObject* g) {
    // Children before parents, components last-added first.
    while (!g->children.empty()) DestroyImmediate(g->children.back().get());
    while (!g->components.empty()) DestroyComponentImmediate(g->components.back().get());
    auto& list = g->parent ? g->parent->children : g->scene->roots;
    auto it = std::find_if(list.begin(), list.end(), [g](auto& p) { return p.get() == g; });
    if (it != list.end()) {
        auto keepAlive = std::move(*it);
        list.erase(it);
    }
}

void Engine::SweepDestroyed() {
    // Loop: OnDestroy may destroy more objects; they go in this same sweep.
    while (!destroyObjects.empty() || !destroyComponents.empty()) {
        auto comps = std::move(destroyComponents);
        destroyComponents.clear();
        for (auto& h : comps)
            if (Component* c = h.Get()) DestroyComponentImmediate(c);
        auto objs = std::move(destroyObjects);
        destroyObjects.clear();
        for (auto& h : objs)
            if (GameObject* g = h.Get()) DestroyImmediate(g);
    }
}

void Engine::CompactComponents() {
    if (!componentsDirty) return;
    components.erase(std::remove(components.begin(), components.end(), nullptr), components.end());
    componentsDirty = false;
}

void Engine::RunStarts() {
    // Only components queued before this point start now; ones created by a Start wait a frame.
    auto batch = std::move(pendingStart);
    pendingStart.clear();
    for (auto& h : batch) {
        Component* c = h.Live();
        if (!c || c->started) continue;
        if (!c->IsActiveAndEnabled()) {
            pendingStart.push_back(h);  // starts when it first runs
            continue;
        }
        c->started = true;
        c->Start();
    }
}

template <typename F>
void Engine::ForEachActive(F&& f) {
    // By index and re-reading the size: callbacks may add components (those wait for their Start).
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = Live(components[i]);
        if (!c || !c->started || !c->IsActiveAndEnabled()) continue;
        f(c);
    }
}

void Engine::Step(double dt) {
    inFrame = true;
    auto& t = Time::state;
    t.realDelta = dt;
    t.realTime += dt;
    const bool paused = AppPaused();
    if (paused) {
        t.unscaledDelta = 0;
        t.delta = 0;
    } else {
        t.unscaledDelta = dt;
        t.delta = dt * t.timeScale;
        t.unscaledTime += dt;
        t.scaledTime += t.delta;
    }

    // Sounds that ended since the last frame are noticed here, so play state changes only between frames.
    // They hold, with the rest of the game, while the app is paused.
    audio->SetAppPaused(paused);
    audio->Update(t.unscaledDelta);
    // Web replies that arrived are taken in here, before any routine waiting for them runs.
    WebRequests::Poll();
    input->ProcessFrame();
    // A window minimised by this frame's events stops the scenes already now.
    if (paused || AppPaused()) {
        StepPaused();
        return;
    }
    RunMainQueue();

    t.fixedAccumulator += t.delta;
    // Small epsilon: 0.02 steps summed in double must not lose a step to rounding.
    while (t.fixedAccumulator >= Time::fixedDeltaTime - 1e-9) {
        t.fixedAccumulator -= Time::fixedDeltaTime;
        ForEachActive([](Component* c) { c->FixedUpdate(); });
        routines->ResumeFixedStep();
    }

    RunStarts();
    ForEachActive([](Component* c) { c->Update(); });
    routines->ResumeUpdate();
    tweens->Update();
    ForEachActive([](Component* c) { c->LateUpdate(); });
    routines->ResumeEndOfFrame();
    graphics->Render();
    SweepDestroyed();
    CompactComponents();
    scenes->ApplyPending();
    ++t.frameCount;
    inFrame = false;
}

void Engine::StepPaused() {
    ForEachActive([](Component* c) {
        if (c->RunsWhileAppPaused()) c->Update();
    });
    graphics->Render();
    SweepDestroyed();
    CompactComponents();
    inFrame = false;
}

void Engine::DispatchToMain(std::function<void()> work) {
    if (!work) return;
    if (!AppPaused() && mainQueue.empty()) {
        work();
        return;
    }
    mainQueue.push_back(std::move(work));
}

void Engine::RunMainQueue() {
    // Work may dispatch more (it goes to the back and runs in this pass) or pause the app again (the
    // rest waits for the next resume).
    while (!mainQueue.empty() && !AppPaused()) {
        auto work = std::move(mainQueue.front());
        mainQueue.pop_front();
        work();
    }
}

void Engine::StepFrames(int frames, double dt) {
    for (int i = 0; i < frames && !quitRequested; ++i) Step(dt);
}

void Engine::SendApplicationPause(bool paused) {
    for (std::size_t i = 0; i < components.size(); ++i)
        if (Component* c = Live(components[i]); c && c->IsActiveAndEnabled())
            c->OnApplicationPause(paused);
}

void Engine::SendApplicationFocus(bool focused) {
    for (std::size_t i = 0; i < components.size(); ++i)
        if (Component* c = Live(components[i]); c && c->IsActiveAndEnabled())
            c->OnApplicationFocus(focused);
}

void Engine::Quit() {
    quitRequested = true;
    if (quitSent) return;
    quitSent = true;
    for (std::size_t i = 0; i < components.size(); ++i)
        if (Component* c = Live(components[i]); c && c->IsActiveAndEnabled())
            c->OnApplicationQuit();
}

GameObject* Engine::FindObject(const std::string& name) const {
    struct Search {
        static GameObject* In(const std::vector<std::unique_ptr<GameObject>>& list, const std::string& n) {
            for (auto& g : list) {
                if (!g->ActiveInHierarchy() || g->IsDestroying()) continue;
                if (g->name == n) return g.get();
                if (auto* f = In(g->Children(), n)) return f;
            }
            return nullptr;
        }
    };
    if (scenes->ActiveScene())
        if (auto* g = Search::In(scenes->ActiveScene()->Roots(), name)) return g;
    return Search::In(scenes->PersistentScene().Roots(), name);
}

}  // namespace pf
