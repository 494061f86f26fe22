#pragma once
#include <functional>
#include <string>

#include "engine/math.h"

namespace pf {

class GameObject;
class UI_Options;

// A sliding switch: a track with a round knob that sits at -48 when off and +48 when on. A tap on the
// track runs `onClick`. Returns the knob (it carries the image that takes the on and off colours).
GameObject* SwitchControl(GameObject* parent, const std::string& name, Vec2 position, std::function<void()> onClick);

// The options menu "Options" (haptics and sound switches) on its own canvas above the popups, hidden
// until UI_Menu::Open("Options").
UI_Options* BuildOptionsMenu();

}  // namespace pf
