#pragma once
#include "engine/object.h"

namespace pf {

class SpriteRenderer;
class TileController;

// The small numbered mark in a tile's corner, shown while the player has asked for tile marks. It
// follows the tile's picture id (a shuffle or a swap may change it) and the option, both checked once
// a frame, so turning the option on in the middle of a level marks the tiles already on the board.
class TileMarkView : public Component {
  public:
    SpriteRenderer* markRenderer = nullptr;

    void LateUpdate() override;

  private:
    int shownId = -1;
};

}  // namespace pf
