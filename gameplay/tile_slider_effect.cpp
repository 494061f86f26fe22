/*
 * Closes the gaps between tiles by pushing them towards one side, with the sides taking turns.
 * PlayRoutine picks the side, waits under the play lock, then turns the board into an occupancy
 * grid for Compact, which works on that grid alone and returns moves. The routine replays these
 * moves on the board in the order given and tweens each view to its new cell.
 */
#include "gameplay/tile_slider_effect.h"

#include <cstddef>

#include "engine/tween.h"
#include "tiles/game_board.h"
#include "tiles/play_lock_scope.h"
#include "tiles/tile_controller.h"

namespace pf {

void TileSliderEffect::SetSlideOrder(bool up, bool down, bool left, bool right) {
    sideCache.clear();
    sideIndex = 0;
    if (up) sideCache.push_back(Side::Up);
    if (down) sideCache.push_back(Side::Down);
    if (left) sideCache.push_back(Side::Left);
    if (right) sideCache.push_back(Side::Right);
}

TileSliderEffect::Side TileSliderEffect::NextSide() {
    if (sideCache.empty()) return Side::None;
    // With up and left set, the first call makes the index 1 and gives Left, the next makes it 2
    // and gives 2 % 2 = 0, Up.
    sideIndex += 1;
    return sideCache[static_cast<std::size_t>(sideIndex) % sideCache.size()];
}

Routine TileSliderEffect::PlayRoutine() {
    GameBoard* board = GameBoard::Current();
    // Leaving before NextSide means a skipped slide does not use up a side's turn.
    if (sideCache.empty() || !board || board->GetTileCount() < kMinTilesToSlide) co_return;
    const Side side = NextSide();
    PlayLockScope lock;
    co_await Seconds(kWaitBefore);

    // The board may have been left or rebuilt during the wait.
    board = GameBoard::Current();
    if (board) {
        const int width = board->GetWidth();
        const int height = board->GetHeight();
        std::vector<uint8_t> occupied(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                occupied[static_cast<std::size_t>(x) * static_cast<std::size_t>(height) + static_cast<std::size_t>(y)] =
                    board->GetTile(x, y) != nullptr;
        // Each move is applied to the grid and the model at once; the views follow on screen.
        for (const SlideMove& move : Compact(side, width, height, occupied)) {
            // By the time a move is replayed, earlier ones have cleared its path, so the list must
            // keep its order.
            TileController* tile = board->GetTile(move.from.x, move.from.y);
            if (!tile) continue;
            board->MoveTile(move.to.x, move.to.y, tile);
            Tween::Move(tile->gameObject(), board->GetPosition(move.to), kMoveDuration);
        }
    }
    co_await Seconds(kMoveDuration);
}

std::vector<TileSliderEffect::SlideMove> TileSliderEffect::Compact(Side side, int width, int height,
                                                                   std::vector<uint8_t>& occupied) {
    std::vector<SlideMove> moves;
    if (width <= 0 || height <= 0 ||
        occupied.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return moves;
    auto cell = [&](int x, int y) -> uint8_t& {
        return occupied[static_cast<std::size_t>(x) * static_cast<std::size_t>(height) + static_cast<std::size_t>(y)];
    };
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height; };
    // The cells nearer the side were visited first, so each tile only needs to run through the empty
    // cells right next to it; its line ends compacted with the tiles in their old order.
    auto visit = [&](int x, int y, int dx, int dy) {
        if (!cell(x, y)) return;
        int tx = x, ty = y;
        // Sliding right in a row of 5 with tiles at 0, 2 and 3: 3 goes to 4, 2 to 3, then 0 to 2.
        while (inside(tx + dx, ty + dy) && !cell(tx + dx, ty + dy)) {
            tx += dx;
            ty += dy;
        }
        // Clear first, then set: for a tile that stays, both are the same cell and it must end
        // occupied.
        cell(x, y) = 0;
        cell(tx, ty) = 1;
        moves.push_back({{x, y}, {tx, ty}});
    };
    switch (side) {
    case Side::Right:
        // Starts at width - 2, since a tile on the edge column has nowhere to go, and walks away
        // from the side.
        for (int y = 0; y < height; ++y)
            for (int x = width - 2; x >= 0; --x) visit(x, y, 1, 0);
        break;
    case Side::Left:
        for (int y = 0; y < height; ++y)
            for (int x = 1; x < width; ++x) visit(x, y, -1, 0);
        break;
    case Side::Up:
        for (int x = 0; x < width; ++x)
            for (int y = height - 2; y >= 0; --y) visit(x, y, 0, 1);
        break;
    case Side::Down:
        for (int x = 0; x < width; ++x)
            for (int y = 1; y < height; ++y) visit(x, y, 0, -1);
        break;
    case Side::None:
        break;
    }
    return moves;
}

}  // namespace pf
