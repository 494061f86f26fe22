/*
 * Pins down the board model: how a shape becomes cells, how pictures are dealt in pairs, how edits
 * affect the tile count, and which path a match returns. Most boards are drawn as text through
 * Board, top row first, so the last string is y = 0. The path table runs each case through both
 * the board's own search and MatchOracle, which must agree on the exact corners.
 */
#include "board/board_tile_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/match_oracle.h"
#include "tests/board/board_rows.h"
#include "engine/log.h"
#include "engine/random.h"

namespace pf {
namespace {

BoardTileData Board(const std::vector<std::string>& rows) { return testing::BoardFromRows(rows); }

// A missing match becomes an empty list, so a table case can expect "no match" with {} and compare
// it like a path.
std::vector<GridPoint> Path(std::optional<Match> m) { return m ? m->locations : std::vector<GridPoint>{}; }

TEST(BoardTileDataTest, InitializeFlipsRowsAndReadsCellValues) {
    BoardConfig shape;
    shape.containTileIndex = true;
    // Here row is the width and col the height. Value i lands at x = i % 3, y = 1 - i / 3, so the
    // 9 at index 4 is cell (1, 0).
    shape.row = 3;
    shape.col = 2;
    shape.datas = {4, -7, 5,   // top row, y = 1
                   0, 9, -1,   // bottom row, y = 0
                   99};        // extra values are ignored
    BoardTileData board;
    board.Initialize(LevelConfig{}, shape);
    EXPECT_EQ(board.GetWidth(), 3);
    EXPECT_EQ(board.GetHeight(), 2);
    EXPECT_EQ(board.GetTileData(0, 1), 4);
    EXPECT_EQ(board.GetTileData(1, 1), BoardTileData::EmptyTileCode);  // any negative value is empty
    EXPECT_EQ(board.GetTileData(2, 1), 5);
    EXPECT_EQ(board.GetTileData(0, 0), 0);
    EXPECT_EQ(board.GetTileData(1, 0), 9);
    EXPECT_EQ(board.GetTileCount(), 4);
    EXPECT_FALSE(board.CanShuffleOnInit());
}

TEST(BoardTileDataTest, MaskShapeMarksOnlyExactZerosAndSmallSizesBecomeTwo) {
    BoardConfig shape;
    shape.row = 1;  // played as 2
    shape.col = 0;  // played as 2
    // Without containTileIndex the values are a mask: 0 marks a cell to be dealt, while 1 and -3
    // both leave it empty. The two marked cells count as tiles before a picture is dealt.
    shape.datas = {0, 1, 0, -3};
    LevelConfig level;
    level.kind = 4;
    BoardTileData board;
    board.Initialize(level, shape);
    EXPECT_EQ(board.GetWidth(), 2);
    EXPECT_EQ(board.GetHeight(), 2);
    EXPECT_TRUE(board.CanShuffleOnInit());
    EXPECT_EQ(board.GetKind(), 4);
    EXPECT_EQ(board.GetTileCount(), 2);
    EXPECT_EQ(board.GetShuffleLocations(), (std::vector<GridPoint>{{0, 0}, {0, 1}}));
    EXPECT_EQ(board.GetTileData(1, 1), BoardTileData::EmptyTileCode);
    EXPECT_EQ(board.GetTileData(1, 0), BoardTileData::EmptyTileCode);
}

TEST(BoardTileDataTest, ShortDatasNeverReadsPastTheArray) {
    BoardConfig shape;
    shape.row = 4;
    shape.col = 4;
    // Sixteen cells are asked for and two values given.
    shape.datas = {0, 0};  // the loader refuses this; the model must still be safe
    LevelConfig level;
    level.kind = 2;
    BoardTileData board;
    board.Initialize(level, shape);
    // The two values are the left of the top row; the missing ones are empty cells.
    EXPECT_EQ(board.GetShuffleLocations(), (std::vector<GridPoint>{{0, 3}, {1, 3}}));
    board.ShuffleLocation();
    EXPECT_EQ(board.GetTileCount(), 2);
    EXPECT_NE(board.GetTileData(0, 3), BoardTileData::EmptyTileCode);
    EXPECT_EQ(board.GetTileData(0, 0), BoardTileData::EmptyTileCode);
}

TEST(BoardTileDataTest, DealingGivesPairsInPictureOrder) {
    BoardConfig shape;
    shape.row = 5;
    shape.col = 2;
    shape.datas.assign(10, 0);
    LevelConfig level;
    level.kind = 3;
    BoardTileData board;
    board.Initialize(level, shape);
    Random::Seed(7);
    // Reorders the shuffle locations themselves, so reading them afterwards gives the order in
    // which the pictures were handed out.
    board.ShuffleLocation();
    // 9 draws for ten locations, 2 for three pictures.
    EXPECT_EQ(Random::DrawCount(), 11u);
    const auto& locations = board.GetShuffleLocations();
    ASSERT_EQ(locations.size(), 10u);
    std::vector<int> pairPicture;
    // Ten locations make five pairs: entries 2k and 2k + 1 share a picture, so entries 6 and 7
    // form pair 3.
    for (std::size_t k = 0; k < 5; ++k) {
        const int a = board.GetTileData(locations[2 * k].x, locations[2 * k].y);
        EXPECT_EQ(a, board.GetTileData(locations[2 * k + 1].x, locations[2 * k + 1].y));
        pairPicture.push_back(a);
    }
    // Positions 0, 1, 2, 0, 1 of the picture order.
    EXPECT_NE(pairPicture[0], pairPicture[1]);
    // With three pictures the first three pairs must all differ; pair 3 then starts the picture
    // order again.
    EXPECT_NE(pairPicture[1], pairPicture[2]);
    EXPECT_NE(pairPicture[0], pairPicture[2]);
    EXPECT_EQ(pairPicture[3], pairPicture[0]);
    EXPECT_EQ(pairPicture[4], pairPicture[1]);
    EXPECT_EQ(board.GetTileCount(), 10);
}

TEST(BoardTileDataTest, ClearAndSetKeepCountAndRefuseCellsOffTheBoard) {
    BoardTileData board = Board({"12", "21"});
    // Must exist before the calls below, as it counts the log lines they write: three refused
    // calls, three lines.
    LogCapture log;
    board.ClearTile(0, 0);
    EXPECT_EQ(board.GetTileCount(), 3);
    board.ClearTile(0, 0);  // already empty: no second decrement
    board.ClearTile(5, 0);
    board.SetTileData(-1, 0, 3);
    EXPECT_EQ(board.GetTileCount(), 3);
    EXPECT_EQ(log.Lines().size(), 3u);
    // The search sees every write at once.
    EXPECT_EQ(Path(board.FindMatch(0, 1, 1, 0)), (std::vector<GridPoint>{{0, 1}, {0, 0}, {1, 0}}));
    // Filling (0, 0) again blocks the only free corner between the two 1s. Four cells now hold a
    // picture while the count stays 3, so the count follows clearing, not placing.
    board.SetTileData(0, 0, 6);
    EXPECT_EQ(board.GetTileData(0, 0), 6);
    EXPECT_EQ(board.GetTileCount(), 3);  // SetTileData never changes the count
    EXPECT_FALSE(board.FindMatch(0, 1, 1, 0));
}

struct PathCase {
    const char* name;
    std::vector<std::string> rows;  // top row first
    GridPoint a, b;
    std::vector<GridPoint> expected;  // empty: no match
};

// GoogleTest finds this by the argument's namespace and prints the case name on a failure instead
// of the raw bytes.
void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

class FindMatchCases : public ::testing::TestWithParam<PathCase> {};

// Compares whole paths, not just whether one exists, so a change in the order in which corners are
// tried fails here even if the same pairs still connect.
TEST_P(FindMatchCases, FirstPathInTryOrder) {
    const PathCase& c = GetParam();
    BoardTileData board = Board(c.rows);
    EXPECT_EQ(Path(board.FindMatch(c.a.x, c.a.y, c.b.x, c.b.y)), c.expected);
    EXPECT_EQ(Path(MatchOracle(board).FindMatch(c.a.x, c.a.y, c.b.x, c.b.y)), c.expected);
}

// Paths list the start, each bend and the end, with two bends at most. Coordinates of -1, or equal
// to the width or height, lie on the empty ring around the board: in OverTheTopRing, y = 3 is just
// above three rows. In VerticalFirstCornerWins both corners are free and the one reached
// vertically is expected; the next case blocks it with a 2. Going round the outside in
// NeverTwoCellsOutside would take four bends. The lambda makes the names part of the test names,
// so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Paths, FindMatchCases,
    ::testing::Values(
        PathCase{"VerticalFirstCornerWins", {"..1", "...", "1.."}, {0, 0}, {2, 2}, {{0, 0}, {0, 2}, {2, 2}}},
        PathCase{"HorizontalCornerWhenVerticalBlocked", {"2.1", "...", "1.."}, {0, 0}, {2, 2}, {{0, 0}, {2, 0}, {2, 2}}},
        PathCase{"Adjacent", {"...", ".11", "..."}, {1, 1}, {2, 1}, {{1, 1}, {2, 1}}},
        PathCase{"OverTheTopRing", {"1221", "3...", "...."}, {0, 2}, {3, 2}, {{0, 2}, {0, 3}, {3, 3}, {3, 2}}},
        PathCase{"LeftColumnThroughLeftRing", {"1..", "2..", "1.."}, {0, 2}, {0, 0}, {{0, 2}, {-1, 2}, {-1, 0}, {0, 0}}},
        PathCase{"SameColumnUsesUTurnNotL", {".1.", ".2.", ".1.", "333"}, {1, 3}, {1, 1}, {{1, 3}, {0, 3}, {0, 1}, {1, 1}}},
        PathCase{"DownwardsWhenSidewaysBlocked", {"313", "3..", "331"}, {1, 2}, {2, 0},
                 {{1, 2}, {1, 1}, {2, 1}, {2, 0}}},
        PathCase{"NeverTwoCellsOutside", {"41114", "41214", "41114"}, {2, 2}, {2, 0}, {}},
        PathCase{"EnclosedNeverConnects", {"33333", "31213", "33333"}, {1, 1}, {3, 1}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A path may run through the ring, but neither end may lie there: x = -1 and x = 2 are the cells
// just outside this board of width 2.
TEST(BoardTileDataTest, CellsOffTheBoardNeverMatch) {
    BoardTileData board = Board({"11", ".."});
    EXPECT_FALSE(board.FindMatch(-1, 1, 0, 1));
    EXPECT_FALSE(board.FindMatch(0, 1, 2, 1));
}

TEST(BoardTileDataTest, FirstMatchKeepsPairOrder) {
    // (0,0)-(2,2) cannot connect; (0,0)-(0,2) can, through the left ring, and comes before (2,2)-(0,2).
    BoardTileData board = Board({"1.1", "222", "1.2"});
    // Pairs are tried as (0,1), (0,2), (1,2) by position in this list, so its order decides which
    // match is returned. The i and j in the result are these positions, not cell coordinates.
    std::vector<GridPoint> group{{0, 0}, {2, 2}, {0, 2}};
    auto first = board.FindFirstMatch(group);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->i, 0);
    EXPECT_EQ(first->j, 2);
    EXPECT_EQ(first->match.locations, (std::vector<GridPoint>{{0, 0}, {-1, 0}, {-1, 2}, {0, 2}}));
    // A single tile forms no pair, so there is nothing to try.
    std::vector<GridPoint> lone{{0, 0}};
    EXPECT_FALSE(board.FindFirstMatch(lone));
}

}  // namespace
}  // namespace pf
