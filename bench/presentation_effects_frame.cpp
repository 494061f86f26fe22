// One frame of a full board while the board effects run at a fast player's pace, played through the
// tile-match manager as taps play it: every 30 frames a pair that joins is tapped (its path line, its
// stars and its two removal bursts), every 90 frames two tiles of one picture that cannot join (the
// camera shakes). The frames in between carry the fades, flights and bursts. Choosing the pairs, and
// dealing the board again once half its tiles are gone, happen off the clock.
// Argument 0: headless without drawing; 1: drawn by the software renderer at 540 x 960.
#include <benchmark/benchmark.h>

#include <optional>

#include "board/board_config.h"
#include "board/board_tile_data.h"
#include "board/level_config.h"
#include "data/user_data.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "presentation/art/game_art.h"
#include "presentation/background_controller.h"
#include "presentation/board_effects.h"
#include "presentation/tile_match_effect.h"
#include "presentation/tile_sprite_pack_manager.h"
#include "tiles/game_board.h"
#include "tiles/game_play_locker.h"
#include "tiles/tile_controller.h"
#include "tiles/tile_match_manager.h"

namespace pf {
namespace {

void Deal(GameBoard* board) {
    LevelConfig level;
    level.kind = 20;
    BoardConfig shape;
    shape.row = 9;
    shape.col = 11;
    shape.datas.assign(99, 0);
    shape.datas[98] = -1;  // an even number of tiles
    BoardTileData::Instance().Initialize(level, shape);
    board->SpawnTiles(BoardTileData::Instance());
}

struct Pair {
    TileController* first;
    TileController* second;
};

// The first two tiles of one picture that a path joins (`joined`), or that none does.
std::optional<Pair> FindPair(const GameBoard& board, bool joined) {
    for (const TileGroups::Group& group : board.GetTileGroups().Groups())
        for (std::size_t i = 0; i < group.tiles.size(); ++i)
            for (std::size_t j = i + 1; j < group.tiles.size(); ++j) {
                TileController *a = group.tiles[i], *b = group.tiles[j];
                if (board.FindMatch(a->x, a->y, b->x, b->y).has_value() == joined) return Pair{a, b};
            }
    return std::nullopt;
}

void Tap(std::optional<Pair> pair) {
    if (!pair) return;
    TileMatchManager::SelectTile(pair->first);
    TileMatchManager::SelectTile(pair->second);
}

void BM_BoardEffectsFrame(benchmark::State& state) {
    Log::SetStderr(false);
    EngineConfig config;
    config.render = state.range(0) ? RenderMode::Software : RenderMode::Null;
    Engine engine(config);
    engine.Scenes().Register("Play", 0, {});
    engine.Scenes().LoadSceneNow("Play");
    UserData::current = std::make_unique<UserData>();

    GameObject::Create("Main Camera")->AddComponent<Camera>()->orthographicSize = 8;
    GameObject* bg = GameObject::Create("Background");
    bg->AddComponent<SpriteRenderer>()->sortingOrder = -100;
    bg->AddComponent<BackgroundController>()->themePool = ThemePool::Game();
    GameObject::Create("GamePlayLocker")->AddComponent<GamePlayLocker>();
    auto* board = GameObject::Create("GameBoard")->AddComponent<GameBoard>();
    board->tileTemplate = {"Tile", [](GameObject& g) {
                               auto* tile = g.AddComponent<TileController>();
                               auto* back = GameObject::Create("Back", &g)->AddComponent<SpriteRenderer>();
                               back->sprite = GameArt::TileBack();
                               back->sortingOrder = 10;
                               auto* pic = GameObject::Create("Picture", &g)->AddComponent<SpriteRenderer>();
                               pic->sortingOrder = 11;
                               tile->pictureRenderer = pic;
                           }};
    board->tilePack = [] {
        TileSpritePack* pack = TileSpritePackManager::Instance()->GetTileSpritePack();
        return std::function<std::shared_ptr<Sprite>(int)>([pack](int id) { return pack->Get(id); });
    };
    Deal(board);
    const int fullBoard = board->GetTileCount();
    BoardEffects effects = BoardEffects::Create(nullptr);
    engine.StepFrames(2);

    int frame = 0;
    for (auto _ : state) {
        if (frame % 30 == 0 || frame % 90 == 45) {
            state.PauseTiming();
            if (board->GetTileCount() * 2 < fullBoard || !board->CheckAnyMatch()) Deal(board);
            const std::optional<Pair> pair = FindPair(*board, frame % 30 == 0);
            state.ResumeTiming();
            Tap(pair);
        }
        engine.Step(1.0 / 60.0);
        ++frame;
    }
    state.counters["stars"] = double(effects.match->starObjectPool.Size());
    UserData::current.reset();
}
BENCHMARK(BM_BoardEffectsFrame)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace pf
