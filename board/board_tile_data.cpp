#include "board/board_tile_data.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <string>

#include "core/list_extensions.h"
#include "engine/log.h"

namespace pf {
namespace {

constexpr std::uint64_t kAll = ~std::uint64_t{0};

// Bits lo..hi inclusive; empty when lo > hi. Callers keep both within 0..63 when lo <= hi.
std::uint64_t RangeMask(int lo, int hi) {
    if (lo > hi) return 0;
    return (kAll >> (63 - hi)) & (kAll << lo);
}
// Bits strictly below i (i in 0..64).
std::uint64_t BelowMask(int i) {
    if (i <= 0) return 0;
    if (i >= 64) return kAll;
    return (std::uint64_t{1} << i) - 1;
}
// Bits strictly above i (i in -1..63).
std::uint64_t AboveMask(int i) {
    if (i < 0) return kAll;
    if (i >= 63) return 0;
    return kAll << (i + 1);
}
int HighestBit(std::uint64_t m) {
    return 63 - std::countl_zero(m);
}
int LowestBit(std::uint64_t m) {
    return std::countr_zero(m);
}

// A shape with an absurd `kind` must not make dealing allocate without bound; no board has this many
// pairs anyway, so the deal is the same as with the full count.
constexpr int kMaxDealKinds = BoardConfig::kMaxSide * BoardConfig::kMaxSide;

}  // namespace

BoardTileData::BoardTileData() {
    Resize(width, height);
}

void BoardTileData::Resize(int w, int h) {
    width = w;
    height = h;
    data.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), EmptyTileCode);
    rowBits.assign(static_cast<std::size_t>(h), 0);
    colBits.assign(static_cast<std::size_t>(w), 0);
}

void BoardTileData::Write(int x, int y, int id) {
    data[Index(x, y)] = id;
    const std::uint64_t xBit = std::uint64_t{1} << x;
    const std::uint64_t yBit = std::uint64_t{1} << y;
    if (id == EmptyTileCode) {
        rowBits[static_cast<std::size_t>(y)] &= ~xBit;
        colBits[static_cast<std::size_t>(x)] &= ~yBit;
    } else {
        rowBits[static_cast<std::size_t>(y)] |= xBit;
        colBits[static_cast<std::size_t>(x)] |= yBit;
    }
}

void BoardTileData::Initialize(const LevelConfig& levelConfig, const BoardConfig& boardConfig) {
    shuffleLocations.clear();
    tileCount = 0;
    int w = boardConfig.BoardWidth();
    int h = boardConfig.BoardHeight();
    if (w > BoardConfig::kMaxSide || h > BoardConfig::kMaxSide) {
        // The loader refuses such shapes; a direct caller gets a clipped board rather than a crash.
        Log::Error("Board size " + std::to_string(w) + "x" + std::to_string(h) + " clipped to " +
                   std::to_string(BoardConfig::kMaxSide));
        w = std::min(w, BoardConfig::kMaxSide);
        h = std::min(h, BoardConfig::kMaxSide);
    }
    kind = levelConfig.kind;
    canShuffleOnInit = !boardConfig.containTileIndex;
    Resize(w, h);

    const auto& datas = boardConfig.datas;
    // The shape's row count decides where a source row lands, even when we clipped the width.
    const std::size_t sourceWidth = static_cast<std::size_t>(boardConfig.BoardWidth());
    const std::size_t sourceHeight = static_cast<std::size_t>(boardConfig.BoardHeight());
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const std::size_t source =
                sourceWidth * (sourceHeight - 1 - static_cast<std::size_t>(y)) + static_cast<std::size_t>(x);
            // Missing values (a short `datas`) are empty cells: the loader reports such shapes, the
            // model only makes sure it never reads past the array.
            const bool present = source < datas.size();
            const int value = present ? datas[source] : EmptyTileCode;
            if (boardConfig.containTileIndex) {
                if (present && value >= 0) {
                    Write(x, y, value);
                    ++tileCount;
                } else {
                    Write(x, y, EmptyTileCode);
                }
            } else if (present && value == 0) {
                // Keeps 0 until dealt, so the cell already counts as occupied.
                Write(x, y, 0);
                shuffleLocations.push_back({x, y});
                ++tileCount;
            } else {
                Write(x, y, EmptyTileCode);
            }
        }
    }
}

void BoardTileData::ShuffleLocation() {
    IListExtensions::Shuffle(shuffleLocations);
    const int kinds = std::clamp(kind, 1, kMaxDealKinds);
    std::vector<int> pictureOrder(static_cast<std::size_t>(kinds));
    std::iota(pictureOrder.begin(), pictureOrder.end(), 0);
    IListExtensions::Shuffle(pictureOrder);
    const std::size_t n = shuffleLocations.size();
    for (std::size_t k = 0; 2 * k < n; ++k) {
        const int id = pictureOrder[k % pictureOrder.size()];
        const GridPoint a = shuffleLocations[2 * k];
        Write(a.x, a.y, id);
        // An odd cell count (refused by the loader) leaves a lone last tile; it still gets a picture so
        // the tile count stays true.
        if (2 * k + 1 < n) {
            const GridPoint b = shuffleLocations[2 * k + 1];
            Write(b.x, b.y, id);
        }
    }
}

void BoardTileData::ClearTile(int x, int y) {
    if (!IsOnBoard(x, y)) {
        Log::Error("ClearTile outside the board: " + std::to_string(x) + "," + std::to_string(y));
        return;
    }
    if (data[Index(x, y)] == EmptyTileCode) {
        Log::Warning("ClearTile on an empty cell: " + std::to_string(x) + "," + std::to_string(y));
        return;
    }
    Write(x, y, EmptyTileCode);
    --tileCount;
}

void BoardTileData::SetTileData(int x, int y, int id) {
    if (!IsOnBoard(x, y)) {
        Log::Error("SetTileData outside the board: " + std::to_string(x) + "," + std::to_string(y));
        return;
    }
    Write(x, y, id);
}

bool BoardTileData::IsVerticalLineClear(int x, int ya, int yb) const {
    if (x < 0 || x >= width) return true;
    const int lo = std::max(std::min(ya, yb) + 1, 0);
    const int hi = std::min(std::max(ya, yb) - 1, height - 1);
    return (colBits[static_cast<std::size_t>(x)] & RangeMask(lo, hi)) == 0;
}

bool BoardTileData::IsHorizontalLineClear(int xa, int xb, int y) const {
    if (y < 0 || y >= height) return true;
    const int lo = std::max(std::min(xa, xb) + 1, 0);
    const int hi = std::min(std::max(xa, xb) - 1, width - 1);
    return (rowBits[static_cast<std::size_t>(y)] & RangeMask(lo, hi)) == 0;
}

bool BoardTileData::IsPerpendicularClear_VerticalSearch(int xa, int ya, int xb, int yb) const {
    return IsTileEmpty(xa, yb) && IsVerticalLineClear(xa, ya, yb) && IsHorizontalLineClear(xa, xb, yb);
}

bool BoardTileData::IsPerpendicularClear_HorizontalSearch(int xa, int ya, int xb, int yb) const {
    return IsTileEmpty(xb, ya) && IsVerticalLineClear(xb, ya, yb) && IsHorizontalLineClear(xa, xb, ya);
}

// Two bends leaving A along its row. For a bend column x the path is A -> (x, ya) -> (x, yb) -> B, and
// it is open when: the run from A to (x, ya) is empty (x lies in A's free run), (x, yb) is empty,
// column x is empty strictly between ya and yb, and row yb is empty strictly between x and xb. Each
// condition is a set of columns, so the candidates are one word and the nearest is its first bit.
std::optional<int> BoardTileData::TwoBendsHorizontal(int xa, int ya, int xb, int yb, bool towardsLeft,
                                                     std::uint64_t between) const {
    const std::uint64_t rowA = rowBits[static_cast<std::size_t>(ya)];
    const std::uint64_t rowB = rowBits[static_cast<std::size_t>(yb)];

    int lo = 0;
    int hi = -1;
    bool reachesRing = false;
    if (towardsLeft) {
        const std::uint64_t blockers = rowA & BelowMask(xa);
        lo = blockers ? HighestBit(blockers) + 1 : 0;
        hi = xa - 1;
        reachesRing = blockers == 0;
    } else {
        const std::uint64_t blockers = rowA & AboveMask(xa);
        lo = xa + 1;
        hi = (blockers ? LowestBit(blockers) : width) - 1;
        reachesRing = blockers == 0;
    }

    // Row yb must be clear between the bend and B: the bend lies between B's nearest occupied
    // neighbours in that row (those neighbours themselves fail the empty-corner test below).
    const std::uint64_t leftOfB = rowB & BelowMask(xb);
    const std::uint64_t rightOfB = rowB & AboveMask(xb);
    const int p = leftOfB ? HighestBit(leftOfB) : 0;
    const int q = rightOfB ? LowestBit(rightOfB) : width - 1;

    const std::uint64_t candidates = RangeMask(lo, hi) & RangeMask(p, q) & ~rowB & ~between;
    if (candidates) return towardsLeft ? HighestBit(candidates) : LowestBit(candidates);
    // The ring column comes last in the scan; its column is empty, so only row yb matters.
    if (reachesRing && (towardsLeft ? leftOfB == 0 : rightOfB == 0)) return towardsLeft ? -1 : width;
    return std::nullopt;
}

// The same along A's column: A -> (xa, y) -> (xb, y) -> B.
std::optional<int> BoardTileData::TwoBendsVertical(int xa, int ya, int xb, int yb, bool towardsDown,
                                                   std::uint64_t between) const {
    const std::uint64_t colA = colBits[static_cast<std::size_t>(xa)];
    const std::uint64_t colB = colBits[static_cast<std::size_t>(xb)];

    int lo = 0;
    int hi = -1;
    bool reachesRing = false;
    if (towardsDown) {
        const std::uint64_t blockers = colA & BelowMask(ya);
        lo = blockers ? HighestBit(blockers) + 1 : 0;
        hi = ya - 1;
        reachesRing = blockers == 0;
    } else {
        const std::uint64_t blockers = colA & AboveMask(ya);
        lo = ya + 1;
        hi = (blockers ? LowestBit(blockers) : height) - 1;
        reachesRing = blockers == 0;
    }

    const std::uint64_t belowB = colB & BelowMask(yb);
    const std::uint64_t aboveB = colB & AboveMask(yb);
    const int p = belowB ? HighestBit(belowB) : 0;
    const int q = aboveB ? LowestBit(aboveB) : height - 1;

    const std::uint64_t candidates = RangeMask(lo, hi) & RangeMask(p, q) & ~colB & ~between;
    if (candidates) return towardsDown ? HighestBit(candidates) : LowestBit(candidates);
    if (reachesRing && (towardsDown ? belowB == 0 : aboveB == 0)) return towardsDown ? -1 : height;
    return std::nullopt;
}

std::optional<Match> BoardTileData::FindMatch(int xa, int ya, int xb, int yb) const {
    if (!IsOnBoard(xa, ya) || !IsOnBoard(xb, yb)) return std::nullopt;
    // Every path leaves A through a neighbour and enters B through one: a tile walled in on all four
    // sides connects to nothing but a neighbour. On dense boards this answers most queries at once.
    if ((xa != xb || ya != yb) && (IsWalledIn(xa, ya, xb, yb) || IsWalledIn(xb, yb, xa, ya)))
        return std::nullopt;
    return FindPath(xa, ya, xb, yb);
}

std::optional<Match> BoardTileData::FindPath(int xa, int ya, int xb, int yb) const {
    auto path = [&](std::initializer_list<GridPoint> points) {
        Match m;
        m.locations.assign(points);
        return m;
    };
    const GridPoint a{xa, ya};
    const GridPoint b{xb, yb};
    if (xa == xb && IsVerticalLineClear(xa, ya, yb)) return path({a, b});
    if (ya == yb && IsHorizontalLineClear(xa, xb, ya)) return path({a, b});
    if (IsPerpendicularClear_VerticalSearch(xa, ya, xb, yb)) return path({a, {xa, yb}, b});
    if (IsPerpendicularClear_HorizontalSearch(xa, ya, xb, yb)) return path({a, {xb, ya}, b});
    // Columns with a tile strictly between the two rows (the bend column must avoid them), and rows
    // with a tile strictly between the two columns.
    std::uint64_t rowsBetween = 0;
    for (int y = std::min(ya, yb) + 1; y < std::max(ya, yb); ++y)
        rowsBetween |= rowBits[static_cast<std::size_t>(y)];
    for (bool towardsLeft : {true, false})
        if (auto x = TwoBendsHorizontal(xa, ya, xb, yb, towardsLeft, rowsBetween))
            return path({a, {*x, ya}, {*x, yb}, b});
    std::uint64_t colsBetween = 0;
    for (int x = std::min(xa, xb) + 1; x < std::max(xa, xb); ++x)
        colsBetween |= colBits[static_cast<std::size_t>(x)];
    for (bool towardsDown : {true, false})
        if (auto y = TwoBendsVertical(xa, ya, xb, yb, towardsDown, colsBetween))
            return path({a, {xa, *y}, {xb, *y}, b});
    return std::nullopt;
}

std::optional<GroupMatch> BoardTileData::FindFirstMatch(std::span<const GridPoint> cells) const {
    // Off the board and walled in are properties of one tile, not of a pair: decide them once per
    // tile instead of once per partner. A walled-in tile can only join a neighbour (or its own cell),
    // so its partners need no search but the distance test. The answer is FindMatch's, pair by pair.
    // Each tile is decided when first met: on a board with moves the first pairs usually connect.
    enum : std::uint8_t { kUnknown, kOff, kWalled, kOpen };
    constexpr std::size_t kInline = 128;
    std::uint8_t inlineState[kInline] = {};
    std::vector<std::uint8_t> spilled;
    std::uint8_t* state = inlineState;
    if (cells.size() > kInline) {
        spilled.assign(cells.size(), kUnknown);
        state = spilled.data();
    }
    auto stateOf = [&](std::size_t k) {
        if (state[k] == kUnknown) {
            const GridPoint c = cells[k];
            state[k] = !IsOnBoard(c.x, c.y) ? kOff
                       : !IsTileEmpty(c.x - 1, c.y) && !IsTileEmpty(c.x + 1, c.y) &&
                               !IsTileEmpty(c.x, c.y - 1) && !IsTileEmpty(c.x, c.y + 1)
                           ? kWalled
                           : kOpen;
        }
        return state[k];
    };
    auto near = [](GridPoint a, GridPoint b) {
        const int d = (a.x > b.x ? a.x - b.x : b.x - a.x) + (a.y > b.y ? a.y - b.y : b.y - a.y);
        return d <= 1;
    };
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::uint8_t si = stateOf(i);
        if (si == kOff) continue;
        const GridPoint a = cells[i];
        for (std::size_t j = i + 1; j < cells.size(); ++j) {
            const GridPoint b = cells[j];
            // A walled-in A needs no look at B beyond the distance.
            if (si == kWalled && !near(a, b)) continue;
            const std::uint8_t sj = stateOf(j);
            if (sj == kOff || (sj == kWalled && !near(a, b))) continue;
            if (auto m = FindPath(a.x, a.y, b.x, b.y))
                return GroupMatch{static_cast<int>(i), static_cast<int>(j), std::move(*m)};
        }
    }
    return std::nullopt;
}

}  // namespace pf
