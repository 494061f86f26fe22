#pragma once
#include <functional>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace pf {

class TileController;

// The shuffle's move animation: after a short pause every tile glides in a straight line to its new
// cell, all of them together, with input locked.
class TileShuffleEffect : public Component {
public:
    float moveDuration = 0.5f;
    float delayTime = 0.3f;
    float t = 0;  // progress of the move, 0 to 1

    // The caller runs the routine. `CompleteAction` is accepted for symmetry with the other effects
    // and not called.
    Routine PlayEffect(std::vector<TileController*> tiles, std::vector<Vec3> targetPositions,
                       std::function<void()> CompleteAction);
};

}  // namespace pf
