#pragma once
#include "engine/object.h"
#include "engine/pointer_handler.h"

namespace pf {

// On each cell's tap area: a tap asks the puzzle to move the piece of this cell.
class StepByStep : public Component, public IPointerHandler {
  public:
    int row = 0;     // authored
    int column = 0;  // authored

    void OnTap();
    void OnPointerClick() override { OnTap(); }
};

}  // namespace pf
