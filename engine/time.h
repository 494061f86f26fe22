#pragma once
#include <cstdint>

namespace pf {

// The game clock. One frame advances it once; gameplay reads only this, never the wall clock.
struct TimeState {
    double delta = 0, unscaledDelta = 0, scaledTime = 0, unscaledTime = 0;
    double realDelta = 0;  // the frame's wall-clock step, also while the app is paused
    double realTime = 0;   // the sum of those steps: real seconds since the start
    float timeScale = 1;
    uint64_t frameCount = 0;
    double fixedAccumulator = 0;
};

class Time {
public:
    static float deltaTime() { return static_cast<float>(state.delta); }                // scaled
    static float unscaledDeltaTime() { return static_cast<float>(state.unscaledDelta); }
    static double time() { return state.scaledTime; }                                    // scaled, since start
    static double unscaledTime() { return state.unscaledTime; }
    // Real seconds since the app started: they go on while the app stands still (minimised, behind a
    // full-screen ad), where scaled and unscaled game time stop.
    static double realtimeSinceStartup() { return state.realTime; }
    // The frame's wall-clock step. It runs on while the app is paused (engine.h), where game time stands
    // still: only what lives outside the game, the ad on screen, may count with it.
    static float realDeltaTime() { return static_cast<float>(state.realDelta); }
    static float timeScale() { return state.timeScale; }
    static void SetTimeScale(float scale) { state.timeScale = scale < 0 ? 0 : scale; }
    static uint64_t frameCount() { return state.frameCount; }
    static constexpr float fixedDeltaTime = 0.02f;

private:
    friend class Engine;
    static inline TimeState state{};
};

}  // namespace pf
