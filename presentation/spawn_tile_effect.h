#pragma once
#include "engine/object.h"
#include "engine/routine.h"

namespace pf {

// Flies the board's tiles out from halfway towards the centre into their places when a level starts,
// with the play input locked meanwhile.
class SpawnTileEffect : public Component {
  public:
    float duration = 0.5f;

    // Starts the animation on this component.
    void Play();
    // The animation itself, for a caller that runs it as its own routine.
    Routine PlayRoutine();

    static constexpr float kStartDelay = 0.3f;
};

}  // namespace pf
