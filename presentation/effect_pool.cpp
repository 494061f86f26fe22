/*
 * Hands out copies of a template, with each object's own active flag as the only record of whether
 * it is in use.
 */
#include "presentation/effect_pool.h"

#include <algorithm>

namespace pf {

GameObject* EffectPool::Make() {
    if (!prefab) return nullptr;
    GameObject* g = Instantiate(prefab, parent);
    objects.emplace_back(g);
    return g;
}

GameObject* EffectPool::Get() {
    // Dead handles go first, because the loop below dereferences every entry unchecked.
    std::erase_if(objects, [](const Handle<GameObject>& h) { return !h.Live(); });
    for (auto& h : objects)
        if (!h->ActiveSelf()) {
            h->SetActive(true);
            return h.Get();
        }
    GameObject* g = Make();
    if (g) g->SetActive(true);
    return g;
}

// Adds to what is there: Prewarm(5) on 3 objects leaves 8.
void EffectPool::Prewarm(int count) {
    for (int i = 0; i < count; ++i)
        if (GameObject* g = Make()) g->SetActive(false);
}

std::size_t EffectPool::ActiveCount() const {
    return std::size_t(std::count_if(objects.begin(), objects.end(), [](const Handle<GameObject>& h) {
        // Destroyed objects stay listed until the next Get, hence the Live test.
        return h.Live() && h->ActiveSelf();
    }));
}

}  // namespace pf
