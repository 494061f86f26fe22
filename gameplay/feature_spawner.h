#pragma once
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace pf {

class BombController;
class HammerController;

// Places the bombs and hammers of a level on its tiles and runs the hammers after each match.
// Pieces are pooled per spawner and reused from level to level.
class FeatureSpawner : public Component {
public:
    Prefab bombTemplate;
    Prefab hammerTemplate;
    std::vector<Handle<BombController>> bombPool;
    std::vector<Handle<HammerController>> hammerPool;
    int remainingBomb = 0;

    // The level's bombs, one on the board at a time: the next appears when the tile of the last goes.
    void CreateBomb(int amount);
    // `amount` hammers, each on a tile of a different picture.
    void CreateHammer(int amount);
    // The hammer step after a match: every hammer set off strikes, wave after wave, until none is left.
    Routine PostTileMatchSucceeded();
    // Takes every bomb and hammer off the board.
    void ResetAllPools();

    // A piece from the pool (the first inactive one, activated), or a new one.
    BombController* GetBomb();
    HammerController* GetHammer();

    void CreateBombSequence();

    // The spawner is there for the whole play scene, so it keeps the bombs' view of the app's focus
    // even while no bomb is on the board (an ad shown between two levels).
};

}  // namespace pf
