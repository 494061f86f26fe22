#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pf {

class GameObject;

// A loaded scene: it owns its root objects.
class Scene {
public:
    Scene(std::string name, int buildIndex) : name(std::move(name)), buildIndex(buildIndex) {}
    ~Scene();
    const std::string& Name() const { return name; }
    int BuildIndex() const { return buildIndex; }
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots; }
    GameObject* FindRoot(const std::string& objectName) const;

private:
    friend class GameObject;
    friend class Engine;
    friend class SceneManager;
    std::string name;
    int buildIndex;
    std::vector<std::unique_ptr<GameObject>> roots;
};

using SceneBuilder = std::function<void(Scene&)>;

// Scenes by name and build index. A load is a request: it is applied at the very end of the frame
// (after rendering and the destroy sweep), so nothing is freed while an update runs. Loading is
// single-mode: the old scene's objects are destroyed, except the ones kept by DontDestroyOnLoad.
class SceneManager {
public:
    void Register(std::string name, int buildIndex, SceneBuilder builder);
    bool Has(const std::string& name) const;
    std::string NameOf(int buildIndex) const;

    // Requests a load at the end of the frame. Unknown names are logged and ignored.
    bool LoadScene(const std::string& name);
    bool LoadScene(int buildIndex);
    // Loads right away (start-up and tests; never from inside an update).
    bool LoadSceneNow(const std::string& name);
    bool HasPendingLoad() const { return !pending.empty(); }
    // Moves the root of `object` into the scene that survives loads.
    void KeepAcrossLoads(GameObject* object);

    Scene* ActiveScene() const { return active.get(); }
    Scene& PersistentScene() { return *persistent; }
    // Raised after a scene has been built, with its name.
    void OnSceneLoaded(std::function<void(const std::string&)> listener) { loadedListeners.push_back(std::move(listener)); }

    SceneManager();
    ~SceneManager();

private:
    friend class Engine;
    struct Entry {
        std::string name;
        int buildIndex;
        SceneBuilder builder;
    };
    const Entry* FindEntry(const std::string& name) const;
    void ApplyPending();
    void UnloadActive();

    std::vector<Entry> entries;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    std::string pending;
    std::vector<std::function<void(const std::string&)>> loadedListeners;
};

}  // namespace pf
