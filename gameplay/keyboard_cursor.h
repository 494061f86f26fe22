#pragma once
#include "board/grid_point.h"
#include "engine/math.h"
#include "engine/object.h"

namespace pf {

class GameBoard;
class SpriteRenderer;

// Play by keyboard: the arrow keys move a marker over the board's tiles, Enter or Space selects the
// tile under it as a tap would, and H, S and P use the find-match, shuffle and picture-swap boosters as
// their buttons do. The marker shows only once one of these keys is used; moving or pressing the mouse
// hides it again. Keys do nothing while a popup is up (play is paused then).
class KeyboardCursor : public Component {
  public:
    SpriteRenderer* marker = nullptr;  // drawn over the tile under the cursor (authored)

    void Update() override;
    void LateUpdate() override;

    bool IsShown() const { return shown; }
    GridPoint Cell() const { return cell; }

    // The cell an arrow press moves to from `from` in direction (dx, dy) (y up): the next tile along
    // that row or column, else the nearest tile on that side (going straight counts less than
    // going across); `from` itself when there is none.
    static GridPoint Step(const GameBoard& board, GridPoint from, int dx, int dy);

  private:
    void Show();
    GridPoint cell{0, 0};
    bool shown = false;
    bool mouseKnown = false;
    Vec2 lastMouse{};
};

}  // namespace pf
