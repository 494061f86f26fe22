// The solver of the difficulty report on shipped levels: one level's figures over its deals (search,
// forced moves along the clearing, random play-outs), as the report computes them per level.
//
//   SolveLevel/<level>/<deals>
#include <benchmark/benchmark.h>

#include <optional>

#include "board/level_data_set.h"
#include "board/level_solver.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace pf {
namespace {

LevelDataSet& Levels() {
    static std::optional<LevelDataSet> set;
    if (!set) {
        Resources::SetRoot(Resources::SourceRoot());
        Log::SetStderr(false);
        set.emplace(Resources::LoadText("Text/Levels").value_or(""), "Text/Levels");
    }
    return *set;
}

void SolveShippedLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const int deals = static_cast<int>(state.range(1));
    LevelDataSet& set = Levels();
    auto config = set.GetLevelConfig(level);
    auto board = set.GetBoardData(level);
    if (!config || !board) {
        state.SkipWithError("level does not load");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(SolveLevel(level, **config, *board, deals, LevelSolver::Options{}));
    state.SetItemsProcessed(state.iterations() * deals);
}

// A small early board, a bomb level, a large still board, a board sliding two ways, an endless one.
BENCHMARK(SolveShippedLevel)
    ->Args({3, 12})
    ->Args({30, 12})
    ->Args({172, 12})
    ->Args({159, 12})
    ->Args({248, 12})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pf
