#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "gameplay/tile_slider_effect.h"

namespace pf {
namespace {

using Side = TileSliderEffect::Side;

// A board drawn as text, top row first; '.' is an empty cell, any other letter a tile. Moves are
// applied to the letters so a case shows where each tile ended, not only which cells are full.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::string> rows;  // rows[0] is the top row

    explicit Picture(std::vector<std::string> r) : rows(std::move(r)) {
        height = static_cast<int>(rows.size());
        width = static_cast<int>(rows[0].size());
    }
    char& At(int x, int y) { return rows[static_cast<std::size_t>(height - 1 - y)][static_cast<std::size_t>(x)]; }
    std::vector<uint8_t> Occupancy() {
        std::vector<uint8_t> occ(static_cast<std::size_t>(width * height));
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y) occ[static_cast<std::size_t>(x * height + y)] = At(x, y) != '.';
        return occ;
    }
    void Apply(const std::vector<TileSliderEffect::SlideMove>& moves) {
        for (const auto& m : moves) {
            char c = At(m.from.x, m.from.y);
            At(m.from.x, m.from.y) = '.';
            At(m.to.x, m.to.y) = c;
        }
    }
};

struct CompactCase {
    const char* name;
    Side side;
    std::vector<std::string> before;
    std::vector<std::string> after;
};
void PrintTo(const CompactCase& c, std::ostream* os) { *os << c.name; }

class SlideCompact : public ::testing::TestWithParam<CompactCase> {};

TEST_P(SlideCompact, LinesEndCompactedAgainstTheSideInTheirOrder) {
    const CompactCase& c = GetParam();
    Picture board(c.before);
    auto occ = board.Occupancy();
    auto moves = TileSliderEffect::Compact(c.side, board.width, board.height, occ);
    board.Apply(moves);
    EXPECT_EQ(board.rows, c.after);
    EXPECT_EQ(occ, board.Occupancy()) << "the occupancy handed in is updated to the result";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SlideCompact,
    ::testing::Values(
        // A column with tiles at y = 3 and y = 5 of a height-6 board: they land on y = 0 and y = 1,
        // the lower one first.
        CompactCase{"DownColumn", Side::Down, {"b", ".", "a", ".", ".", "."}, {".", ".", ".", ".", "b", "a"}},
        CompactCase{"UpColumn", Side::Up, {".", "a", ".", "b", ".", "c"}, {"a", "b", "c", ".", ".", "."}},
        CompactCase{"LeftRows", Side::Left, {"..a.b", "c...d", "efg.."}, {"ab...", "cd...", "efg.."}},
        CompactCase{"RightRows", Side::Right, {"a.b..", "c...d", "..efg"}, {"...ab", "...cd", "..efg"}},
        // Cells that never were part of the board's shape are empty like any other: tiles cross them.
        CompactCase{"LeftAcrossHoles", Side::Left, {"a..b", ".c.d"}, {"ab..", "cd.."}},
        CompactCase{"FullBoardStays", Side::Down, {"ab", "cd"}, {"ab", "cd"}},
        CompactCase{"EmptyBoard", Side::Right, {"...", "..."}, {"...", "..."}},
        CompactCase{"NoSide", Side::None, {"a.", ".b"}, {"a.", ".b"}}),
    [](const ::testing::TestParamInfo<CompactCase>& info) { return std::string(info.param.name); });

TEST(SlideCompactOrder, TilesAreVisitedNearestTheSideFirstAndTheEdgeTileIsNotVisited) {
    // Right: rows bottom to top, x from width - 2 down to 0. The tile already in the last column is
    // never visited; a tile that cannot move is still listed with its own cell.
    Picture board({"a..", ".bc"});
    auto occ = board.Occupancy();
    auto moves = TileSliderEffect::Compact(Side::Right, 3, 2, occ);
    using M = TileSliderEffect::SlideMove;
    EXPECT_EQ(moves, (std::vector<M>{{{1, 0}, {1, 0}}, {{0, 1}, {2, 1}}}));
}

TEST(SlideCompactOrder, ShortOccupancyIsRefused) {
    std::vector<uint8_t> occ(3, 1);
    EXPECT_TRUE(TileSliderEffect::Compact(Side::Down, 2, 2, occ).empty());
}

struct RotationCase {
    bool up, down, left, right;
    std::vector<Side> slides;
};

TEST(SlideRotation, FirstSlideTakesTheSecondListedSide) {
    const std::vector<RotationCase> cases = {
        {true, true, false, false, {Side::Down, Side::Up, Side::Down}},
        {true, true, true, false, {Side::Down, Side::Left, Side::Up, Side::Down}},
        {true, false, false, true, {Side::Right, Side::Up, Side::Right}},
        {false, false, true, false, {Side::Left, Side::Left}},
        {false, false, false, false, {Side::None, Side::None}},
    };
    for (const auto& c : cases) {
        TileSliderEffect effect;  // plain object: the rotation needs no scene
        effect.SetSlideOrder(c.up, c.down, c.left, c.right);
        std::vector<Side> got;
        for (std::size_t i = 0; i < c.slides.size(); ++i) got.push_back(effect.NextSide());
        EXPECT_EQ(got, c.slides) << c.up << c.down << c.left << c.right;
    }
}

TEST(SlideRotation, SetSlideOrderRestartsTheRotation) {
    TileSliderEffect effect;
    effect.SetSlideOrder(true, true, false, false);
    effect.NextSide();
    effect.SetSlideOrder(true, true, false, false);
    EXPECT_EQ(effect.sideIndex, 0);
    EXPECT_EQ(effect.NextSide(), Side::Down);
}

}  // namespace
}  // namespace pf
