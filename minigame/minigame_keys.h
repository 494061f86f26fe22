#pragma once
#include "engine/object.h"

namespace pf {

// The puzzle by keyboard or controller: an arrow (d-pad, stick) slides the piece on that side of the
// blank into it, Up moving the piece below the blank up, and so on. The key taps that piece's cell, so
// it moves only when a tap there would move it (the clock started, the puzzle not finished, nothing on
// top of the board).
class MinigameKeys : public Component {
  public:
    void Update() override;
    // True while the arrows are the puzzle's: a puzzle is running.
    static bool TakesArrows();
};

}  // namespace pf
