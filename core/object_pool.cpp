#include "core/object_pool.h"

#include <algorithm>

namespace pf {

GameObject* ObjectPool::Spawn(const Prefab& prefab) {
    Queue& queue = Instance().QueueFor(prefab.name);
    // Pooled objects can be destroyed behind the pool's back (a scene load takes the root objects of
    // the old scene with it); those are dropped rather than handed out.
    while (!queue.empty()) {
        GameObject* object = queue.front().Live();
        queue.pop_front();
        if (!object) continue;
        object->SetActive(true);
        return object;
    }
    return Instantiate(prefab);
}

GameObject* ObjectPool::Spawn(const Prefab& prefab, GameObject* parent) {
    GameObject* object = Spawn(prefab);
    object->SetParent(parent, true);
    return object;
}

GameObject* ObjectPool::Spawn(const Prefab& prefab, Vec3 position, float rotation) {
    GameObject* object = Spawn(prefab);
    object->transform.SetPosition(position);
    object->transform.SetRotation(rotation);
    return object;
}

void ObjectPool::Despawn(GameObject* object) {
    if (!Live(object)) return;
    Queue& queue = Instance().QueueFor(object->name);
    // Despawning twice must not queue the object twice, or two later spawns would share it.
    bool queued = std::any_of(queue.begin(), queue.end(), [object](auto& h) { return h.Get() == object; });
    if (!queued) queue.emplace_back(object);
    object->SetParent(nullptr, true);
    object->SetActive(false);
}

void ObjectPool::Prespawn(const Prefab& prefab, int count) {
    auto& pools = Instance().pools;
    if (pools.count(prefab.name)) return;
    Queue& queue = pools[prefab.name];
    for (int i = 0; i < count; ++i) {
        GameObject* object = Instantiate(prefab);
        object->name = prefab.name;
        queue.emplace_back(object);
        object->SetActive(false);
    }
}

bool ObjectPool::HasPool(const std::string& name) { return Instance().pools.count(name) != 0; }

int ObjectPool::QueuedCount(const std::string& name) {
    auto& pools = Instance().pools;
    auto it = pools.find(name);
    if (it == pools.end()) return 0;
    return static_cast<int>(std::count_if(it->second.begin(), it->second.end(), [](auto& h) {
        return h.Live() != nullptr;
    }));
}

}  // namespace pf
