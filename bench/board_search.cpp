// The connection search: the fast one (occupancy words) against the cell-by-cell oracle, side by side.
//
//   FindMatch/<impl>/<w>x<h>/<fill>       one query between two random tiles of the same picture
//   AnyMatchScan/<impl>/<w>x<h>/<fill>    the all-pairs first-match scan run after every match:
//                                          groups in picture order, pairs i < j, stop at the first path
//
// <fill> is dense (every cell), half (half the tiles cleared at random) or sparse (a tenth left), and
// "stuck" boards where no pair connects (the scan then walks every pair of every group).
#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "board/board_tile_data.h"
#include "board/match_oracle.h"

namespace pf {
namespace {

enum class Fill { Dense, Half, Sparse, Stuck };

const char* FillName(Fill f) {
    switch (f) {
        case Fill::Dense:
            return "dense";
        case Fill::Half:
            return "half";
        case Fill::Sparse:
            return "sparse";
        case Fill::Stuck:
            return "stuck";
    }
    return "?";
}

struct Board {
    BoardTileData data;
    std::vector<std::vector<GridPoint>> groups;  // cells by picture id, in board order
};

// A board of `w` x `h` with pairs of `kinds` pictures. Stuck boards put each picture's tiles far apart
// behind full rows, so no query finds a path.
Board MakeBoard(int w, int h, Fill fill, uint32_t seed) {
    std::mt19937 rng(seed);
    const int kinds = 20;
    BoardConfig shape;
    shape.containTileIndex = true;
    shape.row = w;
    shape.col = h;
    std::vector<int> cells(static_cast<std::size_t>(w * h));
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<int>(i / 2 % kinds);
    if (fill == Fill::Stuck) {
        // Every tile differs from its neighbours and its column and row mates: picture = (x + 7y) mod k,
        // with a full board the only free cells are outside the ring, so only border pairs could link.
        // Make the border pictures unique so nothing connects.
        int unique = kinds;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                cells[static_cast<std::size_t>(y * w + x)] = border ? unique++ : (x + 7 * y) % kinds;
            }
    } else {
        std::shuffle(cells.begin(), cells.end(), rng);
    }
    shape.datas = cells;
    Board b;
    b.data.Initialize(LevelConfig{}, shape);
    if (fill == Fill::Half || fill == Fill::Sparse) {
        const double keep = fill == Fill::Half ? 0.5 : 0.1;
        std::bernoulli_distribution clear(1.0 - keep);
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                if (clear(rng)) b.data.ClearTile(x, y);
    }
    std::map<int, std::vector<GridPoint>> byPicture;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            if (int id = b.data.GetTileData(x, y); id != BoardTileData::EmptyTileCode)
                byPicture[id].push_back({x, y});
    for (auto& [id, list] : byPicture)
        if (list.size() >= 2) b.groups.push_back(std::move(list));
    return b;
}

template <bool Fast>
void FindMatchBench(benchmark::State& state, int w, int h, Fill fill) {
    Board b = MakeBoard(w, h, fill, 1234);
    const MatchOracle oracle(b.data);
    std::mt19937 rng(99);
    std::vector<std::pair<GridPoint, GridPoint>> queries;
    for (int i = 0; i < 4096 && !b.groups.empty(); ++i) {
        const auto& g = b.groups[rng() % b.groups.size()];
        const std::size_t first = rng() % g.size();
        const std::size_t second =
            (first + 1 + rng() % (g.size() - 1)) % g.size();  // never the same tile twice
        queries.push_back({g[first], g[second]});
    }
    if (queries.empty()) queries.push_back({{0, 0}, {0, 0}});
    std::size_t q = 0;
    long found = 0;
    for (auto _ : state) {
        const auto& [a, c] = queries[q];
        const auto m = Fast ? b.data.FindMatch(a.x, a.y, c.x, c.y) : oracle.FindMatch(a.x, a.y, c.x, c.y);
        found += m.has_value();
        benchmark::DoNotOptimize(m);
        if (++q >= queries.size()) q = 0;
    }
    state.counters["found%"] =
        state.iterations() ? 100.0 * found / static_cast<double>(state.iterations()) : 0;
}

template <bool Fast>
void AnyMatchScanBench(benchmark::State& state, int w, int h, Fill fill) {
    Board b = MakeBoard(w, h, fill, 4321);
    const MatchOracle oracle(b.data);
    long queries = 0;
    for (auto _ : state) {
        bool any = false;
        for (const auto& g : b.groups) {
            const auto m = Fast ? b.data.FindFirstMatch(g) : oracle.FindFirstMatch(g);
            if (m) {
                any = true;
                break;
            }
        }
        benchmark::DoNotOptimize(any);
    }
    for (const auto& g : b.groups) queries += static_cast<long>(g.size() * (g.size() - 1) / 2);
    state.counters["groups"] = static_cast<double>(b.groups.size());
    state.counters["pairs"] = static_cast<double>(queries);
}

void RegisterAll() {
    struct Size {
        int w, h;
    };
    // Generic sizes, then the largest boards our own levels use (9 x 12) and a mid one (7 x 9).
    const Size sizes[] = {{14, 6}, {18, 8}, {24, 12}, {30, 16}, {9, 12}, {7, 9}};
    const Fill fills[] = {Fill::Dense, Fill::Half, Fill::Sparse, Fill::Stuck};
    for (const Size s : sizes)
        for (const Fill f : fills) {
            std::string tail = "/";
            tail.append(std::to_string(s.w))
                .append("x")
                .append(std::to_string(s.h))
                .append("/")
                .append(FillName(f));
            const auto name = [&tail](const char* head) { return std::string(head).append(tail); };
            benchmark::RegisterBenchmark(name("FindMatch/fast").c_str(), FindMatchBench<true>, s.w, s.h, f);
            benchmark::RegisterBenchmark(name("FindMatch/oracle").c_str(), FindMatchBench<false>, s.w, s.h,
                                         f);
            benchmark::RegisterBenchmark(name("AnyMatchScan/fast").c_str(), AnyMatchScanBench<true>, s.w, s.h,
                                         f);
            benchmark::RegisterBenchmark(name("AnyMatchScan/oracle").c_str(), AnyMatchScanBench<false>, s.w,
                                         s.h, f);
        }
}

const bool registered = (RegisterAll(), true);

}  // namespace
}  // namespace pf
