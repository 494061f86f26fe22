#pragma once
#include "core/singleton_component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "presentation/effect_pool.h"

namespace pf {

// Plays a pooled burst where a tile was removed (announced through TileController::SubscribeTileRemoved).
// One per play scene.
class TileRemoveEffect : public SingletonComponent<TileRemoveEffect> {
  public:
    TileRemoveEffect() : SingletonComponent(false) {}

    Prefab templatePrefab;  // the authored particle object
    EffectPool pool;

    // Shows a burst at `position` (in this object's space, which sits at the world origin) and hides
    // it again after `delayTime` seconds.
    void ActivateEffectDelayDespawn(Vec3 position, float delayTime);

    void Awake() override;

    static constexpr int kPrewarmed = 5;

  private:
    Routine HideLater(Handle<GameObject> object, float delayTime);
    Subscription removed;
};

}  // namespace pf
