#pragma once
#include <cstdint>
#include <vector>

namespace pf {

class Object;

// Generational id of an engine object. A handle built from it resolves to null once the object has
// been freed (after the end-of-frame destroy sweep), even if its slot is reused.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
    constexpr bool operator==(const ObjectId&) const = default;
};

class ObjectRegistry {
public:
    static ObjectId Register(Object* object);
    static void Unregister(ObjectId id);
    static Object* Resolve(ObjectId id) {
        auto& s = Slots();
        if (id.generation == 0 || id.index >= s.size()) return nullptr;
        const Slot& slot = s[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    static std::size_t LiveCount();

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 0;
    };
    static std::vector<Slot>& Slots();
};

// Base of everything a handle can name (scene objects and components).
class Object {
public:
    Object() : id(ObjectRegistry::Register(this)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { ObjectRegistry::Unregister(id); }
    ObjectId Id() const { return id; }

private:
    ObjectId id;
};

// `object` unless it is null or marked for destruction. Destroy only marks: until the end-of-frame
// sweep frees it, a destroyed object still resolves, and this is how code that must treat it as gone
// already ("a destroyed view counts as none") asks.
template <typename T>
T* Live(T* object) {
    return object && !object->IsDestroying() ? object : nullptr;
}

// A weak reference to an engine object of type T: null once the object is gone.
template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : id(object ? object->Id() : ObjectId{}) {}
    T* Get() const { return static_cast<T*>(ObjectRegistry::Resolve(id)); }
    // Null from Destroy on, where Get answers until the end-of-frame sweep frees the object.
    T* Live() const {
        T* object = Get();
        return object && !object->IsDestroying() ? object : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsValid() const { return Get() != nullptr; }
    void Reset() { id = {}; }
    ObjectId Id() const { return id; }
    bool operator==(const Handle& o) const { return id == o.id; }
    bool operator==(const T* p) const { return Get() == p; }

private:
    ObjectId id;
};

}  // namespace pf
