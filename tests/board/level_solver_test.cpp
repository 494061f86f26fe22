#include "board/level_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/match_oracle.h"
#include "tests/board/board_rows.h"

namespace pf {
namespace {

BoardTileData Board(const std::vector<std::string>& rows) { return testing::BoardFromRows(rows); }

// The exhaustive answer, written from the rules alone: every order of every connectable equal pair,
// the cell-by-cell connection search, and a slide that rebuilds each line from its tiles. No memory
// of boards seen, no move order, no budget.
struct Exhaustive {
    std::string sides;
    // Boards already answered "no", so a board reached by two orders is walked once.
    mutable std::set<std::pair<std::vector<int>, int>> failed;

    bool Clearable(const BoardTileData& board, int sideIndex) const {
        if (board.GetTileCount() == 0) return true;
        const int w = board.GetWidth(), h = board.GetHeight();
        std::vector<int> cells;
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) cells.push_back(board.GetTileData(x, y));
        const auto seenKey = std::make_pair(cells, sides.empty() ? 0 : sideIndex % static_cast<int>(sides.size()));
        if (failed.count(seenKey)) return false;
        const MatchOracle oracle(board);
        for (int a = 0; a < w * h; ++a)
            for (int b = a + 1; b < w * h; ++b) {
                const int xa = a / h, ya = a % h, xb = b / h, yb = b % h;
                const int id = board.GetTileData(xa, ya);
                if (id == BoardTileData::EmptyTileCode || id != board.GetTileData(xb, yb)) continue;
                if (!oracle.FindMatch(xa, ya, xb, yb)) continue;
                BoardTileData next = board;
                next.ClearTile(xa, ya);
                next.ClearTile(xb, yb);
                int turn = sideIndex;
                if (!sides.empty() && next.GetTileCount() > 10) Slide(next, sides[static_cast<std::size_t>(++turn) % sides.size()]);
                if (Clearable(next, turn)) return true;
            }
        failed.insert(seenKey);
        return false;
    }

    static void Slide(BoardTileData& board, char side) {
        const int w = board.GetWidth(), h = board.GetHeight();
        const bool rows = side == 'L' || side == 'R';
        for (int line = 0; line < (rows ? h : w); ++line) {
            std::vector<int> ids;  // from the low end to the high end
            const int length = rows ? w : h;
            for (int p = 0; p < length; ++p) {
                const int id = rows ? board.GetTileData(p, line) : board.GetTileData(line, p);
                if (id != BoardTileData::EmptyTileCode) ids.push_back(id);
            }
            const bool high = side == 'R' || side == 'U';
            const int start = high ? length - static_cast<int>(ids.size()) : 0;
            for (int p = 0; p < length; ++p) {
                const int k = p - start;
                const int id = k >= 0 && k < static_cast<int>(ids.size()) ? ids[static_cast<std::size_t>(k)]
                                                                          : BoardTileData::EmptyTileCode;
                if (rows) board.SetTileData(p, line, id);
                else board.SetTileData(line, p, id);
            }
        }
    }
};

TEST(LevelSolverTest, AgreesWithExhaustiveSearchOnSmallBoards) {
    // Random small boards, plain and sliding, dealt the way the game deals them: the solver's answer
    // must be the exhaustive one, and both answers must occur; so must its forced moves.
    std::map<bool, int> seen;
    int forcedSeen = 0;
    const char* sideSets[] = {"", "D", "L", "UR", "UDLR"};
    for (int trial = 0; trial < 400; ++trial) {
        BoardConfig shape;
        // Dense boards with many pictures: the sizes where orders matter and dead ends happen.
        shape.row = 4 + trial % 3;
        shape.col = 4 + trial / 3 % 2;
        std::uint64_t r = static_cast<std::uint64_t>(trial) * 7919u + 13u;
        int cells = 0;
        for (int i = 0; i < shape.row * shape.col; ++i) {
            r = r * 6364136223846793005ull + 1442695040888963407ull;
            const bool tile = (r >> 33) % 10 != 0;
            shape.datas.push_back(tile ? 0 : 1);
            cells += tile;
        }
        if (cells % 2) shape.datas[static_cast<std::size_t>(std::find(shape.datas.begin(), shape.datas.end(), 0) -
                                                            shape.datas.begin())] = 1;
        LevelConfig config;
        config.kind = trial % 4 == 0 ? 2 : trial % 4 == 1 ? 4 : 12;
        SolverRules rules;
        rules.sides = sideSets[trial % 5];
        const BoardTileData dealt = LevelSolver::Deal(config, shape, static_cast<std::uint64_t>(trial));
        const SolverBoard start(dealt, rules, 1);
        const std::optional<bool> solver = LevelSolver::Clearable(start, 1 << 20);
        ASSERT_TRUE(solver) << "trial " << trial;
        const Exhaustive exhaustive{rules.sides};
        const bool truth = exhaustive.Clearable(dealt, 0);
        EXPECT_EQ(*solver, truth) << "trial " << trial << " sides " << rules.sides;
        ++seen[truth];
        if (!truth) continue;
        // Along the clearing it found, a move is forced exactly where the exhaustive search clears
        // after that move alone. (Without a slide a match only empties cells, so choices matter
        // mostly on sliding boards.)
        const DealFigures f = LevelSolver::SolveDeal(start, LevelSolver::Options{}, 1);
        ASSERT_EQ(f.verdict, DealFigures::Verdict::Cleared);
        SolverBoard board = start;
        int forced = 0;
        int turn = 0;  // slides made so far
        for (const SolverMove& m : f.clearing) {
            const std::vector<SolverMove> moves = board.Moves();
            const int turnAfter = turn + (board.TileCount() - 2 > 10);
            int keep = 0;
            for (const SolverMove& alt : moves) {
                SolverBoard next = board;
                next.Play(alt);
                keep += next.State() != SolverBoard::Outcome::Stuck && exhaustive.Clearable(next.Board(), turnAfter);
            }
            forced += moves.size() > 1 && keep == 1;
            board.Play(m);
            turn = turnAfter;
        }
        EXPECT_EQ(f.forcedMoves, forced) << "trial " << trial;
        EXPECT_EQ(board.State(), SolverBoard::Outcome::Cleared);
        forcedSeen += forced;
    }
    EXPECT_GT(seen[true], 10);
    EXPECT_GT(seen[false], 3);
    EXPECT_GT(forcedSeen, 0);
}

TEST(LevelSolverTest, FiguresOfClearingsAndDeadEnds) {
    struct Case {
        std::vector<std::string> rows;
        DealFigures::Verdict verdict;
        int fewestPairs;
        int forcedMoves;
        bool deadEnd;  // the start has moves but no clearing
    };
    const Case cases[] = {
        // One pair: cleared with no choice, which is not a forced move.
        {{"11", ".."}, DealFigures::Verdict::Cleared, 1, 0, false},
        // Two free pairs: either first, then the other alone.
        {{"1122", "...."}, DealFigures::Verdict::Cleared, 1, 0, false},
        // Crossed pairs in a block: every path runs through the other picture. No move at all.
        {{"12", "21"}, DealFigures::Verdict::NoClearing, 0, 0, false},
        // The same block beside a free pair: a move, then nothing.
        {{"33.12", "...21"}, DealFigures::Verdict::NoClearing, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows.front());
        const BoardTileData board = Board(c.rows);
        const SolverBoard start(board, SolverRules{}, 1);
        const DealFigures f = LevelSolver::SolveDeal(start, LevelSolver::Options{}, 7);
        EXPECT_EQ(f.verdict, c.verdict);
        EXPECT_EQ(f.verdict == DealFigures::Verdict::Cleared, Exhaustive{}.Clearable(board, 0));
        EXPECT_EQ(f.fewestPairs, c.fewestPairs);
        EXPECT_EQ(f.forcedMoves, c.forcedMoves);
        EXPECT_EQ(f.deadEnds >= 1, c.deadEnd);
        EXPECT_EQ(f.playouts, LevelSolver::Options{}.playouts);
        EXPECT_EQ(f.playoutsCleared + f.playoutsStuck + f.playoutsExploded, f.playouts);
        EXPECT_EQ(f.playoutsCleared > 0, c.verdict == DealFigures::Verdict::Cleared);
    }
}

TEST(LevelSolverTest, BombsAndHammersFollowTheGame) {
    // A bomb lasting one match on a board of two separate pairs: whichever tile carries it, the
    // search takes that pair first and clears; random play loses some play-outs to it.
    {
        SolverRules rules;
        rules.bombs = 1;
        rules.bombMatches = 1;
        const SolverBoard start(Board({"1..2", "1..2"}), rules, 3);
        ASSERT_GE(start.BombTile(), 0);
        EXPECT_EQ(LevelSolver::Clearable(start, 1000), std::optional<bool>(true));
        const DealFigures f = LevelSolver::SolveDeal(start, LevelSolver::Options{}, 11);
        EXPECT_GT(f.playoutsExploded, 0);
        EXPECT_GT(f.playoutsCleared, 0);
        // Taking the other pair first sets it off.
        for (const SolverMove& m : start.Moves()) {
            if (m.a == start.BombTile() || m.b == start.BombTile()) continue;
            SolverBoard next = start;
            next.Play(m);
            EXPECT_EQ(next.State(), SolverBoard::Outcome::Exploded);
        }
    }
    {
        // Two hammers on a board of three pairs: the pair carrying a hammer goes, its hammer smashes
        // one of the two pairs left, and if that pair carries the other hammer it smashes the last:
        // one match always leaves at most one pair, and the board never gets stuck on the way.
        SolverRules rules;
        rules.hammers = 2;
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            const SolverBoard start(Board({"123", "123"}), rules, seed);
            for (const SolverMove& m : start.Moves()) {
                SolverBoard next = start;
                next.Play(m);
                EXPECT_NE(next.State(), SolverBoard::Outcome::Stuck);
                EXPECT_LE(next.TileCount(), 4);
            }
        }
    }
}

TEST(LevelSolverTest, SlidingFollowsTheSideTurnsAndStopsAtTenTiles) {
    // Sides U and D: the first slide goes down (the second listed side). The first move joins the
    // 4s of column 0 round the ring; with 12 tiles left the rest slides, with 10 it stays.
    struct Case {
        const char* middleRow;
        bool slides;
    };
    const Case cases[] = {{"7....7", true}, {"......", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.middleRow);
        SolverRules rules;
        rules.sides = "UD";
        SolverBoard board(Board({"1.2.3.", "4.5.6.", c.middleRow, "1.2.3.", "4.5.6."}), rules, 1);
        const std::vector<SolverMove> moves = board.Moves();
        ASSERT_FALSE(moves.empty());
        board.Play(moves.front());
        bool compacted = true;
        const BoardTileData& b = board.Board();
        for (int x = 0; x < b.GetWidth(); ++x) {
            bool gap = false;
            for (int y = 0; y < b.GetHeight(); ++y) {
                const bool tile = b.GetTileData(x, y) != BoardTileData::EmptyTileCode;
                if (gap && tile) compacted = false;
                gap = gap || !tile;
            }
        }
        EXPECT_EQ(compacted, c.slides);
    }
}

}  // namespace
}  // namespace pf
