#pragma once
#include "engine/object.h"

namespace pf {

class TileMatchEffect;
class TileSelectedEffect;
class TileRemoveEffect;
class SpawnTileEffect;
class StarTarget;

// The play scene's board effects as the scene would author them: one object "BoardEffects" at the
// world origin holding the four effect components, with the game's templates and pools made.
struct BoardEffects {
    TileMatchEffect* match = nullptr;
    TileSelectedEffect* selected = nullptr;
    TileRemoveEffect* remove = nullptr;
    SpawnTileEffect* spawn = nullptr;

    static BoardEffects Create(StarTarget* topPanel, GameObject* parent = nullptr);
};

}  // namespace pf
