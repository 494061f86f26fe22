/*
 * Keeps the tree of scene objects and the state of the components on them. A parent owns its
 * children and a scene owns its roots, so moving an object means moving its unique_ptr between two
 * lists. World transforms are computed by walking up the parents, with nothing cached. Activity
 * runs the other way: a change is pushed down the tree and calls the component callbacks on its
 * way. Destruction is only queued here, with the engine.
 */
#include "engine/object.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/tween.h"

namespace pf {

// ---- Transform ----

Affine2 Transform::WorldMatrix() const {
    Affine2 m = LocalMatrix();
    // Each ancestor is multiplied on the left, so a point passes through the object's own matrix
    // first and the root's last.
    for (GameObject* p = owner ? owner->Parent() : nullptr; p; p = p->Parent())
        m = p->transform.LocalMatrix() * m;
    return m;
}

Vec3 Transform::Position() const {
    Vec2 p = WorldMatrix().Apply({0, 0});
    // Depth is a plain sum along the chain, untouched by rotation and scale: local z of 1, 2 and 5
    // give 8.
    float z = localPosition.z;
    for (GameObject* g = owner ? owner->Parent() : nullptr; g; g = g->Parent())
        z += g->transform.localPosition.z;
    return {p.x, p.y, z};
}

void Transform::SetPosition(Vec3 world) {
    GameObject* parent = owner ? owner->Parent() : nullptr;
    if (!parent) {
        localPosition = world;
        return;
    }
    // Brings the world point into the parent's space, while z is undone by subtraction, matching
    // the sum in Position. If a zero scale leaves the parent without an inverse, the identity is
    // used and the world x and y are stored as they are.
    Vec2 local = parent->transform.WorldMatrix().Inverse().Apply(world.xy());
    localPosition = {local.x, local.y, world.z - parent->transform.Position().z};
}

float Transform::Rotation() const {
    float r = localRotation;
    // Angles are added without wrapping, so 200 under 200 reads as 400.
    for (GameObject* p = owner ? owner->Parent() : nullptr; p; p = p->Parent())
        r += p->transform.localRotation;
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    GameObject* parent = owner ? owner->Parent() : nullptr;
    localRotation = parent ? worldDegrees - parent->transform.Rotation() : worldDegrees;
}

// Multiplies the scales axis by axis and ignores rotation, so under a rotated parent with uneven
// scale it only approximates the true shape.
Vec2 Transform::LossyScale() const {
    Vec2 s = localScale;
    for (GameObject* p = owner ? owner->Parent() : nullptr; p; p = p->Parent())
        s = {s.x * p->transform.localScale.x, s.y * p->transform.localScale.y};
    return s;
}

Rect RectTransform::LocalRect(Vec2 parentSize, Vec2 parentPivot) const {
    // Parent rectangle in its own local space: lower-left at -pivot*size.
    Vec2 parentMin{-parentPivot.x * parentSize.x, -parentPivot.y * parentSize.y};
    Vec2 aMin{parentMin.x + anchorMin.x * parentSize.x, parentMin.y + anchorMin.y * parentSize.y};
    Vec2 aMax{parentMin.x + anchorMax.x * parentSize.x, parentMin.y + anchorMax.y * parentSize.y};
    // sizeDelta is added to the span between the anchors. In a 200x100 parent with pivot 0.5,
    // equal anchors at 0.5 span nothing, so a sizeDelta of 100x100 is the whole size and the
    // rectangle is (-50, -50, 100, 100). Anchors 0 to 1 with sizeDelta -20 give (-90, -40, 180,
    // 80), a margin of 10 all round.
    Vec2 size{aMax.x - aMin.x + sizeDelta.x, aMax.y - aMin.y + sizeDelta.y};
    // The anchored position places the pivot relative to the pivot-weighted anchor point.
    Vec2 anchorRef{Lerp(aMin.x, aMax.x, pivot.x), Lerp(aMin.y, aMax.y, pivot.y)};
    Vec2 pivotPos = anchorRef + anchoredPosition;
    return {pivotPos.x - pivot.x * size.x, pivotPos.y - pivot.y * size.y, size.x, size.y};
}

// ---- GameObject ----

GameObject::GameObject(std::string n) : name(std::move(n)) {
    // The transform finds its parents through this pointer, so an object must keep its address;
    // Create therefore puts it on the heap.
    transform.owner = this;
}

GameObject::~GameObject() {
    // Children first, then own components, so OnDestroy of a child never sees a freed parent.
    children.clear();
    // Left to the language, members would go in reverse order of declaration, components before
    // children; clearing both by hand turns that round.
    components.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    // The constructor is private, so make_unique could not call it.
    auto obj = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = obj.get();
    if (parent) {
        raw->parent = parent;
        raw->scene = parent->scene;
        parent->children.push_back(std::move(obj));
        // A new object has no components yet, so the flag can be copied without any callback.
        raw->activeInHierarchy = parent->activeInHierarchy;
    } else {
        Scene* s = Engine::Current().Scenes().ActiveScene();
        // Without an active scene the object goes to the persistent one, so a root has an owner in
        // either case.
        if (!s) s = &Engine::Current().Scenes().PersistentScene();
        raw->scene = s;
        s->roots.push_back(std::move(obj));
        raw->activeInHierarchy = true;
    }
    return raw;
}

GameObject* GameObject::CreateUI(std::string name, GameObject* parent) {
    GameObject* g = Create(std::move(name), parent);
    g->EnsureRect();
    return g;
}

GameObject* GameObject::CreateUI(std::string name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                                 Vec2 pivot, Vec2 position, Vec2 size) {
    GameObject* g = CreateUI(std::move(name), parent);
    RectTransform& r = *g->rect;
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = pivot;
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return g;
}

RectTransform& GameObject::EnsureRect() {
    // Later calls return the same rect with its settings kept.
    if (!rect) rect = std::make_unique<RectTransform>();
    return *rect;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Owner and list entry come before Awake, which may already ask for its object or for
    // components on it.
    raw->owner = this;
    components.push_back(std::move(c));
    Engine& e = Engine::Current();
    e.RegisterComponent(raw);
    // On an inactive object no callback runs now; UpdateActiveInHierarchy catches up on Awake when
    // the object first becomes active.
    if (activeInHierarchy && !destroying) {
        raw->awoken = true;
        raw->Awake();
        // Awake may have destroyed this object (a duplicate singleton does exactly that).
        if (raw->enabled && activeInHierarchy && !raw->IsDestroying()) {
            // Set before the call, so a SetEnabled(false) inside OnEnable sees it and runs the
            // matching OnDisable.
            raw->enabledCalled = true;
            raw->OnEnable();
        }
        e.QueueStart(raw);
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf == active) return;
    activeSelf = active;
    // A root counts as having an active parent.
    bool parentActive = parent ? parent->activeInHierarchy : true;
    UpdateActiveInHierarchy(parentActive);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf;
    // An unchanged result ends the walk here: a child switched off by itself stays off when its
    // parent comes on, and nothing below it is visited.
    if (now == activeInHierarchy) return;
    activeInHierarchy = now;
    Engine& e = Engine::Current();
    // Iterate by index: callbacks may add components or children.
    if (now) {
        for (std::size_t i = 0; i < components.size(); ++i) {
            // The component stays where it is when a callback makes the vector grow; a reference
            // to the vector's element would not survive that.
            Component* c = components[i].get();
            if (c->destroying) continue;
            if (!c->awoken) {
                c->awoken = true;
                c->Awake();
                e.QueueStart(c);
            }
            // Tested again after Awake, which may have deactivated the object or disabled the
            // component. enabledCalled prevents a second OnEnable.
            if (c->enabled && activeInHierarchy && !c->enabledCalled) {
                c->enabledCalled = true;
                c->OnEnable();
            }
        }
    } else {
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component* c = components[i].get();
            // OnDisable goes only to components whose OnEnable ran. Clearing the flag first keeps
            // a nested SetEnabled(false) from calling it twice.
            if (c->enabledCalled) {
                c->enabledCalled = false;
                c->OnDisable();
            }
            e.OnDeactivated(c);
        }
        // After OnDisable, so tweens it started on this object die as well.
        if (tweenRefs > 0) e.Tweens().OnTargetDeactivated(this);
    }
    // Passes the member, not now, because a callback above may have changed the object's state
    // meanwhile.
    for (std::size_t i = 0; i < children.size(); ++i) children[i]->UpdateActiveInHierarchy(activeInHierarchy);
}

int GameObject::SiblingIndex() const {
    const auto& list = parent ? parent->children : scene->roots;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent ? parent->children : scene->roots;
    int from = SiblingIndex();
    if (from < 0) return;
    auto self = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    // The index counts in the list without this object: moving A to 1 in A, B, C leaves B, C and
    // gives B, A, C. The clamp also lets SetAsLastSibling pass a huge number.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(self));
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    for (GameObject* p = newParent; p; p = p->parent)
        if (p == this) return;  // would make a cycle
    // World values depend on the parent chain, so they must be read before the object is moved.
    Vec3 worldPos = transform.Position();
    float worldRot = transform.Rotation();
    Vec2 worldScale = transform.LossyScale();

    auto& from = parent ? parent->children : scene->roots;
    auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
    // Takes ownership out before the erase; erasing the filled entry would delete this object in
    // the middle of its own method.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);

    parent = newParent;
    if (newParent) {
        newParent->children.push_back(std::move(self));
        // The whole subtree must change scene too, because a later detach puts an object among the
        // roots of the scene it records.
        if (newParent->scene != scene) MoveToScene(newParent->scene);
    } else {
        scene->roots.push_back(std::move(self));
    }
    if (worldPositionStays) {
        // The parent is already the new one here, so the saved world values are converted against
        // the new chain.
        transform.SetPosition(worldPos);
        transform.SetRotation(worldRot);
        Vec2 ps = parent ? parent->transform.LossyScale() : Vec2{1, 1};
        // World scale 2 under a parent of 4 gives a local scale of 0.5. On an axis where the
        // parent's scale is 0 the world scale is stored undivided.
        transform.localScale = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                                ps.y != 0 ? worldScale.y / ps.y : worldScale.y};
    }
    // Comes last, so callbacks find the tree and the transform in their final state.
    UpdateActiveInHierarchy(parent ? parent->activeInHierarchy : true);
}

void GameObject::MoveToScene(Scene* s) {
    scene = s;
    for (auto& ch : children) ch->MoveToScene(s);
}

GameObject* GameObject::FindChild(const std::string& path) const {
    const GameObject* cur = this;
    std::size_t start = 0;
    while (cur && start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        // The first match in sibling order wins. Children awaiting destruction are passed over, so
        // a replacement of the same name is found; inactive ones do count.
        for (auto& ch : cur->children)
            if (ch->name == part && !ch->destroying) {
                next = ch.get();
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        // For "A/B" the first round looks up A with the slash at 1, the next starts at 2 and takes
        // B as the last part. A missing level makes cur null and ends the loop.
        start = slash + 1;
    }
    return const_cast<GameObject*>(cur);
}

// ---- Component ----

Component::~Component() = default;

void Component::SetEnabled(bool on) {
    if (enabled == on) return;
    enabled = on;
    // Only the flag is stored while the object is inactive or Awake has not run;
    // UpdateActiveInHierarchy reads it on activation.
    if (!owner->ActiveInHierarchy() || !awoken) return;
    if (on && !enabledCalled) {
        enabledCalled = true;
        OnEnable();
    } else if (!on && enabledCalled) {
        enabledCalled = false;
        OnDisable();
    }
}

// ---- free functions ----

void Destroy(GameObject* object) {
    // Does nothing for null or once there is no engine to hold the queue.
    if (object && Engine::Exists()) Engine::Current().QueueDestroy(object);
}
void Destroy(Component* component) {
    if (component && Engine::Exists()) Engine::Current().QueueDestroy(component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (object && Engine::Exists()) Engine::Current().Scenes().KeepAcrossLoads(object);
}

GameObject* Instantiate(const Prefab& prefab, GameObject* parent) {
    GameObject* g = GameObject::Create(prefab.name, parent);
    // The object is already in the tree, so under an active parent each component added by build
    // wakes at once, before the later build steps.
    if (prefab.build) prefab.build(*g);
    // Set again because build may have renamed the object.
    g->name = prefab.name;
    return g;
}

}  // namespace pf
