#pragma once
#include "engine/math.h"

namespace pf {

// Where a match's stars fly and who is told when they land: the play scene's top panel, handed to the
// match effect by the scene builder. The effects sit below the panel, so they know it only by this.
class StarTarget {
  public:
    // Where the next stars land, in world space; asked once per match, before its stars are made.
    virtual Vec3 GetCollectStarPosition() = 0;
    // `amount` stars were sent off; they arrive after `delayTime` seconds.
    virtual void OnStarsCollected(float amount, float delayTime) = 0;

  protected:
    ~StarTarget() = default;
};

}  // namespace pf
