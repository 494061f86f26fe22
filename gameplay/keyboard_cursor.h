#pragma once
#include <functional>

#include "board/grid_point.h"
#include "engine/math.h"
#include "engine/object.h"

namespace pf {

class GameBoard;
class SpriteRenderer;

// Play by keyboard or controller: the arrows (d-pad, stick) move a marker over the board's tiles,
// Enter or Space (A) taps the tile under it, and H, S and P (X, Y, the shoulders) tap the find-match,
// shuffle and picture-swap buttons. Every one of these is a tap handed to the engine's tap path, so
// whatever refuses a finger refuses the key: a popup or cover on top, a hidden booster bar, a tile
// the tutorial has switched off, the input lock. The marker shows only once one of these keys is used;
// moving or pressing the mouse hides it again. While something covers the board, or Tab has taken the
// keys to the screen's buttons, the keys are not the board's (the focus ring takes them).
class KeyboardCursor : public Component {
  public:
    SpriteRenderer* marker = nullptr;  // drawn over the tile under the cursor (authored)
    std::function<bool()> keysElsewhere;  // authored: the screen's buttons hold the keys (Tab)

    void Update() override;
    void LateUpdate() override;

    bool IsShown() const { return shown; }
    GridPoint Cell() const { return cell; }
    // True while the board has the keys: no popup is up or waiting, no layer covers the board, and the
    // buttons do not hold them.
    bool TakesKeys() const;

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
