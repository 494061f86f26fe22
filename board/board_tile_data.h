#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "board/board_config.h"
#include "board/grid_point.h"
#include "board/level_config.h"
#include "board/match.h"
#include "core/singleton.h"

namespace pf {

// The first connectable pair of one picture group: positions i < j in the group's list and their path.
struct GroupMatch {
    int i = 0;
    int j = 0;
    Match match;

    friend bool operator==(const GroupMatch&, const GroupMatch&) = default;
};

// The logical board: picture ids per cell, dealing of picture pairs onto a shape, and the connection
// search. Besides the grid it keeps one occupancy word per row and per column, updated by every write,
// so that "is this stretch of a line empty" is a mask test instead of a walk.
class BoardTileData : public Singleton<BoardTileData> {
  public:
    static constexpr int EmptyTileCode = -1;

    BoardTileData();

    void Initialize(const LevelConfig& levelConfig, const BoardConfig& boardConfig);
    // Deals picture pairs onto the shape's cells (mask shapes), in a fresh random order.
    void ShuffleLocation();

    int GetTileCount() const { return tileCount; }
    // Empties a cell holding a tile. A cell off the board or already empty is left alone, so the tile
    // count always matches the grid.
    void ClearTile(int x, int y);
    // Writes a cell (a picture id, or EmptyTileCode); the tile count is unchanged. Off-board writes are
    // refused.
    void SetTileData(int x, int y, int id);

    // The cell's value; EmptyTileCode off the board.
    int GetTileData(int x, int y) const { return IsOnBoard(x, y) ? data[Index(x, y)] : EmptyTileCode; }
    bool IsOnBoard(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    int GetKind() const { return kind; }
    bool CanShuffleOnInit() const { return canShuffleOnInit; }
    const std::vector<GridPoint>& GetShuffleLocations() const { return shuffleLocations; }

    // The connection search between A and B (picture ids are not compared). The path returned is the
    // first in the fixed try order: straight, one bend vertical-first, one bend horizontal-first, then
    // two bends leaving A left, right, down, up, nearest bend first. None when A or B is off the board.
    std::optional<Match> FindMatch(int xa, int ya, int xb, int yb) const;

    // The first pair i < j (i ascending, then j ascending) of `cells` that connects, with the same path
    // FindMatch gives for it.
    std::optional<GroupMatch> FindFirstMatch(std::span<const GridPoint> cells) const;

  private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(height) + static_cast<std::size_t>(y);
    }
    void Resize(int w, int h);
    // FindMatch without its on-board and walled-in answers: the caller has made them.
    std::optional<Match> FindPath(int xa, int ya, int xb, int yb) const;
    void Write(int x, int y, int id);

    bool IsTileEmpty(int x, int y) const {
        return !IsOnBoard(x, y) || (rowBits[static_cast<std::size_t>(y)] >> x & 1u) == 0;
    }
    bool IsVerticalLineClear(int x, int ya, int yb) const;
    bool IsHorizontalLineClear(int xa, int xb, int y) const;
    bool IsPerpendicularClear_VerticalSearch(int xa, int ya, int xb, int yb) const;
    bool IsPerpendicularClear_HorizontalSearch(int xa, int ya, int xb, int yb) const;

    // The two-bend tries. Each returns the bend coordinate that leaves A (an x for the horizontal
    // tries, a y for the vertical ones) or none.
    // `between`: the occupancy of the lines strictly between A and B across the bend's direction.
    std::optional<int> TwoBendsHorizontal(int xa, int ya, int xb, int yb, bool towardsLeft,
                                          std::uint64_t between) const;
    std::optional<int> TwoBendsVertical(int xa, int ya, int xb, int yb, bool towardsDown,
                                        std::uint64_t between) const;
    // True when all four neighbours of (x, y) hold tiles and none of them is (ox, oy).
    bool IsWalledIn(int x, int y, int ox, int oy) const {
        const bool nextTo =
            (x == ox && (y - oy == 1 || oy - y == 1)) || (y == oy && (x - ox == 1 || ox - x == 1));
        return !nextTo && !IsTileEmpty(x - 1, y) && !IsTileEmpty(x + 1, y) && !IsTileEmpty(x, y - 1) &&
               !IsTileEmpty(x, y + 1);
    }

    std::vector<int> data;               // column by column: data[x * height + y]
    std::vector<std::uint64_t> rowBits;  // rowBits[y] bit x: cell (x, y) holds something
    std::vector<std::uint64_t> colBits;  // colBits[x] bit y
    int width = 6;
    int height = 19;
    bool canShuffleOnInit = true;
    int kind = 10;
    int tileCount = 0;
    std::vector<GridPoint> shuffleLocations;
};

}  // namespace pf
