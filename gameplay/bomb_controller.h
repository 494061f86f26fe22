#pragma once
#include <functional>

#include "engine/event.h"
#include "engine/handle.h"
#include "engine/object.h"

namespace pf {

class SpriteRenderer;
class TileController;

// A bomb riding on a tile. It counts down on the scaled game clock, except while the game is paused for
// the player (the pause popup); reaching zero before its tile is removed loses the level. Removing the tile takes the bomb off and lets the spawner place the next one.
class BombController : public Component {
public:
    // The ring draws the arc left in degrees; this is the shader property it reads.
    static constexpr const char* kRadialAngleProperty = "_Arc2";
    static constexpr float kLosePopupDelay = 0.15f;

    float duration = 5;
    SpriteRenderer* radialFillRenderer = nullptr;
    SpriteRenderer* bombPictureRenderer = nullptr;
    TileController* tile = nullptr;
    float time = 0;
    // The value last written to the ring's "_Arc2": degrees of ring left.
    float radialAngle = 360;
    bool isTileActive = true;
    // Called when the bomb's tile has been removed (the spawner places the next bomb from here).
    std::function<void()> RemovedEvent;

    void OnSpawn();
    // Takes the bomb off its tile without telling anyone.
    void OnDespawn();
    void Update() override;

    bool HasExploded() const { return exploded; }

private:
    void OnTileRemoved();
    void ShowDisplays(bool show);
    void Explode();

    Subscription tileRemoved;
    bool exploded = false;
};

}  // namespace pf
