#pragma once
#include <vector>

#include "engine/event.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace pf {

class SpriteRenderer;
class TileController;
class HammerBeatAnimator;
class ExplosionEffect;

// A hammer riding on a tile. When its tile is removed it waits for the next hammer step, then its two
// heads fly to a random pair of equal tiles and smash it (both tiles go without a match).
class HammerController : public Component {
public:
    static constexpr float kFlightDuration = 0.3f;
    static constexpr float kBlastShowTime = 2.5f;

    TileController* tile = nullptr;
    SpriteRenderer* idlePictureRenderer = nullptr;
    GameObject* hammerEffectNode1 = nullptr;
    GameObject* hammerEffectNode2 = nullptr;
    HammerBeatAnimator* hammerEffectAnimator1 = nullptr;
    HammerBeatAnimator* hammerEffectAnimator2 = nullptr;
    ExplosionEffect* explosionEffect1 = nullptr;
    ExplosionEffect* explosionEffect2 = nullptr;
    bool isTileActive = true;

    // Hammers whose tile has gone and that strike in the next wave. Handles: a hammer that is destroyed
    // meanwhile simply drops out.
    static inline std::vector<Handle<HammerController>> activeHammers;
    // Strikes in progress, from take-off until their pair is removed.
    static inline int animatingCount = 0;

    void OnSpawn();
    // Takes the hammer off its tile and hides it. A hammer waiting to strike no longer will.
    void OnDespawn();
    // Starts the strike on this hammer.
    void PlayEffect();
    void Update() override;

private:
    void OnTileRemoved();
    Routine Strike();

    Subscription tileRemoved;
    bool strikePlaying = false;  // head 1 has landed and its strike animation runs
};

}  // namespace pf
