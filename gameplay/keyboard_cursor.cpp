/*
 * Moves a cursor over the board's tiles with the arrow keys and turns the other keys into taps on
 * tiles and booster buttons. Update first lets the mouse hide the cursor, then moves the cell or
 * passes on a tap if a key went down and the board may take it. LateUpdate places the marker
 * afterwards, so it shows the result of the same frame. Both work on the same cell and shown flag,
 * and hiding the cursor leaves the cell as it was.
 */
#include "gameplay/keyboard_cursor.h"

#include <climits>
#include <cstdlib>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "gameplay/booster_view.h"
#include "popups/popup_system.h"
#include "tiles/game_board.h"
#include "tiles/tile_controller.h"
#include "tiles/tile_match_manager.h"

namespace pf {
namespace {

bool HasTile(const GameBoard& board, int x, int y) {
    TileController* t = board.GetTile(x, y);
    return t && t->gameObject()->ActiveInHierarchy();
}

// The booster's own button takes the tap, so a hidden bar (the first level) or a popup refuses it.
void UseBooster(BoosterType type) {
    for (BoosterView* view : Engine::Current().FindObjectsOfType<BoosterView>())
        if (view->boosterType == type) {
            if (view->button) Input::TapObject(view->button->gameObject());
            return;
        }
}

}  // namespace

GridPoint KeyboardCursor::Step(const GameBoard& board, GridPoint from, int dx, int dy) {
    const int w = board.GetWidth(), h = board.GetHeight();
    // First choice is the straight line, where gaps are skipped until a tile or the edge is met.
    for (int x = from.x + dx, y = from.y + dy; x >= 0 && y >= 0 && x < w && y < h; x += dx, y += dy)
        if (HasTile(board, x, y)) return {x, y};
    GridPoint best = from;
    int bestCost = INT_MAX;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            // `along` is the distance in the pressed direction and `across` the distance sideways,
            // which counts double. Pressing right at (2, 3), a tile at (4, 4) costs 2 + 2 * 1 = 4
            // and one at (3, 5) costs 1 + 2 * 2 = 5, so (4, 4) wins. Cells level with the start or
            // behind it have `along` of 0 or less and drop out. On equal cost the first one found
            // stays: lowest x, then lowest y.
            const int along = (x - from.x) * dx + (y - from.y) * dy;
            if (along <= 0 || !HasTile(board, x, y)) continue;
            const int across = std::abs((x - from.x) * dy) + std::abs((y - from.y) * dx);
            const int cost = along + 2 * across;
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
        // Takes the topmost tile of the leftmost column that has one, since y grows upward. On a
        // board without tiles the cell stays unchanged.
        for (int x = 0; x < board->GetWidth(); ++x)
            for (int y = board->GetHeight() - 1; y >= 0; --y)
                if (HasTile(*board, x, y)) {
                    cell = {x, y};
                    return;
                }
    }
}

bool KeyboardCursor::TakesKeys() const {
    if (keysElsewhere && keysElsewhere()) return false;
    PopupSystem* popups = PopupSystem::Instance();
    if (popups && !popups->IsClear()) return false;
    GameBoard* board = GameBoard::Current();
    if (!board || !board->gameObject()->ActiveInHierarchy()) return false;
    Camera* camera = Camera::Main();
    if (!camera) return false;
    // A cover over the board (a tutorial overlay, a first-time card, a menu) takes a finger there.
    const Vec3 centre = board->GetPosition({board->GetWidth() / 2, board->GetHeight() / 2});
    // One point stands for the whole board, its middle cell: (4, 3) on a board of 9 by 6.
    return !Input::IsOverUI(camera->WorldToScreenPoint(centre));
}

void KeyboardCursor::Update() {
    const Vec2 mouse = Input::mousePosition();
    // The first frame has no earlier position to compare with, so the place where the mouse
    // happens to be does not count as a move.
    if (mouseKnown && (mouse.x != lastMouse.x || mouse.y != lastMouse.y)) shown = false;
    if (Input::GetMouseButtonDown(0)) shown = false;
    lastMouse = mouse;
    mouseKnown = true;

    bool any = false;
    for (InputAction a : {InputAction::Left, InputAction::Right, InputAction::Up, InputAction::Down, InputAction::Submit,
                          InputAction::Hint, InputAction::Shuffle, InputAction::SwapPicture})
        any = any || Input::GetActionDown(a);
    // Asked only when a key came: the question lays the UI out to test for a cover.
    if (!any || !TakesKeys()) return;
    // Needs no null test, because TakesKeys has just returned true and does so only with a current
    // board.
    GameBoard* board = GameBoard::Current();

    struct Arrow {
        InputAction action;
        int dx, dy;
    };
    // Arrows pressed in the same frame are handled one after another. With the cursor hidden, Left
    // and Up together show it and then move it up one step.
    for (Arrow a : {Arrow{InputAction::Left, -1, 0}, Arrow{InputAction::Right, 1, 0}, Arrow{InputAction::Up, 0, 1},
                    Arrow{InputAction::Down, 0, -1}}) {
        if (!Input::GetActionDown(a.action)) continue;
        // The first press only shows where the cursor is.
        if (!shown) {
            Show();
            continue;
        }
        cell = Step(*board, cell, a.dx, a.dy);
    }
    if (Input::GetActionDown(InputAction::Submit)) {
        if (!shown) {
            Show();
        } else if (HasTile(*board, cell.x, cell.y)) {
            Input::TapObject(board->GetTile(cell.x, cell.y)->gameObject());
        }
    }
    if (Input::GetActionDown(InputAction::Hint)) UseBooster(BoosterType::FindMatch);
    if (Input::GetActionDown(InputAction::Shuffle)) UseBooster(BoosterType::Shuffle);
    if (Input::GetActionDown(InputAction::SwapPicture)) UseBooster(BoosterType::SwapTex);
}

void KeyboardCursor::LateUpdate() {
    if (!marker) return;
    GameBoard* board = GameBoard::Current();
    // The cell may be left over from a larger board, so its range is checked before use. Whether a
    // tile stands there is not asked: after a match the marker stays on the empty cell, and the
    // next arrow steps from it.
    const bool visible = shown && board && cell.x >= 0 && cell.y >= 0 && cell.x < board->GetWidth() &&
                         cell.y < board->GetHeight();
    marker->gameObject()->SetActive(visible);
    if (visible) {
        const Vec3 p = board->GetPosition(cell);
        marker->transform().SetPosition({p.x, p.y, p.z});
    }
}

}  // namespace pf
