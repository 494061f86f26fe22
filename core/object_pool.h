#pragma once
#include <deque>
#include <map>
#include <string>

#include "core/singleton.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"

namespace pf {

// Inactive scene objects cloned from object templates, kept in one first-in-first-out queue per
// template name. An object is filed under its own name, which is why clones carry exactly the
// template's name.
class ObjectPool : public Singleton<ObjectPool> {
public:
    ObjectPool() = default;

    // A pooled object (activated, keeping its last parent, position and rotation) or a fresh clone.
    static GameObject* Spawn(const Prefab& prefab);
    // The same, then moved under `parent`, keeping its world position.
    static GameObject* Spawn(const Prefab& prefab, GameObject* parent);
    // The same, then placed at a world position and rotation (degrees).
    static GameObject* Spawn(const Prefab& prefab, Vec3 position, float rotation);
    // Files the object under its name, makes it a root object and deactivates it.
    static void Despawn(GameObject* object);
    // Fills a pool with `count` inactive clones, only if no pool of that name exists yet (no top-up).
    static void Prespawn(const Prefab& prefab, int count);

    static bool HasPool(const std::string& name);
    // Objects waiting in the pool that are still alive.
    static int QueuedCount(const std::string& name);

private:
    using Queue = std::deque<Handle<GameObject>>;
    Queue& QueueFor(const std::string& name) { return pools[name]; }
    std::map<std::string, Queue, std::less<>> pools;
};

}  // namespace pf
