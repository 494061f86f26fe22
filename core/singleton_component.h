#pragma once
#include <string>

#include "core/type_name.h"
#include "engine/engine.h"
#include "engine/handle.h"
#include "engine/object.h"

namespace pf {

// One live component per type T (T derives from SingletonComponent<T>), found or created on first use.
//
// Instance: the registered component while it lives; otherwise any active component of type T in the
// loaded scenes (the active scene and the objects kept across loads); otherwise a new scene object
// named after T ("PopupSystem") carrying a fresh T. A component that is being destroyed counts as absent.
//
// Derived types that override Awake or OnDestroy call the base version first.
template <typename T>
class SingletonComponent : public Component {
public:
    // When true (the default) the component's scene object survives scene loads. Authored values must be
    // set before the component wakes: through the constructor, or on an object that is still inactive.
    bool keepAcrossScenes = true;

    static T* Instance() {
        if (T* live = Live()) return live;
        Engine& engine = Engine::Current();
        if (T* found = engine.FindObjectOfType<T>()) {
            Register(found);
            return found;
        }
        GameObject* object = GameObject::Create(TypeNameOf<T>());
        // Awake registers it (or, if the object was created inactive somewhere, Register below does).
        T* created = object->AddComponent<T>();
        if (Live() != created) Register(created);
        return created;
    }

    static bool IsInstanceDestroyed() { return instanceDestroyed; }
    static bool IsInstanceExisting() { return instanceExisting; }

    void Awake() override {
        T* self = static_cast<T*>(this);
        T* live = Live();
        if (live && live != self) {
            // The first one wins; a later copy removes its whole object.
            pf::Destroy(gameObject());
            return;
        }
        if (live == self) return;  // found by Instance before it woke
        Register(self);
    }

    void OnDestroy() override {
        // Only the registered component's end changes the flags: a duplicate that removes itself must
        // not make the live instance look gone.
        T* registered = instance.Live();
        if (registered && registered != static_cast<T*>(this)) return;
        instanceDestroyed = true;
        instanceExisting = false;
    }

protected:
    explicit SingletonComponent(bool keep = true) : keepAcrossScenes(keep) {}

private:
    static T* Live() { return instance.Live(); }
    static void Register(T* t) {
        instance = Handle<T>(t);
        instanceDestroyed = false;
        instanceExisting = true;
        if (t->keepAcrossScenes) DontDestroyOnLoad(t->gameObject());
    }

    static inline Handle<T> instance{};
    static inline bool instanceDestroyed = false;
    static inline bool instanceExisting = false;
};

}  // namespace pf
