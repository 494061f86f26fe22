#pragma once
#include <optional>
#include <span>

#include "board/board_tile_data.h"

namespace pf {

// The connection search written out cell by cell, exactly as the rules read, with nothing clever in it.
// It reads only the board's cell values, never its occupancy words, so tests and benchmarks can hold
// the fast search against it.
class MatchOracle {
public:
    explicit MatchOracle(const BoardTileData& board) : board(board) {}

    std::optional<Match> FindMatch(int xa, int ya, int xb, int yb) const;
    // Pairs i < j in order, one FindMatch each.
    std::optional<GroupMatch> FindFirstMatch(std::span<const GridPoint> cells) const;

private:
    bool IsTileEmpty(int x, int y) const;
    bool IsVerticalLineClear(int x, int ya, int yb) const;
    bool IsHorizontalLineClear(int xa, int xb, int y) const;
    bool IsPerpendicularClear_VerticalSearch(int xa, int ya, int xb, int yb) const;
    bool IsPerpendicularClear_HorizontalSearch(int xa, int ya, int xb, int yb) const;

    const BoardTileData& board;
};

}  // namespace pf
