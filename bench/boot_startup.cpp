// Start-up of the game as a plain launch runs it, headless: from an empty engine through the boot scene
// to the first drawn frame, and on to the home screen. The first launch on a fresh data folder (the
// embedded partner service makes its keys, the consent dialog comes up) and a later launch (keys and
// consent on file) are measured apart. Frames advance 1/60 s each, as fast as the machine allows, so the
// boot's half-second waits for the partner id cost frames, not wall time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>

#include "content/boot_scene.h"
#include "content/scene_registry.h"
#include "data/user_data.h"
#include "engine/data_dir.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "platform/consent/desktop_consent.h"

namespace pf {
namespace {

namespace fs = std::filesystem;
using WallClock = std::chrono::steady_clock;

struct Run {
    double firstFrame = 0;  // seconds of wall time
    double home = 0;
    int frames = 0;
};

Run Launch(RenderMode render) {
    ResetBootState();
    UserData::Unload();
    PlayerPrefs::Unload();
    const auto start = WallClock::now();
    Run run;
    {
        EngineConfig config;
        config.render = render;
        Engine engine(config);
        RegisterGameScenes(engine.Scenes());
        engine.Scenes().LoadSceneNow("Boot");
        engine.Step(1.0 / 60);
        run.firstFrame = std::chrono::duration<double>(WallClock::now() - start).count();
        for (run.frames = 1; run.frames < 2000; ++run.frames) {
            Scene* s = engine.Scenes().ActiveScene();
            if (s && s->Name() == "GameStartScene") break;
            engine.Step(1.0 / 60);
        }
        run.home = std::chrono::duration<double>(WallClock::now() - start).count();
        engine.Quit();
        PlayerPrefs::Save();
    }
    ResetBootState();
    return run;
}

void BM_Boot(benchmark::State& state) {
    const bool fresh = state.range(0) == 0;
    const RenderMode render = state.range(1) ? RenderMode::Software : RenderMode::Null;
    Log::SetStderr(false);
    Resources::SetRoot(Resources::SourceRoot());
    std::random_device rd;
    const fs::path dir = fs::temp_directory_path() / ("pf-bench-boot-" + std::to_string(rd()));
    double first = 0, home = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        if (fresh) fs::remove_all(dir, ec);
        fs::create_directories(dir, ec);
        DataDir::Set(dir);
        UserData::directory = (dir / "").string();
        if (!fresh) Launch(render);  // the earlier launch that leaves keys, consent and progress on file
        state.ResumeTiming();
        const Run run = Launch(render);
        first += run.firstFrame;
        home += run.home;
        frames += run.frames;
    }
    state.counters["first_frame_ms"] = benchmark::Counter(first * 1000, benchmark::Counter::kAvgIterations);
    state.counters["home_ms"] = benchmark::Counter(home * 1000, benchmark::Counter::kAvgIterations);
    state.counters["frames_to_home"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    std::error_code ec;
    fs::remove_all(dir, ec);
    DataDir::Set({});
}
// range(0): 0 a first launch on a fresh data folder, 1 a later launch; range(1): 1 draws with the
// software renderer (as a headless screenshot run), 0 draws nothing.
BENCHMARK(BM_Boot)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace pf
