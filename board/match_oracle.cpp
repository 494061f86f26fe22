/*
 * Decides whether two cells can be joined by a path of at most two bends. FindMatch tries the
 * straight line, then the two single corners, then walks out from the first cell and tests a
 * corner at each step, so the path it returns has the fewest bends. FindFirstMatch runs it over
 * pairs of a cell list.
 */
#include "board/match_oracle.h"

#include <algorithm>

namespace pf {

bool MatchOracle::IsTileEmpty(int x, int y) const {
    // Cells outside the board count as empty, which lets paths run around the edge.
    if (x < 0 || y < 0 || x >= board.GetWidth() || y >= board.GetHeight()) return true;
    return board.GetTileData(x, y) == BoardTileData::EmptyTileCode;
}

bool MatchOracle::IsVerticalLineClear(int x, int ya, int yb) const {
    // Both ends are left out, so the two tiles don't block their own line; neighbours such as y 2
    // and 3 are clear without a single check.
    for (int y = std::min(ya, yb) + 1; y < std::max(ya, yb); ++y)
        if (!IsTileEmpty(x, y)) return false;
    return true;
}

bool MatchOracle::IsHorizontalLineClear(int xa, int xb, int y) const {
    for (int x = std::min(xa, xb) + 1; x < std::max(xa, xb); ++x)
        if (!IsTileEmpty(x, y)) return false;
    return true;
}

bool MatchOracle::IsPerpendicularClear_VerticalSearch(int xa, int ya, int xb, int yb) const {
    // From (1,1) to (4,3) the corner is (1,3). In a shared column the corner is the second cell
    // itself.
    return IsTileEmpty(xa, yb) && IsVerticalLineClear(xa, ya, yb) && IsHorizontalLineClear(xa, xb, yb);
}

bool MatchOracle::IsPerpendicularClear_HorizontalSearch(int xa, int ya, int xb, int yb) const {
    return IsTileEmpty(xb, ya) && IsVerticalLineClear(xb, ya, yb) && IsHorizontalLineClear(xa, xb, ya);
}

std::optional<Match> MatchOracle::FindMatch(int xa, int ya, int xb, int yb) const {
    if (!board.IsOnBoard(xa, ya) || !board.IsOnBoard(xb, yb)) return std::nullopt;
    Match m;
    m.AddLocation(xa, ya);
    auto finish = [&](std::initializer_list<GridPoint> bends) {
        for (const GridPoint& p : bends) m.AddLocation(p.x, p.y);
        m.AddLocation(xb, yb);
        return m;
    };
    if (xa == xb && IsVerticalLineClear(xa, ya, yb)) return finish({});
    if (ya == yb && IsHorizontalLineClear(xa, xb, ya)) return finish({});
    if (IsPerpendicularClear_VerticalSearch(xa, ya, xb, yb)) return finish({{xa, yb}});
    if (IsPerpendicularClear_HorizontalSearch(xa, ya, xb, yb)) return finish({{xb, ya}});
    // Stops at -1, the ring column; the first occupied cell blocks this leg for good.
    for (int x = xa - 1; x >= -1; --x) {
        if (!IsTileEmpty(x, ya)) break;
        if (IsPerpendicularClear_VerticalSearch(x, ya, xb, yb)) return finish({{x, ya}, {x, yb}});
    }
    for (int x = xa + 1; x <= board.GetWidth(); ++x) {
        if (!IsTileEmpty(x, ya)) break;
        if (IsPerpendicularClear_VerticalSearch(x, ya, xb, yb)) return finish({{x, ya}, {x, yb}});
    }
    for (int y = ya - 1; y >= -1; --y) {
        if (!IsTileEmpty(xa, y)) break;
        if (IsPerpendicularClear_HorizontalSearch(xa, y, xb, yb)) return finish({{xa, y}, {xb, y}});
    }
    for (int y = ya + 1; y <= board.GetHeight(); ++y) {
        if (!IsTileEmpty(xa, y)) break;
        if (IsPerpendicularClear_HorizontalSearch(xa, y, xb, yb)) return finish({{xa, y}, {xb, y}});
    }
    return std::nullopt;
}

std::optional<GroupMatch> MatchOracle::FindFirstMatch(std::span<const GridPoint> cells) const {
    for (std::size_t i = 0; i < cells.size(); ++i)
        for (std::size_t j = i + 1; j < cells.size(); ++j)
            if (auto m = FindMatch(cells[i].x, cells[i].y, cells[j].x, cells[j].y))
                return GroupMatch{static_cast<int>(i), static_cast<int>(j), std::move(*m)};
    return std::nullopt;
}

}  // namespace pf
