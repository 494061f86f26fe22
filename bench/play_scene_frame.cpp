// One frame of the real play scene on a full board while a player matches a pair every 30 frames: the
// path line, the flying stars, the removal bursts, the star bar, the after-match schedule and the
// level clock all run. When the board runs low the level is replayed, so every frame has a full board
// in play. Argument 0: headless without drawing; 1: drawn by the software renderer at 540 x 960.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "content/play_scene.h"
#include "data/user_data.h"
#include "engine/data_dir.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "tiles/game_board.h"
#include "tiles/game_play_locker.h"
#include "tiles/game_play_state.h"
#include "tiles/tile_match_manager.h"

namespace pf {
namespace {

void BM_PlaySceneFrame(benchmark::State& state) {
    Log::SetStderr(false);
    const auto dir = std::filesystem::temp_directory_path() / "pairflow-bench-play";
    std::filesystem::remove_all(dir);
    DataDir::Set(dir / "data");
    PlayerPrefs::Unload();
    UserData::Unload();
    UserData::Load(false);
    UserData::current->userStatus.level = 60;  // a big board with hammers

    EngineConfig config;
    config.render = state.range(0) ? RenderMode::Software : RenderMode::Null;
    Engine engine(config);
    engine.Scenes().Register("GamePlayScene", 2, BuildPlayScene);
    engine.Scenes().LoadSceneNow("GamePlayScene");
    GamePlayState::Continue();
    engine.StepFrames(60);
    GameBoard* board = GameBoard::Current();
    const int full = board->GetTileCount();

    int frame = 0;
    for (auto _ : state) {
        if (frame % 30 == 0 && !GamePlayLocker::IsLocked()) {
            if (board->GetTileCount() < full * 2 / 3) {
                GamePlayState::Restart();
            } else if (auto match = board->CheckAnyMatch()) {
                TileMatchManager::SelectTile(board->GetTile(match->locations.front().x, match->locations.front().y));
                TileMatchManager::SelectTile(board->GetTile(match->locations.back().x, match->locations.back().y));
            }
        }
        engine.Step(1.0 / 60.0);
        ++frame;
    }
    state.counters["tiles"] = full;
    UserData::Unload();
    DataDir::Set({});
}
BENCHMARK(BM_PlaySceneFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace pf
