/*
 * Answers each tile removal with a pooled burst and a routine that deactivates it after its delay,
 * which frees it for reuse.
 */
#include "presentation/tile_remove_effect.h"

#include "engine/routine.h"
#include "tiles/tile_controller.h"

namespace pf {

void TileRemoveEffect::Awake() {
    SingletonComponent::Awake();
    // The base Awake can leave this component marked for destruction; it then takes no pool
    // objects and no subscription.
    if (IsDestroying()) return;
    pool.prefab = templatePrefab;
    pool.parent = gameObject();
    pool.Prewarm(kPrewarmed);
    // A burst lasts a second and a half wherever the tile stood.
    removed = TileController::SubscribeTileRemoved([this](Vec3 position) {
        if (!IsDestroying()) ActivateEffectDelayDespawn(position, 1.5f);
    });
}

void TileRemoveEffect::ActivateEffectDelayDespawn(Vec3 position, float delayTime) {
    if (!pool.prefab) {
        pool.prefab = templatePrefab;
        pool.parent = gameObject();
    }
    GameObject* burst = pool.Get();
    if (!burst) return;
    burst->transform.localPosition = position;
    StartRoutine(HideLater(burst, delayTime));
}

// Holds a handle because the burst may be destroyed during the wait.
Routine TileRemoveEffect::HideLater(Handle<GameObject> object, float delayTime) {
    co_await Seconds(delayTime);
    if (object) object->SetActive(false);
}

}  // namespace pf
