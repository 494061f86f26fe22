#pragma once
#include "engine/object.h"

namespace pf {

// The authored look of the board effects, as object templates the scene hands to the effect
// components. Sorting orders sit above the tiles (10 and 11).
struct EffectTemplates {
    // One straight piece of a path line: a white core (the sprite the match effect scales and fades)
    // with a warm glow and round caps as children ("Glow", "CapA", "CapB").
    static Prefab MatchLineSegment();
    // A star that flies from a path cell to the star bar.
    static Prefab FlyingStar();
    // The burst where a tile was removed: a ring, sparkles and dots that play each time it is shown.
    static Prefab TileBurst();

    static constexpr int kLineOrder = 20;
    static constexpr int kBurstOrder = 25;
    static constexpr int kStarOrder = 30;
};

}  // namespace pf
