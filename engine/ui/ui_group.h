#pragma once
#include "engine/object.h"

namespace pf {

// Controls a whole UI subtree: `alpha` multiplies the alpha of every graphic below it;
// `interactable` false makes the buttons below it refuse clicks; `blocksRaycasts` false makes the
// graphics below it transparent to taps (they reach whatever lies underneath). With
// `ignoreParentGroups` the groups above this one do not apply to its subtree.
class UIGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float Alpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a; }

    // The combined interactable switch of the groups at and above `object`.
    static bool InteractableAt(const GameObject* object);
};

}  // namespace pf
