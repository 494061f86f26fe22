#pragma once
#include "engine/object.h"

namespace pf {

class FeatureSpawner;
class TileSliderEffect;

// The authored bomb: a bomb picture with its countdown ring, 5 s on the clock.
Prefab BombTemplate();
// The authored hammer: a resting picture and two heads that fly out, each with its strike animation
// and a blast that shows where it lands.
Prefab HammerTemplate();

// The play scene's gameplay pieces around the board: bombs and hammers, sliding.
struct PlayFeatures {
    FeatureSpawner* featureSpawner = nullptr;
    TileSliderEffect* tileSlideEffect = nullptr;
};

// Builds them under `worldRoot` (a world-space object; null makes root objects).
PlayFeatures BuildPlayFeatures(GameObject* worldRoot);

}  // namespace pf
