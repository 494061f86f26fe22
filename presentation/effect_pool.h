#pragma once
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"

namespace pf {

// Hidden scene objects kept for reuse by the visual effects. An object is free while it is hidden:
// Get returns the first free one in list order, shown, or makes a new one from the template (added at
// the end). Objects go back by being hidden; the pool never destroys them. An object destroyed from
// outside (its scene unloaded) simply drops out of the list.
class EffectPool {
  public:
    Prefab prefab;
    GameObject* parent = nullptr;  // null: new objects are root objects of the active scene
    std::vector<Handle<GameObject>> objects;

    GameObject* Get();
    // Makes `count` hidden objects up front.
    void Prewarm(int count);
    std::size_t Size() const { return objects.size(); }
    std::size_t ActiveCount() const;

  private:
    GameObject* Make();
};

}  // namespace pf
