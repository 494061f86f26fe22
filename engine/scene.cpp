/*
 * Keeps a list of scene builders and runs one at a time as the active scene. LoadScene just stores
 * a name in pending; ApplyPending later hands it to LoadSceneNow, which unloads the old scene,
 * creates the new one, runs its builder and then tells the listeners. Root objects belong to their
 * Scene through unique_ptr, so KeepAcrossLoads saves an object by moving that pointer into the
 * persistent scene, which UnloadActive does not touch.
 */
#include "engine/scene.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"

namespace pf {

Scene::~Scene() = default;

GameObject* Scene::FindRoot(const std::string& objectName) const {
    for (auto& r : roots)
        if (r->name == objectName && !r->IsDestroying()) return r.get();
    return nullptr;
}

SceneManager::SceneManager() : persistent(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}
SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, int buildIndex, SceneBuilder builder) {
    entries.push_back({std::move(name), buildIndex, std::move(builder)});
}

bool SceneManager::Has(const std::string& name) const { return FindEntry(name) != nullptr; }

std::string SceneManager::NameOf(int buildIndex) const {
    for (auto& e : entries)
        if (e.buildIndex == buildIndex) return e.name;
    return {};
}

const SceneManager::Entry* SceneManager::FindEntry(const std::string& name) const {
    for (auto& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

bool SceneManager::LoadScene(const std::string& name) {
    if (!FindEntry(name)) {
        Log::Error("Scene '" + name + "' is not registered");
        return false;
    }
    // There is one pending slot, so a later request in the same frame replaces an earlier one.
    pending = name;
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    std::string name = NameOf(buildIndex);
    if (name.empty()) {
        Log::Error("No scene has build index " + std::to_string(buildIndex));
        return false;
    }
    return LoadScene(name);
}

void SceneManager::KeepAcrossLoads(GameObject* object) {
    while (object->parent) object = object->parent;
    Scene* from = object->scene;
    // Stops early for a root that is already persistent or belongs to no scene, so repeated calls
    // do nothing.
    if (from == persistent.get() || !from) return;
    auto it = std::find_if(from->roots.begin(), from->roots.end(), [&](auto& p) { return p.get() == object; });
    if (it == from->roots.end()) return;
    auto self = std::move(*it);
    from->roots.erase(it);
    persistent->roots.push_back(std::move(self));
    object->MoveToScene(persistent.get());
}

void SceneManager::UnloadActive() {
    if (!active) return;
    // The loop ends only once roots is empty, so DestroyImmediate has to take the object out of
    // that vector.
    Engine& e = Engine::Current();
    // Destroy from the last root to the first so later objects (often dependents) go first.
    while (!active->roots.empty()) e.DestroyImmediate(active->roots.back().get());
    active.reset();
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    const Entry* entry = FindEntry(name);
    if (!entry) {
        Log::Error("Scene '" + name + "' is not registered");
        return false;
    }
    // Cleared before unloading and building, so a load requested by the builder or a listener
    // stays pending for the next ApplyPending.
    pending.clear();
    UnloadActive();
    active = std::make_unique<Scene>(entry->name, entry->buildIndex);
    if (entry->builder) entry->builder(*active);
    // Copy: a listener may register another listener.
    auto listeners = loadedListeners;
    for (auto& l : listeners) l(entry->name);
    return true;
}

void SceneManager::ApplyPending() {
    if (pending.empty()) return;
    std::string name = std::move(pending);
    pending.clear();
    LoadSceneNow(name);
}

}  // namespace pf
