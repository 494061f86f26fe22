/*
 * Decides whether an object accepts clicks by walking up its parents until an enabled group
 * settles it.
 */
#include "engine/ui/ui_group.h"

namespace pf {

bool UIGroup::InteractableAt(const GameObject* object) {
    for (const GameObject* g = object; g; g = g->Parent())
        if (auto* group = g->GetComponent<UIGroup>(); group && group->Enabled()) {
            if (!group->interactable) return false;
            if (group->ignoreParentGroups) return true;
        }
    return true;
}

}  // namespace pf
