#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/scene.h"

namespace pf {

class RoutineScheduler;
class TweenManager;
class Input;
class Graphics;
class Audio;

enum class RenderMode {
    Window,    // SDL window with its renderer
    Software,  // headless, drawn into an image (screenshots)
    Null,      // headless, nothing drawn
};

struct EngineConfig {
    RenderMode render = RenderMode::Null;
    bool audio = false;  // open a sound device (SDL_mixer); otherwise silent
    int width = 540;
    int height = 960;
    std::string title = "PairFlow";
    // Window mode: open at the largest portrait size of the width:height shape above that fits the
    // display's usable area (the desktop without its panels), instead of width x height as given.
    bool fitWindowToDisplay = false;
    // Window mode: a size (and place) remembered from another run, kept on the display's usable area.
    bool keepWindowOnDisplay = false;
    // Window mode: where the window was last (the saved place; clamped onto a display), and whether it
    // opens full screen.
    bool hasWindowPosition = false;
    int windowX = 0;
    int windowY = 0;
    bool fullscreen = false;
};

// The engine: owns the scenes and the per-frame systems, and runs one frame at a time.
// Exactly one exists at a time; Current() reaches it.
//
// Frame order (the one place it is defined):
//   0. sounds that ended and web replies that arrived are taken in (play state and request results
//      change only here)
//   1. input events (window, keyboard, pointer; injected test taps), app events
//   2. fixed steps of 0.02 s of scaled time: FixedUpdate, then routines waiting for a fixed step
//   3. Start for components created before this frame, then Update
//   4. routines (next frame, seconds, real seconds, until)
//   5. tweens
//   6. LateUpdate
//   7. routines waiting for the end of the frame
//   8. render
//   9. destroy sweep (OnDisable/OnDestroy, then free; handles go null)
//  10. a pending scene load
//
// The app paused as a phone pauses it. While another screen covers the app (a full-screen ad) or its
// window is minimised, the scenes stand still: a frame then takes in web replies and input events (so
// the window can come back and the ad can be closed), updates only the components that run while the
// app is paused (the ad view), draws and sweeps. The game's sounds hold where they are. No fixed steps, Start, Update,
// routines, tweens or LateUpdate run for the scenes, scaled and unscaled game time do not advance and
// the frame count stands still; Time::realDeltaTime() and realtimeSinceStartup() alone go on. A frame decides at its start
// whether it is paused, so the frame in which an ad goes up still runs to its end. The app events
// (pause on minimise, focus) are sent as they happen, in or out of a pause.
//
// What outside services report while the app is paused waits, as on a phone, where their callbacks are
// queued for the main thread: DispatchToMain keeps it and runs it, in order, in the first frame that is
// no longer paused, right after its input events, so after the focus and resume events that end the
// pause. Outside a pause it runs at once, unless earlier work still waits (order is kept).
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool Exists();

    // Runs one frame that advances the clock by `dt` unscaled seconds.
    void Step(double dt);
    // Steps `frames` frames of `dt` each (tests).
    void StepFrames(int frames, double dt = 1.0 / 60.0);

    const EngineConfig& Config() const { return config; }
    SceneManager& Scenes() { return *scenes; }
    RoutineScheduler& Routines() { return *routines; }
    TweenManager& Tweens() { return *tweens; }
    Input& GetInput() { return *input; }
    Graphics& GetGraphics() { return *graphics; }
    Audio& GetAudio() { return *audio; }

    // App events, sent to every active component (pause on minimise, focus, quit).
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    // The pause of the app (above). A full-screen ad going up or down, and the window being minimised
    // or hidden and coming back, are told here; the app events are sent by whoever tells.
    void SetCoveredByOverlay(bool covered) { coveredByOverlay = covered; }
    void SetWindowHidden(bool hidden) { windowHidden = hidden; }
    bool CoveredByOverlay() const { return coveredByOverlay; }
    bool WindowHidden() const { return windowHidden; }
    bool AppPaused() const { return coveredByOverlay || windowHidden; }
    void DispatchToMain(std::function<void()> work);
    std::size_t PendingMainWork() const { return mainQueue.size(); }

    // Runs OnApplicationQuit everywhere once, then the main loop ends.
    void Quit();
    bool QuitRequested() const { return quitRequested; }

    // Every live component of type T in the loaded scenes, in creation order.
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    GameObject* FindObject(const std::string& name) const;  // active objects only

    // Destroys everything now (shutdown and tests).
    void DestroyAllNow();

private:
    // Bookkeeping of objects, components and scenes: only they reach it.
    friend class GameObject;
    friend class SceneManager;
    friend void Destroy(GameObject* object);
    friend void Destroy(Component* component);
    void RegisterComponent(Component* c);
    void QueueStart(Component* c);
    void QueueDestroy(GameObject* g);
    void QueueDestroy(Component* c);
    void DestroyImmediate(GameObject* g);
    void DestroyComponentImmediate(Component* c);
    void OnDeactivated(Component* c);

    void RunStarts();
    void RunMainQueue();
    void StepPaused();
    void SweepDestroyed();
    void CompactComponents();
    template <typename F>
    void ForEachActive(F&& f);

    EngineConfig config;
    std::unique_ptr<SceneManager> scenes;
    std::unique_ptr<RoutineScheduler> routines;
    std::unique_ptr<TweenManager> tweens;
    std::unique_ptr<Input> input;
    std::unique_ptr<Graphics> graphics;
    std::unique_ptr<Audio> audio;

    std::vector<Component*> components;  // creation order; null entries are compacted after the sweep
    std::vector<Handle<Component>> pendingStart;
    std::vector<Handle<GameObject>> destroyObjects;
    std::vector<Handle<Component>> destroyComponents;
    bool inFrame = false;
    bool quitRequested = false;
    bool quitSent = false;
    bool componentsDirty = false;
    bool coveredByOverlay = false;
    bool windowHidden = false;
    std::deque<std::function<void()>> mainQueue;
};

template <typename T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    for (Component* c : components)
        if (Live(c) && (includeInactive || c->gameObject()->ActiveInHierarchy()))
            if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : components)
        if (Live(c) && (includeInactive || c->gameObject()->ActiveInHierarchy()))
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

}  // namespace pf
