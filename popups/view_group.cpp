#include "popups/view_group.h"

namespace pf {

// Until the UI toolkit's group lands these do nothing; popups work without a group.
UIGroup* FindViewGroup(GameObject*) {
    return nullptr;
}
GameObject* ViewGroupObject(UIGroup*) {
    return nullptr;
}
void SetViewGroupAlpha(UIGroup*, float) {}
float ViewGroupAlpha(const UIGroup*) {
    return 1;
}
void SetViewGroupTaps(UIGroup*, bool) {}
bool ViewGroupTakesTaps(const UIGroup*) {
    return true;
}

}  // namespace pf
