// The fast search against the cell-by-cell oracle on random boards: same answer, same path, for every
// query. Set PF_ORACLE_QUERIES to run more (1000000 for the long check by hand).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "board/board_tile_data.h"
#include "board/match_oracle.h"

namespace pf {
namespace {

long QueryBudget() {
    if (const char* env = std::getenv("PF_ORACLE_QUERIES"); env && *env) return std::atol(env);
    return 100000;
}

// A random fixed-picture board; most are game-sized, some reach the 64-cell limit so the top bits of
// the occupancy words are used.
BoardTileData RandomBoard(std::mt19937& rng) {
    std::uniform_int_distribution<int> pick(0, 9);
    const bool large = pick(rng) == 0;
    std::uniform_int_distribution<int> side(2, large ? 64 : 16);
    BoardConfig shape;
    shape.containTileIndex = true;
    shape.row = side(rng);
    shape.col = side(rng);
    std::uniform_real_distribution<double> density(0.05, 0.95);
    std::bernoulli_distribution filled(density(rng));
    std::uniform_int_distribution<int> picture(0, 5);
    for (int i = 0; i < shape.row * shape.col; ++i) shape.datas.push_back(filled(rng) ? picture(rng) : -1);
    BoardTileData board;
    board.Initialize(LevelConfig{}, shape);
    return board;
}

GridPoint RandomCell(std::mt19937& rng, const BoardTileData& board) {
    return {std::uniform_int_distribution<int>(0, board.GetWidth() - 1)(rng),
            std::uniform_int_distribution<int>(0, board.GetHeight() - 1)(rng)};
}

TEST(MatchOraclePropertyTest, FastSearchGivesTheOraclesPathOnRandomBoards) {
    std::mt19937 rng(20240611);
    const long budget = QueryBudget();
    long queries = 0;
    long found = 0;
    while (queries < budget) {
        BoardTileData board = RandomBoard(rng);
        const MatchOracle oracle(board);
        for (int q = 0; q < 200 && queries < budget; ++q, ++queries) {
            // Mostly real tiles, sometimes any cell: the two must agree on empty cells as well.
            const GridPoint a = RandomCell(rng, board);
            const GridPoint b = RandomCell(rng, board);
            const auto fast = board.FindMatch(a.x, a.y, b.x, b.y);
            const auto slow = oracle.FindMatch(a.x, a.y, b.x, b.y);
            ASSERT_EQ(fast.has_value(), slow.has_value()) << "A " << a << " B " << b;
            if (fast) {
                ASSERT_EQ(*fast, *slow) << "A " << a << " B " << b;
                ++found;
            }
            // Keep the occupancy words under test too: clear and write cells as play would.
            if (q % 4 == 0 && board.GetTileData(a.x, a.y) != BoardTileData::EmptyTileCode)
                board.ClearTile(a.x, a.y);
            if (q % 9 == 0) board.SetTileData(b.x, b.y, q % 2 ? 3 : BoardTileData::EmptyTileCode);
        }
    }
    // Both answers must be exercised, not only "no match".
    EXPECT_GT(found, budget / 10);
    EXPECT_LT(found, budget - budget / 10);
}

TEST(MatchOraclePropertyTest, FirstMatchOfAGroupAgrees) {
    std::mt19937 rng(77);
    for (int round = 0; round < 2000; ++round) {
        BoardTileData board = RandomBoard(rng);
        std::vector<GridPoint> group;
        for (int x = 0; x < board.GetWidth(); ++x)
            for (int y = 0; y < board.GetHeight(); ++y)
                if (board.GetTileData(x, y) == 1) group.push_back({x, y});
        // Callers' lists are not checked: a cell off the board or listed twice gets the same answer.
        if (round % 5 == 0 && !group.empty()) {
            group.insert(group.begin() + static_cast<std::ptrdiff_t>(rng() % group.size()), {-1, 0});
            group.push_back(group[rng() % group.size()]);
        }
        const auto fast = board.FindFirstMatch(group);
        const auto slow = MatchOracle(board).FindFirstMatch(group);
        ASSERT_EQ(fast, slow) << "round " << round;
    }
}

}  // namespace
}  // namespace pf
