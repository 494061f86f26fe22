#pragma once
#include "engine/event.h"
#include "engine/object.h"

namespace pf {

class TileController;

// Tints a selected tile's back green (with the click sound) and gives it back its colour when the
// selection ends.
class TileSelectedEffect : public Component {
  public:
    void OnTileSelected(TileController* tile, bool selected);

    void Awake() override;
    void OnDestroy() override;

  private:
    Subscription subscription;
};

}  // namespace pf
