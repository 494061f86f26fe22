/*
 * Looks among the persistent scene's roots for a live one with the same name and a DontDestroy,
 * before asking to outlive scene loads itself.
 */
#include "shell/dont_destroy.h"

#include "engine/engine.h"

namespace pf {

void DontDestroy::Awake() {
    GameObject* self = gameObject();
    for (const auto& kept : Engine::Current().Scenes().PersistentScene().Roots()) {
        if (kept.get() == self || kept->IsDestroying() || kept->name != self->name) continue;
        if (!kept->GetComponent<DontDestroy>()) continue;
        duplicate = true;
        Destroy(self);
        return;
    }
    DontDestroyOnLoad(self);
}

}  // namespace pf
