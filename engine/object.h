#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"

namespace pf {

class GameObject;
class Component;
class Scene;
class Routine;
struct RoutineHandle;

// Position, rotation (degrees around the view axis) and scale relative to the parent.
// World values are derived through the parent chain on demand.
class Transform {
  public:
    Vec3 localPosition{};
    float localRotation = 0;  // degrees, counter-clockwise
    Vec2 localScale{1, 1};

    Vec3 Position() const;  // world
    void SetPosition(Vec3 world);
    float Rotation() const;  // world, degrees
    void SetRotation(float worldDegrees);
    Vec2 LossyScale() const;
    Affine2 LocalMatrix() const { return Affine2::Trs(localPosition.xy(), localRotation, localScale); }
    Affine2 WorldMatrix() const;
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }
    Vec2 TransformPoint(Vec2 local) const { return WorldMatrix().Apply(local); }

    GameObject& Owner() const { return *owner; }

  private:
    friend class GameObject;
    GameObject* owner = nullptr;
};

// Layout of a UI element inside its parent's rectangle (units of the canvas reference resolution).
// Anchors and pivot are fractions of the parent rectangle, y up.
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};
    // Where the UI layout last put the pivot (the transform's local position then); lets a later
    // layout see that code moved the transform and carry that into anchoredPosition.
    Vec2 laidOutPosition{};
    bool laidOut = false;

    // The element's rectangle in its parent's local space, given the parent's own rectangle size and pivot.
    Rect LocalRect(Vec2 parentSize, Vec2 parentPivot) const;
    void StretchToParent() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {};
    }
};

class GameObject final : public Object {
  public:
    // Creates a scene object under `parent`, or as a root object of the active scene.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // Same, with a rect transform for UI.
    static GameObject* CreateUI(std::string name, GameObject* parent);
    // Same, placed by anchors, pivot, anchored position and size (as a layout is authored).
    static GameObject* CreateUI(std::string name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                                Vec2 pivot, Vec2 position, Vec2 size);

    ~GameObject() override;

    std::string name;
    Transform transform;

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool active);

    GameObject* Parent() const { return parent; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // Re-parents (null: becomes a root object of its scene). With worldPositionStays the world
    // position, rotation and scale are kept.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    GameObject* FindChild(const std::string& path) const;  // "A/B/C", direct names per level
    Scene* GetScene() const { return scene; }

    RectTransform* Rect() { return rect.get(); }
    const RectTransform* Rect() const { return rect.get(); }
    RectTransform& EnsureRect();

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Marked by Destroy; freed by the end-of-frame sweep.
    bool IsDestroying() const { return destroying; }
    Handle<GameObject> GetHandle() { return Handle<GameObject>(this); }

  private:
    friend class Engine;
    friend class Scene;
    friend class SceneManager;
    friend class Component;
    friend class TweenManager;
    explicit GameObject(std::string name);
    void AttachComponent(std::unique_ptr<Component> c);
    void UpdateActiveInHierarchy(bool parentActive);
    void MoveToScene(Scene* s);

    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool destroying = false;
    GameObject* parent = nullptr;
    Scene* scene = nullptr;
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    std::unique_ptr<RectTransform> rect;
    uint32_t tweenRefs = 0;  // running tweens bound to this object (skips the lookup on deactivation)
};

// A unit of behaviour attached to a scene object. Life cycle, as the engine calls it:
//   Awake          right when the component is added to an active object (or when its object first
//                  becomes active);
//   OnEnable       after Awake and whenever it becomes active and enabled again;
//   Start          once, before its first Update, on the frame after it was created;
//   FixedUpdate / Update / LateUpdate   every frame while active and enabled;
//   OnDisable      when deactivated or disabled, and before OnDestroy;
//   OnDestroy      in the end-of-frame sweep after Destroy, or when its scene unloads.
class Component : public Object {
  public:
    ~Component() override;

    GameObject* gameObject() const { return owner; }
    Transform& transform() const { return owner->transform; }
    bool Enabled() const { return enabled; }
    void SetEnabled(bool on);
    bool IsActiveAndEnabled() const { return enabled && owner->ActiveInHierarchy() && awoken; }
    bool IsDestroying() const { return destroying || owner->IsDestroying(); }

    template <typename T>
    T* GetComponent() const {
        return owner->GetComponent<T>();
    }

    // Timed routines owned by this component: they stop when it is destroyed or its object deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    // True for the few components that live outside the game (an ad on screen): they get Update, and
    // only they, while the app is paused (engine.h).
    virtual bool RunsWhileAppPaused() const { return false; }

  protected:
    Component() = default;

  private:
    friend class GameObject;
    friend class Engine;
    friend class RoutineScheduler;
    GameObject* owner = nullptr;
    uint32_t routineCount = 0;  // running routines owned by this component
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;  // OnEnable ran without a matching OnDisable
    bool destroying = false;
    bool registered = false;
};

// Marks an object (with its children) or a component for destruction at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Keeps a root object (with its children) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

// An authored object template: a name and the steps that build it. Instantiate builds a fresh copy
// named exactly as the template.
struct Prefab {
    std::string name;
    std::function<void(GameObject&)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};
GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);

// ---- template implementations ----

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
}

template <typename T>
T* GameObject::GetComponent() const {
    for (auto& c : components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying) return t;
    return nullptr;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children)
        if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy) return out;
    for (auto& c : components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying) out.push_back(t);
    for (auto& ch : children) {
        auto sub = ch->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent)
        if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace pf
