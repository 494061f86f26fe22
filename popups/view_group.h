#pragma once
// The few things popups do with a UI group, in one place: its alpha and whether it takes taps.
namespace pf {

class GameObject;
class UIGroup;

UIGroup* FindViewGroup(GameObject* object);
GameObject* ViewGroupObject(UIGroup* group);
void SetViewGroupAlpha(UIGroup* group, float alpha);
float ViewGroupAlpha(const UIGroup* group);
void SetViewGroupTaps(UIGroup* group, bool takesTaps);
bool ViewGroupTakesTaps(const UIGroup* group);

}  // namespace pf
