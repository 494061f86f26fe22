#include "popups/view_group.h"

#include "engine/ui/ui_group.h"

namespace pf {

UIGroup* FindViewGroup(GameObject* object) {
    return object ? object->GetComponent<UIGroup>() : nullptr;
}
GameObject* ViewGroupObject(UIGroup* group) {
    return group ? group->gameObject() : nullptr;
}
void SetViewGroupAlpha(UIGroup* group, float alpha) {
    if (group) group->alpha = alpha;
}
float ViewGroupAlpha(const UIGroup* group) {
    return group ? group->alpha : 1.f;
}
// Ignored taps fall through to what lies beneath (usually the back blocker).
void SetViewGroupTaps(UIGroup* group, bool takesTaps) {
    if (group) group->blocksRaycasts = takesTaps;
}
bool ViewGroupTakesTaps(const UIGroup* group) {
    return group ? group->blocksRaycasts : true;
}

}  // namespace pf
