/*
 * Keeps a cursor cell on the board and turns key presses into the calls that taps and booster
 * buttons use. Update lets the mouse hide the cursor, then handles keys: Show picks the starting
 * cell and Step the next one. LateUpdate places the marker from the resulting cell and shown flag.
 */
#include "gameplay/keyboard_cursor.h"

#include <climits>
#include <cstdlib>

#include "board/game_board.h"
#include "board/tile_controller.h"
#include "board/tile_match_manager.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/render/sprite_renderer.h"
#include "gameplay/booster_view.h"
#include "popups/popup_system.h"

namespace pf {
namespace {

// An inactive tile counts as an empty cell, so the cursor neither stops on it nor taps it.
bool HasTile(const GameBoard& board, int x, int y) {
    TileController* t = board.GetTile(x, y);
    return t && t->gameObject()->ActiveInHierarchy();
}

void UseBooster(BoosterType type) {
    // Only the first view of this type is clicked, so one key press cannot use a booster twice;
    // with no such view the key does nothing.
    for (BoosterView* view : Engine::Current().FindObjectsOfType<BoosterView>())
        if (view->boosterType == type) {
            view->OnClick();
            return;
        }
}

}  // namespace

GridPoint KeyboardCursor::Step(const GameBoard& board, GridPoint from, int dx, int dy) {
    const int w = board.GetWidth(), h = board.GetHeight();
    for (int x = from.x + dx, y = from.y + dy; x >= 0 && y >= 0 && x < w && y < h; x += dx, y += dy)
        if (HasTile(board, x, y)) return {x, y};
    // The straight line is empty, so search the whole half of the board on the pressed side. From
    // (2,2) going right, a tile at (3,4) costs 1 + 2*2 = 5 and one at (4,3) costs 2 + 2*1 = 4, so
    // (4,3) wins.
    GridPoint best = from;
    int bestCost = INT_MAX;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            const int along = (x - from.x) * dx + (y - from.y) * dy;
            if (along <= 0 || !HasTile(board, x, y)) continue;
            const int across = std::abs((x - from.x) * dy) + std::abs((y - from.y) * dx);
            const int cost = along + 2 * across;
            // Strictly less, so on equal cost the lower x wins, then the lower y.
            if (cost < bestCost) bestCost = cost, best = {x, y};
        }
    return best;
}

void KeyboardCursor::Show() {
    if (shown) return;
    shown = true;
    GameBoard* board = GameBoard::Current();
    if (!board) return;
    // Where the player was looking: the selected tile, else the cell the cursor had, else any tile.
    if (TileController* selected = TileMatchManager::SelectedTile()) {
        cell = {selected->x, selected->y};
    } else if (!HasTile(*board, cell.x, cell.y)) {
        // Scans from the leftmost column, top cell first. On a board without tiles the cell stays
        // as it was.
        for (int x = 0; x < board->GetWidth(); ++x)
            for (int y = board->GetHeight() - 1; y >= 0; --y)
                if (HasTile(*board, x, y)) {
                    cell = {x, y};
                    return;
                }
    }
}

void KeyboardCursor::Update() {
    const Vec2 mouse = Input::mousePosition();
    // The first frame has no earlier position to compare with. This runs before the popup check,
    // so lastMouse stays current while a popup is up and old movement does not hide the cursor
    // later.
    if (mouseKnown && (mouse.x != lastMouse.x || mouse.y != lastMouse.y)) shown = false;
    if (Input::GetMouseButtonDown(0)) shown = false;
    lastMouse = mouse;
    mouseKnown = true;

    // A popup up means play is paused (the board's own lock refuses selections while it animates).
    PopupSystem* popups = PopupSystem::Instance();
    if (popups && !popups->IsClear()) return;
    GameBoard* board = GameBoard::Current();
    if (!board) return;

    struct Arrow {
        KeyCode key;
        int dx, dy;
    };
    // Arrows pressed in the same frame are handled in turn, each from the cell the previous one
    // left.
    for (Arrow a : {Arrow{KeyCode::Left, -1, 0}, Arrow{KeyCode::Right, 1, 0}, Arrow{KeyCode::Up, 0, 1},
                    Arrow{KeyCode::Down, 0, -1}}) {
        if (!Input::GetKeyDown(a.key)) continue;
        // The first press only shows where the cursor is.
        if (!shown) {
            Show();
            continue;
        }
        cell = Step(*board, cell, a.dx, a.dy);
    }
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space)) {
        if (!shown) {
            // The tile may have been removed since the cursor reached this cell, so it is looked
            // up again before the tap.
            Show();
        } else if (HasTile(*board, cell.x, cell.y)) {
            board->GetTile(cell.x, cell.y)->OnTap();
        }
    }
    if (Input::GetKeyDown(KeyCode::H)) UseBooster(BoosterType::FindMatch);
    if (Input::GetKeyDown(KeyCode::S)) UseBooster(BoosterType::Shuffle);
    if (Input::GetKeyDown(KeyCode::P)) UseBooster(BoosterType::SwapTex);
}

void KeyboardCursor::LateUpdate() {
    if (!marker) return;
    GameBoard* board = GameBoard::Current();
    // The cell outlives a board, so it can lie outside a smaller one; the range is checked before
    // asking for its position.
    const bool visible = shown && board && cell.x >= 0 && cell.y >= 0 && cell.x < board->GetWidth() &&
                         cell.y < board->GetHeight();
    marker->gameObject()->SetActive(visible);
    if (visible) {
        const Vec3 p = board->GetPosition(cell);
        marker->transform().SetPosition({p.x, p.y, p.z});
    }
}

}  // namespace pf
