#pragma once
#include "engine/object.h"

namespace pf {

class FeatureSpawner;
class TileSliderEffect;
class TileShuffleEffect;
class TileSwapTextureEffect;
class TileMatchEffect;
class BoosterViewManager;
class TutorialController;
class GamePlayController;
class FeatureIntro;

// The authored bomb: a bomb picture with its countdown ring, 5 s on the clock.
Prefab BombTemplate();
// The authored hammer: a resting picture and two heads that fly out, each with its strike animation
// and a blast that shows where it lands.
Prefab HammerTemplate();

// What the play scene hands to the feature builder. Every member may be null; the pieces that need a
// missing one are left out.
struct PlayFeatureRefs {
    GameObject* worldRoot = nullptr;      // parent of the world pieces (null: root objects)
    GameObject* canvas = nullptr;         // the play canvas: tutorial overlays go on it
    GameObject* boosterBar = nullptr;     // the bar node that receives the three booster buttons
    GameObject* timeDisplay = nullptr;    // the clock of the top panel, shown above the level-3 overlay
    TileMatchEffect* tileMatchEffect = nullptr;  // draws the find-match hint
    GamePlayController* controller = nullptr;    // read by the first-time feature cards
};

// The play scene's gameplay pieces around the board.
struct PlayFeatures {
    FeatureSpawner* featureSpawner = nullptr;
    TileSliderEffect* tileSlideEffect = nullptr;
    TileShuffleEffect* tileShuffleEffect = nullptr;
    TileSwapTextureEffect* tileSwapEffect = nullptr;
    BoosterViewManager* boosterView = nullptr;
    TutorialController* tutorialController = nullptr;
    FeatureIntro* featureIntro = nullptr;
};

PlayFeatures BuildPlayFeatures(const PlayFeatureRefs& refs);

}  // namespace pf
